// The round after the deal: the turn loop over the computer seats with its pause, the human's
// actions at the table, leaving the table (which saves the match) and resuming a saved match.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"
#include "opponents/decisions.h"
#include "opponents/opponent_turn.h"

namespace pelmora {

namespace {

// Marks the turn loop as running for as long as the guard lives.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = before_; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace

void Game::RunTurns() {
    RunningFlag running(running_);
    MatchData& m = Match;
    // A damaged saved match may hold any Turn: anything but an opponent's seat is the human's turn.
    if (m.Turn < 0 || m.Turn > kHumanSeat) m.Turn = kHumanSeat;

    const bool texts = view_.WantsTexts();
    for (;;) {
        if (texts) view_.SetHandTotal(std::to_string(HandSum(m.Player.Hand)));

        while (m.Turn != kHumanSeat) {
            if (CheckQuit(QuitRequested)) return;
            const int seat = m.Turn;
            const EnemyData& opponent = OpponentAt(m, seat);
            view_.SetSysMsg("");
            if (texts) view_.SetDeckCount(std::to_string(m.Deck.Size()));
            view_.EnablePlayer(kFalse, ShownSlots(m.Player.Hand.Size()));
            view_.EnableDobon(false);
            view_.ShowTurnMark(seat, m.PendingDraw > 0);

            EnemyTurn(*this, seat);

            if (opponent.Hand.Size() == 0) {
                // Going out wins over a Dobon called on that last card: the call is dropped.
                dialogs_.Message(LoadText(kTextOpponentWins, {opponent.Name}), MessageIcon::None);
                RevealOpponentHands();
                ScoreRound(4, 0);
                return;
            }

            // The human may call Dobon, change the speed or close the window while this waits.
            pause_.Wait(turnInterval_);

            if (DobonCalled != kFalse) {
                DobonCalled = kFalse;
                ScoreRound(seat, DobonBy);
                return;
            }
            view_.HideTurnMark(seat);
            m.Turn = static_cast<std::int16_t>(NextTurn(seat));
        }

        // The human's turn.
        if (CheckQuit(QuitRequested)) return;
        if (m.PendingDraw > 0) {
            view_.EnablePlayer(kFalse, ShownSlots(m.Player.Hand.Size()));
            const std::vector<int> twos = TwoSlots(m.Player.Hand);
            view_.EnableTwos(twos);
            if (twos.empty()) {
                // No 2 to answer with: the cards are taken and the turn passes at once.
                TakePendingDraw(kHumanSeat);
                PassTurn();
                continue;
            }
            dialogs_.Message(LoadText(kTextAnswerTwo), MessageIcon::None);
        } else {
            view_.EnablePlayer(kTrue, ShownSlots(m.Player.Hand.Size()));
        }
        view_.EnableDobon(false);
        view_.SetSysMsg(LoadText(kTextYourTurn));
        view_.SetSerifu("");
        return;
    }
}

void Game::PassTurn() {
    view_.SetSysMsg("");
    view_.ShowPlayerHand(Match.Player.Hand);
    Match.Turn = static_cast<std::int16_t>(NextTurn(Match.Turn));
}

void Game::PlayerPass() {
    PassTurn();
    RunTurns();
}

void Game::PlayerPlay(int index) {
    MatchData& m = Match;
    if (index < 1 || index > m.Player.Hand.Size()) return;  // no card in that slot
    if (!CanPlay(m.Player.Hand.Cards(index))) {
        view_.SetSysMsg(LoadText(kTextCannotPlay));
        return;
    }

    PlayCard(m.Player.Hand, index);
    view_.KeepPreviousTop();
    view_.ShowTopCard(m.Top);

    // Whatever was pending, the human's 2 passes on two cards.
    ApplyCardEffect(m, TwoDraw::kTwoCards);
    std::string_view message;  // a text of the table, which lives as long as the program
    switch (m.Top.Rank) {
        case kAce: message = LoadText(kTextPlayAgain); break;
        case kEight: message = LoadText(kTextReverse); break;
        case kTen: message = LoadText(kTextSkip); break;
        case kJack: message = LoadText(kTextChooseSuit); break;
        default: break;
    }
    if (events_) events_->OnPlay(kHumanSeat, m.Top, std::nullopt, std::nullopt);

    // The opponents may call Dobon on the human's card; the card's effect stays set. The hand display
    // still shows the card just played until it is next redrawn.
    if (const int caller = FindDobonCaller(m, kHumanSeat, random_); caller >= 0) {
        AnnounceDobonCall(caller, m.Player.Name);
        if (events_) events_->OnDobon(caller, kHumanSeat);
        RevealOpponentHands();
        ScoreRound(kHumanSeat, caller);
        return;
    }

    if (m.Player.Hand.Size() == 0) {
        // Gone out; a J as the last card names no suit.
        view_.ShowPlayerHand(m.Player.Hand);
        RevealOpponentHands();
        dialogs_.Message(LoadText(kTextPlayerWins, {m.Player.Name}), MessageIcon::None);
        ScoreRound(4, 0);
        return;
    }

    view_.SetSysMsg(message);
    view_.ShowPlayerHand(m.Player.Hand);
    if (m.Top.Rank == kJack) {
        view_.EnablePlayer(kFalse, ShownSlots(m.Player.Hand.Size()));
        view_.ShowSuitChoice(true);
        return;  // the turn goes on in PlayerChooseSuit
    }
    m.Turn = static_cast<std::int16_t>(NextTurn(m.Turn));
    RunTurns();
}

void Game::PlayerDraw() {
    MatchData& m = Match;
    const bool drawn = DrawCard(m.Player.Hand);
    if (events_) {
        std::optional<Card> card;
        if (drawn) card = m.Player.Hand.Cards(m.Player.Hand.Size());
        events_->OnDraw(kHumanSeat, card, std::nullopt);
    }
    PlayerPass();
}

void Game::PlayerDobon() {
    MatchData& m = Match;
    // The human can call only on an opponent's card, in the pause after its play.
    if (m.Turn < 0 || m.Turn >= kOpponents) return;
    if (!CanDobon(m.Player.Hand)) {
        view_.SetSysMsg(LoadText(kTextCannotDobon));
        return;
    }
    DobonCalled = kTrue;
    DobonBy = kHumanSeat;
    if (events_) events_->OnDobon(kHumanSeat, m.Turn);
    RevealOpponentHands();
    dialogs_.Message(LoadText(kTextPlayerCalls, {m.Player.Name, OpponentAt(m, m.Turn).Name}), MessageIcon::None);
}

void Game::PlayerChooseSuit(int suit) {
    if (suit < 0 || suit > 3) return;
    SetSuit(suit);
    if (events_) events_->OnSuitNamed(suit);
    view_.ShowSuitChoice(false);
    view_.ShowTopCard(Match.Top);
    Match.Turn = static_cast<std::int16_t>(NextTurn(Match.Turn));
    RunTurns();
}

bool Game::CheckQuit(std::int16_t& flag) {
    if (flag == kFalse) return false;
    flag = kFalse;
    // The saved match first, the player file last: the player file's InProgress is what sends a
    // later Load to the saved match, so it is written only once the match it points to is on the
    // disk. Each write replaces its file whole; a kill between the two leaves the player file as
    // the previous close or the match end left it, which a Load reads as before (the saved match
    // written so far carries its own copy of the player). A failed write is reported once (text
    // 901) and the player file is then not written at all.
    Result<void> saved = WriteGame(folders_, Match);
    if (saved) saved = WritePlayer(folders_, Match.Player);
    if (!saved) {
        Tell(saved.error());
        // Ending now would lose the match: the table comes back and play goes on, so the user can
        // close again once the folder or the disk has been mended.
        view_.ResumeAfterFailedSave();
        return false;
    }
    view_.CloseTableAndQuit();
    return true;
}

void Game::RequestClose() {
    QuitRequested = kTrue;
    if (Match.Turn == kHumanSeat) {
        std::int16_t now = kTrue;
        // A save that failed leaves the match in play: no request is left pending for later.
        if (!CheckQuit(now)) QuitRequested = kFalse;
        return;
    }
    // During the opponents' turns: the window goes away at once, the pause ends, and the turn loop
    // completes the opponent's turn and saves at its next check.
    view_.HideTableForQuit();
    pause_.Cancel();
}

void Game::ResumeRound() {
    MatchData& m = Match;
    m.Player.LastPlayed = clock_();
    m.Player.InProgress = kTrue;
    DobonCalled = kFalse;

    view_.CloseStartup();
    ShowRound(false);
    RunTurns();
}

}  // namespace pelmora

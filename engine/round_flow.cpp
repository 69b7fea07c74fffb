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
    const MatchData& m = match_;
    // A damaged saved match may hold any Turn: anything but an opponent's seat is the human's turn.
    if (m.Turn < 0 || m.Turn > kHumanSeat) SetTurn(kHumanSeat);

    const bool texts = WantsTexts();
    for (;;) {
        if (texts) View().SetHandTotal(std::to_string(HandSum(m.Player.Hand)));

        while (m.Turn != kHumanSeat) {
            if (CheckQuit()) return;
            const int seat = m.Turn;
            const EnemyData& opponent = OpponentAt(m, seat);
            TableView& view = View();
            view.SetSysMsg("");
            if (texts) view.SetDeckCount(std::to_string(m.Deck.Size()));
            view.EnablePlayer(false, ShownSlots(m.Player.Hand.Size()));
            view.EnableDobon(false);
            view.ShowTurnMark(seat, m.PendingDraw > 0);

            EnemyTurn(*this, seat);

            if (opponent.Hand.Size() == 0) {
                // Going out wins over a Dobon called on that last card: the call is dropped.
                dialogs_.Message(LoadText(kTextOpponentWins, {opponent.Name}), MessageIcon::None);
                RevealOpponentHands();
                ScoreRound(kNoDobonLoser, 0);
                return;
            }

            // The human may call Dobon, change the speed or close the window while this waits.
            pause_.Wait(turnInterval_);

            if (dobonCalled_) {
                dobonCalled_ = false;
                ScoreRound(seat, dobonBy_);
                return;
            }
            View().HideTurnMark(seat);
            AdvanceTurn();
        }

        // The human's turn.
        if (CheckQuit()) return;
        TableView& view = View();
        if (m.PendingDraw > 0) {
            view.EnablePlayer(false, ShownSlots(m.Player.Hand.Size()));
            const std::vector<int> twos = TwoSlots(m.Player.Hand);
            view.EnableTwos(twos);
            if (twos.empty()) {
                // No 2 to answer with: the cards are taken and the turn passes at once.
                TakePendingDraw(kHumanSeat);
                PassTurn();
                continue;
            }
            dialogs_.Message(LoadText(kTextAnswerTwo), MessageIcon::None);
        } else {
            view.EnablePlayer(true, ShownSlots(m.Player.Hand.Size()));
        }
        view.EnableDobon(false);
        view.SetSysMsg(LoadText(kTextYourTurn));
        view.SetSerifu("");
        return;
    }
}

void Game::PassTurn() {
    View().SetSysMsg("");
    View().ShowPlayerHand(match_.Player.Hand);
    AdvanceTurn();
}

void Game::PlayerPass() {
    PassTurn();
    RunTurns();
}

void Game::PlayerPlay(int index) {
    const MatchData& m = match_;
    if (index < 1 || index > m.Player.Hand.Size()) return;  // no card in that slot
    if (!CanPlay(m.Player.Hand.Cards(index))) {
        View().SetSysMsg(LoadText(kTextCannotPlay));
        RaiseMove([&](GameEvents& o) { o.OnRefused(Refusal::kCard, m.Player.Hand.Cards(index)); });
        return;
    }

    const Played played = PutCard(kHumanSeat, index, Mover::kHuman);

    // An opponent's call on the human's card is scored at once; the card's effect stays set. The hand
    // display still shows the card just played until it is next redrawn.
    if (played.dobonCaller >= 0) {
        ScoreRound(kHumanSeat, played.dobonCaller);
        return;
    }

    TableView& view = View();
    if (m.Player.Hand.Size() == 0) {
        // Gone out; a J as the last card names no suit.
        view.ShowPlayerHand(m.Player.Hand);
        RevealOpponentHands();
        dialogs_.Message(LoadText(kTextPlayerWins, {m.Player.Name}), MessageIcon::None);
        ScoreRound(kNoDobonLoser, 0);
        return;
    }

    std::string_view message;  // a text of the table, which lives as long as the program
    switch (played.effect) {
        case CardEffect::kPlayAgain: message = LoadText(kTextPlayAgain); break;
        case CardEffect::kReverse: message = LoadText(kTextReverse); break;
        case CardEffect::kSkip: message = LoadText(kTextSkip); break;
        case CardEffect::kNameSuit: message = LoadText(kTextChooseSuit); break;
        case CardEffect::kPendingDraw:
        case CardEffect::kNone: break;
    }
    view.SetSysMsg(message);
    view.ShowPlayerHand(m.Player.Hand);
    if (played.effect == CardEffect::kNameSuit) {
        view.EnablePlayer(false, ShownSlots(m.Player.Hand.Size()));
        view.ShowSuitChoice(true);
        return;  // the turn goes on in PlayerChooseSuit
    }
    AdvanceTurn();
    RunTurns();
}

void Game::PlayerDraw() {
    DrawInTurn(kHumanSeat);
    PlayerPass();
}

void Game::PlayerDobon() {
    const MatchData& m = match_;
    // The human can call only on an opponent's card, in the pause after its play.
    if (m.Turn < 0 || m.Turn >= kOpponents) return;
    if (!CanDobon(m.Player.Hand)) {
        View().SetSysMsg(LoadText(kTextCannotDobon));
        RaiseMove([](GameEvents& o) { o.OnRefused(Refusal::kDobon, std::nullopt); });
        return;
    }
    dobonCalled_ = true;
    dobonBy_ = kHumanSeat;
    RaiseMove([&](GameEvents& o) { o.OnDobon(kHumanSeat, m.Turn); });
    RevealOpponentHands();
    dialogs_.Message(LoadText(kTextPlayerCalls, {m.Player.Name, OpponentAt(m, m.Turn).Name}), MessageIcon::None);
}

void Game::PlayerChooseSuit(int suit) {
    if (suit < 0 || suit > 3) return;
    SetSuit(suit);
    RaiseMove([&](GameEvents& o) { o.OnSuitNamed(suit); });
    View().ShowSuitChoice(false);
    View().ShowTopCard(match_.Top);
    AdvanceTurn();
    RunTurns();
}

bool Game::CheckQuit() {
    if (!quitRequested_) return false;
    quitRequested_ = false;
    return SaveAndClose();
}

bool Game::SaveAndClose() {
    // The saved match first, the player file last: the player file's InProgress is what sends a
    // later Load to the saved match, so it is written only once the match it points to is on the
    // disk. Each write replaces its file whole; a kill between the two leaves the player file as
    // the previous close or the match end left it, which a Load reads as before (the saved match
    // written so far carries its own copy of the player). A failed write is reported once (text
    // 901) and the player file is then not written at all.
    Result<void> saved = WriteGame(folders_, match_);
    if (saved) saved = WritePlayer(folders_, match_.Player);
    if (!saved) {
        Tell(saved.error());
        // Ending now would lose the match: the table comes back and play goes on, so the user can
        // close again once the folder or the disk has been mended.
        windows_.ResumeAfterFailedSave();
        return false;
    }
    Raise([](GameEvents& o) { o.OnCloseSaved(); });
    windows_.CloseTableAndQuit();
    return true;
}

void Game::RequestClose() {
    if (match_.Turn == kHumanSeat) {
        // A save that failed leaves the match in play: no request is left pending for later.
        quitRequested_ = false;
        SaveAndClose();
        return;
    }
    // During the opponents' turns: the window goes away at once, the pause ends, and the turn loop
    // completes the opponent's turn and saves at its next check.
    quitRequested_ = true;
    windows_.HideTableForQuit();
    pause_.Cancel();
}

void Game::ResumeRound() {
    match_.Player.LastPlayed = clock_();
    match_.Player.InProgress = kTrue;
    dobonCalled_ = false;

    windows_.CloseStartup();
    Raise([&](GameEvents& o) {
        o.OnMatchBegin(MatchStart{true, &match_, opponentFiles_, match_.Player.LastPlayed});
    });
    ShowRound(false);
    RunTurns();
}

}  // namespace pelmora

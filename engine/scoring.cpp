// The end of a round and of a match: the 2 penalty, counting the hands, the Dobon tripling and
// credit, the score sheet, the close decision, the final ranking and clearing the match.
#include "engine/scoring.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"

namespace pelmora {

namespace {

constexpr int kMaxPoints = 32767;

// The points of a card of `rank`: an ace 15, 2..10 their rank, a J 20, a Q or K 10, anything else
// (a damaged record) 0.
int BasePoints(int rank) {
    if (rank == kAce) return 15;
    if (rank >= kTwo && rank <= kTen) return rank;
    if (rank == kJack) return 20;
    if (rank == kQueen || rank == kKing) return 10;
    return 0;
}

int Clamp16(long long value) { return static_cast<int>(std::clamp<long long>(value, -kMaxPoints, kMaxPoints)); }

}  // namespace

HandPoints CountHand(const CardStack& hand) {
    HandPoints result;
    long long multiplier = 1;
    for (int k = 1; k <= hand.Size(); ++k) {
        const int rank = hand.Cards(k).Rank;
        result.base += BasePoints(rank);
        // Only a damaged hand holds more than four Js; the doubling stops where no 16-bit sum can
        // follow it.
        if (rank == kJack && multiplier <= kMaxPoints) multiplier *= 2;
    }
    result.multiplier = static_cast<int>(multiplier);
    result.points = Clamp16(static_cast<long long>(result.base) * multiplier);
    return result;
}

int ResultSlot(int roundPoints) {
    if (roundPoints < 0) return kSerifuBigWin;
    if (roundPoints == 0) return kSerifuWin;
    if (roundPoints <= 100) return kSerifuLoss;
    return kSerifuBigLoss;
}

std::array<int, 4> RankSeats(const std::array<int, 4>& totals) {
    std::array<int, 4> seats{0, 1, 2, 3};
    std::array<int, 4> values = totals;
    for (std::size_t i = 0; i < 4; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i; j < 4; ++j)
            if (values[j] < values[smallest]) smallest = j;
        std::swap(seats[i], seats[smallest]);
        std::swap(values[i], values[smallest]);
    }
    return seats;
}

std::int16_t AddSaturated(std::int16_t a, int b) {
    return static_cast<std::int16_t>(std::clamp(static_cast<int>(a) + b, -32768, kMaxPoints));
}

void Game::ScoreRound(int loser, int winner) {
    MatchData& m = match_;
    TableView& view = View();
    // A Dobon names two seats; anything else is a round ended by going out.
    const bool dobon = loser >= 0 && loser <= kHumanSeat && winner >= 0 && winner <= kHumanSeat;

    const std::array<std::string_view, 4> names{m.Enemies[0].Name, m.Enemies[1].Name, m.Enemies[2].Name,
                                                m.Player.Name};
    // The seat that went out is the one whose hand is empty before the 2 penalty.
    int wentOut = -1;
    for (int seat = 0; !dobon && seat <= kHumanSeat && wentOut < 0; ++seat)
        if (HandOf(m, seat).Size() == 0) wentOut = seat;

    // The 2 penalty: two cards per 2 held, for every seat but the caller of a Dobon. The cards drawn
    // for it are not examined.
    for (int seat = 0; seat <= kHumanSeat; ++seat) {
        if (dobon && seat == winner) continue;
        CardStack& hand = HandOf(m, seat);
        const int n = hand.Size();
        const int before = n;
        bool anyTwo = false;
        for (int k = 1; k <= n; ++k) {
            if (hand.Cards(k).Rank != kTwo) continue;
            anyTwo = true;
            dialogs_.Message(LoadText(kTextPenaltyDraw, {names[static_cast<std::size_t>(seat)]}), MessageIcon::None);
            DrawOne(seat);
            DrawOne(seat);
            if (seat == kHumanSeat) view.ShowPlayerHand(hand);
            else view.RevealEnemyHand(seat, hand);
        }
        if (anyTwo && MovesObserved()) {
            std::vector<Card> cards;
            for (int k = before + 1; k <= hand.Size(); ++k) cards.push_back(hand.Cards(k));
            RaiseMove([&](GameEvents& o) { o.OnPenaltyDraw(seat, cards); });
        }
        TellRefills();
    }

    // The sheet's texts are built only for a view that shows them.
    const bool texts = view.WantsTexts();
    ScoreSheetTexts sheet;
    std::array<int, 4> points{};
    std::array<HandPoints, 4> hands;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const HandPoints counted = CountHand(HandOf(m, static_cast<int>(seat)));
        hands[seat] = counted;
        if (texts) {
            sheet.Name[seat] = names[seat];
            sheet.Kihon[seat] = std::to_string(counted.base);
            sheet.J[seat] = LoadText(kTextJMultiplier, {std::to_string(counted.multiplier)});
        }
        points[seat] = counted.points;
    }
    if (dobon) {
        const auto l = static_cast<std::size_t>(loser);
        const auto w = static_cast<std::size_t>(winner);
        points[l] = Clamp16(3LL * points[l]);
        points[w] = -points[l];
        if (texts) {
            // A string moved in, not a literal copied: GCC 12 at -O3 sees a possible overlap in the
            // literal's copy through an index it cannot bound and fails the warnings-as-errors build.
            sheet.Kihon[w] = std::string("0");
            sheet.Dobon[l] = LoadText(kTextDobonTripled);
        }
    }
    if (texts) {
        for (std::size_t seat = 0; seat < 4; ++seat) sheet.Gokei[seat] = std::to_string(points[seat]);
    }

    for (std::size_t seat = 0; seat < 3; ++seat) {
        EnemyData& opponent = m.Enemies[seat];
        opponent.TotalPoints = AddSaturated(opponent.TotalPoints, points[seat]);
        if (texts) {
            sheet.Line[seat] = opponent.Name + ":" +
                               opponent.Serifu[static_cast<std::size_t>(ResultSlot(points[seat]))] + ":" +
                               std::to_string(opponent.TotalPoints);
        }
    }
    m.Player.TotalPoints = AddSaturated(m.Player.TotalPoints, points[3]);
    if (texts) sheet.Line[3] = m.Player.Name + ":" + std::to_string(m.Player.TotalPoints);

    if (Observed()) {
        RoundScore score{loser, winner, wentOut, {&HandOf(m, 0), &HandOf(m, 1), &HandOf(m, 2), &HandOf(m, 3)}};
        for (std::size_t seat = 0; seat < 4; ++seat) {
            score.points[seat] = static_cast<std::int16_t>(points[seat]);
            score.base[seat] = static_cast<std::int16_t>(std::min(hands[seat].base, kMaxPoints));
            score.multiplier[seat] = hands[seat].multiplier;
        }
        // The caller of a Dobon counts no base points (its sheet says 0).
        if (dobon) score.base[static_cast<std::size_t>(winner)] = 0;
        score.totals = {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints,
                        m.Player.TotalPoints};
        Raise([&](GameEvents& o) { o.OnScore(score); });
        // What each opponent says of its round on the score sheet.
        for (int seat = 0; seat < kOpponents && MovesObserved(); ++seat) {
            const int slot = ResultSlot(points[static_cast<std::size_t>(seat)]);
            const std::string& line = OpponentAt(m, seat).Serifu[static_cast<std::size_t>(slot)];
            RaiseMove([&](GameEvents& o) { o.OnSpeech(seat, slot, line, sheet.Line[static_cast<std::size_t>(seat)]); });
        }
    }

    windows_.EnableTable(false);
    windows_.ShowScoreSheet(sheet);
}

void Game::CloseScoreSheet() {
    const MatchData& m = match_;
    int over = 0;
    for (const EnemyData& opponent : m.Enemies) over += opponent.TotalPoints > kMatchEndTotal ? 1 : 0;
    over += m.Player.TotalPoints > kMatchEndTotal ? 1 : 0;
    if (over == 0) {
        windows_.EnableTable(true);
        StartRound();
        windows_.CloseScoreSheet();
        return;
    }
    EndMatch();
}

void Game::EndMatch() {
    MatchData& m = match_;
    const std::array<int, 4> ranking = RankSeats(
        {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints});
    std::array<std::string, 4> names;
    for (std::size_t place = 0; place < 4; ++place) {
        const int seat = ranking[place];
        if (seat == kHumanSeat) {
            names[place] = m.Player.Name;
            m.Player.Placings[place] = AddSaturated(m.Player.Placings[place], 1);
        } else {
            names[place] = OpponentAt(m, seat).Name;
        }
    }
    Raise([&](GameEvents& o) {
        o.OnMatchEnd(MatchResult{ranking,
                                 {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints,
                                  m.Player.TotalPoints},
                                 clock_()});
    });
    dialogs_.Message(LoadText(kTextMatchEnd, {names[0], names[1], names[2], names[3]}), MessageIcon::None);
    ResetMatch();
    windows_.CloseTable();
    SetTable(nullptr);
    windows_.CloseScoreSheet();
    // Closing the table here is no request to leave: a match started later in this run plays on.
    quitRequested_ = false;
    dialogs_.Message(LoadText(kTextBackToTitle), MessageIcon::None);
    windows_.ShowStartup();
}

void Game::ResetMatch() {
    MatchData& m = match_;
    m.Player.TotalPoints = 0;
    m.Player.InProgress = kFalse;
    m.Player.Hand = CardStack{};
    // The player file first, then the saved match goes: once the player file says that no match
    // is in progress the saved match is never read again, so a kill before the delete leaves only
    // a file that nothing points to. A player file that cannot be written still points to the saved
    // match, which therefore stays: a later Load resumes the last save rather than finding none.
    const Result<void> written = WritePlayer(folders_, m.Player);
    if (!written) Tell(written.error());
    // A saved match that cannot be deleted is harmless for the same reason.
    if (written) DeleteGame(folders_, m.Player.Name);
    // Copied from a blank record rather than replaced by a new one: the texts keep their storage,
    // so seating the next match (the simulator plays thousands) allocates nothing.
    static const MatchData kBlank;
    match_ = kBlank;
    opponentFiles_ = {};
    dobonCalled_ = false;
}

}  // namespace pelmora

// The table's event stream is a complete account of a match: an observer that sees nothing but the
// events rebuilds the table (every hand's size, the card on the table with a named suit, whose turn
// it is, what is owed, the totals) and finds it equal to the game's own match record after every
// single event of many seeded matches, a resumed match and a left one among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/game.h"
#include "engine/game_events.h"
#include "headless/headless_match.h"
#include "records/card.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using headless::HeadlessMatch;

// The table as the events tell it.
class StoryTeller final : public GameEvents {
public:
    explicit StoryTeller(const Game& game) : game_(game) {}

    void OnMatchBegin(const MatchStart& start) override {
        const MatchData& m = *start.match;
        for (int seat = 0; seat <= kHumanSeat; ++seat) counts_[Seat(seat)] = HandOf(m, seat).Size();
        top_ = m.Top;
        turn_ = m.Turn;
        pending_ = m.PendingDraw;
        totals_ = Totals(m);
        ++begun;
        Compare("match begin");
    }
    void OnDeal(const MatchData& m) override {
        for (int seat = 0; seat <= kHumanSeat; ++seat) counts_[Seat(seat)] = HandOf(m, seat).Size();
        top_ = m.Top;
        turn_ = m.Turn;
        pending_ = 0;
        Compare("deal");
    }
    void OnTurn(int seat, int pendingDraw) override {
        turn_ = seat;
        pending_ = pendingDraw;
        Compare("turn");
    }
    void OnPlay(int seat, const Card& card, std::optional<int>, std::optional<int> namedSuit) override {
        --counts_[Seat(seat)];
        top_ = card;
        if (namedSuit) Name(*namedSuit);
        // A 2 leaves two cards owed, or doubles what an opponent answers.
        if (card.Rank == kTwo) pending_ = pending_ > 0 && seat != kHumanSeat ? std::min(2 * pending_, 32767) : 2;
        Compare("play");
    }
    void OnSuitNamed(int suit) override {
        Name(suit);
        Compare("suit named");
    }
    void OnDraw(int seat, const std::optional<Card>& card, std::optional<int>) override {
        if (card) ++counts_[Seat(seat)];
        Compare("draw");
    }
    void OnPendingDrawTaken(int seat, int, const std::vector<Card>& cards) override {
        counts_[Seat(seat)] += static_cast<int>(cards.size());
        pending_ = 0;
        Compare("pending draw taken");
    }
    void OnRefill(const CardStack&) override { Compare("refill"); }
    void OnRefused(Refusal, const std::optional<Card>&) override {
        ++refused;
        Compare("refusal");
    }
    void OnSpeech(int, int, std::string_view, std::string_view) override { Compare("speech"); }
    void OnDobon(int, int) override {
        ++calls;
        Compare("Dobon");
    }
    void OnPenaltyDraw(int seat, const std::vector<Card>& cards) override {
        counts_[Seat(seat)] += static_cast<int>(cards.size());
        Compare("penalty draw");
    }
    void OnScore(const RoundScore& score) override {
        totals_ = score.totals;
        ++rounds;
        if (score.loser == 4 && score.wentOut >= 0) ++wentOut;
        Compare("score");
    }
    void OnMatchEnd(const MatchResult& result) override {
        EXPECT_EQ(result.totals, totals_);
        ++ended;
        Compare("match end");
    }
    void OnCloseSaved() override {
        ++saved;
        Compare("close saved");
    }

    int events = 0, begun = 0, rounds = 0, wentOut = 0, calls = 0, refused = 0, ended = 0, saved = 0;
    std::string firstMismatch;

private:
    static std::size_t Seat(int seat) { return static_cast<std::size_t>(seat); }
    static std::array<std::int16_t, 4> Totals(const MatchData& m) {
        return {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints};
    }
    void Name(int suit) {
        top_.Suit = static_cast<std::int16_t>(suit);
        top_.SuitColor = SuitColorOf(suit);
    }

    // The rebuilt table against the game's record, right at the event.
    void Compare(const char* event) {
        ++events;
        if (!firstMismatch.empty()) return;
        const MatchData& m = game_.Match();
        std::ostringstream why;
        for (int seat = 0; seat <= kHumanSeat; ++seat) {
            if (counts_[Seat(seat)] != HandOf(m, seat).Size())
                why << " seat " << seat << " holds " << HandOf(m, seat).Size() << " cards, told " << counts_[Seat(seat)];
        }
        if (!(top_ == m.Top)) why << " the card on the table differs";
        if (turn_ != m.Turn) why << " turn " << m.Turn << ", told " << turn_;
        if (pending_ != m.PendingDraw) why << " owed " << m.PendingDraw << ", told " << pending_;
        if (totals_ != Totals(m)) why << " the totals differ";
        if (!why.str().empty()) firstMismatch = std::string("after event ") + std::to_string(events) + " (" + event + "):" + why.str();
    }

    const Game& game_;
    std::array<int, 4> counts_{};
    Card top_;
    int turn_ = kHumanSeat;
    int pending_ = 0;
    std::array<std::int16_t, 4> totals_{};
};

EnemyData Opponent(const char* name, std::mt19937& personalities) {
    EnemyData e;
    e.Name = name;
    for (std::size_t slot = 0; slot < e.Serifu.size(); ++slot) e.Serifu[slot] = std::string(name) + std::to_string(slot);
    e.AimHigh = static_cast<std::int16_t>(personalities() % 101);
    e.Timidity = static_cast<std::int16_t>(personalities() % 101);
    e.Carelessness = static_cast<std::int16_t>(personalities() % 101);
    return e;
}

TEST(StoryTest, TheEventsAloneRebuildTheTableAfterEveryEventOfAThousandMatches) {
    constexpr int kMatches = 1000;
    std::mt19937 personalities(17);
    int events = 0, rounds = 0, wentOut = 0, calls = 0, refused = 0;
    for (int match = 0; match < kMatches; ++match) {
        SeededRandom random(static_cast<std::uint64_t>(match) + 1);
        HeadlessMatch h(random);
        StoryTeller story(h.game);
        h.game.AddObserver(&story);
        headless::SeatMatch(h,
                            {Opponent("ako", personalities), Opponent("bun", personalities), Opponent("chie", personalities)},
                            Opponent("taro", personalities));
        // Now and then the human's seat plays a card that does not fit or calls Dobon wrongly.
        h.bot.SetFumbles({.misplayPercent = 5, .falseDobonPercent = 2});
        const headless::DriveResult result = headless::PlayMatch(h);
        ASSERT_EQ(result.outcome, headless::Outcome::MatchEnded) << "match " << match;
        ASSERT_EQ(story.firstMismatch, "") << "match " << match;
        ASSERT_EQ(story.begun, 1);
        ASSERT_EQ(story.ended, 1);
        events += story.events;
        rounds += story.rounds;
        wentOut += story.wentOut;
        calls += story.calls;
        refused += story.refused;
    }
    // The matches went through every kind of event.
    EXPECT_GT(wentOut, 0);
    EXPECT_GT(calls, 0);
    EXPECT_GT(refused, 0);
    RecordProperty("events", events);
    RecordProperty("rounds", rounds);
}

// Follows the outcomes only: every round's score and the match's end, in the order told, and any
// move event it is handed (none should be).
class OutcomeLog final : public GameEvents {
public:
    explicit OutcomeLog(bool moves) : moves_(moves) {}
    bool FollowsMoves() const override { return moves_; }
    void OnMatchBegin(const MatchStart&) override { log << "begin;"; }
    void OnDeal(const MatchData&) override { log << "deal;"; }
    void OnScore(const RoundScore& score) override {
        log << "score " << score.loser << ' ' << score.winner << ' ' << score.wentOut;
        for (std::size_t seat = 0; seat < 4; ++seat) log << ' ' << score.hands[seat]->Size() << ':' << score.points[seat];
        log << ';';
    }
    void OnMatchEnd(const MatchResult& result) override { log << "end " << result.totals[0] << ';'; }
    void OnTurn(int, int) override { ++moves; }
    void OnPlay(int, const Card&, std::optional<int>, std::optional<int>) override { ++moves; }
    void OnDraw(int, const std::optional<Card>&, std::optional<int>) override { ++moves; }
    void OnSpeech(int, int, std::string_view, std::string_view) override { ++moves; }
    void OnRefill(const CardStack&) override { ++moves; }
    void OnDobon(int, int) override { ++moves; }
    void OnSuitNamed(int) override { ++moves; }
    void OnPendingDrawTaken(int, int, const std::vector<Card>&) override { ++moves; }
    void OnRefused(Refusal, const std::optional<Card>&) override { ++moves; }
    void OnPenaltyDraw(int, const std::vector<Card>&) override { ++moves; }

    std::ostringstream log;
    int moves = 0;

private:
    bool moves_;
};

// An observer of the outcomes alone is told each match's and round's outcome as one that follows the
// moves is, and no move; with it alone the match plays out the same (the moves' events are neither
// built nor raised, and nothing else changes).
TEST(StoryTest, AnObserverOfTheOutcomesIsToldTheOutcomesAndNoMove) {
    std::string followed;
    for (const bool movesFollowedToo : {true, false}) {
        std::mt19937 personalities(5);
        SeededRandom random(23);
        HeadlessMatch h(random);
        OutcomeLog outcomes(false);
        OutcomeLog everything(true);
        h.game.AddObserver(&outcomes);
        if (movesFollowedToo) h.game.AddObserver(&everything);
        headless::SeatMatch(h,
                            {Opponent("ako", personalities), Opponent("bun", personalities), Opponent("chie", personalities)},
                            Opponent("taro", personalities));
        ASSERT_EQ(headless::PlayMatch(h).outcome, headless::Outcome::MatchEnded);
        EXPECT_EQ(outcomes.moves, 0);
        if (movesFollowedToo) {
            EXPECT_GT(everything.moves, 0);
            EXPECT_EQ(outcomes.log.str(), everything.log.str());
            followed = outcomes.log.str();
        } else {
            EXPECT_EQ(outcomes.log.str(), followed) << "the match played differently unfollowed";
        }
    }
}

TEST(StoryTest, AResumedAndALeftMatchAreToldToo) {
    testing::TempFolder folder;
    const DataFolders folders(folder.path());
    std::filesystem::create_directories(folders.Players());
    std::mt19937 personalities(3);
    SeededRandom random(99);
    HeadlessMatch h(random, folders);
    const std::array<EnemyData, 3> opponents{Opponent("ako", personalities), Opponent("bun", personalities),
                                             Opponent("chie", personalities)};
    headless::SeatMatch(h, opponents, Opponent("taro", personalities));
    h.game.BeginMatch();
    for (int i = 0; i < 7 && !h.table.scoreSheetShown; ++i) ASSERT_TRUE(h.bot.Act());
    if (h.table.scoreSheetShown) h.game.CloseScoreSheet();

    // Left at the human's turn: the close is told.
    StoryTeller leaving(h.game);
    h.game.AddObserver(&leaving);
    h.game.RequestClose();
    ASSERT_TRUE(h.table.quit);
    EXPECT_EQ(leaving.saved, 1);
    h.game.RemoveObserver(&leaving);

    // Loaded and resumed in a new game: the story starts from the saved table.
    SeededRandom again(7);
    HeadlessMatch resumed(again, folders);
    StoryTeller story(resumed.game);
    resumed.game.AddObserver(&story);
    ASSERT_EQ(resumed.game.OpenPlayer(std::string("taro")), Game::OpenOutcome::Resumed);
    resumed.bot.SetPersonality(opponents[0]);
    const headless::DriveResult result = headless::PlayResumedRound(resumed);
    EXPECT_EQ(result.outcome, headless::Outcome::RoundScored);
    EXPECT_EQ(story.begun, 1);
    EXPECT_EQ(story.rounds, 1);
    EXPECT_EQ(story.firstMismatch, "");
}

}  // namespace
}  // namespace pelmora

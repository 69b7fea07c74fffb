// The headless table and the bot at the human's seat: the bot plays by the opponents' rules through
// the human's operations, and the drivers play whole matches and resumed rounds to their end, or
// stop when a damaged match gives the human no move.
#include <gtest/gtest.h>

#include <optional>

#include "engine/game_events.h"
#include "headless/headless_match.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using headless::HeadlessMatch;
using headless::Outcome;
using testing::C;
using testing::Pile;
using testing::ScriptedRandom;
using testing::SeatPlayers;

// The human's first play and suit, as the engine reports them.
class HumanMoves : public GameEvents {
public:
    void OnPlay(int seat, const Card& card, std::optional<int>, std::optional<int>) override {
        if (seat == kHumanSeat && !played) played = card;
    }
    void OnSuitNamed(int suit) override {
        if (!named) named = suit;
    }
    std::optional<Card> played;
    std::optional<int> named;
};

// A dealt round whose shuffle left the pack in order (every value 0.0): SA on the table, the human
// holding S2..S6 and the opponents the next fifteen cards. No opponent ever calls Dobon.
class BotTest : public ::testing::Test {
protected:
    BotTest() : h(random) {
        MatchData seated;
        SeatPlayers(seated);
        h.game.LoadMatch(seated);
        h.game.AddObserver(&moves);
        h.game.StartRound();
        h.bot.SetPersonality(EnemyData{});
    }
    // Changes the dealt table: `edit` changes a copy of the match, which is then loaded whole.
    template <class Edit>
    void Set(Edit&& edit) {
        MatchData changed = h.game.Match();
        edit(changed);
        h.game.LoadMatch(changed);
    }
    const MatchData& m() const { return h.game.Match(); }
    ScriptedRandom random;
    HeadlessMatch h;
    HumanMoves moves;
};

TEST_F(BotTest, AnswersAPendingDrawWithItsFirstTwo) {
    Set([](MatchData& m) {
        m.Player.Hand = Pile({"H5", "D2", "S2"});
        m.Top = C("C2");
        m.PendingDraw = 2;
    });
    ASSERT_TRUE(h.bot.Act());
    ASSERT_TRUE(moves.played);
    EXPECT_EQ(*moves.played, C("D2"));
}

TEST_F(BotTest, PlaysByItsStrategyAndNamesTheSuitItHoldsMostAfterItsJ) {
    // Strategy 0 tries the J before the 9, 5 and 3; what is left is two diamonds and a spade.
    Set([](MatchData& m) {
        m.Player.Hand = Pile({"D3", "DJ", "S4", "D5"});
        m.Top = C("D9");
    });
    ASSERT_TRUE(h.bot.Act());
    EXPECT_EQ(h.bot.LastStrategy(), 0);
    ASSERT_TRUE(moves.played);
    EXPECT_EQ(*moves.played, C("DJ"));
    ASSERT_TRUE(h.table.suitChoiceShown);
    ASSERT_TRUE(h.bot.Act());
    EXPECT_EQ(moves.named, 3);
    EXPECT_FALSE(h.table.suitChoiceShown);
}

TEST_F(BotTest, DrawsWhenNothingFits) {
    Set([](MatchData& m) {
        m.Player.Hand = Pile({"C3", "H4"});
        m.Top = C("D9");
    });
    const int deck = m().Deck.Size();
    ASSERT_TRUE(h.bot.Act());
    EXPECT_FALSE(moves.played);
    EXPECT_LT(m().Deck.Size(), deck) << "the human drew (and the opponents may have drawn after)";
}

struct PauseCase {
    const char* name;
    int carelessness;
    int roll;
    bool dobonEnabled;
    bool fits;  // the human's two cards add up to the H7 on the table
    bool calls;
    int rollsTaken;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class BotPauseTest : public BotTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(BotPauseTest, CallsDobonWhenTheHandFitsAndTheRollBeatsCarelessness) {
    const PauseCase& c = GetParam();
    EnemyData personality;
    personality.Carelessness = static_cast<std::int16_t>(c.carelessness);
    h.bot.SetPersonality(personality);
    Set([&](MatchData& m) {
        m.Turn = 1;  // the pause after opponent 1's play
        m.Top = C("H7");
        m.Player.Hand = c.fits ? Pile({"S3", "C4"}) : Pile({"S3", "C5"});
    });
    h.table.dobonEnabled = c.dobonEnabled;
    random.AddRoll(c.roll);
    const int before = random.taken;

    h.pause.Wait(1000);

    EXPECT_EQ(h.game.DobonCalled(), c.calls);
    if (c.calls) {
        EXPECT_EQ(h.game.DobonBy(), kHumanSeat);
    }
    EXPECT_EQ(random.taken - before, c.rollsTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BotPauseTest,
    ::testing::Values(PauseCase{"roll above carelessness", 50, 51, true, true, true, 1},
                      PauseCase{"roll equal to carelessness", 50, 50, true, true, false, 1},
                      PauseCase{"carelessness 0 always calls", 0, 1, true, true, true, 1},
                      PauseCase{"carelessness 100 never calls", 100, 100, true, true, false, 1},
                      PauseCase{"hand does not fit: no roll", 0, 100, true, false, false, 0},
                      PauseCase{"ドボン disabled: no roll", 0, 100, false, true, false, 0}));

std::array<EnemyData, 3> Opponents() {
    MatchData seated;
    SeatPlayers(seated);
    for (int seat = 0; seat < 3; ++seat) OpponentAt(seated, seat).Carelessness = static_cast<std::int16_t>(20 * seat);
    return seated.Enemies;
}

TEST(HeadlessDriverTest, PlaysWholeMatchesOneAfterTheOther) {
    SeededRandom random(5);
    HeadlessMatch h(random);
    EnemyData human;
    human.Name = "Taro";
    human.AimHigh = 50;
    for (int match = 0; match < 3; ++match) {
        headless::SeatMatch(h, Opponents(), human);
        const headless::DriveResult result = headless::PlayMatch(h);
        ASSERT_EQ(result.outcome, Outcome::MatchEnded);
        EXPECT_GE(result.rounds, 1);
        EXPECT_GT(result.actions, 0);
        EXPECT_TRUE(h.table.startupShown);
        EXPECT_FALSE(h.table.scoreSheetShown);
        EXPECT_EQ(h.game.Match(), MatchData{}) << "the match end empties the record";
    }
    EXPECT_EQ(h.dialogs.endProcessCalls, 0);
}

TEST(HeadlessDriverTest, ResumedRoundPlaysOnUntilItIsScored) {
    // A round in progress, handed over as a loaded saved match would be, at an opponent's turn.
    SeededRandom random(8);
    HeadlessMatch first(random);
    EnemyData human;
    human.Name = "Taro";
    headless::SeatMatch(first, Opponents(), human);
    first.game.StartRound();
    MatchData saved = first.game.Match();
    saved.Turn = 2;

    HeadlessMatch h(random);
    h.bot.SetPersonality(human);
    h.game.LoadMatch(saved);
    const headless::DriveResult result = headless::PlayResumedRound(h);
    EXPECT_EQ(result.outcome, Outcome::RoundScored);
    EXPECT_EQ(result.rounds, 1);
    EXPECT_TRUE(h.table.scoreSheetShown);
    EXPECT_NE(h.game.Match().Player.Name, "") << "the match goes on after the round";
}

TEST(HeadlessDriverTest, ADamagedMatchOrTheStepLimitStopsTheDriver) {
    ScriptedRandom random;
    HeadlessMatch h(random);
    MatchData seated;
    SeatPlayers(seated);
    h.game.LoadMatch(seated);
    h.game.StartRound();
    const MatchData saved = h.game.Match();

    // A draw is pending on a card that no 2 of the human fits: only the 2s take clicks.
    MatchData stuck = saved;
    stuck.Top = C("H7");
    stuck.PendingDraw = 2;
    stuck.Player.Hand = Pile({"S2", "C9"});
    h.game.LoadMatch(stuck);
    EXPECT_EQ(headless::PlayResumedRound(h).outcome, Outcome::Stuck);

    h.game.LoadMatch(saved);
    EXPECT_EQ(headless::PlayResumedRound(h, 0).outcome, Outcome::TooLong);

    h.game.LoadMatch(saved);
    h.stopRequested = true;
    EXPECT_EQ(headless::PlayResumedRound(h).outcome, Outcome::Stopped);
}

}  // namespace
}  // namespace pelmora

// The rules the "遊び方" window shows are the user's reference: every number they quote is checked
// here against what the scoring code and the round flow actually do.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/scoring.h"
#include "engine/texts.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

// The numbers the text quotes where `pattern` matches (its groups, in order); fails when the text
// does not say it.
std::vector<int> Quoted(const std::string& pattern) {
    std::smatch match;
    const std::string& text = LoadText(kTextRules);
    if (!std::regex_search(text, match, std::regex(pattern))) {
        ADD_FAILURE() << "the rules do not say: " << pattern;
        return {};
    }
    std::vector<int> numbers;
    for (std::size_t i = 1; i < match.size(); ++i) numbers.push_back(std::stoi(match[i].str()));
    return numbers;
}

struct CardValueCase {
    const char* pattern;  // the phrase of the rules, its number as a group
    std::vector<const char*> cards;  // each card alone must score that number
};

void PrintTo(const CardValueCase& c, std::ostream* os) { *os << c.pattern; }

class RulesCardValueTest : public ::testing::TestWithParam<CardValueCase> {};

TEST_P(RulesCardValueTest, QuotesTheScoringTable) {
    const std::vector<int> quoted = Quoted(GetParam().pattern);
    ASSERT_EQ(quoted.size(), 1u);
    for (const char* card : GetParam().cards) {
        EXPECT_EQ(CountHand(Pile({card})).base, quoted[0]) << card;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, RulesCardValueTest,
                         ::testing::Values(CardValueCase{"Aは(\\d+)点", {"SA", "HA"}},
                                           CardValueCase{"Jは(\\d+)点", {"DJ"}},
                                           CardValueCase{"QとKは(\\d+)点", {"CQ", "SK"}}));

TEST(RulesText, TwoToTenCountTheirNumber) {
    ASSERT_NE(LoadText(kTextRules).find("2から10は数字どおり"), std::string::npos);
    for (int rank = 2; rank <= 10; ++rank) {
        const std::string card = "H" + std::to_string(rank);
        EXPECT_EQ(CountHand(Pile({card.c_str()})).points, rank) << card;
    }
}

TEST(RulesText, EveryJDoublesTheHand) {
    const std::vector<int> quoted = Quoted("Jが1枚あるごとに、手札の合計が(\\d+)倍になります（Jが2枚なら(\\d+)倍、"
                                           "3枚なら(\\d+)倍、4枚なら(\\d+)倍）");
    ASSERT_EQ(quoted.size(), 4u);
    const std::vector<CardStack> hands{Pile({"SJ", "H5"}), Pile({"SJ", "HJ", "H5"}), Pile({"SJ", "HJ", "DJ", "H5"}),
                                       Pile({"SJ", "HJ", "DJ", "CJ", "H5"})};
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const HandPoints points = CountHand(hands[i]);
        EXPECT_EQ(points.multiplier, quoted[i]) << i + 1 << " J";
        EXPECT_EQ(points.points, points.base * quoted[i]);
    }
}

TEST(RulesText, TheWorkedExampleIsWhatTheSheetShows) {
    const std::vector<int> quoted = Quoted("J・J・5なら（(\\d+)＋(\\d+)＋(\\d+)）×(\\d+)＝(\\d+)点");
    ASSERT_EQ(quoted.size(), 5u);
    const HandPoints points = CountHand(Pile({"SJ", "HJ", "D5"}));
    EXPECT_EQ(quoted[0] + quoted[1] + quoted[2], points.base);
    EXPECT_EQ(quoted[3], points.multiplier);
    EXPECT_EQ(quoted[4], points.points);
}

// A Dobon by the human on opponent 1; opponent 0 holds one 2 and pays the penalty.
TEST(RulesText, DobonAndTwoPenaltyAreScoredAsQuoted) {
    const std::vector<int> times = Quoted("ドボンされた人の点数は(\\d+)倍");
    const std::vector<int> drawn = Quoted("2が1枚につき(\\d+)枚引きます");
    ASSERT_EQ(times.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u);
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S2", "H4"});
        m.Enemies[1].Hand = Pile({"DK", "D3"});
        m.Enemies[2].Hand = Pile({"C6"});
        m.Player.Hand = Pile({"H9", "D7"});
        m.Deck = Pile({"C5", "C7", "C8", "C9"});
    });
    rig.game.ScoreRound(1, kHumanSeat);
    const MatchData& m = rig.match();
    EXPECT_EQ(m.Enemies[0].Hand.Size(), 2 + drawn[0]);
    const int loser = CountHand(Pile({"DK", "D3"})).points * times[0];
    EXPECT_EQ(m.Enemies[1].TotalPoints, loser);
    EXPECT_EQ(m.Player.TotalPoints, -loser) << "the caller's own hand counts for nothing";
}

TEST(RulesText, TheMatchEndsAboveTheQuotedTotal) {
    const std::vector<int> quoted = Quoted("通算が(\\d+)点を超えた（(\\d+)点以上になった）");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0], kMatchEndTotal);
    EXPECT_EQ(quoted[1], kMatchEndTotal + 1);
    for (const int total : {quoted[0], quoted[1]}) {
        GameRig rig;
        rig.Set([&](MatchData& m) { m.Enemies[2].TotalPoints = static_cast<std::int16_t>(total); });
        rig.game.CloseScoreSheet();
        EXPECT_EQ(rig.view.startupShown, total > quoted[0]) << total;
    }
}

TEST(RulesText, TheDealAndTheHandLimitAreAsQuoted) {
    const std::vector<int> dealt = Quoted("全員に(\\d+)枚ずつ配って");
    const std::vector<int> limit = Quoted("手札は(\\d+)枚までで");
    ASSERT_EQ(dealt.size(), 1u);
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_EQ(limit[0], kHandLimit);
    GameRig rig;
    rig.Set([](MatchData& m) { testing::SeatPlayers(m); });
    rig.game.StartRound();
    EXPECT_EQ(rig.match().Player.Hand.Size(), dealt[0]);
    for (const EnemyData& e : rig.match().Enemies) EXPECT_EQ(e.Hand.Size(), dealt[0]);
    EXPECT_EQ(rig.match().Turn, kHumanSeat) << "every round starts with the human";
}

}  // namespace
}  // namespace pelmora

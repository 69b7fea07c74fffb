// The rules the "遊び方" window shows are the user's reference: every number they quote is checked
// here against what the scoring code and the round flow actually do.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/rules.h"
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

// Fails when the rules do not say `phrase` word for word.
void Says(const std::string& phrase) {
    if (LoadText(kTextRules).find(phrase) == std::string::npos) ADD_FAILURE() << "the rules do not say: " << phrase;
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

// A J as the last card: the human goes out without naming a suit, while an opponent still names
// one in its speech line before it goes out.
TEST(RulesText, ALastJNamesASuitOnlyInAnOpponentsSpeech) {
    Says("あなたが最後の1枚として出したときは、マークを決めずにそのまま上がりです。");
    Says("コンピューターは最後の1枚のJでも、セリフでマークを言ってから上がります。");
    {
        GameRig rig;
        rig.Set([](MatchData& m) {
            m.Top = C("S5");
            m.Player.Hand = Pile({"SJ"});
            for (EnemyData& e : m.Enemies) e.Hand = Pile({"H3", "D9"});
            m.Turn = kHumanSeat;
        });
        rig.game.PlayerPlay(1);
        EXPECT_EQ(rig.view.Find("ShowSuitChoice"), -1) << "the human named a suit";
        EXPECT_TRUE(rig.view.scoreSheetShown);
        EXPECT_EQ(rig.dialogs.Texts().front(), LoadText(kTextPlayerWins, {"Taro"}));
    }
    {
        GameRig rig;
        rig.Set([](MatchData& m) {
            m.Top = C("S5");
            m.Player.Hand = Pile({"H3", "D9"});
            m.Enemies[0].Hand = Pile({"SJ"});
            m.Enemies[1].Hand = Pile({"H4", "D8"});
            m.Enemies[2].Hand = Pile({"H6", "D7"});
            m.Turn = 0;
        });
        rig.game.RunTurns();
        EXPECT_TRUE(rig.view.scoreSheetShown);
        EXPECT_EQ(rig.dialogs.Texts().front(), LoadText(kTextOpponentWins, {"Ako"}));
        bool named = false;
        for (int suit = 0; suit < 4; ++suit) named = named || rig.view.serifu == "Ako:\r\n" + SuitName(suit) + "a12";
        EXPECT_TRUE(named) << rig.view.serifu;
    }
}

// A computer that answers a pending draw with a 2: the other computers never call Dobon on that
// 2, even when their hands add up to 2 and they always call; the human may, in the pause after it.
TEST(RulesText, OnlyTheHumanMayCallDobonOnAComputersAnsweringTwo) {
    Says("コンピューターが2で返したときは、ほかのコンピューターはその2にドボンしません"
         "（あなたは待ち時間のあいだにドボンできます）。");
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Top = C("H2");
        m.PendingDraw = 2;
        m.Enemies[0].Hand = Pile({"SA", "HA"});
        m.Enemies[1].Hand = Pile({"S2", "HK"});
        m.Enemies[2].Hand = Pile({"DA", "CA"});
        m.Enemies[0].Carelessness = m.Enemies[2].Carelessness = 0;
        m.Player.Hand = Pile({"C2"});
        m.Deck = Pile({"C5", "C7", "C8", "C9", "D5", "D6"});
        m.Turn = 1;
    });
    const MatchData& m = rig.match();
    bool dobonOn = false;
    rig.pause.Then([&] {
        dobonOn = rig.view.dobonEnabled;
        rig.game.PlayerDobon();
    });
    rig.game.RunTurns();
    EXPECT_EQ(m.Top.SuitMark + m.Top.RankMark, "S2") << "opponent 1 answered";
    EXPECT_TRUE(dobonOn);
    ASSERT_FALSE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.dialogs.Texts().front(), LoadText(kTextPlayerCalls, {"Taro", "Bun"})) << "no computer called first";
    EXPECT_TRUE(rig.view.scoreSheetShown);
    EXPECT_LT(m.Player.TotalPoints, 0);
}

// Our own texts write the spade with the katakana ペ; only the suit name that a J shows keeps the
// hiragana ぺ that the table has always shown.
TEST(RulesText, OwnTextsSpellSpadeWithTheKatakanaPe) {
    Says("スペード");
    for (int number = 0; number < 10000; ++number) {
        if (number == kTextSuitSpade) continue;
        EXPECT_EQ(LoadText(number).find("スぺ"), std::string::npos) << "text " << number;
    }
}

}  // namespace
}  // namespace pelmora

// What a player who cannot see the table hears: the announcer's lines for a whole round, in order
// and beside the message boxes, the chance to call Dobon, and the answers to the keys that ask for
// the state of the table.
//
// Every random value is 0 unless a test scripts one: the opponents follow strategy 0, say their
// first line of a kind and never call Dobon (Carelessness 100).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/announcer.h"
#include "engine/game.h"
#include "engine/texts.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

// Records every line, and every message box between them, as one log.
class AnnouncerTest : public ::testing::Test {
protected:
    struct Log final : AnnouncementSink {
        void Say(const Announcement& line) override {
            static const char* const kHow[] = {"say", "box too", "chance", "answer"};
            lines.push_back(std::string(kHow[static_cast<int>(line.heard)]) + ": " + line.text);
        }
        std::vector<std::string> lines;
    };

    AnnouncerTest() {
        rig.game.AddObserver(&announcer);
        rig.dialogs.onMessage = [this](const std::string& text) { log.lines.push_back("box: " + text); };
    }

    // The human to move on S5 with `hand`; the opponents' hands and the deck as given.
    void SetTable(CardStack hand, CardStack e0, CardStack e1, CardStack e2, CardStack deck) {
        rig.Set([&](MatchData& m) {
            m.Forward = kTrue;
            m.Turn = kHumanSeat;
            m.Top = C("S5");
            m.Player.Hand = std::move(hand);
            m.Enemies[0].Hand = std::move(e0);
            m.Enemies[1].Hand = std::move(e1);
            m.Enemies[2].Hand = std::move(e2);
            m.Deck = std::move(deck);
        });
    }

    GameRig rig;
    Log log;
    Announcer announcer{rig.game, log};
};

// The round the screen-reader test plays through the accessibility bus: a refused card, a reverse,
// a skip, a draw, a named suit, a pending draw taken, the chance to call Dobon and the call, the
// round's points and the totals.
TEST_F(AnnouncerTest, ARoundIsToldInTheOrderItHappens) {
    SetTable(Pile({"H9", "S8", "SJ", "C3", "DA"}), Pile({"D7", "C9", "HK", "D8", "C6"}),
             Pile({"D3", "C7", "DQ", "CK", "D6"}), Pile({"S10", "H2", "CQ", "D4", "C5"}),
             Pile({"C4", "D9", "C8", "H3", "H4"}));
    rig.pause.Then([] {});
    rig.pause.Then([] {});
    rig.pause.Then([] {});
    rig.pause.Then([] {});
    rig.pause.Then([this] { rig.game.PlayerDobon(); });

    rig.game.PlayerPlay(1);  // H9 does not fit S5
    rig.game.PlayerPlay(2);  // S8
    rig.game.PlayerPlay(2);  // SJ
    rig.game.PlayerChooseSuit(2);

    const std::vector<std::string> expected{
        "say: そのカードは出せません",
        "say: あなたはスペードの8を出しました。",
        "say: リバース。回る向きが逆になります。",
        "say: Chieがスペードの10を出しました。",
        "say: スキップ。Bunはとばされます。",
        "say: Chie「c11」",
        "say: Akoは1枚引きました。",
        "say: Ako「a0」",
        "say: あなたの番です。",
        "say: あなたはスペードのJを出しました。",
        "say: 変えたい色を選んでください。",
        "say: マークはハートになりました。",
        "say: Chieがハートの2を出しました。",
        "say: Chie「c8」",
        "say: Bunは2枚引くか、2で返します。",
        "say: Bunは2枚引きました。",
        "say: Bun「b3」",
        "say: AkoがハートのKを出しました。",
        "say: Ako「a4」",
        "chance: ドボンできます。",
        "box too: TaroがAkoにドボン上がり！",
        "box: TaroがAkoにドボン上がり！",
        "say: このラウンドの点数は、Ako102点、Bun53点、Chie19点、あなた-102点。",
        "say: 通算は、Ako102点、Bun53点、Chie19点、あなた-102点。",
        "say: Ako「a15」",
        "say: Bun「b16」",
        "say: Chie「c16」",
    };
    EXPECT_EQ(log.lines, expected);
}

// The chance to call Dobon is told only when the human may take it, and only once.
struct ChanceCase {
    const char* what;
    const char* opponentCard;  // opponent 0 plays it on S5
    CardStack opponentHand;    // opponent 0's hand, that card first
    CardStack human;
    int otherCaller;           // the opponent whose roll calls Dobon first, or -1
    bool told;
};

void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.what; }

class DobonChanceTest : public AnnouncerTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(DobonChanceTest, IsToldLastBeforeThePauseWhenTheHumanMayCall) {
    const ChanceCase& c = GetParam();
    SetTable(c.human, c.opponentHand, Pile({"D3", "C9"}), Pile({"C2", "D4"}), Pile({"H3", "H4", "H6", "H8"}));
    rig.Set([&](MatchData& m) {
        m.Turn = 0;
        // The other caller holds 7 and never misses (every roll is 1).
        if (c.otherCaller >= 0) {
            HandOf(m, c.otherCaller) = Pile({"D7"});
            OpponentAt(m, c.otherCaller).Carelessness = 0;
        }
    });
    std::vector<std::string> beforePause;
    rig.pause.Then([&] { beforePause = log.lines; });
    rig.game.RunTurns();
    const bool told = !beforePause.empty() && beforePause.back() == "chance: ドボンできます。";
    EXPECT_EQ(told, c.told);
    int chances = 0;
    for (const std::string& line : log.lines) chances += line == "chance: ドボンできます。" ? 1 : 0;
    EXPECT_EQ(chances, c.told ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DobonChanceTest,
    ::testing::Values(ChanceCase{"hand adds up", "S7", Pile({"S7", "HK"}), Pile({"H3", "D4"}), -1, true},
                      ChanceCase{"hand does not add up", "S7", Pile({"S7", "HK"}), Pile({"H3", "D5"}), -1, false},
                      ChanceCase{"last card goes out", "S7", Pile({"S7"}), Pile({"H3", "D4"}), -1, false},
                      ChanceCase{"another opponent calls first", "S7", Pile({"S7", "HK"}), Pile({"H3", "D4"}), 2,
                                 false}),
    [](const ::testing::TestParamInfo<ChanceCase>& info) { return testing::CaseName(info.param.what); });

// The keys ask; the answers go to the same sink, marked as answers, and are not what "the last
// line again" repeats.
TEST_F(AnnouncerTest, AnswersTellTheStateOfTheTable) {
    SetTable(Pile({"H9", "C3", "DA"}), Pile({"D7", "C9"}), Pile({"D3", "C7", "DQ"}), Pile({"S10"}),
             Pile({"C4", "D9"}));
    rig.Set([](MatchData& m) {
        m.Top = C("SJ");
        m.Top.Suit = 2;  // hearts were named after it
        m.Turn = 1;
    });
    announcer.Ask(TableQuestion::kRepeat);
    announcer.OnRefill(CardStack{});
    announcer.Ask(TableQuestion::kTableCard);
    announcer.Ask(TableQuestion::kHand);
    announcer.Ask(TableQuestion::kCounts);
    announcer.Ask(TableQuestion::kTurn);
    announcer.Ask(TableQuestion::kRepeat);
    const std::vector<std::string> expected{
        "answer: まだ読み上げたことはありません。",
        "say: 山札がなくなったので、場に出たカードを切り直しました。",
        "answer: 場のカードはスペードのJ（マークはハート）です。",
        "answer: 手札は3枚、合計13です。",
        "answer: Ako2枚、Bun3枚、Chie1枚。山札は2枚です。",
        "answer: Bunの番です。",
        "answer: 山札がなくなったので、場に出たカードを切り直しました。",
    };
    EXPECT_EQ(log.lines, expected);
}

}  // namespace
}  // namespace pelmora

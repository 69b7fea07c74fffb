// The round after the deal: the turn loop with its pause, the human's actions, Dobon calls on both
// sides, leaving the table (which saves the match) and resuming a saved match.
//
// Unless a test scripts them, every random value is 0: opponents follow strategy 0, speak their first
// variant, never turn timid and never call Dobon (Carelessness 100).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/game.h"
#include "engine/texts.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

// A GameRig holds the game with its recording view, dialogs, pause, random source and temporary
// folder. Each test lays out a table with SetTable, calls one human operation or the turn loop,
// and then inspects the recorded view calls, messages, pauses and match.
class RoundFlowTest : public ::testing::Test {
protected:
    // The human to move on `top`. Opponents hold hands of clubs and diamonds that add up to 40
    // unless `edit` gives them others; the deck has ten cards. `edit` changes the table further
    // before it is loaded.
    void SetTable(const char* top, CardStack human, const std::function<void(MatchData&)>& edit = {}) {
        rig.Set([&](MatchData& m) {
            // Forward is set and the human moves first; edit may override either.
            m.Forward = kTrue;
            m.Turn = kHumanSeat;
            m.Top = C(top);
            m.Player.Hand = std::move(human);
            m.Enemies[0].Hand = Pile({"CK", "CQ", "C9", "C6", "C3"});
            m.Enemies[1].Hand = Pile({"DK", "DQ", "D9", "D6", "D3"});
            m.Enemies[2].Hand = Pile({"CJ", "DJ", "C7", "D7", "C4"});
            // Draws take cards from the front of this list: a human who takes two cards gets H3
            // then H4.
            m.Deck = Pile({"H3", "H4", "H5", "H6", "H7", "H8", "H9", "HQ", "HK", "D4"});
            m.Discard = Pile({"S2"});
            if (edit) edit(m);
        });
    }
    // A failed read marks the test failed but still returns an empty MatchData, so the comparisons
    // that follow still run.
    MatchData Saved() {
        Result<MatchData> saved = ReadGame(rig.game.Folders(), "Taro");
        EXPECT_TRUE(saved);
        return saved ? *saved : MatchData{};
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 is a starts-with test: the prefix "ShowTurnMark" counts
        // "ShowTurnMark 0 red".
        for (const auto& call : rig.view.calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    GameRig rig;
};

TEST_F(RoundFlowTest, ACardThatDoesNotFitIsRefusedAndTheHumanPlaysOn) {
    // H4 matches S3 in neither suit nor rank, so it is refused; the match stays unchanged and only
    // the system message changes.
    SetTable("S3", Pile({"H4", "S5"}));
    const MatchData before = rig.match();
    rig.game.PlayerPlay(1);
    EXPECT_EQ(rig.match(), before);
    EXPECT_EQ(rig.view.calls, std::vector<std::string>{"SetSysMsg そのカードは出せません"});
}

// card is what the human plays on S3; firstSeat is the opponent whose turn mark appears first;
// message is the expected first system message.
struct EffectCase {
    const char* card;
    int firstSeat;
    const char* message;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.card; }

class HumanEffectTest : public RoundFlowTest, public ::testing::WithParamInterface<EffectCase> {};

// Every case ends back at the human's turn once the opponents have moved.
TEST_P(HumanEffectTest, TheHumansCardDecidesWhoMovesNextAndWhatTheMessageSays) {
    SetTable("S3", Pile({GetParam().card, "H4"}));
    rig.game.PlayerPlay(1);
    const int sysMsg = rig.view.Find("SetSysMsg");
    ASSERT_GE(sysMsg, 0);
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(sysMsg)], std::string("SetSysMsg ") + GetParam().message);
    const int mark = rig.view.Find("ShowTurnMark");
    ASSERT_GE(mark, 0);
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(mark)], "ShowTurnMark " + std::to_string(GetParam().firstSeat) + " red");
    EXPECT_EQ(rig.match().Turn, kHumanSeat);
    EXPECT_EQ(rig.view.sysMsg, "あなたの番です");
}

// S9 has no effect and opponent 0 moves first. S8 reverses, so seat 2 moves first. S10 skips
// opponent 0, so seat 1 moves first.
INSTANTIATE_TEST_SUITE_P(Ranks, HumanEffectTest,
                         ::testing::Values(EffectCase{"S9", 0, ""}, EffectCase{"S8", 2, "リバース！"},
                                           EffectCase{"S10", 1, "スキップ！"}));

// The Ace gives the turn straight back. PlayAgain is cleared again, no opponent is marked and no
// pause runs.
TEST_F(RoundFlowTest, AnAceGivesTheHumanTheNextTurnAtOnce) {
    SetTable("S3", Pile({"SA", "H4"}));
    rig.game.PlayerPlay(1);
    EXPECT_EQ(rig.match().Turn, kHumanSeat);
    EXPECT_EQ(rig.match().PlayAgain, kFalse);
    EXPECT_EQ(Count("ShowTurnMark"), 0);
    EXPECT_GE(rig.view.Find("SetSysMsg もう一枚出してください。"), 0);
    EXPECT_EQ(rig.view.sysMsg, "あなたの番です");
    EXPECT_TRUE(rig.pause.waits.empty());
}

TEST_F(RoundFlowTest, TheHumansTwoOnAPendingDrawPassesOnTwoCardsNotDouble) {
    // Opponent 0 starts with five cards, so a count of 7 means the human's H2 passed on just two
    // cards. A debt of 4 that doubled or grew would leave opponent 0 with more.
    SetTable("C2", Pile({"H2", "S9"}), [](MatchData& m) { m.PendingDraw = 4; });
    rig.game.PlayerPlay(1);
    // Opponent 0 holds no 2 and takes what is owed: the count starts its line.
    EXPECT_GE(rig.view.Find("ShowTurnMark 0 blue"), 0);
    EXPECT_GE(rig.view.Find("SetSerifu Ako:\r\n2a3"), 0);
    EXPECT_EQ(rig.match().Enemies[0].Hand.Count, 7);
}

// Opponent 2 plays its 2; the human holds none, takes two cards and passes at once.
TEST_F(RoundFlowTest, APendingDrawWithoutATwoIsTakenAndTheTurnPassesAtOnce) {
    // S2 fits the S5 on the table by suit. The human holds no 2 and takes the two front deck cards
    // H3 and H4, giving a total of 4+6+3+4 = 17.
    SetTable("S5", Pile({"H4", "D6"}), [](MatchData& m) {
        m.Enemies[2].Hand = Pile({"H9", "S2", "HK"});
        m.Turn = 2;
    });
    rig.game.RunTurns();
    const MatchData& m = rig.match();

    EXPECT_EQ(m.Player.Hand, Pile({"H4", "D6", "H3", "H4"}));
    EXPECT_EQ(m.PendingDraw, 0);
    const int twos = rig.view.Find("EnableTwos");
    const int shown = rig.view.Find("ShowPlayerHand H4 D6 H3 H4");
    const int total = rig.view.Find("SetHandTotal 17");
    const int nextOpponent = rig.view.Find("ShowTurnMark 0");
    ASSERT_GE(twos, 0);
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(twos)], "EnableTwos") << "no button enabled";
    // EnableTwos sits between the cards being disabled and a cleared system message, so with no 2
    // in hand the turn passes without waiting for a click.
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(twos - 1)], "EnablePlayer false 2");
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(twos + 1)], "SetSysMsg ");
    EXPECT_LT(twos, shown);
    EXPECT_LT(shown, total);
    EXPECT_LT(total, nextOpponent) << "the hand total is shown before the next opponent moves";
    EXPECT_EQ(Count("EnablePlayer true"), 1) << "only the human's next real turn enables the cards";
}

// A stale Dobon call is left waiting first: the human calls on opponent 2's 7 outside a pause,
// opponent 2 then puts down its 2, and the human's turn comes with the draw pending.
TEST_F(RoundFlowTest, AResumedMatchWithADrawPendingAndATwoHeldAsksForTheTwo) {
    // PlayerDobon outside a pause only leaves a call waiting. PutCard makes opponent 2 lay its
    // first card, C2, and the pass then brings the human's turn with 2 owed.
    SetTable("H7", Pile({"D5", "H2"}), [](MatchData& m) {
        m.Enemies[2].Hand = Pile({"C2", "CJ", "DJ", "C7", "D7", "C4"});
        m.Turn = 2;
    });
    rig.game.PlayerDobon();
    rig.game.PutCard(2, 1, Mover::kOpponent);
    rig.game.PlayerPass();
    ASSERT_TRUE(rig.game.DobonCalled());
    ASSERT_EQ(rig.match().Top, C("C2"));
    ASSERT_EQ(rig.match().PendingDraw, 2);
    ASSERT_EQ(rig.match().Turn, kHumanSeat);
    rig.view.calls.clear();
    rig.dialogs.messages.clear();

    // Resuming drops the stale call, asks for the 2 and stamps the player as in progress at the
    // rig's clock.
    rig.game.ResumeRound();

    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{"2を出してください。"});
    EXPECT_FALSE(rig.game.DobonCalled());
    EXPECT_EQ(rig.match().Player.LastPlayed, rig.now);
    EXPECT_EQ(rig.match().Player.InProgress, kTrue);
    // Opening the table redraws every seat, hand and card before the human's turn is set up; the
    // hand total is 5+2 = 7.
    const std::vector<std::string> expected{
        "CloseStartup", "OpenTable", "SetNames Ako,Bun,Chie,Taro", "SetSerifu ", "SetHandTotal 7",
        "SetDeckCount 10",
        "HideTurnMark 0", "ShowEnemyHand 0 5", "ShowFace 0 a.bmp",
        "HideTurnMark 1", "ShowEnemyHand 1 5", "ShowFace 1 b.bmp",
        "HideTurnMark 2", "ShowEnemyHand 2 5", "ShowFace 2 c.bmp",
        "ShowPlayerHand D5 H2", "ShowTopCard C2", "ClearPreviousCard", "ShowTable",
        // The human's turn: only the 2s take clicks, "カード" stays off.
        "SetHandTotal 7", "EnablePlayer false 2", "EnableTwos 2", "EnableDobon false",
        "SetSysMsg あなたの番です", "SetSerifu "};
    EXPECT_EQ(rig.view.calls, expected);
}

TEST_F(RoundFlowTest, AResumedMatchAtAnOpponentsTurnLetsTheOpponentsMoveFirst) {
    // Turn 1 means opponents 1 and 2 move before the human, one 1000 ms pause each.
    SetTable("S3", Pile({"H4", "D6"}), [](MatchData& m) { m.Turn = 1; });
    rig.game.ResumeRound();
    const int show = rig.view.Find("ShowTable");
    const int firstMsg = rig.view.Find("SetSysMsg");
    EXPECT_LT(show, firstMsg);
    // The first system message comes after ShowTable and is empty.
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(firstMsg)], "SetSysMsg ") << "empty until the human's turn";
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(rig.view.Find("ShowTurnMark"))], "ShowTurnMark 1 red");
    EXPECT_EQ(rig.pause.waits, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(rig.match().Turn, kHumanSeat);
}

TEST_F(RoundFlowTest, EveryPauseLastsTheTurnInterval) {
    // Each of the three opponents' moves waits the turn interval; SetTurnInterval changes only the
    // waits that follow it.
    SetTable("S3", Pile({"S9", "H4"}));
    rig.game.PlayerPlay(1);
    EXPECT_EQ(rig.pause.waits, (std::vector<int>{1000, 1000, 1000}));
    rig.game.SetTurnInterval(800);
    rig.pause.waits.clear();
    rig.game.PlayerDraw();
    EXPECT_EQ(rig.pause.waits, (std::vector<int>{800, 800, 800}));
}

TEST_F(RoundFlowTest, APassKeepsTheHandAndTheDeckAndTheOpponentsMoveOn) {
    SetTable("S3", Pile({"H4", "S5"}));
    const CardStack hand = rig.match().Player.Hand;
    // A pass moves opponents 0, 1 and 2 in turn and comes back to the human.
    rig.game.PlayerPass();
    EXPECT_EQ(rig.match().Player.Hand, hand);
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(rig.view.Find("ShowTurnMark"))], "ShowTurnMark 0 red");
    EXPECT_EQ(rig.pause.waits, (std::vector<int>{1000, 1000, 1000}));
    EXPECT_EQ(rig.match().Turn, kHumanSeat);
    EXPECT_EQ(rig.view.sysMsg, "あなたの番です");
}

TEST_F(RoundFlowTest, DrawingWithTwentyCardsPassesTheTurnAllTheSame) {
    CardStack hand;
    // Card numbers 27 to 46, which by pack order are the hearts A to K and the diamonds A to 7,
    // fill the hand to the 20-card limit.
    for (int n = 1; n <= 20; ++n) PushCard(hand, NewCard(n + 26));
    SetTable("S3", hand);
    const int deck = rig.match().Deck.Count;
    rig.game.PlayerDraw();
    EXPECT_EQ(rig.match().Player.Hand.Count, 20);
    EXPECT_GE(rig.view.Find("ShowTurnMark 0"), 0);
    // The refused draw takes nothing from the deck, and the opponents play without drawing.
    EXPECT_EQ(rig.match().Deck.Count, deck);
    // The deck label still reads 10, the count SetTable laid out.
    const int label = rig.view.Find("SetDeckCount");
    ASSERT_GE(label, 0);
    EXPECT_EQ(rig.view.calls[static_cast<std::size_t>(label)], "SetDeckCount 10");
    EXPECT_EQ(rig.view.deckCount, "10");
}

// Opponent 0 and opponent 2 both hold 8 when the human plays an 8; opponent 0 is never careless
// enough, opponent 2 always calls.
TEST_F(RoundFlowTest, OpponentsCallDobonOnTheHumansCardInSeatOrder) {
    // On S3 the human's S8 is matched by opponent 0's S3 + C5 = 8 and by opponent 2's H8.
    SetTable("S3", Pile({"S8", "H4"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S3", "C5"});
        m.Enemies[2].Hand = Pile({"H8"});
        m.Enemies[2].Carelessness = 0;
    });
    const MatchData& m = rig.match();
    std::vector<std::size_t> callsAtMessage;
    // Records how many view calls exist when each message box opens, to fix where messages fall in
    // the call order.
    rig.dialogs.onMessage = [&](const std::string&) { callsAtMessage.push_back(rig.view.calls.size()); };

    rig.game.PlayerPlay(1);

    EXPECT_EQ(rig.random.taken, 2) << "opponent 0 rolled first";
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>({"Chie:c13", "ChieがTaroにドボン上がり!"}));
    EXPECT_EQ(m.Forward, kFalse) << "the 8's effect stays set";
    EXPECT_EQ(Count("ShowPlayerHand"), 0) << "the hand display still shows the card just played";
    const std::vector<std::string> expected{"KeepPreviousTop", "ShowTopCard S8", "RevealEnemyHand 0 S3 C5",
                                            "RevealEnemyHand 1 DK DQ D9 D6 D3", "RevealEnemyHand 2 H8",
                                            "EnableTable false", "ShowScoreSheet"};
    EXPECT_EQ(rig.view.calls, expected);
    // Both messages come after two calls, KeepPreviousTop and ShowTopCard, and before any hand is
    // revealed.
    EXPECT_EQ(callsAtMessage, std::vector<std::size_t>({2, 2}));
    EXPECT_EQ(rig.view.sheet.Dobon[3], "×3");
    EXPECT_EQ(rig.view.sheet.Gokei[3], "12");   // H4 × 3
    EXPECT_EQ(rig.view.sheet.Gokei[2], "-12");
}

TEST_F(RoundFlowTest, ADobonOnTheHumansLastCardWinsOverGoingOut) {
    // The human's S7 is its last card, and opponent 1's H7 calls on it.
    SetTable("S3", Pile({"S7"}), [](MatchData& m) {
        m.Enemies[1].Hand = Pile({"H7"});
        m.Enemies[1].Carelessness = 0;
    });
    rig.game.PlayerPlay(1);
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>({"Bun:b13", "BunがTaroにドボン上がり!"}));
    EXPECT_EQ(rig.view.sheet.Dobon[3], "×3");
    EXPECT_EQ(rig.view.sheet.Gokei[3], "0");
    // The score line for opponent 1 ends in 0 points.
    EXPECT_EQ(rig.view.sheet.Line[1], "Bun:b14:0") << "a Dobon worth nothing is a plain win";
}

TEST_F(RoundFlowTest, AJAsTheHumansLastCardEndsTheRoundWithoutASuit) {
    // SJ is the human's only card, so the round ends before any suit is asked.
    SetTable("S3", Pile({"SJ"}));
    std::vector<std::size_t> callsAtMessage;
    rig.dialogs.onMessage = [&](const std::string&) { callsAtMessage.push_back(rig.view.calls.size()); };
    rig.game.PlayerPlay(1);
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{"Taroの勝利！"});
    EXPECT_EQ(Count("ShowSuitChoice"), 0);
    const std::vector<std::string> expected{
        "KeepPreviousTop", "ShowTopCard SJ", "ShowPlayerHand ", "RevealEnemyHand 0 CK CQ C9 C6 C3",
        "RevealEnemyHand 1 DK DQ D9 D6 D3", "RevealEnemyHand 2 CJ DJ C7 D7 C4", "EnableTable false", "ShowScoreSheet"};
    EXPECT_EQ(rig.view.calls, expected);
    // The win message comes after six calls, once all three opponents' hands are revealed and
    // before the table is disabled.
    EXPECT_EQ(callsAtMessage, std::vector<std::size_t>{6});
    EXPECT_EQ(rig.view.sheet.Dobon, (std::array<std::string, 4>{}));
    EXPECT_EQ(rig.view.sheet.Gokei[3], "0");
}

TEST_F(RoundFlowTest, AJAsksForASuitAndTheChosenSuitLiesOnTheTable) {
    // With H4 still in hand the J asks for a suit and keeps the turn at the human until one is
    // named.
    SetTable("S3", Pile({"SJ", "H4"}));
    rig.game.PlayerPlay(1);
    EXPECT_TRUE(rig.view.suitChoiceShown);
    EXPECT_EQ(rig.view.sysMsg, "変えたい色を選んでください。");
    EXPECT_EQ(rig.view.calls.back(), "ShowSuitChoice true");
    EXPECT_EQ(rig.view.calls[rig.view.calls.size() - 2], "EnablePlayer false 1");
    EXPECT_EQ(rig.match().Turn, kHumanSeat);

    rig.view.calls.clear();
    // Naming suit 3 hides the choice and redraws the J; then the three opponents move.
    rig.game.PlayerChooseSuit(3);
    EXPECT_FALSE(rig.view.suitChoiceShown);
    EXPECT_EQ(rig.view.calls[0], "ShowSuitChoice false");
    EXPECT_EQ(rig.view.calls[1], "ShowTopCard SJ");
    EXPECT_EQ(Count("ShowTurnMark"), 3) << "the opponents move after the suit is named";
}

TEST_F(RoundFlowTest, ASuitOutsideTheFourIsIgnored) {
    SetTable("S3", Pile({"SJ", "H4"}));
    rig.game.PlayerPlay(1);
    const MatchData before = rig.match();
    rig.view.calls.clear();
    // Only 0..3 are suits; 4 leaves the match and the view untouched.
    rig.game.PlayerChooseSuit(4);
    EXPECT_EQ(rig.match(), before);
    EXPECT_TRUE(rig.view.calls.empty());
}

// Opponent 0 plays the 5 of spades; the human holds 2 and 3.
TEST_F(RoundFlowTest, TheHumansDobonInThePauseIsScoredWhenThePauseEnds) {
    // Opponent 0 plays S5 and the human's H2 + D3 adds up to 5.
    SetTable("S3", Pile({"H2", "D3"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S5", "HK", "HQ"});
        m.Turn = 0;
    });
    const MatchData& m = rig.match();
    rig.pause.Then([&] {
        EXPECT_TRUE(rig.view.dobonEnabled);
        rig.game.PlayerDobon();
        rig.game.PlayerDobon();  // a second click repeats the call
    });

    rig.game.RunTurns();

    // The repeated call shows the message a second time but is scored only once.
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>(2, "TaroがAkoにドボン上がり！"))
        << "the human's own 2 brings no penalty";
    // One pause only: the round ends in the first opponent's pause and Turn stays at 0.
    EXPECT_EQ(rig.pause.waits.size(), 1u);
    EXPECT_FALSE(rig.game.DobonCalled());
    EXPECT_EQ(rig.view.sheet.Dobon[0], "×3");
    EXPECT_EQ(rig.view.sheet.Kihon[3], "0");
    EXPECT_EQ(rig.view.sheet.Gokei[0], "60");
    EXPECT_EQ(rig.view.sheet.Gokei[3], "-60");
    EXPECT_EQ(m.Player.TotalPoints, -60);
    EXPECT_EQ(m.Turn, 0);
}

TEST_F(RoundFlowTest, TheHumansCallReplacesAnOpponentsCallOnTheSameCard) {
    // Opponent 2's C5 would also call on the S5, but the human's call during the pause takes its
    // place.
    SetTable("S3", Pile({"H2", "D3"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S5", "HK", "HQ"});
        m.Enemies[2].Hand = Pile({"C5"});
        m.Enemies[2].Carelessness = 0;
        m.Turn = 0;
    });
    rig.pause.Then([&] { rig.game.PlayerDobon(); });
    rig.game.RunTurns();
    EXPECT_EQ(rig.view.sheet.Gokei[3], "-60");
    EXPECT_EQ(rig.view.sheet.Kihon[3], "0");
    EXPECT_EQ(rig.view.sheet.Gokei[2], "5") << "opponent 2's call no longer counts";
}

TEST_F(RoundFlowTest, ADobonThatDoesNotFitIsRefusedAndPlayGoesOn) {
    // H2 + D4 makes 6, not 5, so the call is refused with a system message and play carries on.
    SetTable("S3", Pile({"H2", "D4"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S5", "HK", "HQ"});
        m.Turn = 0;
    });
    rig.pause.Then([&] { rig.game.PlayerDobon(); });
    rig.game.RunTurns();
    EXPECT_GE(rig.view.Find("SetSysMsg ドボンできません"), 0);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_FALSE(rig.view.scoreSheetShown);
    EXPECT_EQ(rig.match().Turn, kHumanSeat);
}

TEST_F(RoundFlowTest, DobonIsDisabledInThePauseAfterAnOpponentOnlyDrew) {
    // The hand adds up to 5, the card of an earlier seat.
    SetTable("S5", Pile({"H2", "D3"}), [](MatchData& m) {
        // None of H4, H6 and D7 fits S5, so opponent 0 only draws and the S5 on the table was
        // played by an earlier seat.
        m.Enemies[0].Hand = Pile({"H4", "H6", "D7"});
        m.Turn = 0;
    });
    bool enabled = true;
    rig.pause.Then([&] { enabled = rig.view.dobonEnabled; });
    rig.game.RunTurns();
    EXPECT_FALSE(enabled);
}

TEST_F(RoundFlowTest, AnOpponentGoingOutIsScoredEvenWhenItsLastCardWasCalledOn) {
    // Opponent 0's last card S5 goes out, and opponent 2's C5 calls on it.
    SetTable("S3", Pile({"H4", "D6"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S5"});
        m.Enemies[2].Hand = Pile({"C5"});
        m.Enemies[2].Carelessness = 0;
        m.Turn = 0;
    });
    std::vector<std::size_t> callsAtMessage;
    rig.dialogs.onMessage = [&](const std::string&) { callsAtMessage.push_back(rig.view.calls.size()); };
    rig.game.RunTurns();
    EXPECT_EQ(rig.dialogs.Texts(),
              std::vector<std::string>({"Chie:c13", "ChieがAkoにドボン上がり!", "Akoの勝利!"}));
    // No pause runs because the round ends in opponent 0's turn.
    EXPECT_TRUE(rig.pause.waits.empty());
    // The win is announced first; then every opponent's hand is shown, then the score sheet.
    ASSERT_EQ(callsAtMessage.size(), 3u);
    // Takes the calls made after the third message, the win, to check that reveals and the score
    // sheet follow it.
    const std::vector<std::string> afterWin(rig.view.calls.begin() + static_cast<std::ptrdiff_t>(callsAtMessage[2]),
                                            rig.view.calls.end());
    const std::vector<std::string> expected{"RevealEnemyHand 0 ", "RevealEnemyHand 1 DK DQ D9 D6 D3",
                                            "RevealEnemyHand 2 C5", "EnableTable false", "ShowScoreSheet"};
    EXPECT_EQ(afterWin, expected);
    EXPECT_EQ(rig.view.sheet.Dobon, (std::array<std::string, 4>{}));
    EXPECT_EQ(rig.view.sheet.Gokei[0], "0");
    EXPECT_EQ(rig.view.sheet.Gokei[2], "5");
    // The call dropped in favour of going out is cleared only when the score sheet closes.
    EXPECT_TRUE(rig.game.DobonCalled()) << "the dropped call waits for the next deal";
    rig.game.CloseScoreSheet();
    EXPECT_FALSE(rig.game.DobonCalled());
}

class DobonOutsideAnOpponentsTurnTest : public RoundFlowTest, public ::testing::WithParamInterface<int> {};

// "ドボン" answers only an opponent's card: at the human's own turn (or a Turn that is no seat, from a
// damaged saved match) it does nothing, even with a hand that adds up to the card on the table.
TEST_P(DobonOutsideAnOpponentsTurnTest, DoesNothing) {
    // The hand adds up to the S5 on the table, so only the Turn value decides the outcome.
    SetTable("S5", Pile({"H2", "D3"}), [&](MatchData& m) { m.Turn = static_cast<std::int16_t>(GetParam()); });
    const MatchData before = rig.match();
    rig.game.PlayerDobon();
    EXPECT_EQ(rig.match(), before);
    EXPECT_FALSE(rig.game.DobonCalled());
    EXPECT_TRUE(rig.view.calls.empty());
    EXPECT_TRUE(rig.dialogs.messages.empty());
}

// The human's own seat, and 4 and -1, which are no seat at all.
INSTANTIATE_TEST_SUITE_P(Turns, DobonOutsideAnOpponentsTurnTest, ::testing::Values(kHumanSeat, 4, -1));

// A close whose saved match or player file cannot be written (GameData is a regular file;
// dobondata is missing, and the player file's folder is never created). The failure is reported
// once with text 901, and the program does not end: ending would lose the match, so the table stays
// and play goes on. The player file is written last and only after the saved match: it is never
// made to say that a match is in progress that the disk does not hold.
struct FailedCloseCase {
    // name also names the instantiated case.
    const char* name;
    // gameDataBlocked replaces the GameData folder with a regular file.
    bool gameDataBlocked;
    // playersMissing removes dobondata, where the player file goes.
    bool playersMissing;
};

class FailedCloseTest : public RoundFlowTest, public ::testing::WithParamInterface<FailedCloseCase> {};

TEST_P(FailedCloseTest, ReportsOnceKeepsTheMatchAndNeverPointsThePlayerAtAMissingSave) {
    const FailedCloseCase& c = GetParam();
    SetTable("S3", Pile({"H4", "D6"}));
    const std::filesystem::path root = rig.folder.path();
    // The player as the start of the match wrote it: no match in progress yet.
    PlayerData before = rig.match().Player;
    before.InProgress = kFalse;
    ASSERT_TRUE(WritePlayer(rig.game.Folders(), before));
    if (c.playersMissing) std::filesystem::remove_all(root / "dobondata");
    if (c.gameDataBlocked) {
        std::filesystem::remove_all(root / "GameData");
        // A regular file named GameData stops the saved match's folder from being created.
        std::ofstream(root / "GameData") << "not a folder";
    }
    const MatchData match = rig.match();

    rig.game.RequestClose();

    // Exactly one message, whichever of the two writes fails.
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, LoadText(kTextCannotCreate));
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(rig.view.quit);
    EXPECT_TRUE(rig.view.tableShown);
    EXPECT_FALSE(rig.game.QuitRequested());
    // The match is left as it was, so play can continue at the table.
    EXPECT_EQ(rig.match(), match);
    if (c.playersMissing) {
        EXPECT_FALSE(std::filesystem::exists(root / "dobondata"));
    } else {
        EXPECT_EQ(*ReadPlayer(rig.game.Folders(), "Taro"), before) << "the player file is not written";
    }
    if (c.gameDataBlocked) {
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "GameData"));
    }

    // Once the folders are mended, closing again saves both and ends.
    if (c.gameDataBlocked) std::filesystem::remove(root / "GameData");
    std::filesystem::create_directories(root / "GameData");
    std::filesystem::create_directories(root / "dobondata");
    rig.game.RequestClose();
    EXPECT_TRUE(rig.view.quit);
    EXPECT_EQ(Saved(), match);
    EXPECT_EQ(*ReadPlayer(rig.game.Folders(), "Taro"), match.Player);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedCloseTest,
                         ::testing::Values(FailedCloseCase{"SavedMatch", true, false},
                                           FailedCloseCase{"PlayerFile", false, true},
                                           FailedCloseCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same during a pause: the hidden table comes back after the opponent's turn and the
// opponents play on.
TEST_F(RoundFlowTest, AFailedSaveAfterAPauseShowsTheTableAgain) {
    // Opponent 0 moves first and the player's folder is missing, so the close requested in its
    // pause fails.
    SetTable("S3", Pile({"H4", "D6"}), [](MatchData& m) { m.Turn = 0; });
    std::filesystem::remove_all(rig.folder.path() / "dobondata");
    rig.pause.Then([&] { rig.game.RequestClose(); });
    rig.game.RunTurns();

    EXPECT_FALSE(rig.view.quit);
    const int hidden = rig.view.Find("HideTableForQuit");
    ASSERT_NE(hidden, -1);
    // The table hidden for quitting is shown again after the failure.
    EXPECT_GT(rig.view.Find("ShowTable"), hidden);
    EXPECT_EQ(rig.match().Turn, kHumanSeat) << "play went on to the human's turn";
}

TEST_F(RoundFlowTest, ClosingAtTheHumansTurnSavesAtOnce) {
    SetTable("S3", Pile({"H4", "D6"}));
    // At the human's turn no pause is running, so the save happens at once without hiding the
    // table.
    rig.game.RequestClose();
    EXPECT_TRUE(rig.view.quit);
    EXPECT_EQ(rig.view.Find("HideTableForQuit"), -1);
    const MatchData saved = Saved();
    EXPECT_EQ(saved, rig.match());
    EXPECT_EQ(saved.Turn, kHumanSeat);
    const PlayerData player = *ReadPlayer(rig.game.Folders(), "Taro");
    EXPECT_EQ(player, rig.match().Player);
}

TEST_F(RoundFlowTest, ClosingDuringAPauseCompletesTheOpponentsTurnThenSaves) {
    SetTable("S3", Pile({"S9", "H4"}));
    // The close is requested in the first pause, after the human's S9, while opponent 0 is moving.
    rig.pause.Then([&] { rig.game.RequestClose(); });
    rig.game.PlayerPlay(1);

    // The pause is cancelled once. Opponent 0's turn then completes without a second opponent
    // moving, and the saved Turn has moved to 1.
    EXPECT_EQ(rig.pause.cancels, 1);
    EXPECT_EQ(Count("ShowTurnMark"), 1) << "no further opponent moves";
    const int hidden = rig.view.Find("HideTableForQuit");
    const int unmark = rig.view.Find("HideTurnMark 0");
    ASSERT_GE(hidden, 0);
    EXPECT_LT(hidden, unmark) << "the window goes at once; the turn completes after";
    EXPECT_EQ(rig.view.calls.back(), "CloseTableAndQuit");
    // The request is consumed once the table has closed.
    EXPECT_FALSE(rig.game.QuitRequested());
    const MatchData saved = Saved();
    EXPECT_EQ(saved.Turn, 1) << "the saved Turn has moved on";
    EXPECT_EQ(saved, rig.match());
}

TEST_F(RoundFlowTest, ClosingAfterTheHumansDobonScoresFirstAndSavesInTheNextRound) {
    SetTable("S3", Pile({"H2", "D3"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S5", "HK", "HQ"});
        m.Turn = 0;
    });
    // Dobon and close in the same pause: the call is scored first and the quit waits.
    rig.pause.Then([&] {
        rig.game.PlayerDobon();
        rig.game.RequestClose();
    });
    rig.game.RunTurns();

    EXPECT_TRUE(rig.view.scoreSheetShown);
    EXPECT_FALSE(rig.view.quit);
    // No saved file for Taro exists yet while the score sheet is open.
    EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / "GameData" / "Taro"));
    EXPECT_TRUE(rig.game.QuitRequested());

    rig.game.CloseScoreSheet();  // the next round is dealt
    rig.view.calls.clear();
    // The first human action of the new round checks the pending quit and saves before opponent 0
    // moves, carrying the -60 from the scored round.
    rig.game.PlayerDraw();
    EXPECT_TRUE(rig.view.quit);
    EXPECT_EQ(Count("ShowTurnMark"), 0) << "saved at the first check, before opponent 0 moves";
    EXPECT_EQ(Saved().Turn, 0);
    EXPECT_EQ(Saved().Player.TotalPoints, -60);
}

}  // namespace
}  // namespace pelmora

// The end of a round and of a match: the 2 penalty, hand points, the Dobon tripling, the score
// sheet's texts, the close decision, the final ranking and clearing the match.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/scoring.h"
#include "engine/texts.h"
#include "storage/file_io.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

Card Damaged(int rank) {
    Card card = C("S5");
    card.Rank = static_cast<std::int16_t>(rank);
    return card;
}

struct HandCase {
    const char* name;
    CardStack hand;
    int base, multiplier, points;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class CountHandTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(CountHandTest, AddsBasePointsAndDoublesForEveryJ) {
    const HandPoints counted = CountHand(GetParam().hand);
    EXPECT_EQ(counted.base, GetParam().base);
    EXPECT_EQ(counted.multiplier, GetParam().multiplier);
    EXPECT_EQ(counted.points, GetParam().points);
}

CardStack WithDamagedRanks() {
    CardStack hand = Pile({"S5"});
    PushCard(hand, Damaged(0));
    PushCard(hand, Damaged(14));
    PushCard(hand, Damaged(-3));
    return hand;
}

CardStack TwentyJacks() {
    CardStack hand;
    for (int i = 0; i < 20; ++i) PushCard(hand, C("SJ"));
    return hand;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountHandTest,
    ::testing::Values(HandCase{"J J 5", Pile({"SJ", "HJ", "D5"}), 45, 4, 180},
                      HandCase{"A K", Pile({"SA", "HK"}), 25, 1, 25},
                      HandCase{"10 3", Pile({"S10", "H3"}), 13, 1, 13},
                      HandCase{"Q 2 9", Pile({"SQ", "H2", "C9"}), 21, 1, 21},
                      HandCase{"four Js", Pile({"SJ", "HJ", "CJ", "DJ"}), 80, 16, 1280},
                      HandCase{"empty", CardStack{}, 0, 1, 0},
                      HandCase{"ranks that are no rank count nothing", WithDamagedRanks(), 5, 1, 5},
                      HandCase{"twenty Js stay inside 16 bits", TwentyJacks(), 400, 32768, 32767}));

TEST(ResultSlotTest, BandsOfRoundPoints) {
    EXPECT_EQ(ResultSlot(-1), 17);
    EXPECT_EQ(ResultSlot(0), 14);
    EXPECT_EQ(ResultSlot(1), 16);
    EXPECT_EQ(ResultSlot(100), 16);
    EXPECT_EQ(ResultSlot(101), 15);
}

class ScoreRecorder : public GameEvents {
public:
    // Each event is appended in arrival order, so a test can check both how many times an event
    // fired and what it carried.
    void OnPenaltyDraw(int seat, const std::vector<Card>& cards) override { penalties.push_back({seat, cards}); }
    void OnScore(const RoundScore& score) override { scores.push_back(score); }
    void OnMatchEnd(const MatchResult& result) override { rankings.push_back(result.ranking); }
    std::vector<std::pair<int, std::vector<Card>>> penalties;
    std::vector<RoundScore> scores;
    std::vector<std::array<int, 4>> rankings;
};

// Builds a table with chosen hands and a fixed deck, so every penalty draw is predictable.
class ScoreRoundTest : public ::testing::Test {
protected:
    // `edit` changes the table further before it is loaded.
    void SetHands(CardStack a, CardStack b, CardStack c, CardStack human,
                  const std::function<void(MatchData&)>& edit = {}) {
        // The hands are moved into the match, so each SetHands call consumes the stacks it is
        // given.
        rig.Set([&](MatchData& m) {
            m.Enemies[0].Hand = std::move(a);
            m.Enemies[1].Hand = std::move(b);
            m.Enemies[2].Hand = std::move(c);
            m.Player.Hand = std::move(human);
            // Draws come from the front of this deck, C2 first, so a penalty of two cards takes C2
            // and C5.
            m.Deck = Pile({"C2", "C5", "C6", "C7", "C8", "C9", "C10", "CJ", "CQ", "CK"});
            if (edit) edit(m);
        });
        // The recorder is added on each call, so each test calls SetHands once and sees its events
        // once.
        rig.game.AddObserver(&events);
    }
    GameRig rig;
    ScoreRecorder events;
};

// Points are owed: the winner's round is 0 or negative, and each other seat adds its hand's points
// to its total.
TEST_F(ScoreRoundTest, AGoingOutFillsTheSheetAndAddsTheTotals) {
    SetHands(CardStack{}, Pile({"SJ", "HJ", "D5"}), Pile({"SA", "SK"}), Pile({"S10", "S3"}), [](MatchData& m) {
        m.Enemies[2].TotalPoints = 10;
        m.Player.TotalPoints = -40;
    });

    // The first argument 4 names none of the seats 0 to 3, so no one's card was taken; seat 0 goes
    // out with an empty hand.
    rig.game.ScoreRound(4, 0);

    ScoreSheetTexts expected;
    expected.Name = {"Ako", "Bun", "Chie", "Taro"};
    expected.Kihon = {"0", "45", "25", "13"};
    expected.J = {"×1", "×4", "×1", "×1"};
    expected.Gokei = {"0", "180", "25", "13"};
    // Opponents show a seat letter, a ResultSlot number and the new total; the human only a total.
    // Chie: 10 + 25 = 35, and 25 lies in 1 to 100, so c16; Taro: -40 + 13 = -27.
    expected.Line = {"Ako:a14:0", "Bun:b15:180", "Chie:c16:35", "Taro:-27"};
    EXPECT_EQ(rig.view.sheet, expected);
    // The table is disabled before the sheet is shown.
    EXPECT_EQ(rig.view.calls, std::vector<std::string>({"EnableTable false", "ShowScoreSheet"}));
    EXPECT_EQ(rig.match().Enemies[1].TotalPoints, 180);
    EXPECT_EQ(rig.match().Player.TotalPoints, -27);
    ASSERT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(events.scores[0].points, (std::array<std::int16_t, 4>{0, 180, 25, 13}));
    EXPECT_EQ(events.scores[0].totals, (std::array<std::int16_t, 4>{0, 180, 35, -27}));
}

// Bun's card was taken (first argument) and the human (seat 3) wins: Bun's 13 is tripled to 39,
// and the human's round is -39.
TEST_F(ScoreRoundTest, TheHumansDobonOnOpponentOneTriplesItAndCreditsTheHuman) {
    SetHands(Pile({"S2", "H4"}), Pile({"DK", "D3"}), Pile({"C6"}), Pile({"H2", "D3"}));

    rig.game.ScoreRound(1, 3);

    // Ako holds S2 and draws C2 and C5; the human also holds H2 but, as the winner, draws nothing.
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{"Ako ２があるので２枚ひきます。"})
        << "the caller keeps its 2 without penalty";
    EXPECT_EQ(rig.match().Enemies[0].Hand, Pile({"S2", "H4", "C2", "C5"}));
    EXPECT_EQ(rig.match().Player.Hand.Count, 2);
    const ScoreSheetTexts& sheet = rig.view.sheet;
    // Ako: 2 + 4 + 2 + 5 = 13 after the draw; Bun's DK D3 also counts 13.
    EXPECT_EQ(sheet.Kihon, (std::array<std::string, 4>{"13", "13", "6", "0"}));
    EXPECT_EQ(sheet.J[3], "×1") << "the winner's multiplier text stays";
    EXPECT_EQ(sheet.Dobon, (std::array<std::string, 4>{"", "×3", "", ""}));
    EXPECT_EQ(sheet.Gokei, (std::array<std::string, 4>{"13", "39", "6", "-39"}));
    EXPECT_EQ(sheet.Line[3], "Taro:-39");
}

// Chie wins on the human's card: the human owes (10 + 3) × 3 = 39 and Chie gets -39, a negative
// round, hence slot 17.
TEST_F(ScoreRoundTest, AnOpponentsDobonWinGetsItsBigWinLine) {
    SetHands(Pile({"HK"}), Pile({"D9"}), Pile({"C6"}), Pile({"S10", "S3"}));
    rig.game.ScoreRound(3, 2);
    EXPECT_EQ(rig.view.sheet.Line[2], "Chie:c17:-39");
    EXPECT_EQ(rig.view.sheet.Line[3], "Taro:39");
}

// Ako takes Chie's last card; Chie's empty hand counts 0 and 0 × 3 is still 0, so both get slot 14
// though the ×3 is shown.
TEST_F(ScoreRoundTest, ADobonOnTheLosersLastCardIsWorthNothingToBoth) {
    SetHands(Pile({"H9"}), Pile({"D9"}), CardStack{}, Pile({"S10"}));
    rig.game.ScoreRound(2, 0);
    EXPECT_EQ(rig.view.sheet.Gokei[0], "0");
    EXPECT_EQ(rig.view.sheet.Gokei[2], "0");
    EXPECT_EQ(rig.view.sheet.Line[0], "Ako:a14:0");
    EXPECT_EQ(rig.view.sheet.Line[2], "Chie:c14:0");
    EXPECT_EQ(rig.view.sheet.Dobon[2], "×3");
}

// n is fixed before the first draw: the C2 drawn for the first 2 brings no message of its own.
TEST_F(ScoreRoundTest, ThePenaltyDrawsTwoPerTwoHeldAndNotForTwosDrawn) {
    // The human holds two 2s, so two messages and four cards; the drawn C2 is not counted again.
    SetHands(Pile({"H9"}), Pile({"D9"}), Pile({"C3"}), Pile({"S2", "H2", "D9"}));

    rig.game.ScoreRound(4, 0);

    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>(2, "Taro ２があるので２枚ひきます。"));
    // Gokei 33 is 2 + 2 + 9 + 2 + 5 + 6 + 7, the whole hand after both draws.
    EXPECT_EQ(rig.match().Player.Hand, Pile({"S2", "H2", "D9", "C2", "C5", "C6", "C7"}));
    // The hand is shown again after each pair drawn, not once at the end.
    EXPECT_EQ(rig.view.calls[0], "ShowPlayerHand S2 H2 D9 C2 C5");
    EXPECT_EQ(rig.view.calls[1], "ShowPlayerHand S2 H2 D9 C2 C5 C6 C7");
    EXPECT_EQ(rig.view.sheet.Gokei[3], "33");
    ASSERT_EQ(events.penalties.size(), 1u);
    // The four cards of both draws arrive in one event for seat 3.
    EXPECT_EQ(events.penalties[0].first, 3);
    EXPECT_EQ(events.penalties[0].second, std::vector<Card>({C("C2"), C("C5"), C("C6"), C("C7")}));
}

// Every seat holds a 2; the messages come in seat order 0, 1, 2, then the human.
TEST_F(ScoreRoundTest, ThePenaltyGoesRoundTheOpponentsFirstThenTheHuman) {
    SetHands(Pile({"H2"}), Pile({"D2"}), Pile({"C4", "S2"}), Pile({"S2"}));
    rig.game.ScoreRound(4, 0);
    EXPECT_EQ(rig.dialogs.Texts(),
              std::vector<std::string>({"Ako ２があるので２枚ひきます。", "Bun ２があるので２枚ひきます。",
                                        "Chie ２があるので２枚ひきます。", "Taro ２があるので２枚ひきます。"}));
    // An opponent's hand is revealed with the cards it drew.
    EXPECT_EQ(rig.view.calls[0], "RevealEnemyHand 0 H2 C2 C5");
}

TEST_F(ScoreRoundTest, APenaltyRefusedAtTwentyCardsIsStillAnnounced) {
    CardStack full = Pile({"S2"});
    // Cards of rank 2 are skipped, so the full hand holds S2 as its only 2 and a single message is
    // expected.
    for (int n = 16; full.Count < 20; ++n)
        if (NewCard(n).Rank != 2) PushCard(full, NewCard(n));
    SetHands(Pile({"H9"}), Pile({"D9"}), Pile({"C3"}), full);
    rig.game.ScoreRound(4, 0);
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{"Taro ２があるので２枚ひきます。"});
    // At twenty cards the draw is refused: the hand and the ten-card deck stay as they were.
    EXPECT_EQ(rig.match().Player.Hand.Count, 20);
    EXPECT_EQ(rig.match().Deck.Count, 10);
}

TEST_F(ScoreRoundTest, TotalsStayInsideSixteenBits) {
    SetHands(TwentyJacks(), Pile({"D9"}), Pile({"C3"}), Pile({"S10"}), [](MatchData& m) {
        m.Enemies[0].TotalPoints = 32000;
        m.Enemies[1].TotalPoints = -32760;
    });
    rig.game.ScoreRound(1, 0);  // opponent 0 wins on opponent 1's card: 1 × 27 less
    EXPECT_EQ(rig.match().Enemies[0].TotalPoints, 31973);
    // Seat 0 still holds the twenty Js, counted at 32767: 31973 + 32767 stops at 32767 instead of
    // wrapping.
    rig.game.ScoreRound(4, 0);
    EXPECT_EQ(rig.match().Enemies[0].TotalPoints, 32767);
    // Now Bun holds the Js and Ako's card... Ako wins on Bun's card: Bun's 32767 × 3 is held to
    // 32767, Ako's round is -32767, and -32000 - 32767 stops at -32768.
    rig.Set([](MatchData& m) {
        m.Enemies[1].Hand = TwentyJacks();
        m.Enemies[0].TotalPoints = -32000;
    });
    rig.game.ScoreRound(1, 0);
    EXPECT_EQ(rig.match().Enemies[0].TotalPoints, -32768);
    EXPECT_EQ(rig.view.sheet.Gokei[1], "32767");
    EXPECT_EQ(rig.view.sheet.Gokei[0], "-32767");
}

// One seat's total and whether CloseScoreSheet should end the match.
struct CloseCase {
    int seat;
    std::int16_t total;
    bool ends;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << "seat " << c.seat << " at " << c.total; }

class CloseDecisionTest : public ::testing::TestWithParam<CloseCase> {};

// A total above 500 in any seat ends the match at the start screen; 500 itself and any negative
// total deal a new round instead.
TEST_P(CloseDecisionTest, ATotalAbove500EndsTheMatch) {
    GameRig rig;
    rig.Set([&](MatchData& m) {
        if (GetParam().seat == kHumanSeat) m.Player.TotalPoints = GetParam().total;
        else OpponentAt(m, GetParam().seat).TotalPoints = GetParam().total;
    });
    const MatchData& m = rig.match();
    // The view is put in the state ScoreRound leaves: sheet shown, table disabled.
    rig.view.scoreSheetShown = true;
    rig.view.tableEnabled = false;

    rig.game.CloseScoreSheet();

    EXPECT_EQ(rig.view.startupShown, GetParam().ends);
    EXPECT_FALSE(rig.view.scoreSheetShown);
    if (GetParam().ends) return;
    EXPECT_EQ(rig.view.calls.front(), "EnableTable true");
    EXPECT_EQ(rig.view.calls.back(), "CloseScoreSheet") << "the sheet closes after the deal";
    // A new deal leaves 31 cards in the deck and gives the turn to the human.
    EXPECT_EQ(m.Deck.Count, 31);
    EXPECT_EQ(m.Turn, kHumanSeat);
}

INSTANTIATE_TEST_SUITE_P(Threshold, CloseDecisionTest,
                         ::testing::Values(CloseCase{3, 500, false}, CloseCase{3, 501, true},
                                           CloseCase{0, 500, false}, CloseCase{1, 501, true},
                                           CloseCase{2, 1200, true}, CloseCase{2, -600, false}));

// Totals by seat, the expected order of seats from best to worst, the result message and the
// human's index in that order.
struct RankingCase {
    std::array<int, 4> totals;
    std::array<int, 4> ranking;
    const char* message;
    int humanPlace;
};

void PrintTo(const RankingCase& c, std::ostream* os) {
    *os << c.totals[0] << "," << c.totals[1] << "," << c.totals[2] << "," << c.totals[3];
}

class EndMatchRankingTest : public ::testing::TestWithParam<RankingCase> {};

// The lowest total ranks first, and ties fall out of a selection sort. For {5, 3, 5, 1} the first
// pass swaps seat 3 to the front, giving [3, 1, 2, 0]; the later passes keep it, so tied seat 2
// ranks before seat 0.
TEST_P(EndMatchRankingTest, RanksBySelectionSortAndCountsTheHumansPlace) {
    const RankingCase& c = GetParam();
    EXPECT_EQ(RankSeats(c.totals), c.ranking);

    GameRig rig;
    ScoreRecorder events;
    rig.game.AddObserver(&events);
    rig.Set([&](MatchData& m) {
        for (std::size_t seat = 0; seat < 3; ++seat)
            m.Enemies[seat].TotalPoints = static_cast<std::int16_t>(c.totals[seat]);
        m.Player.TotalPoints = static_cast<std::int16_t>(c.totals[3]);
        // Every placing starts at 1, so the one raised by EndMatch is the only value that differs.
        m.Player.Placings = {1, 1, 1, 1};
    });

    rig.game.EndMatch();

    ASSERT_FALSE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.dialogs.messages[0].text, c.message);
    std::array<std::int16_t, 4> placings{1, 1, 1, 1};
    // The human's place is counted in the placing slot at that index, and the change is read back
    // from the saved player file.
    ++placings[static_cast<std::size_t>(c.humanPlace)];
    const PlayerData saved = *ReadPlayer(rig.game.Folders(), "Taro");
    EXPECT_EQ(saved.Placings, placings);
    EXPECT_EQ(events.rankings, (std::vector<std::array<int, 4>>{c.ranking}));
}

INSTANTIATE_TEST_SUITE_P(
    Ties, EndMatchRankingTest,
    ::testing::Values(
        RankingCase{{5, 3, 5, 1}, {3, 1, 2, 0}, "ゲーム終了\r\n優勝：Taro\r\n２位：Bun\r\n３位；Chie\r\n４位：Ako", 0},
        RankingCase{{100, 50, 50, 50}, {1, 2, 3, 0}, "ゲーム終了\r\n優勝：Bun\r\n２位：Chie\r\n３位；Taro\r\n４位：Ako", 2},
        RankingCase{{-20, 600, 80, 600}, {0, 2, 1, 3}, "ゲーム終了\r\n優勝：Ako\r\n２位：Chie\r\n３位；Bun\r\n４位：Taro", 3}));

// The last round of the match ends on the human's Dobon on opponent 2's K, and the table was
// closed in the same pause: the round is scored first, and the close must not outlive the match.
TEST(EndMatchTest, ClearsTheMatchDeletesTheSavedOneAndReturnsToTheStart) {
    // Ako passes 500, so this round is the last of the match.
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Enemies[0].TotalPoints = 510;
        m.Enemies[2].Hand = Pile({"DK", "H3"});
        m.Player.TotalPoints = 20;
        m.Player.InProgress = kTrue;
        m.Player.LastPlayed = 44000.25;
        m.Player.Hand = Pile({"S4", "H9"});
        m.Top = C("DQ");
        m.Turn = 2;
    });
    const MatchData& m = rig.match();
    ASSERT_TRUE(WriteGame(rig.game.Folders(), m));
    const auto saved = rig.folder.path() / "GameData" / "Taro";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Both calls run during the same pause, so the Dobon is scored before the close request is
    // seen.
    rig.pause.Then([&] {
        rig.game.PlayerDobon();
        rig.game.RequestClose();
    });
    rig.game.RunTurns();
    ASSERT_TRUE(rig.view.scoreSheetShown);
    ASSERT_TRUE(rig.game.QuitRequested());
    // Opponent 2 owes 3 × 3 and the human wins them back: the totals are 510, 0, 9 and 11.
    ASSERT_EQ(m.Player.TotalPoints, 11);
    rig.view.calls.clear();
    rig.dialogs.messages.clear();

    // The saved match is deleted, the player file is written with no match in progress and the
    // points cleared, and the match data goes back to empty.
    rig.game.EndMatch();

    EXPECT_FALSE(std::filesystem::exists(saved));
    const PlayerData player = *ReadPlayer(rig.game.Folders(), "Taro");
    EXPECT_EQ(player.Name, "Taro");
    EXPECT_EQ(player.TotalPoints, 0);
    EXPECT_EQ(player.InProgress, kFalse);
    EXPECT_EQ(player.Hand, CardStack{});
    EXPECT_EQ(player.LastPlayed, 44000.25);
    // The totals 510, 0, 9 and 11 put the human third, behind Bun and Chie, so placing index 2 is
    // counted.
    EXPECT_EQ(player.Placings, (std::array<std::int16_t, 4>{0, 0, 1, 0})) << "third behind opponents 1 and 2";
    EXPECT_EQ(m, MatchData{});
    EXPECT_FALSE(rig.game.QuitRequested());
    EXPECT_EQ(rig.dialogs.Texts().back(), "タイトルに戻ります。続ける際はロードゲームしてください。");
    EXPECT_EQ(rig.dialogs.messages.size(), 2u);
    // Both the table and the sheet are closed before the start screen, and the close request is
    // dropped.
    EXPECT_EQ(rig.view.calls, std::vector<std::string>({"CloseTable", "CloseScoreSheet", "ShowStartup"}));
}

// The player file cannot be written at the match end (dobondata is missing): 901 is shown once and
// the saved match stays, since the player file on the disk still points to it. Deleting it would
// leave a player in progress without a match.
TEST(EndMatchTest, APlayerFileThatCannotBeWrittenKeepsTheSavedMatch) {
    // The match ends, since Ako's 510 is over 500; the player folder is then removed so that the
    // player file cannot be written.
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Enemies[0].TotalPoints = 510;
        m.Player.InProgress = kTrue;
    });
    const MatchData& m = rig.match();
    ASSERT_TRUE(WriteGame(rig.game.Folders(), m));
    const auto saved = rig.folder.path() / "GameData" / "Taro";
    const Bytes before = *ReadFileBytes(saved);
    std::filesystem::remove_all(rig.folder.path() / "dobondata");

    rig.game.EndMatch();

    // The saved match keeps its exact bytes.
    EXPECT_EQ(ReadFileBytes(saved), before);
    const std::vector<std::string> texts = rig.dialogs.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), LoadText(kTextCannotCreate)), 1);
    EXPECT_EQ(m, MatchData{});
    EXPECT_TRUE(rig.view.startupShown);
}

// The end of a match killed between its two steps: the player file is written (no match in
// progress, the new placing counted) but the saved match is still there. Load reads only the player
// file: the old saved match is never resumed and the placings are those just written.
TEST(EndMatchTest, AKillBetweenWritingThePlayerAndDeletingTheSaveKeepsThePlacings) {
    // With Ako at 510 and the other three at 0, the selection sort gives [1, 2, 3, 0]: the human
    // is third.
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Enemies[0].TotalPoints = 510;
        m.Player.InProgress = kTrue;
        m.Player.Placings = {4, 3, 2, 1};
    });
    ASSERT_TRUE(WriteGame(rig.game.Folders(), rig.match()));
    const auto saved = rig.folder.path() / "GameData" / "Taro";
    const Bytes stale = *ReadFileBytes(saved);
    rig.game.EndMatch();
    // The saved match is put back with its old bytes, as if only the first step had run.
    ASSERT_TRUE(WriteFileAtomically(saved, stale));  // as if the delete had never come
    rig.dialogs.messages.clear();

    EXPECT_EQ(rig.game.OpenPlayer("Taro"), Game::OpenOutcome::ChooseOpponents);
    EXPECT_TRUE(rig.dialogs.messages.empty()) << "no saved match is looked for";
    const MatchData& loaded = rig.match();
    EXPECT_EQ(loaded.Player.InProgress, kFalse);
    EXPECT_EQ(loaded.Enemies, MatchData{}.Enemies) << "the stale match is not read";
    // The placings read are those EndMatch wrote, with index 2 raised from 2 to 3.
    EXPECT_EQ(loaded.Player.Placings, (std::array<std::int16_t, 4>{4, 3, 3, 1})) << "third behind two opponents on 0";
}

// A player name with a path part must not reach the file deleted outside the save folders, yet the
// match is still cleared.
TEST(ResetMatchTest, ANameThatIsNoPlainNameDeletesNothing) {
    GameRig rig;
    const auto victim = rig.folder.path() / "victim";
    std::ofstream(victim) << "keep";
    rig.Set([](MatchData& m) { m.Player.Name = "../victim"; });
    rig.game.ResetMatch();
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_EQ(rig.match(), MatchData{});
}

}  // namespace
}  // namespace pelmora

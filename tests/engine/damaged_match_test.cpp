// A saved match may hold any value in any field. Resumed, it plays on: no value makes the engine
// read or write outside a pile, a seat or a table (the sanitizer build checks every access).
#include <gtest/gtest.h>

#include <functional>

#include "engine/game.h"
#include "headless/headless_table.h"
#include "headless/human_seat_bot.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using headless::BotPause;
using headless::HumanSeatBot;
using testing::C;
using testing::FakeDialogs;
using testing::RecordingView;
using testing::SeatPlayers;
using testing::TempFolder;

// Damage pairs a case name with the edit it makes to a freshly dealt match. PrintTo below prints
// only the name, so a failing case is reported by that name rather than by the function object.
struct Damage {
    const char* name;
    std::function<void(MatchData&)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedMatchTest : public ::testing::TestWithParam<Damage> {};

// Deals a clean round on a seeded game and copies its match. It damages the copy, loads it back
// and resumes, then lets the bot click until the startup screen returns or 400 steps pass. The
// test fails only on an ASSERT or on an out-of-bounds access caught by the sanitizer build; it
// never checks that the table is whole.
TEST_P(DamagedMatchTest, PlaysOnWithoutLeavingItsTables) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "dobondata");
    RecordingView view;
    FakeDialogs dialogs;
    SeededRandom random(99);
    BotPause pause;
    Game game(view, dialogs, random, pause, DataFolders(folder.path()));
    // The bot watches the view's Dobon button and suit-choice panel to know which clicks are open
    // to it.
    HumanSeatBot bot(game, {&view.dobonEnabled, &view.suitChoiceShown});
    EnemyData human;
    human.Carelessness = 10;
    bot.SetPersonality(human);
    // Ten percent misplays and two percent false Dobon presses send the damaged data through the
    // refusal paths as well.
    bot.SetFumbles({.misplayPercent = 10, .falseDobonPercent = 2});
    // Attaching the bot to the pause lets it act during the opponents' pauses as well as at its
    // own turn.
    pause.Attach(&bot);
    MatchData seated;
    SeatPlayers(seated);
    // Carelessness 30 lies between the 100 of an opponent that never calls Dobon and the 0 of one
    // that always does, so opponents' calls can happen here.
    for (EnemyData& e : seated.Enemies) e.Carelessness = 30;
    game.LoadMatch(seated);
    game.StartRound();
    // Match() is copied here, so the damage lands only in the copy until LoadMatch puts it back.
    MatchData damaged = game.Match();
    // Turn 1 sets most cases to resume at an opponent's turn, so the turn loop reads the damaged
    // fields before the human clicks; the human-seat cases override it.
    damaged.Turn = 1;
    GetParam().apply(damaged);
    game.LoadMatch(damaged);

    game.ResumeRound();
    for (int step = 0; step < 400 && !view.startupShown; ++step) {
        const MatchData& m = game.Match();
        // Whatever was loaded, including the Turn 9 and Turn -1 cases, Turn must be back inside
        // the four seats after every step.
        ASSERT_GE(m.Turn, 0);
        ASSERT_LE(m.Turn, 3);
        if (view.scoreSheetShown) {
            game.CloseScoreSheet();
        } else {
            ASSERT_TRUE(view.suitChoiceShown || m.Turn == kHumanSeat) << "the turn loop stopped at an opponent";
            // A pending draw on a card that none of the human's 2s fits leaves no click to take.
            if (!bot.Act()) break;
        }
        // Each step starts with empty records of view calls and messages.
        view.calls.clear();
        dialogs.messages.clear();
    }
}

// Sets rank, suit and marks directly without going through NewCard, so they can take values no
// pack prints; Number keeps its default.
Card Blank(int rank, int suit, const char* suitMark, const char* rankMark) {
    Card card;
    card.Rank = static_cast<std::int16_t>(rank);
    card.Suit = static_cast<std::int16_t>(suit);
    card.SuitMark = suitMark;
    card.RankMark = rankMark;
    return card;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedMatchTest,
    ::testing::Values(
        Damage{"Turn 9", [](MatchData& m) { m.Turn = 9; }},
        Damage{"Turn -1", [](MatchData& m) { m.Turn = -1; }},
        Damage{"an opponent's Count 60", [](MatchData& m) { m.Enemies[1].Hand.Count = 60; }},
        Damage{"an opponent's Count -4", [](MatchData& m) { m.Enemies[0].Hand.Count = -4; }},
        Damage{"the human's Count 30",
               [](MatchData& m) {
                   // Turn 3 puts the resume at the human's seat, index 3 as on the score sheet, so
                   // the human's oversized hand is what the first click meets.
                   m.Player.Hand.Count = 30;
                   m.Turn = 3;
               }},
        Damage{"the human's Count -7", [](MatchData& m) { m.Player.Hand.Count = -7; }},
        Damage{"deck Count 70 and discard Count -3",
               [](MatchData& m) {
                   m.Deck.Count = 70;
                   m.Discard.Count = -3;
               }},
        Damage{"an opponent owes 32767 and holds a 2",
               [](MatchData& m) {
                   // 32767 is the largest 16-bit value, so any further 2 added to the debt would
                   // overflow. The H2 pushed into the hand gives that opponent a 2 to answer with.
                   m.PendingDraw = 32767;
                   PushCard(m.Enemies[1].Hand, C("H2"));
               }},
        Damage{"the human owes 32767",
               [](MatchData& m) {
                   m.PendingDraw = 32767;
                   m.Turn = 3;
               }},
        Damage{"PendingDraw -5", [](MatchData& m) { m.PendingDraw = -5; }},
        Damage{"Top of rank 99 and suit 7", [](MatchData& m) { m.Top = Blank(99, 7, "Z", "99"); }},
        Damage{"Top of rank -3 and suit -2", [](MatchData& m) { m.Top = Blank(-3, -2, "", ""); }},
        Damage{"Preference beyond the ranks",
               [](MatchData& m) {
                   // Thirteen entries, mixing ranks out of range, zero and both 16-bit limits, for
                   // every opponent.
                   for (EnemyData& e : m.Enemies) e.Preference = {99, -3, 0, 14, 32767, -32768, 1, 2, 3, 4, 5, 6, 7};
               }},
        Damage{"cards of rank 0, 40 and -1 in hands",
               [](MatchData& m) {
                   // These overwrite cards already in the hands, so the pack no longer holds each
                   // card once; only bounds are checked here.
                   m.Enemies[1].Hand.Cards(1) = Blank(0, 0, "S", "");
                   m.Enemies[2].Hand.Cards(2) = Blank(40, 3, "D", "40");
                   m.Player.Hand.Cards(1) = Blank(-1, 9, "Q", "?");
               }},
        Damage{"Forward 5 and the flags 7", [](MatchData& m) {
                   // Forward 5 and flags of 7 are neither kTrue nor kFalse, so any code that
                   // branches on exact values meets neither.
                   m.Forward = 5;
                   m.SkipNext = 7;
                   m.PlayAgain = 7;
               }},
        Damage{"totals at the 16-bit edge",
               [](MatchData& m) {
                   // Totals and placings at the 16-bit limits, so the next round's points push
                   // them past the edge.
                   m.Enemies[0].TotalPoints = 32767;
                   m.Enemies[1].TotalPoints = -32768;
                   m.Player.TotalPoints = 32767;
                   m.Player.Placings = {32767, 32767, 32767, 32767};
               }}));

}  // namespace
}  // namespace pelmora

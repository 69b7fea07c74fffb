// Whole matches from a fixed seed: a scripted user plays the human's seat through the human's
// operations (and calls Dobon inside the pauses) until each match ends, while the table's
// invariants are checked at every step, in every pause and at every message box.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "engine/game.h"
#include "engine/game_events.h"
#include "headless/headless_table.h"
#include "headless/human_seat_bot.h"
#include "headless/table_fault.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using headless::BotPause;
using headless::HumanSeatBot;
using headless::TableFault;
using testing::FakeDialogs;
using testing::RecordingView;
using testing::SeatPlayers;
using testing::TempFolder;

// Counts what happened, so the test can tell that the matches went through the interesting paths.
class Tally : public GameEvents {
public:
    void OnRefill(const CardStack&) override { ++refills; }
    void OnDobon(int by, int on) override {
        if (by == kHumanSeat) ++humanCalls;
        else if (on == kHumanSeat) ++callsOnHuman;
        else ++callsOnOpponent;
    }
    void OnPenaltyDraw(int, const std::vector<Card>&) override { ++penalties; }
    void OnPendingDrawTaken(int, int, const std::vector<Card>&) override { ++pendingTaken; }
    void OnScore(const RoundScore& score) override {
        ++rounds;
        lastScore = score;
        if (score.loser == 4) ++goneOut;
    }
    void OnMatchEnd(const MatchResult&) override { ++matches; }
    int refills = 0, humanCalls = 0, callsOnHuman = 0, callsOnOpponent = 0, penalties = 0, pendingTaken = 0;
    int rounds = 0, goneOut = 0, matches = 0;
    RoundScore lastScore;
};

std::array<int, 4> Totals(const MatchData& m) {
    return {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints};
}

TEST(PlayoutTest, WholeMatchesKeepEveryCardAndAddUpTheirTotals) {
    constexpr int kMatches = 40;
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "dobondata");
    RecordingView view;
    FakeDialogs dialogs;
    SeededRandom random(20240611);
    BotPause pause;
    Game game(view, dialogs, random, pause, DataFolders(folder.path()));
    Tally tally;
    game.AddObserver(&tally);
    // The bot at the human's seat calls Dobon nine times in ten when its hand fits and fumbles now
    // and then, so that refused cards and penalty draws happen too.
    HumanSeatBot bot(game, {&view.dobonEnabled, &view.suitChoiceShown});
    EnemyData human;
    human.AimHigh = 30;
    human.Timidity = 30;
    human.Carelessness = 10;
    bot.SetPersonality(human);
    bot.SetFumbles({.misplayPercent = 10, .falseDobonPercent = 2});
    pause.Attach(&bot);
    std::mt19937 personalities(5);

    bool broken = false;
    int lastInterval = 0;
    auto check = [&] {
        if (broken || game.Match().Player.Name.empty()) return;  // the match record has been emptied
        const std::string fault = TableFault(game.Match());
        if (!fault.empty()) {
            broken = true;
            ADD_FAILURE() << fault;
        }
    };
    pause.onWait = [&](int milliseconds) {
        lastInterval = milliseconds;
        check();
    };
    dialogs.onMessage = [&](const std::string&) { check(); };

    for (int match = 0; match < kMatches && !broken; ++match) {
        MatchData seated;
        SeatPlayers(seated);
        for (EnemyData& e : seated.Enemies) {
            e.AimHigh = static_cast<std::int16_t>(personalities() % 101);
            e.Timidity = static_cast<std::int16_t>(personalities() % 101);
            e.Carelessness = static_cast<std::int16_t>(personalities() % 101);
        }
        game.LoadMatch(seated);
        std::array<int, 4> sums{};
        game.StartRound();
        for (int step = 0; !view.startupShown && !broken; ++step) {
            ASSERT_LT(step, 200000) << "the match does not end";
            check();
            if (view.scoreSheetShown) {
                // The totals are the sums of every round's points, as the sheet shows them.
                for (std::size_t seat = 0; seat < 4; ++seat) {
                    const int points = std::stoi(view.sheet.Gokei[seat]);
                    EXPECT_EQ(points, tally.lastScore.points[seat]);
                    sums[seat] += points;
                }
                ASSERT_EQ(Totals(game.Match()), sums);
                EXPECT_FALSE(view.tableEnabled);
                game.CloseScoreSheet();
            } else {
                ASSERT_TRUE(bot.Act()) << "the human is to move but no click is taken";
            }
            view.calls.clear();
            dialogs.messages.clear();
        }
        view.startupShown = false;
        EXPECT_EQ(game.Match(), MatchData{});
        EXPECT_FALSE(game.QuitRequested());
    }

    EXPECT_EQ(tally.matches, kMatches);
    EXPECT_EQ(lastInterval, 1000);
    // The matches went through the paths that move cards in unusual ways.
    EXPECT_GT(tally.refills, 0);
    EXPECT_GT(tally.humanCalls, 0);
    EXPECT_GT(tally.callsOnHuman, 0);
    EXPECT_GT(tally.callsOnOpponent, 0);
    EXPECT_GT(tally.penalties, 0);
    EXPECT_GT(tally.pendingTaken, 0);
    EXPECT_GT(tally.goneOut, 0);
    RecordProperty("rounds", tally.rounds);
}

}  // namespace
}  // namespace pelmora

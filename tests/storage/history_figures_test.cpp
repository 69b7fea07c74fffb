// A player's figures, computed from a small history recorded through the store, checked figure by
// figure against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "storage/history.h"
#include "support/fakes.h"
#include "storage/history_support.h"

namespace pelmora {
namespace {

using testing::Dobon;
using testing::MatchPlan;
using testing::Seats;
using testing::TempFolder;
using testing::WentOut;

// たろう's matches, in the order recorded (the player is seat 3):
//   M1 アカネ(akane) ゲンタ(genta) ソラ(sora)   places 2 3 4 1, final 300 420 510 150
//      rounds: たろう out (0); アカネ Dobon on たろう (90); たろう Dobon on ゲンタ (-60); ソラ out (120)
//   M2 アカネ(akane-v2) ゲンタ ソラ             places 1 2 4 3, final 100 200 520 330
//      rounds: ゲンタ Dobon on たろう (150); アカネ Dobon on ソラ (30); アカネ out (150)
//   M3 ゲンタ ゲンタ ソラ(file unknown)         places 3 4 2 1, final 400 505 300 90
//      rounds: たろう out (0); たろう Dobon on ソラ (-45)
//   M5 アカネ ゲンタ ソラ                       left unfinished; rounds: ゲンタ out (40)
//   M4 アカネ ゲンタ ソラ                       places 4 2 3 1, final 600 250 300 200
//      rounds: アカネ Dobon on たろう (60)
// and はな's one match, with Dobons on her, which must not count for たろう.
std::vector<MatchPlan> Handmade() {
    const HistorySeats usual = Seats({"アカネ", "ゲンタ", "ソラ"}, {"akane", "genta", "sora"});
    return {
        {"taro", usual, {WentOut(3, 0), Dobon(0, 3, 90), Dobon(3, 1, -60), WentOut(2, 120)},
         std::array{2, 3, 4, 1}, {300, 420, 510, 150}},
        {"taro", Seats({"アカネ", "ゲンタ", "ソラ"}, {"akane-v2", "genta", "sora"}),
         {Dobon(1, 3, 150), Dobon(0, 2, 30), WentOut(0, 150)}, std::array{1, 2, 4, 3}, {100, 200, 520, 330}},
        {"taro", Seats({"ゲンタ", "ゲンタ", "ソラ"}, {"genta", "genta", ""}), {WentOut(3, 0), Dobon(3, 2, -45)},
         std::array{3, 4, 2, 1}, {400, 505, 300, 90}},
        {"taro", usual, {WentOut(1, 40)}, std::nullopt, {}},
        {"taro", usual, {Dobon(0, 3, 60)}, std::array{4, 2, 3, 1}, {600, 250, 300, 200}},
        {"hana", Seats({"アカネ", "ゲンタ", "ソラ"}, {"akane", "genta", "sora"}, "はな"),
         {Dobon(0, 3, 300), Dobon(1, 3, 300), WentOut(3, 0)}, std::array{1, 2, 3, 4}, {10, 20, 30, 600}},
    };
}

class HandmadeHistory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        HistoryStore store(HistoryStore::FileIn(folder_->path()));
        for (const MatchPlan& plan : Handmade()) testing::Record(store, plan);
        figures_ = new FiguresLookup(store.Figures("taro", 2));
    }
    static void TearDownTestSuite() {
        delete figures_;
        delete folder_;
    }
    static const PlayerFigures& Figures() { return *figures_->figures; }

    static TempFolder* folder_;
    static FiguresLookup* figures_;
};
TempFolder* HandmadeHistory::folder_ = nullptr;
FiguresLookup* HandmadeHistory::figures_ = nullptr;

constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

double Or(const std::optional<double>& v) { return v.value_or(kEmpty); }
double Or(const std::optional<int>& v) { return v ? *v : kEmpty; }
double Rate(const PlayerFigures& f, int k) { return f.placeRates ? (*f.placeRates)[k] : kEmpty; }

struct Figure {
    const char* name;
    std::function<double(const PlayerFigures&)> value;
    double expected;  // kEmpty: the figure has nothing to be computed from
};

class HandmadeFigure : public HandmadeHistory, public ::testing::WithParamInterface<Figure> {};

TEST_P(HandmadeFigure, IsAsCountedByHand) {
    ASSERT_TRUE(figures_->readable);
    ASSERT_TRUE(figures_->figures.has_value());
    const Figure& f = GetParam();
    const double actual = f.value(Figures());
    if (std::isnan(f.expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_NEAR(actual, f.expected, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Player, HandmadeFigure,
    ::testing::Values(
        Figure{"MatchesPlayed", [](const PlayerFigures& f) { return f.matchesPlayed; }, 5},
        Figure{"MatchesFinished", [](const PlayerFigures& f) { return f.matchesFinished; }, 4},
        Figure{"FirstPlaces", [](const PlayerFigures& f) { return f.placeCounts[0]; }, 3},
        Figure{"SecondPlaces", [](const PlayerFigures& f) { return f.placeCounts[1]; }, 0},
        Figure{"ThirdPlaces", [](const PlayerFigures& f) { return f.placeCounts[2]; }, 1},
        Figure{"FourthPlaces", [](const PlayerFigures& f) { return f.placeCounts[3]; }, 0},
        Figure{"FirstPlaceRate", [](const PlayerFigures& f) { return Rate(f, 0); }, 0.75},
        Figure{"SecondPlaceRate", [](const PlayerFigures& f) { return Rate(f, 1); }, 0.0},
        Figure{"ThirdPlaceRate", [](const PlayerFigures& f) { return Rate(f, 2); }, 0.25},
        Figure{"AveragePlace", [](const PlayerFigures& f) { return Or(f.averagePlace); }, 1.5},
        Figure{"BestTotalIsTheLowest", [](const PlayerFigures& f) { return Or(f.bestTotal); }, 90},
        Figure{"WorstTotalIsTheHighest", [](const PlayerFigures& f) { return Or(f.worstTotal); }, 330},
        // 1, 3, 1, (unfinished), 1: a match left unfinished does not break a run.
        Figure{"LongestFirstRun", [](const PlayerFigures& f) { return f.longestFirstRun; }, 2},
        Figure{"RoundsPlayed", [](const PlayerFigures& f) { return f.roundsPlayed; }, 11},
        Figure{"RoundsWonOut", [](const PlayerFigures& f) { return f.roundsWonOut; }, 2},
        Figure{"RoundsWonByDobon", [](const PlayerFigures& f) { return f.roundsWonDobon; }, 2},
        Figure{"RoundsLostToDobon", [](const PlayerFigures& f) { return f.roundsLostDobon; }, 3},
        Figure{"AverageRoundPoints", [](const PlayerFigures& f) { return Or(f.averageRoundPoints); }, 535.0 / 11},
        Figure{"TrendLength", [](const PlayerFigures& f) { return f.averagePlaceTrend.size(); }, 4},
        Figure{"TrendFirst", [](const PlayerFigures& f) { return f.averagePlaceTrend.at(0); }, 1},
        Figure{"TrendWindowOfTwo", [](const PlayerFigures& f) { return f.averagePlaceTrend.at(1); }, 2},
        Figure{"TrendSlides", [](const PlayerFigures& f) { return f.averagePlaceTrend.at(2); }, 2},
        Figure{"TrendLast", [](const PlayerFigures& f) { return f.averagePlaceTrend.at(3); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One line of the per-opponent table: an opponent by name ("" file: all its files together) or by
// one of its files.
struct OpponentLine {
    const char* label;
    std::string name;
    std::string file;
    TogetherFigures expected;
};

class HandmadeOpponent : public HandmadeHistory, public ::testing::WithParamInterface<OpponentLine> {};

TEST_P(HandmadeOpponent, IsAsCountedByHand) {
    ASSERT_TRUE(figures_->figures.has_value());
    const OpponentLine& line = GetParam();
    const auto& opponents = Figures().opponents;
    const auto it = std::find_if(opponents.begin(), opponents.end(),
                                 [&](const OpponentFigures& o) { return o.name == line.name; });
    ASSERT_NE(it, opponents.end()) << line.name;
    const TogetherFigures* actual = &it->all;
    if (!line.file.empty()) {
        const auto file = std::find_if(it->byFile.begin(), it->byFile.end(),
                                       [&](const OpponentFigures::ByFile& b) { return b.file == line.file; });
        ASSERT_NE(file, it->byFile.end()) << line.file;
        actual = &file->figures;
    }
    EXPECT_EQ(actual->matches, line.expected.matches);
    EXPECT_EQ(actual->finished, line.expected.finished);
    // -1: no average (no place is -1).
    EXPECT_DOUBLE_EQ(actual->theirAveragePlace.value_or(-1), line.expected.theirAveragePlace.value_or(-1));
    EXPECT_DOUBLE_EQ(actual->myAveragePlace.value_or(-1), line.expected.myAveragePlace.value_or(-1));
    EXPECT_EQ(actual->myFirsts, line.expected.myFirsts);
    EXPECT_EQ(actual->dobonsOnMe, line.expected.dobonsOnMe);
    EXPECT_EQ(actual->dobonsByMe, line.expected.dobonsByMe);
}

INSTANTIATE_TEST_SUITE_P(
    Player, HandmadeOpponent,
    ::testing::Values(
        // matches, finished, their average place, mine, my firsts, Dobons on me, Dobons by me
        OpponentLine{"AkaneAllFiles", "アカネ", "", {4, 3, 7.0 / 3, 5.0 / 3, 2, 2, 0}},
        OpponentLine{"AkaneFirstFile", "アカネ", "akane", {3, 2, 3.0, 1.0, 2, 2, 0}},
        // Her Dobon on ソラ in M2 was not on the player.
        OpponentLine{"AkaneSecondFile", "アカネ", "akane-v2", {1, 1, 1.0, 3.0, 0, 0, 0}},
        // At two seats of M3: the match counts once, each seat's place counts.
        OpponentLine{"GentaAtTwoSeats", "ゲンタ", "", {5, 4, 14.0 / 5, 1.5, 3, 1, 1}},
        OpponentLine{"GentaByFile", "ゲンタ", "genta", {5, 4, 14.0 / 5, 1.5, 3, 1, 1}},
        OpponentLine{"SoraAllFiles", "ソラ", "", {5, 4, 13.0 / 4, 1.5, 3, 0, 1}},
        // M3, where her file is unknown, and the Dobon on her in it, count only for her name.
        OpponentLine{"SoraKnownFile", "ソラ", "sora", {4, 3, 11.0 / 3, 5.0 / 3, 2, 0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HandmadeHistory, OpponentsAreListedByNameWithTheirKnownFiles) {
    ASSERT_TRUE(figures_->figures.has_value());
    std::vector<std::string> lines;
    for (const OpponentFigures& o : Figures().opponents) {
        lines.push_back(o.name);
        for (const auto& f : o.byFile) lines.push_back(o.name + "/" + f.file);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"アカネ", "アカネ/akane", "アカネ/akane-v2", "ゲンタ", "ゲンタ/genta",
                                               "ソラ", "ソラ/sora"}));
}

// "No record" is not zero: a player who never played has no figures at all; one whose only match
// is unfinished has counts, and no value where nothing can be averaged.
TEST(HistoryFigures, NoRecordDiffersFromNothingFinished) {
    TempFolder folder;
    HistoryStore store(HistoryStore::FileIn(folder.path()));
    const FiguresLookup none = store.Figures("taro");
    EXPECT_TRUE(none.readable);
    EXPECT_FALSE(none.figures.has_value());

    testing::Record(store, {"taro", Seats({"a", "b", "c"}, {"a", "b", "c"}), {Dobon(3, 0, -30)}, std::nullopt, {}});
    const FiguresLookup some = store.Figures("taro");
    ASSERT_TRUE(some.figures.has_value());
    const PlayerFigures& f = *some.figures;
    EXPECT_EQ(f.matchesPlayed, 1);
    EXPECT_EQ(f.matchesFinished, 0);
    EXPECT_EQ(f.placeCounts, (std::array<int, 4>{}));
    EXPECT_FALSE(f.placeRates.has_value());
    EXPECT_FALSE(f.averagePlace.has_value());
    EXPECT_FALSE(f.bestTotal.has_value());
    EXPECT_FALSE(f.worstTotal.has_value());
    EXPECT_EQ(f.roundsPlayed, 1);
    EXPECT_EQ(f.roundsWonDobon, 1);
    EXPECT_EQ(f.averageRoundPoints, -30.0);
    EXPECT_TRUE(f.averagePlaceTrend.empty());
    ASSERT_EQ(f.opponents.size(), 3u);
    EXPECT_EQ(f.opponents[0].all.dobonsByMe, 1);
    EXPECT_FALSE(f.opponents[0].all.theirAveragePlace.has_value());
}

}  // namespace
}  // namespace pelmora

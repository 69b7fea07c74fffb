// The match history fed from the table: whole matches played through a Game at a headless table
// are found in the history as the table told them, a saved match resumed in a later run goes on
// under its first key, and a damaged, newer or busy history file never stops play or the record
// files; what the user is told of it is told once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "chronicle/chronicle.h"
#include "chronicle/history_recorder.h"
#include "engine/game_events.h"
#include "engine/texts.h"
#include "headless/headless_match.h"
#include "headless/match_runner.h"
#include "storage/files.h"
#include "storage/history_support.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using headless::HeadlessMatch;
using headless::Outcome;
using testing::FakeDialogs;
using testing::RawDb;
using testing::SeatPlayers;
using testing::TempFolder;

// --- The clock.

struct OleCase {
    const char* name;
    const char* zone;  // TZ
    double ole;
    HistoryTime expected;
};

class OleTime : public ::testing::TestWithParam<OleCase> {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        ::setenv("TZ", GetParam().zone, 1);
        ::tzset();
    }
    void TearDown() override {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_P(OleTime, IsTheLocalWallClockInUtc) { EXPECT_EQ(HistoryTimeFromOle(GetParam().ole), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Clock, OleTime,
    ::testing::Values(OleCase{"NoonInUtc", "UTC0", 45000.5, 1'678'881'600},
                      OleCase{"NoonInTokyo", "JST-9", 45000.5, 1'678'849'200},
                      OleCase{"SummerNoonInBerlin", "CET-1CEST,M3.5.0,M10.5.0/3", 45122.5, 1'689'415'200},
                      OleCase{"TheEpoch", "UTC0", 25569.0, 0},
                      // Before 1899-12-30 the fraction still counts forward from midnight.
                      OleCase{"BeforeDayZero", "UTC0", -1.25, -2'209'226'400},
                      OleCase{"NotANumber", "UTC0", std::nan(""), 0},
                      OleCase{"PastTheLastDate", "UTC0", 2958466.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What a round and a match end become.

TEST(RoundFromScore, ADobonNamesItsCallerAndTheSeatCalledOn) {
    RoundScore score;
    score.loser = 3;
    score.winner = 1;
    score.points = {12, -75, 30, 75};
    score.totals = {112, 25, 230, 475};
    score.base = {12, 0, 15, 25};
    score.multiplier = {1, 1, 2, 1};
    const RoundResult r = RoundFromScore(score, 77);
    EXPECT_EQ(r.ending, RoundEnding::Dobon);
    EXPECT_EQ(r.caller, 1);
    EXPECT_EQ(r.calledOn, 3);
    EXPECT_EQ(r.outSeat, -1);
    EXPECT_EQ(r.handPoints, (std::array{12, 0, 15, 25}));
    EXPECT_EQ(r.jMultipliers, (std::array{1, 1, 2, 1}));
    EXPECT_EQ(r.points, (std::array{12, -75, 30, 75}));
    EXPECT_EQ(r.totals, (std::array{112, 25, 230, 475}));
    EXPECT_EQ(r.time, 77);
}

TEST(RoundFromScore, GoingOutNamesTheSeatThatWentOut) {
    RoundScore score;
    score.loser = 4;
    score.winner = 0;
    score.wentOut = 2;
    const RoundResult r = RoundFromScore(score, 0);
    EXPECT_EQ(r.ending, RoundEnding::WentOut);
    EXPECT_EQ(r.outSeat, 2);
    EXPECT_EQ(r.caller, -1);
    EXPECT_EQ(r.calledOn, -1);
}

TEST(EndFromResult, GivesEachSeatItsPlace) {
    const HistoryMatchEnd end = EndFromResult(MatchResult{{2, 0, 3, 1}, {140, 520, 12, 333}, 25569.5});
    EXPECT_EQ(end.places, (std::array{2, 4, 1, 3}));
    EXPECT_EQ(end.totals, (std::array{140, 520, 12, 333}));
}

// --- Whole matches through a Game.

void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr const char* kPlayer = "Taro";
const std::array<std::string, 3> kFiles{"ako.dat", "bun.dat", "chie.dat"};

// A data folder with its four folders, and its history file.
struct DataFolder {
    DataFolder() {
        for (const fs::path& f : folders.All()) fs::create_directories(f);
    }
    fs::path History() const { return HistoryStore::FileIn(temp.path()); }
    TempFolder temp;
    DataFolders folders{temp.path()};
};

// One run of the program (a session): a headless table on the data folder, its clock the headless date, and
// the chronicle observing it.
struct Session {
    Session(const DataFolder& data, std::uint64_t seed, Chronicle::Options options = Quick())
        : table(random, data.folders),
          chronicle(data.History(), [this] { return table.game.Now(); }, &told, options) {
        random.Seed(seed);
        table.game.AddObserver(&chronicle);
        table.game.AddObserver(&rounds);
    }
    static Chronicle::Options Quick() {
        Chronicle::Options o;
        o.background = false;
        o.store.busyTimeoutMs = 1;
        return o;
    }
    // Seats the three opponents of SeatPlayers from `files` and the player, and plays the match
    // from its first deal, or `actions` moves of the human's seat.
    headless::DriveResult Play(long actions = headless::kMaxActions) {
        MatchData seated;
        SeatPlayers(seated);
        EnemyData human;
        human.Name = kPlayer;
        headless::SeatMatch(table, {seated.Enemies[0], seated.Enemies[1], seated.Enemies[2]}, human, kFiles);
        return headless::PlayMatch(table, actions);
    }

    // Counts the rounds scored and keeps the last totals, as the table tells them.
    struct Rounds final : GameEvents {
        void OnScore(const RoundScore& score) override {
            ++count;
            totals = {score.totals[0], score.totals[1], score.totals[2], score.totals[3]};
        }
        int count = 0;
        std::array<int, 4> totals{};
    };

    headless::MatchRandom random;
    HeadlessMatch table;
    FakeDialogs told;  // what the chronicle shows
    Chronicle chronicle;
    Rounds rounds;
};

HistoryRows RowsIn(const fs::path& file) {
    HistoryStore store(file);
    std::optional<HistoryRows> rows = store.Rows(std::nullopt);
    if (!rows) ADD_FAILURE() << "the history cannot be read";
    return rows.value_or(HistoryRows{});
}

// The rows of a match agree with one another: numbered in order, each round's totals the sum of
// the round points so far, the match's totals the last round's, its places the ranking of them.
void ExpectConsistent(const HistoryRows& rows, const HistoryMatch& match) {
    std::array<int, 4> sums{};
    int number = 0;
    for (const HistoryRound& round : rows.rounds) {
        if (round.match != match.match) continue;
        EXPECT_EQ(round.number, ++number);
        EXPECT_EQ(round.player, match.player);
        for (int k = 0; k < 4; ++k) sums[k] += round.points[k];
        EXPECT_EQ(round.totals, sums) << "round " << round.number;
    }
    EXPECT_EQ(match.rounds, number);
    EXPECT_EQ(match.totals, sums);
    if (!match.finished) return;
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            if (match.totals[a] < match.totals[b]) {
                EXPECT_LT(match.places[a], match.places[b]);
            }
        }
    }
}

TEST(ChronicleOfAGame, AMatchIsRecordedAsTheTableToldIt) {
    DataFolder data;
    int scored = 0;
    std::array<int, 4> totals{};
    {
        Session run(data, 11);
        const headless::DriveResult played = run.Play();
        ASSERT_EQ(played.outcome, Outcome::MatchEnded);
        scored = run.rounds.count;
        totals = run.rounds.totals;
        EXPECT_TRUE(run.told.messages.empty());
    }
    const HistoryRows rows = RowsIn(data.History());
    ASSERT_EQ(rows.matches.size(), 1u);
    const HistoryMatch& m = rows.matches[0];
    EXPECT_EQ(m.player, kPlayer);
    EXPECT_EQ(m.seats.names, (std::array<std::string, 4>{"Ako", "Bun", "Chie", kPlayer}));
    EXPECT_EQ(m.seats.files, kFiles);
    EXPECT_TRUE(m.finished);
    EXPECT_EQ(m.rounds, scored);
    EXPECT_EQ(m.totals, totals);
    EXPECT_EQ(m.started, HistoryTimeFromOle(headless::kHeadlessDate));
    EXPECT_EQ(rows.rounds.size(), static_cast<std::size_t>(scored));
    ExpectConsistent(rows, m);
    // The player file took the match's place as the history did.
    const Result<PlayerData> player = ReadPlayerWithoutCards(data.folders, kPlayer);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Placings[static_cast<std::size_t>(m.places[3] - 1)], 1);
}

// A match left and resumed in a later run goes on under the key it began with: one match, every
// round once, its opponents' files known again although the saved match does not keep them.
TEST(ChronicleOfAGame, AResumedMatchGoesOnUnderItsFirstKey) {
    DataFolder data;
    int scored = 0;
    {
        Session first(data, 5);
        const headless::DriveResult played = first.Play(60);
        ASSERT_EQ(played.outcome, Outcome::TooLong);
        ASSERT_GE(first.rounds.count, 1) << "the match is left after a round";
        scored += first.rounds.count;
        first.table.game.RequestClose();  // the human's turn: saved at once
        ASSERT_TRUE(first.table.table.quit);
    }
    {
        Session second(data, 6);
        ASSERT_EQ(second.table.game.OpenPlayer(std::string(kPlayer)), Game::OpenOutcome::Resumed);
        ASSERT_EQ(headless::PlayResumedRound(second.table).outcome, Outcome::RoundScored);
        for (long guard = 0; !second.table.table.startupShown; ++guard) {
            ASSERT_LT(guard, headless::kMaxActions);
            if (second.table.table.scoreSheetShown) {
                second.table.game.CloseScoreSheet();
            } else {
                ASSERT_TRUE(second.table.bot.Act());
            }
        }
        scored += second.rounds.count;
    }
    const HistoryRows rows = RowsIn(data.History());
    ASSERT_EQ(rows.matches.size(), 1u);
    const HistoryMatch& m = rows.matches[0];
    EXPECT_TRUE(m.finished);
    EXPECT_EQ(m.rounds, scored);
    EXPECT_EQ(m.seats.files, kFiles);
    EXPECT_EQ(rows.rounds.size(), static_cast<std::size_t>(scored));
    ExpectConsistent(rows, m);
}

TEST(ChronicleOfAGame, APlayerWhoseNameIsNoFileNameIsNotRecorded) {
    DataFolder data;
    {
        Session run(data, 3);
        MatchData seated;
        SeatPlayers(seated);
        EnemyData human;
        human.Name = "a/b";
        headless::SeatMatch(run.table, {seated.Enemies[0], seated.Enemies[1], seated.Enemies[2]}, human, kFiles);
        EXPECT_EQ(headless::PlayMatch(run.table).outcome, Outcome::MatchEnded);
    }
    const HistoryRows rows = RowsIn(data.History());
    EXPECT_TRUE(rows.matches.empty());
    EXPECT_TRUE(rows.rounds.empty());
}

// A history file that cannot be used as it is: play and the record files go on, the user is told
// once, and the file is dealt with as its case says.
struct FileTrouble {
    const char* name;
    std::function<void(const fs::path& history)> make;
    int text;             // what the user is told
    bool recorded;        // the match is in the history file afterwards
};

struct TroubleCase {
    FileTrouble trouble;
    bool background;
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.trouble.name << (c.background ? "/worker" : "/at once"); }

class TroubledHistory : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(TroubledHistory, PlayGoesOnAndTheUserIsToldOnce) {
    const FileTrouble& trouble = GetParam().trouble;
    DataFolder data;
    trouble.make(data.History());
    Chronicle::Options options = Session::Quick();
    options.background = GetParam().background;
    std::vector<testing::ShownMessage> told;
    std::size_t toldInFirstMatch = 0;
    {
        Session run(data, 21, options);
        ASSERT_EQ(run.Play().outcome, Outcome::MatchEnded);
        toldInFirstMatch = run.told.messages.size();
        // The record files went on: the match end wrote the player file with its place.
        const Result<PlayerData> player = ReadPlayerWithoutCards(data.folders, kPlayer);
        ASSERT_TRUE(player);
        int placings = 0;
        for (const std::int16_t n : player->Placings) placings += n;
        EXPECT_EQ(placings, 1);

        ASSERT_EQ(run.Play().outcome, Outcome::MatchEnded);  // a second match: nothing is told again
        run.chronicle.Wait();
        run.chronicle.ShowMessages();
        told = run.told.messages;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, MessageIcon::Warning);
    // At once, the file is opened before the first deal: the first human turn tells it.
    if (!GetParam().background) {
        EXPECT_EQ(toldInFirstMatch, 1u);
    }
    std::string expected = LoadText(trouble.text);
    if (trouble.text == kTextHistoryMovedAside) {
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(data.temp.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !EndsWith(name, "-wal") && !EndsWith(name, "-shm"))
                aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        expected = LoadText(kTextHistoryMovedAside, {aside[0].filename().string()});
    }
    EXPECT_EQ(told[0].text, expected);

    if (trouble.recorded) {
        const HistoryRows rows = RowsIn(data.History());
        ASSERT_EQ(rows.matches.size(), 2u);
        for (const HistoryMatch& m : rows.matches) ExpectConsistent(rows, m);
    }
}

const FileTrouble kDamaged{"Damaged",
                           [](const fs::path& f) {
                               std::string text;
                               while (text.size() < 8192) text += "壊れた記録ファイル";
                               Put(f, text);
                           },
                           kTextHistoryMovedAside, true};
const FileTrouble kNewer{"NewerVersion",
                         [](const fs::path& f) {
                             { HistoryStore create(f); }
                             RawDb(f).Exec("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1));
                         },
                         kTextHistoryNewer, false};

INSTANTIATE_TEST_SUITE_P(Files, TroubledHistory,
                         ::testing::Values(TroubleCase{kDamaged, false}, TroubleCase{kDamaged, true},
                                           TroubleCase{kNewer, false}, TroubleCase{kNewer, true}),
                         [](const auto& info) {
                             return std::string(info.param.trouble.name) + (info.param.background ? "Worker" : "AtOnce");
                         });

// Another copy of the game holds the file's write lock for a whole match: the rounds wait, play and
// the record files go on, nobody is told, and the rounds go in once the lock is let go.
TEST(ChronicleOfAGame, ABusyFileKeepsTheRoundsUntilItIsFree) {
    DataFolder data;
    { HistoryStore create(data.History()); }
    Session run(data, 8);
    auto other = std::make_unique<RawDb>(data.History());
    other->Exec("BEGIN IMMEDIATE");
    ASSERT_EQ(run.Play().outcome, Outcome::MatchEnded);
    EXPECT_EQ(run.chronicle.State(), HistoryState::Waiting);
    EXPECT_TRUE(ReadPlayerWithoutCards(data.folders, kPlayer));
    other->Exec("ROLLBACK");
    other.reset();

    const FiguresLookup figures = run.chronicle.Figures(kPlayer);
    ASSERT_TRUE(figures.readable);
    ASSERT_TRUE(figures.figures);
    EXPECT_EQ(figures.figures->matchesFinished, 1);
    EXPECT_EQ(figures.figures->roundsPlayed, run.rounds.count);
    EXPECT_TRUE(run.told.messages.empty());
}

// The worker writes in the order the table played, and everything handed over is in the file once
// the chronicle has gone.
TEST(ChronicleOfAGame, TheWorkerWritesEveryMatchInOrder) {
    DataFolder data;
    Chronicle::Options options = Session::Quick();
    options.background = true;
    std::vector<std::array<int, 4>> totals;
    {
        Session run(data, 31, options);
        for (int m = 0; m < 3; ++m) {
            ASSERT_EQ(run.Play().outcome, Outcome::MatchEnded);
            totals.push_back(run.rounds.totals);
        }
    }
    const HistoryRows rows = RowsIn(data.History());
    ASSERT_EQ(rows.matches.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_TRUE(rows.matches[m].finished);
        EXPECT_EQ(rows.matches[m].totals, totals[m]);
        ExpectConsistent(rows, rows.matches[m]);
    }
}

}  // namespace
}  // namespace pelmora

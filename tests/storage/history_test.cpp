// The match history's database: what it keeps of a round and a match, which writes it refuses, how
// a resumed match finds its row, the upgrade of a version-1 file, a damaged file moved aside, a
// busy file waited out with the rows kept, a newer version left alone, a player's reset, and the
// CSV export.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

#include "storage/history.h"
#include "storage/history_support.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::Dobon;
using testing::kHistoryT0;
using testing::MatchPlan;
using testing::RawDb;
using testing::Seats;
using testing::TempFolder;
using testing::WentOut;

// Reads the whole file as raw bytes, with no newline translation. Tests compare the result before
// and after, for example to show that the moved-aside copy holds exactly what the damaged file
// held, or that a newer-version file was not touched.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening the stream truncates the file, so it ends up holding `bytes` and nothing else. An empty
// string leaves a file of length zero, which the empty-file test relies on.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Opens with both in and out, so the file is not truncated and keeps its size. Only the bytes from
// offset `at` onward are replaced, as needed to zero a header or overwrite a single page in place.
void Overwrite(const fs::path& file, std::size_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes the file names directly inside `folder`, without recursion, sorted by the set. Tests
// compare two such sets to show that no other file in the data folder appeared, vanished or was
// renamed.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// The usual three opponents with their files. `Seats` adds the default player name たろう at seat 3.
const HistorySeats kSeats = Seats({"アカネ", "ゲンタ", "ソラ"}, {"akane", "genta", "sora"});

// Each test gets a fresh TempFolder, so a history file from one test never reaches another.
class HistoryStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return HistoryStore::FileIn(folder.path()); }
    // A 20 ms busy timeout means a lock held by another connection is met almost at once, and the
    // tests see Pending or Waiting without a long stall.
    HistoryStore::Options Quick() const {
        HistoryStore::Options o;
        o.busyTimeoutMs = 20;
        return o;
    }
    TempFolder folder;
};

// Records two rounds and an end, closes the store, then reopens the file and compares every stored
// field of the match and of both rounds.
TEST_F(HistoryStoreTest, KeepsEveryValueOfARoundAndAMatchAcrossARestart) {
    // Seat 1 calls Dobon on the player. Seat 2's 7 hand points times its J multiplier of 2 give
    // its 14 points, and the caller's -75 mirrors the player's 75.
    RoundResult dobon;
    dobon.ending = RoundEnding::Dobon;
    dobon.caller = 1;
    dobon.calledOn = 3;
    dobon.handPoints = {12, 0, 7, 25};
    dobon.jMultipliers = {1, 1, 2, 1};
    dobon.points = {12, -75, 14, 75};
    dobon.totals = {12, -75, 14, 75};
    dobon.time = kHistoryT0 + 60;
    // `ending` is left at its default. The comparison below expects it to read back as WentOut,
    // with outSeat 0.
    RoundResult out;
    out.outSeat = 0;
    out.handPoints = {0, 40, 5, 20};
    out.jMultipliers = {1, 2, 1, 1};
    out.points = {0, 80, 5, 20};
    // Each total is the Dobon round's total plus this round's points: 12+0, -75+80, 14+5, 75+20.
    out.totals = {12, 5, 19, 95};
    out.time = kHistoryT0 + 120;

    // The key is declared outside the block so the reopened store can be checked against it after
    // the first store has closed.
    std::string key;
    {
        HistoryStore store(File());
        key = store.BeginMatch("taro", kSeats, kHistoryT0);
        // A store key is 16 characters long, the same length as the hand-written keys used
        // elsewhere in this file.
        ASSERT_EQ(key.size(), 16u);
        EXPECT_EQ(store.AppendRound(key, dobon), HistoryWrite::Written);
        // The match's row is there from its first round on, unfinished.
        const auto midway = store.Rows("taro");
        ASSERT_TRUE(midway);
        ASSERT_EQ(midway->matches.size(), 1u);
        EXPECT_FALSE(midway->matches[0].finished);
        EXPECT_EQ(midway->matches[0].rounds, 1);
        EXPECT_EQ(midway->matches[0].totals, dobon.totals);
        EXPECT_FALSE(midway->matches[0].ended.has_value());

        EXPECT_EQ(store.AppendRound(key, out), HistoryWrite::Written);
        // The final totals equal the last round's totals, and the places are a permutation of 1 to
        // 4, so the end is accepted.
        EXPECT_EQ(store.EndMatch(key, {{12, 5, 19, 95}, {2, 1, 3, 4}, kHistoryT0 + 130}), HistoryWrite::Written);
        EXPECT_TRUE(store.TakeNotices().empty());
    }

    // A second store on the same file sees only what the first one committed.
    HistoryStore again(File());
    // `std::nullopt` asks for the rows of every player rather than one.
    const auto rows = again.Rows(std::nullopt);
    ASSERT_TRUE(rows);
    // The player's side: 75 + 20 points, no round won, seat 1's Dobon on them.
    const HistoryMatch match{key,        "taro",           kSeats,   2, {12, 5, 19, 95}, true, {2, 1, 3, 4},
                             kHistoryT0, kHistoryT0 + 130, 95,       0, {0, 1, 0},       {0, 0, 0}};
    EXPECT_EQ(rows->matches, std::vector<HistoryMatch>{match});
    // -1 marks a seat field that does not apply to the ending: no out seat on a Dobon round, and
    // no caller or called-on seat on a round won by going out.
    const HistoryRound first{key, 1, "taro", kSeats, RoundEnding::Dobon, -1, 1, 3,
                             {12, 0, 7, 25}, {1, 1, 2, 1}, dobon.points, dobon.totals, kHistoryT0 + 60};
    const HistoryRound second{key, 2, "taro", kSeats, RoundEnding::WentOut, 0, -1, -1,
                              {0, 40, 5, 20}, {1, 2, 1, 1}, out.points, out.totals, kHistoryT0 + 120};
    // Rounds come back in the order they were recorded, numbered from 1.
    EXPECT_EQ(rows->rounds, (std::vector<HistoryRound>{first, second}));
}

// Writes the rules cannot produce are refused, and leave no row behind.
struct Refusal {
    // `name` becomes the test's name. `write` receives the store and a key freshly returned by
    // BeginMatch.
    const char* name;
    std::function<HistoryWrite(HistoryStore&, const std::string& key)> write;
};

class RefusedWrite : public HistoryStoreTest, public ::testing::WithParamInterface<Refusal> {};

// Beyond the refused write, the empty tables show that BeginMatch alone leaves no match row,
// because a match's row appears only with its first accepted round.
TEST_P(RefusedWrite, RecordsNothing) {
    HistoryStore store(File());
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    EXPECT_EQ(GetParam().write(store, key), HistoryWrite::NotRecorded);
    const auto rows = store.Rows(std::nullopt);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->matches.empty());
    EXPECT_TRUE(rows->rounds.empty());
}

// Takes the round by value, applies one change and returns it, so a valid round can be broken in
// exactly one field.
RoundResult With(RoundResult r, const std::function<void(RoundResult&)>& change) {
    change(r);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Store, RefusedWrite,
    ::testing::Values(
        Refusal{"UnknownMatch", [](HistoryStore& s, const std::string&) {
                    // This key was never returned by BeginMatch in this store.
                    return s.AppendRound("0123456789abcdef", WentOut(3, 0));
                }},
        Refusal{"PlayerNameIsAPath", [](HistoryStore& s, const std::string&) {
                    // BeginMatch still hands back a key for this player name, but the round
                    // appended under it is refused.
                    return s.AppendRound(s.BeginMatch("../taro", kSeats, kHistoryT0), WentOut(3, 0));
                }},
        Refusal{"OutSeatOffTheTable", [](HistoryStore& s, const std::string& key) {
                    // Seats run from 0 to 3, so 4 lies outside the table.
                    return s.AppendRound(key, With(WentOut(3, 0), [](RoundResult& r) { r.outSeat = 4; }));
                }},
        Refusal{"NobodyWentOut", [](HistoryStore& s, const std::string& key) {
                    return s.AppendRound(key, With(WentOut(3, 0), [](RoundResult& r) { r.outSeat = -1; }));
                }},
        Refusal{"DobonOnTheCaller", [](HistoryStore& s, const std::string& key) {
                    // Dobon(2, 3, 30) is valid as built. Setting calledOn to 2 makes the caller
                    // call on itself.
                    return s.AppendRound(key, With(Dobon(2, 3, 30), [](RoundResult& r) { r.calledOn = 2; }));
                }},
        Refusal{"DobonWithoutCaller", [](HistoryStore& s, const std::string& key) {
                    return s.AppendRound(key, With(Dobon(2, 3, 30), [](RoundResult& r) { r.caller = -1; }));
                }},
        Refusal{"JMultiplierZero", [](HistoryStore& s, const std::string& key) {
                    return s.AppendRound(key, With(WentOut(3, 0), [](RoundResult& r) { r.jMultipliers[1] = 0; }));
                }},
        Refusal{"NegativeHandPoints", [](HistoryStore& s, const std::string& key) {
                    return s.AppendRound(key, With(WentOut(3, 0), [](RoundResult& r) { r.handPoints[2] = -5; }));
                }},
        Refusal{"PlaceTwice", [](HistoryStore& s, const std::string& key) {
                    // Places must be 1 to 4, each used once. {1, 1, 3, 4} repeats a place and {0,
                    // 1, 2, 3} uses 0.
                    return s.EndMatch(key, {{}, {1, 1, 3, 4}, kHistoryT0});
                }},
        Refusal{"PlaceZero", [](HistoryStore& s, const std::string& key) {
                    return s.EndMatch(key, {{}, {0, 1, 2, 3}, kHistoryT0});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Once a match has ended, both a further round and a second end are refused, and the places from
// the first end are kept.
TEST_F(HistoryStoreTest, AnEndedMatchTakesNoMoreRows) {
    HistoryStore store(File());
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    ASSERT_EQ(store.AppendRound(key, WentOut(3, 0)), HistoryWrite::Written);
    ASSERT_EQ(store.EndMatch(key, {{}, {4, 3, 2, 1}, kHistoryT0 + 10}), HistoryWrite::Written);
    EXPECT_EQ(store.AppendRound(key, WentOut(3, 0)), HistoryWrite::NotRecorded);
    EXPECT_EQ(store.EndMatch(key, {{}, {1, 2, 3, 4}, kHistoryT0 + 20}), HistoryWrite::NotRecorded);
    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rounds.size(), 1u);
    EXPECT_EQ(rows->matches.at(0).places, (std::array<int, 4>{4, 3, 2, 1}));
}

// A saved match resumed in a later run continues its row when the names and the totals after its
// last round match an unfinished match of the player; otherwise it is a match of its own.
struct Resumption {
    const char* name;
    bool finishFirst;  // the recorded match had ended
    std::string player;
    std::array<std::string, 4> names;
    std::array<int, 4> totals;
    bool sameMatch;
};

class ResumedMatch : public HistoryStoreTest, public ::testing::WithParamInterface<Resumption> {};

// The recorded match: たろう out, then アカネ out; totals after them 10+0, 20+20, 30+30, 0+40.
constexpr std::array<int, 4> kRecordedTotals{10, 40, 60, 40};

// Records a two-round match, unfinished unless `finishFirst`, in one store. A second store on the
// same file then resumes a match, as a later run of the program would.
TEST_P(ResumedMatch, ContinuesTheRowOnlyWhenItIsTheSameMatch) {
    const Resumption& c = GetParam();
    std::string recorded;
    {
        HistoryStore store(File());
        recorded = testing::Record(store, {"taro", kSeats, {WentOut(3, 0), WentOut(0, 40)}, std::nullopt, {}});
        if (c.finishFirst) {
            ASSERT_EQ(store.EndMatch(recorded, {kRecordedTotals, {1, 2, 4, 3}, kHistoryT0 + 500}),
                      HistoryWrite::Written);
        }
    }
    HistoryStore store(File());
    // ResumeMatch receives names but no files. It returns a key in every case: either the recorded
    // match's key or a key for a new match.
    const std::string key = store.ResumeMatch(c.player, c.names, c.totals, kHistoryT0 + 1000);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key == recorded, c.sameMatch);
    ASSERT_EQ(store.AppendRound(key, WentOut(1, 5)), HistoryWrite::Written);

    const auto rows = store.Rows(std::nullopt);
    ASSERT_TRUE(rows);
    const HistoryRound& last = rows->rounds.back();
    // On a continuation, numbering goes on at 3 after the two recorded rounds, and the match keeps
    // the start time of its first run.
    if (c.sameMatch) {
        EXPECT_EQ(rows->matches.size(), 1u);
        EXPECT_EQ(last.number, 3);
        EXPECT_EQ(last.seats, kSeats);  // the files are known again
        EXPECT_EQ(rows->matches[0].rounds, 3);
        EXPECT_EQ(rows->matches[0].started, kHistoryT0);
    } else {
        EXPECT_EQ(rows->matches.size(), 2u);
        EXPECT_EQ(last.number, 1);
        EXPECT_EQ(last.seats.files, (std::array<std::string, 3>{}));  // a saved match keeps no files
        EXPECT_EQ(rows->matches.back().started, kHistoryT0 + 1000);
    }
}

// Each case differs from the recorded match in one respect only: the last seat's total off by 1,
// one opponent's name, the player, or the match having ended. Any one of these is enough to start
// a new match.
INSTANTIATE_TEST_SUITE_P(
    Store, ResumedMatch,
    ::testing::Values(Resumption{"SameNamesAndTotals", false, "taro", kSeats.names, kRecordedTotals, true},
                      Resumption{"OtherTotals", false, "taro", kSeats.names, {10, 40, 60, 41}, false},
                      Resumption{"OtherName", false, "taro", {"アカネ", "ゲンタ", "ミケ", "たろう"}, kRecordedTotals, false},
                      Resumption{"OtherPlayer", false, "hana", kSeats.names, kRecordedTotals, false},
                      Resumption{"MatchHadEnded", true, "taro", kSeats.names, kRecordedTotals, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of version 1, as that version wrote it: no files, no base points or J multipliers, no
// finished flag (a match with places had ended).
void WriteVersion1(const fs::path& file) {
    RawDb db(file);
    // Match aaaa… has places and an end time. Match bbbb… has NULL places and no end, so the
    // upgrade must read it as unfinished. In the rounds, ending 0 with out_seat 3 and ending 1
    // with caller 3 on seat 1 are read below as WentOut and Dobon.
    db.Exec(R"(PRAGMA journal_mode = WAL;
        CREATE TABLE matches (
           seq INTEGER PRIMARY KEY,
           match_key TEXT NOT NULL UNIQUE,
           player TEXT NOT NULL,
           name0 TEXT NOT NULL, name1 TEXT NOT NULL, name2 TEXT NOT NULL, name3 TEXT NOT NULL,
           round_count INTEGER NOT NULL DEFAULT 0,
           total0 INTEGER NOT NULL DEFAULT 0, total1 INTEGER NOT NULL DEFAULT 0,
           total2 INTEGER NOT NULL DEFAULT 0, total3 INTEGER NOT NULL DEFAULT 0,
           place0 INTEGER, place1 INTEGER, place2 INTEGER, place3 INTEGER,
           started_at INTEGER NOT NULL,
           ended_at INTEGER);
        CREATE INDEX matches_by_player ON matches(player);
        CREATE TABLE rounds (
           id INTEGER PRIMARY KEY,
           match_key TEXT NOT NULL,
           round_no INTEGER NOT NULL,
           player TEXT NOT NULL,
           name0 TEXT NOT NULL, name1 TEXT NOT NULL, name2 TEXT NOT NULL, name3 TEXT NOT NULL,
           ending INTEGER NOT NULL,
           out_seat INTEGER, caller INTEGER, called_on INTEGER,
           points0 INTEGER NOT NULL, points1 INTEGER NOT NULL, points2 INTEGER NOT NULL, points3 INTEGER NOT NULL,
           total0 INTEGER NOT NULL, total1 INTEGER NOT NULL, total2 INTEGER NOT NULL, total3 INTEGER NOT NULL,
           scored_at INTEGER NOT NULL);
        CREATE INDEX rounds_by_player ON rounds(player);
        INSERT INTO matches VALUES (1, 'aaaaaaaaaaaaaaaa', 'taro', 'アカネ', 'ゲンタ', 'ソラ', 'たろう', 1,
                                    510, 100, 200, 50, 4, 2, 3, 1, 1000, 2000);
        INSERT INTO matches VALUES (2, 'bbbbbbbbbbbbbbbb', 'taro', 'アカネ', 'ゲンタ', 'ソラ', 'たろう', 1,
                                    0, 75, 10, -75, NULL, NULL, NULL, NULL, 3000, NULL);
        INSERT INTO rounds VALUES (1, 'aaaaaaaaaaaaaaaa', 1, 'taro', 'アカネ', 'ゲンタ', 'ソラ', 'たろう', 0,
                                   3, NULL, NULL, 510, 100, 200, 50, 510, 100, 200, 50, 1900);
        INSERT INTO rounds VALUES (2, 'bbbbbbbbbbbbbbbb', 1, 'taro', 'アカネ', 'ゲンタ', 'ソラ', 'たろう', 1,
                                   NULL, 3, 1, 0, 75, 10, -75, 0, 75, 10, -75, 3100);
        PRAGMA user_version = 1;)");
}

// Writes a version-1 file by hand, opens it with the current store, and checks the rows, the
// figures and a resumed match on the upgraded file.
TEST_F(HistoryStoreTest, UpgradesAVersion1FileKeepingItsRows) {
    WriteVersion1(File());
    HistoryStore store(File());
    EXPECT_EQ(store.State(), HistoryState::Open);
    EXPECT_TRUE(store.TakeNotices().empty());

    const auto rows = store.Rows(std::nullopt);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->matches.size(), 2u);
    // Version 1 kept no files, so every file comes back empty.
    const HistorySeats noFiles = Seats({"アカネ", "ゲンタ", "ソラ"}, {"", "", ""});
    // The player's side of each match is counted from its rounds.
    EXPECT_EQ(rows->matches[0], (HistoryMatch{"aaaaaaaaaaaaaaaa", "taro", noFiles, 1, {510, 100, 200, 50}, true,
                                              {4, 2, 3, 1}, 1000, 2000, 50, 1, {0, 0, 0}, {0, 0, 0}}));
    // The unfinished match has zeroed places and no end time. Its player side is -75 points, no
    // round won, and one Dobon by the player on seat 1.
    EXPECT_EQ(rows->matches[1], (HistoryMatch{"bbbbbbbbbbbbbbbb", "taro", noFiles, 1, {0, 75, 10, -75}, false,
                                              {0, 0, 0, 0}, 3000, std::nullopt, -75, 0, {0, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(rows->rounds.size(), 2u);
    // Hand points and J multipliers come back zeroed, because version 1 never stored them.
    EXPECT_EQ(rows->rounds[1], (HistoryRound{"bbbbbbbbbbbbbbbb", 1, "taro", noFiles, RoundEnding::Dobon, -1, 3, 1,
                                             {}, {}, {0, 75, 10, -75}, {0, 75, 10, -75}, 3100}));

    // Only match aaaa… had places, so one match counts as finished. The average round points are
    // (50 - 75) / 2 = -12.5.
    const FiguresLookup figures = store.Figures("taro");
    ASSERT_TRUE(figures.figures);
    EXPECT_EQ(figures.figures->matchesFinished, 1);
    EXPECT_EQ(figures.figures->roundsPlayed, 2);
    EXPECT_EQ(figures.figures->roundsWonOut, 1);
    EXPECT_EQ(figures.figures->roundsWonDobon, 1);
    EXPECT_EQ(figures.figures->averageRoundPoints, (50.0 - 75.0) / 2);

    // The unfinished match of version 1 goes on in version 2, with the values version 2 keeps.
    const std::string key = store.ResumeMatch("taro", noFiles.names, {0, 75, 10, -75}, 4000);
    EXPECT_EQ(key, "bbbbbbbbbbbbbbbb");
    // The round appended after the upgrade carries hand points and J multipliers, which the checks
    // below find stored in the upgraded tables.
    ASSERT_EQ(store.AppendRound(key, WentOut(2, 20)), HistoryWrite::Written);
    const auto after = store.Rows("taro");
    ASSERT_TRUE(after);
    // Numbering continues after the match's single version-1 round.
    EXPECT_EQ(after->rounds.back().number, 2);
    EXPECT_EQ(after->rounds.back().handPoints[3], 20);
    EXPECT_EQ(after->rounds.back().jMultipliers[3], 1);

    // A separate connection reads the schema version, which shows the file itself was rewritten to
    // the current version.
    RawDb raw(File());
    EXPECT_EQ(raw.One("PRAGMA user_version"), std::to_string(kHistorySchemaVersion));
}

// Compares an upgraded file with a freshly created one, column by column and index by index. A
// column left out by the upgrade, or added in a different order or with a different default, would
// show up here.
TEST_F(HistoryStoreTest, AnUpgradedFileHasTheTablesOfANewOne) {
    WriteVersion1(File());
    { HistoryStore upgraded(File()); }
    const fs::path fresh = folder.path() / "fresh.sqlite";
    { HistoryStore created(fresh); }
    RawDb a(File()), b(fresh);
    for (const char* table : {"matches", "rounds"}) {
        const std::string sql = std::string("PRAGMA table_info(") + table + ")";
        EXPECT_EQ(a.Lines(sql), b.Lines(sql)) << table;
    }
    // Ordering by name makes the two index lists comparable line by line.
    const char* indexes = "SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index' ORDER BY name";
    EXPECT_EQ(a.Lines(indexes), b.Lines(indexes));
}

// A damaged file is renamed out of the way with what it held, and play records into a new one;
// nothing else in the data folder changes.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

class DamagedFile : public HistoryStoreTest, public ::testing::WithParamInterface<Damage> {};

// Thirty matches make the file larger than the offsets the damage uses, so cutting to 8192 bytes
// or overwriting at 3 * 4096 lands inside real data.
TEST_P(DamagedFile, IsMovedAsideAndANewOneStarted) {
    {
        HistoryStore store(File());
        for (int m = 0; m < 30; ++m)
            testing::Record(store, {"taro", kSeats, {WentOut(3, 0), Dobon(1, 3, 60)}, std::array{1, 2, 3, 4}, {}});
    }
    // An unrelated player file in the data folder. It is checked at the end to show that moving
    // the damaged history aside left it alone.
    fs::create_directories(folder.path() / "dobondata");
    Put(folder.path() / "dobondata" / "taro", "the player file");
    GetParam().apply(File());
    // Both the damaged bytes and the folder listing are taken after the damage and before the
    // store opens the file.
    const std::string damaged = Bytes(File());
    const std::set<std::string> before = Names(folder.path());

    HistoryStore store(File());
    const std::vector<HistoryNotice> notices = store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, HistoryNotice::Kind::MovedAside);
    EXPECT_FALSE(notices[0].reason.empty());
    EXPECT_EQ(notices[0].aside.parent_path(), folder.path());
    // `rfind(prefix, 0) == 0` tests that the aside name starts with the history file's name
    // followed by ".damaged-".
    EXPECT_EQ(notices[0].aside.filename().string().rfind("history.sqlite.damaged-", 0), 0u)
        << notices[0].aside;
    EXPECT_EQ(Bytes(notices[0].aside), damaged);
    EXPECT_EQ(store.State(), HistoryState::Open);

    // Play goes on in a new, empty file.
    const FiguresLookup empty = store.Figures("taro");
    EXPECT_TRUE(empty.readable);
    EXPECT_FALSE(empty.figures.has_value());
    testing::Record(store, {"taro", kSeats, {Dobon(3, 0, -30)}, std::array{1, 2, 3, 4}, {}});
    const auto rows = store.Rows(std::nullopt);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->matches.size(), 1u);
    EXPECT_EQ(rows->rounds.size(), 1u);

    EXPECT_EQ(Bytes(folder.path() / "dobondata" / "taro"), "the player file");
    // The -wal and -shm companions come and go with open connections, so they are removed from
    // both listings before comparing. Everything else must match, including the history file
    // itself, which now holds the new database.
    std::set<std::string> after = Names(folder.path());
    after.erase(notices[0].aside.filename().string());
    for (const char* companion : {"-wal", "-shm"}) {
        after.erase("history.sqlite" + std::string(companion));
        after.erase(notices[0].aside.filename().string() + companion);
    }
    std::set<std::string> expected = before;
    expected.erase("history.sqlite-wal");
    expected.erase("history.sqlite-shm");
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFile,
    ::testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& f) {
                   // The text is repeated until it reaches at least 8192 bytes, so the file is as
                   // long as a real one but holds no database.
                   std::string text;
                   while (text.size() < 8192) text += "これはデータベースではありません。";
                   Put(f, text);
               }},
        Damage{"HeaderZeroed", [](const fs::path& f) { Overwrite(f, 0, std::string(100, '\0')); }},
        Damage{"CutShort", [](const fs::path& f) { fs::resize_file(f, 8192); }},
        Damage{"PageOverwritten", [](const fs::path& f) { Overwrite(f, 3 * 4096, std::string(4096, '\xa5')); }},
        Damage{"AnotherProgramsTables",
               [](const fs::path& f) {
                   // Replaces the history with a valid SQLite database that holds another
                   // program's tables and none of the store's.
                   fs::remove(f);
                   RawDb(f).Exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')");
               }},
        Damage{"NegativeVersion", [](const fs::path& f) { RawDb(f).Exec("PRAGMA user_version = -3"); }},
        Damage{"TableMissing", [](const fs::path& f) { RawDb(f).Exec("DROP TABLE rounds"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage found while playing (another program wrote over the file) is moved aside the same way,
// and the round that found it goes into the new file.
TEST_F(HistoryStoreTest, DamageFoundWhileWritingIsMovedAside) {
    HistoryStore store(File());
    for (int m = 0; m < 30; ++m)
        testing::Record(store, {"taro", kSeats, {WentOut(3, 0), Dobon(1, 3, 60)}, std::array{1, 2, 3, 4}, {}});
    // The match is begun before the damage, so its key belongs to the store's open connection.
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    {
        RawDb other(File());
        // A TRUNCATE checkpoint moves the log's pages into the main file and empties the log. The
        // overwrite below then hits all the data, leaving no good copy in the log.
        other.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const auto size = static_cast<std::size_t>(fs::file_size(File()));
        // Overwrites every byte after the first 4096 with a fixed value.
        Overwrite(File(), 4096, std::string(size - 4096, '\x5a'));
        // The version is set to the store's own schema version, so the damage is not taken for a
        // newer version.
        other.Exec("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion));  // the file changed
    }
    EXPECT_EQ(store.AppendRound(key, WentOut(0, 7)), HistoryWrite::Written);
    const auto notices = store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, HistoryNotice::Kind::MovedAside);
    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    // Only the new round is there. The thirty recorded matches went aside with the damaged file.
    ASSERT_EQ(rows->rounds.size(), 1u);
    EXPECT_EQ(rows->rounds[0].points[3], 7);
}

// A file of length zero is opened as a new database, with no notice, rather than being taken for a
// damaged one.
TEST_F(HistoryStoreTest, AnEmptyFileIsANewDatabase) {
    Put(File(), "");
    HistoryStore store(File());
    EXPECT_TRUE(store.TakeNotices().empty());
    EXPECT_EQ(store.State(), HistoryState::Open);
    testing::Record(store, {"taro", kSeats, {WentOut(3, 0)}, std::nullopt, {}});
    EXPECT_EQ(store.Rows("taro")->rounds.size(), 1u);
}

// Two copies of the program that start at the same moment make the same new file: neither takes
// the other's half-made file for a damaged one. The moment they meet is a matter of chance, so the
// start is tried many times.
TEST_F(HistoryStoreTest, TwoProgramsMakingTheFileAtOnceBothUseIt) {
    // Each trial uses a new file name, so both stores begin with no file and race to create it.
    for (int trial = 0; trial < 100; ++trial) {
        const fs::path file = folder.path() / ("h" + std::to_string(trial) + ".sqlite");
        std::array<std::vector<HistoryNotice>, 2> notices;
        std::array<HistoryState, 2> states{};
        std::array<std::thread, 2> programs;
        for (std::size_t k = 0; k < 2; ++k) {
            // Each thread writes only its own slot of `notices` and `states`. Both threads are
            // joined before either slot is read.
            programs[k] = std::thread([&, k] {
                HistoryStore store(file);
                notices[k] = store.TakeNotices();
                states[k] = store.State();
            });
        }
        for (std::thread& t : programs) t.join();
        for (std::size_t k = 0; k < 2; ++k) {
            // `front()` is only evaluated when the assertion fails, and then the list holds at
            // least one notice.
            ASSERT_TRUE(notices[k].empty()) << "trial " << trial << ": " << notices[k].front().reason;
            // NewerVersion would mean one store read the other's half-made file as one of a later
            // version.
            ASSERT_NE(states[k], HistoryState::NewerVersion) << "trial " << trial;
        }
    }
    // No store in any trial moved a file aside as damaged.
    for (const std::string& name : Names(folder.path())) EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

TEST_F(HistoryStoreTest, AFileOfANewerVersionIsLeftAlone) {
    {
        HistoryStore store(File());
        testing::Record(store, {"taro", kSeats, {WentOut(3, 0)}, std::array{1, 2, 3, 4}, {}});
    }
    // Raises the file's version by one past what the store knows. The bytes are captured
    // afterwards, so the final comparison covers everything the store does while open.
    RawDb(File()).Exec("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1));
    const std::string bytes = Bytes(File());
    {
        HistoryStore store(File());
        EXPECT_EQ(store.State(), HistoryState::NewerVersion);
        const auto notices = store.TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, HistoryNotice::Kind::NewerVersion);
        const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
        // With a newer file, writes are refused outright rather than held as pending.
        EXPECT_EQ(store.AppendRound(key, WentOut(3, 0)), HistoryWrite::NotRecorded);
        EXPECT_EQ(store.PendingCount(), 0u);
        EXPECT_EQ(store.ResetPlayer("taro"), HistoryWrite::NotRecorded);
        EXPECT_FALSE(store.Figures("taro").readable);
    }
    // After the store has closed, the file is byte for byte what it was before.
    EXPECT_EQ(Bytes(File()), bytes);
}

// Another program holding the write lock: the rows wait in memory, in order, and go in with the
// first write after the lock is released. The file is not taken for damaged.
TEST_F(HistoryStoreTest, ABusyFileKeepsTheRowsForTheNextWrite) {
    // Quick() lets the blocked write give up after 20 ms and return Pending.
    HistoryStore store(File(), Quick());
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    ASSERT_EQ(store.AppendRound(key, WentOut(0, 1)), HistoryWrite::Written);
    {
        RawDb other(File());
        // BEGIN IMMEDIATE takes the write lock on another connection, so the store's writes are
        // blocked while reads can still proceed.
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_EQ(store.AppendRound(key, WentOut(0, 2)), HistoryWrite::Pending);
        EXPECT_EQ(store.State(), HistoryState::Waiting);
        EXPECT_EQ(store.EndMatch(key, {{}, {4, 3, 2, 1}, kHistoryT0 + 10}), HistoryWrite::Pending);
        // Two rows are held in memory: the round and the end of the match.
        EXPECT_EQ(store.PendingCount(), 2u);
        other.Exec("ROLLBACK");
    }
    // A write to a new match, made after the lock is released, first writes the held rows in
    // order. That is why points 1, 2, 3 and round number 2 come back as checked below.
    const std::string next = store.BeginMatch("taro", kSeats, kHistoryT0 + 20);
    EXPECT_EQ(store.AppendRound(next, WentOut(0, 3)), HistoryWrite::Written);
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(store.State(), HistoryState::Open);
    EXPECT_TRUE(store.TakeNotices().empty());

    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rounds.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rows->rounds[k].points[3], k + 1);
    EXPECT_EQ(rows->rounds[1].number, 2);
    ASSERT_EQ(rows->matches.size(), 2u);
    EXPECT_TRUE(rows->matches[0].finished);
}

// A batch waits in memory and goes into the file at its end, all of it; one that reaches the rows
// kept in memory at most is written then rather than losing its oldest rows.
TEST_F(HistoryStoreTest, ABatchGoesInAtItsEnd) {
    HistoryStore::Options options;
    // Four rows at most are held in memory.
    options.maxPending = 4;
    HistoryStore store(File(), options);
    // A separate connection counts the rounds actually in the file, independently of what the
    // store holds in memory.
    RawDb other(File());
    const auto roundsInFile = [&] { return other.One("SELECT count(*) FROM rounds"); };

    store.BeginBatch();
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(store.AppendRound(key, WentOut(0, k)), HistoryWrite::Pending);
    EXPECT_EQ(roundsInFile(), "0");
    // Three rounds plus this end make four held rows, which reaches maxPending. The batch is
    // written at this point rather than dropping its oldest row, so the file then holds all 3
    // rounds.
    EXPECT_EQ(store.EndMatch(key, {{}, {1, 2, 3, 4}, kHistoryT0 + 10}), HistoryWrite::Written);
    EXPECT_EQ(roundsInFile(), "3");
    // After that write the batch is still open, so the next round is held in memory again.
    EXPECT_EQ(store.AppendRound(store.BeginMatch("taro", kSeats, kHistoryT0 + 20), WentOut(0, 4)),
              HistoryWrite::Pending);
    EXPECT_EQ(store.EndBatch(), HistoryWrite::Written);
    EXPECT_TRUE(store.TakeNotices().empty());

    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rounds.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(rows->rounds[k].points[3], k + 1);
    ASSERT_EQ(rows->matches.size(), 2u);
    EXPECT_TRUE(rows->matches[0].finished);
    // After the batch every write goes in at once again.
    EXPECT_EQ(store.AppendRound(store.BeginMatch("taro", kSeats, kHistoryT0 + 30), WentOut(0, 5)),
              HistoryWrite::Written);
}

TEST_F(HistoryStoreTest, AFileLockedAtTheStartIsOpenedLater) {
    { HistoryStore create(File()); }
    auto other = std::make_unique<RawDb>(File());
    // In EXCLUSIVE locking mode SQLite keeps the lock after the transaction commits. The store
    // therefore cannot open the file at all until `other` is closed.
    other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");

    HistoryStore store(File(), Quick());
    // The store starts out Waiting rather than treating the locked file as damaged.
    EXPECT_EQ(store.State(), HistoryState::Waiting);
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    EXPECT_EQ(store.AppendRound(key, WentOut(0, 1)), HistoryWrite::Pending);
    EXPECT_FALSE(store.Figures("taro").readable);
    // Closing the other connection releases its exclusive lock.
    other.reset();

    // The next write opens the file and writes the held round first, then this one as round 2.
    EXPECT_EQ(store.AppendRound(key, WentOut(0, 2)), HistoryWrite::Written);
    EXPECT_TRUE(store.TakeNotices().empty());
    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rounds.size(), 2u);
    EXPECT_EQ(rows->rounds[0].points[3], 1);
    EXPECT_EQ(rows->rounds[1].number, 2);
    // The history file is still the one that was created at the start, and nothing was renamed as
    // damaged.
    EXPECT_EQ(Names(folder.path()).count("history.sqlite"), 1u);
    for (const std::string& name : Names(folder.path())) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST_F(HistoryStoreTest, RowsWaitingTooLongGiveUpTheOldest) {
    HistoryStore::Options options = Quick();
    // With room for three held rows, five blocked rounds leave 5 - 3 = 2 rows dropped, the oldest
    // first.
    options.maxPending = 3;
    HistoryStore store(File(), options);
    const std::string key = store.BeginMatch("taro", kSeats, kHistoryT0);
    {
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(store.AppendRound(key, WentOut(0, k)), HistoryWrite::Pending);
        EXPECT_EQ(store.PendingCount(), 3u);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(store.Flush(), HistoryWrite::Written);
    const auto notices = store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, HistoryNotice::Kind::RowsDropped);
    EXPECT_EQ(notices[0].rows, 2u);
    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rounds.size(), 3u);
    // Rounds 1 and 2 were dropped, so the points found are 3, 4 and 5.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rows->rounds[k].points[3], k + 3);
}

TEST_F(HistoryStoreTest, ResetRemovesOnePlayersRowsOnly) {
    HistoryStore store(File(), Quick());
    testing::Record(store, {"taro", kSeats, {WentOut(3, 0), Dobon(0, 3, 40)}, std::array{1, 2, 3, 4}, {}});
    // `going` stays unfinished, so the test can record more of it after the reset.
    const std::string going = testing::Record(store, {"taro", kSeats, {WentOut(1, 9)}, std::nullopt, {}});
    testing::Record(store, {"hana", kSeats, {Dobon(3, 2, -9)}, std::nullopt, {}});
    {
        // A round of taro's waiting in memory goes with the reset.
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");
        // This round of taro's is held in memory. The reset queued after it must discard it as
        // well as the rows already in the file.
        EXPECT_EQ(store.AppendRound(going, WentOut(3, 0)), HistoryWrite::Pending);
        EXPECT_EQ(store.ResetPlayer("taro"), HistoryWrite::Pending);
        other.Exec("ROLLBACK");
    }
    // Flush writes the reset. taro is left with no figures, while hana's Dobon round, which counts
    // as one won by Dobon, is kept.
    EXPECT_EQ(store.Flush(), HistoryWrite::Written);
    const FiguresLookup taro = store.Figures("taro");
    EXPECT_TRUE(taro.readable);
    EXPECT_FALSE(taro.figures.has_value());
    EXPECT_TRUE(store.Rows("taro")->rounds.empty());
    const FiguresLookup hanaFigures = store.Figures("hana");
    ASSERT_TRUE(hanaFigures.figures);
    EXPECT_EQ(hanaFigures.figures->roundsWonDobon, 1);

    // taro's match goes on and is recorded afresh from its next round.
    ASSERT_EQ(store.AppendRound(going, WentOut(3, 0)), HistoryWrite::Written);
    const auto rows = store.Rows("taro");
    ASSERT_EQ(rows->rounds.size(), 1u);
    EXPECT_EQ(rows->rounds[0].number, 1);
    EXPECT_EQ(rows->matches.size(), 1u);
    EXPECT_EQ(store.Rows("hana")->rounds.size(), 1u);
}

// ---- CSV ----

// Rows with every kind of field, texts that need quoting or the formula guard, and values that
// version 1 did not keep.
HistoryRows NastyRows() {
    HistoryRows rows;
    // The names hold a comma, double quotes, a CR LF and a formula. The files start with a minus
    // sign, start with an apostrophe, or are empty.
    const HistorySeats seats{{"カンマ,入り", "\"引用\"符", "改\r\n行", "=HYPERLINK(\"x\")"}, {"-5", "'apo", ""}};
    // The player name starts with '@'. The start time is negative, a day before time 0.
    rows.matches.push_back({"00000000000000a1", "@taro", seats, 2, {510, 75, -75, 0}, true, {4, 3, 1, 2},
                            -86400, 1714560000, -5, 1, {1, 0, 2}, {0, 3, 0}});
    // The second match has an empty name, a blank and a tab as names, and no end time.
    rows.matches.push_back({"00000000000000b2", "+hana", HistorySeats{{"", " ", "\t", "ソラ"}, {"x", "y", "z"}}, 1,
                            {0, 0, 0, 0}, false, {0, 0, 0, 0}, 1714570000, std::nullopt, 0, 0, {}, {}});
    // Large J multipliers such as 16 must round-trip.
    rows.rounds.push_back({"00000000000000a1", 1, "@taro", seats, RoundEnding::Dobon, -1, 2, 1,
                           {1, 2, 3, 4}, {1, 2, 4, 16}, {0, 75, -75, 0}, {0, 75, -75, 0}, 1714559999});
    rows.rounds.push_back({"00000000000000a1", 2, "@taro", seats, RoundEnding::WentOut, 3, -1, -1,
                           {}, {}, {510, 0, 0, 0}, {510, 75, -75, 0}, 1714560000});
    // This round is scored at time 0.
    rows.rounds.push_back({"00000000000000b2", 1, "+hana", rows.matches[1].seats, RoundEnding::WentOut, 0, -1, -1,
                           {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0});
    return rows;
}

// Writes the rows as CSV, parses the text back, and requires every field to equal the original.
TEST(HistoryCsv, RoundTripsItsRows) {
    const HistoryRows rows = NastyRows();
    const std::string text = HistoryCsv(rows);
    std::string error;
    const auto back = ParseHistoryCsv(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, rows);
}

TEST(HistoryCsv, WritesAHeaderQuotesAndGuardsFormulas) {
    const std::string text = HistoryCsv(NastyRows());
    EXPECT_EQ(text.rfind("kind,match,round,player,name0,name1,name2,name3,file0,file1,file2,ending,", 0), 0u);
    // Each match, then its rounds.
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, 6), "match,");
    // Guarded texts gain a leading apostrophe ('@taro, '=HYPERLINK, '-5). A text that already
    // starts with an apostrophe gets a second one, so parsing strips exactly one. Quoting doubles
    // inner quotes and keeps the CR LF inside the field.
    EXPECT_NE(text.find(",'@taro,\"カンマ,入り\",\"\"\"引用\"\"符\",\"改\r\n行\",\"'=HYPERLINK(\"\"x\"\")\",'-5,''apo,,"),
              std::string::npos);
    EXPECT_NE(text.find(",1970-01-01T00:00:00Z\r\n"), std::string::npos);  // a round scored at time 0
    // The match line carries its places and counts and then its times as UTC text; the negative
    // start time is written as a time before time 0.
    EXPECT_NE(text.find(",4,3,1,2,2,1,-5,1,1,0,2,0,3,0,1969-12-31T00:00:00Z,2024-05-01T10:40:00Z,\r\n"),
              std::string::npos);
    // A round's negative points are numbers, not guarded texts.
    EXPECT_NE(text.find(",dobon,,2,1,1,2,3,4,1,2,4,16,0,75,-75,0,0,75,-75,0,"), std::string::npos);
}

struct BadCsv {
    const char* name;
    std::string text;
    std::string error;
};

class MalformedCsv : public ::testing::TestWithParam<BadCsv> {};

// Parsing fails, and the error names the line and the column or fault that stopped it.
TEST_P(MalformedCsv, IsRefusedNamingTheLine) {
    std::string error;
    EXPECT_FALSE(ParseHistoryCsv(GetParam().text, &error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

std::string ValidCsv() {
    HistoryRows rows;
    // A start time of 0 is written as time-0 text, which BadTime replaces.
    rows.matches.push_back({"k", "p", kSeats, 0, {}, false, {}, 0, std::nullopt});
    rows.rounds.push_back({"k", 1, "p", kSeats, RoundEnding::WentOut, 3, -1, -1, {}, {}, {}, {}, 0});
    return HistoryCsv(rows);
}

// Replaces only the first occurrence of `from`. For "jmul2," that occurrence is in the header.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// SeatOffTheTable gets the same message as NotANumber: an out seat outside 0 to 3 counts as
// unreadable.
INSTANTIATE_TEST_SUITE_P(
    Csv, MalformedCsv,
    ::testing::Values(BadCsv{"Empty", "", "line 1: no header"},
                      BadCsv{"ColumnMissing", Replace(ValidCsv(), "jmul2,", ""), "line 1: no column jmul2"},
                      BadCsv{"UnknownKind", Replace(ValidCsv(), "\r\nround,", "\r\nturn,"),
                             "line 3: the kind is neither match nor round"},
                      BadCsv{"NotANumber", Replace(ValidCsv(), ",out,3,", ",out,three,"),
                             "line 3: out_seat cannot be read"},
                      BadCsv{"SeatOffTheTable", Replace(ValidCsv(), ",out,3,", ",out,4,"),
                             "line 3: out_seat cannot be read"},
                      BadCsv{"UnknownEnding", Replace(ValidCsv(), ",out,3,", ",won,3,"),
                             "line 3: ending cannot be read"},
                      BadCsv{"BadTime", Replace(ValidCsv(), "1970-01-01T00:00:00Z,,", "yesterday,,"),
                             "line 2: started cannot be read"},
                      BadCsv{"QuoteNotClosed", ValidCsv() + "round,\"k", "line 4: a quoted field is not closed"},
                      BadCsv{"TextAfterQuote", ValidCsv() + "round,\"k\"x,", "line 4: text after a closing double quote"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, ExportWritesThePlayersRowsAsTheyAre) {
    HistoryStore store(File());
    // The opponents' names need quoting or the formula guard, and one file is empty.
    testing::Record(store, {"taro", Seats({"=1+1", "a,b", "\"q\""}, {"f1", "", "f3"}),
                            {WentOut(3, 0), Dobon(0, 3, 40)}, std::array{2, 1, 3, 4}, {300, 100, 400, 510}});
    // A second taro match that starts later and is left unfinished.
    testing::Record(store, {"taro", kSeats, {Dobon(3, 1, -20)}, std::nullopt, {}}, kHistoryT0 + 5000);
    testing::Record(store, {"hana", kSeats, {WentOut(0, 30)}, std::array{1, 2, 3, 4}, {}});

    const fs::path target = folder.path() / "export";
    fs::create_directories(target);
    std::string error;
    ASSERT_TRUE(store.ExportCsv(target / "taro.csv", "taro", &error)) << error;
    const auto back = ParseHistoryCsv(Bytes(target / "taro.csv"), &error);
    ASSERT_TRUE(back) << error;
    const auto rows = store.Rows("taro");
    ASSERT_TRUE(rows);
    // The exported file parses back to exactly the rows the store returns for taro, so no quote or
    // guard leaks into the values, and hana's match is left out.
    EXPECT_EQ(*back, *rows);
    EXPECT_EQ(back->matches.size(), 2u);
    EXPECT_EQ(back->rounds.size(), 3u);

    ASSERT_TRUE(store.ExportCsv(target / "all.csv", std::nullopt, &error)) << error;
    // `std::nullopt` exports every player, which gives taro's two matches and hana's one.
    EXPECT_EQ(ParseHistoryCsv(Bytes(target / "all.csv"), &error)->matches.size(), 3u);

    // A target inside a folder that does not exist makes the export fail and fill in `error`.
    EXPECT_FALSE(store.ExportCsv(folder.path() / "no-such-folder" / "x.csv", "taro", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pelmora

// The league: its schedule seats every entrant equally often at every seat, a seed gives the same
// table whatever the number of threads, a run can be cancelled, and the folder reader leaves out
// what it cannot read.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>

#include "headless/league.h"
#include "headless/league_cache.h"
#include "storage/files.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using headless::LeagueOptions;
using headless::LeagueResult;
using headless::LeagueSeats;
using headless::RunLeague;

// Sets only the name and three personality values; every other field keeps EnemyData's default.
// The values are cast to std::int16_t, so callers pass small numbers.
EnemyData Entrant(const std::string& name, int aimHigh, int timidity, int carelessness) {
    EnemyData e;
    e.Name = name;
    e.AimHigh = static_cast<std::int16_t>(aimHigh);
    e.Timidity = static_cast<std::int16_t>(timidity);
    e.Carelessness = static_cast<std::int16_t>(carelessness);
    return e;
}

// Each entrant's values grow with its index, so no two entrants share a personality. For example,
// E2 gets AimHigh 20, Timidity 10 and Carelessness 14. With n of 0 the field is empty.
std::vector<EnemyData> Field(int n) {
    std::vector<EnemyData> field;
    for (int k = 0; k < n; ++k) field.push_back(Entrant("E" + std::to_string(k), 10 * k, 5 * k, 7 * k));
    return field;
}

class LeagueScheduleTest : public ::testing::TestWithParam<int> {};

// Within every cycle each entrant sits once at each seat and the four at a table are distinct; over
// N - 1 cycles every entrant has shared a table with every other.
TEST_P(LeagueScheduleTest, EveryCycleSeatsEveryEntrantOnceAtEverySeat) {
    const int n = GetParam();
    std::map<std::pair<std::size_t, std::size_t>, int> together;
    // A cycle is n consecutive match indices, cycle * n + k. For n = 5, cycle 1 covers matches 5
    // to 9. Only n - 1 cycles are checked.
    for (long long cycle = 0; cycle < n - 1; ++cycle) {
        // seatCount[e][s] counts entrant e at seat s and starts afresh each cycle, while
        // `together` keeps counting over all cycles.
        std::vector<std::array<int, 4>> seatCount(static_cast<std::size_t>(n));
        for (long long k = 0; k < n; ++k) {
            const std::array<std::size_t, 4> seats = LeagueSeats(static_cast<std::size_t>(n), cycle * n + k);
            EXPECT_EQ(std::set<std::size_t>(seats.begin(), seats.end()).size(), 4u) << "cycle " << cycle << " match " << k;
            for (std::size_t s = 0; s < 4; ++s) {
                ASSERT_LT(seats[s], static_cast<std::size_t>(n));
                ++seatCount[seats[s]][s];
                // std::minmax orders the pair, so a meeting of a and b counts under the same key
                // as one of b and a.
                for (std::size_t t = s + 1; t < 4; ++t) ++together[std::minmax(seats[s], seats[t])];
            }
        }
        for (int e = 0; e < n; ++e) EXPECT_EQ(seatCount[static_cast<std::size_t>(e)], (std::array<int, 4>{1, 1, 1, 1}));
    }
    // The map only gets a key for a pair that met, so its size reaches n(n-1)/2 (10 for n = 5)
    // only if no pair was left out.
    EXPECT_EQ(together.size(), static_cast<std::size_t>(n * (n - 1) / 2)) << "every pair meets";
}

// With 4 entrants every match seats the same four; the larger and odd sizes test the rotation.
INSTANTIATE_TEST_SUITE_P(Sizes, LeagueScheduleTest, ::testing::Values(4, 5, 7, 10, 11));

TEST(LeagueTest, SameSeedSameTableForAnyNumberOfThreadsAndEveryMatchCounted) {
    const std::vector<EnemyData> field = Field(5);
    LeagueOptions options;
    options.matchesPerSeat = 12;
    options.seed = 7;
    options.jobs = 1;
    // The same field and seed are run on one thread and then on three. The standings are compared
    // position by position, so their order must match too.
    const LeagueResult one = RunLeague(field, options);
    options.jobs = 3;
    const LeagueResult three = RunLeague(field, options);
    ASSERT_TRUE(one.completed) << one.failure;
    ASSERT_TRUE(three.completed) << three.failure;
    // Matches are entrants times matchesPerSeat: 5 × 12 = 60. Each match seats four, so every
    // entrant plays 4 × 12 = 48.
    EXPECT_EQ(one.matches, 5 * 12);
    ASSERT_EQ(one.table.size(), 5u);
    long long firsts = 0;
    for (std::size_t k = 0; k < one.table.size(); ++k) {
        const auto& a = one.table[k];
        const auto& b = three.table[k];
        EXPECT_EQ(a.entrant, b.entrant);
        EXPECT_EQ(a.placings, b.placings);
        EXPECT_EQ(a.dobonMade, b.dobonMade);
        EXPECT_EQ(a.dobonSuffered, b.dobonSuffered);
        EXPECT_EQ(a.matches, 4 * 12) << "12 matches at each of the four seats";
        EXPECT_EQ(a.name, field[a.entrant].Name);
        firsts += a.placings[0];
        if (k > 0) {
            EXPECT_LE(one.table[k - 1].MeanPlace(), a.MeanPlace()) << "best first";
        }
    }
    // Summing every entrant's first places counts each match's single winner once.
    EXPECT_EQ(firsts, one.matches) << "one winner a match";

    options.seed = 8;
    const LeagueResult other = RunLeague(field, options);
    bool differs = false;
    // One entrant's placings changing is enough to show the other seed played other matches.
    for (std::size_t k = 0; k < other.table.size(); ++k) differs |= other.table[k].placings != one.table[k].placings;
    EXPECT_TRUE(differs) << "another seed plays other matches";
}

TEST(LeagueTest, MeanPlaceAndConfidenceIntervalFromThePlacings) {
    headless::LeagueStanding s;
    s.matches = 4;
    // One placing of each place 1 to 4 gives placeSum 1+2+3+4 = 10 and placeSquares 1+4+9+16 = 30.
    s.placings = {1, 1, 1, 1};
    s.placeSum = 10;
    s.placeSquares = 30;
    EXPECT_DOUBLE_EQ(s.MeanPlace(), 2.5);
    // Sample variance (30 - 4 * 6.25) / 3 = 5/3.
    EXPECT_NEAR(s.HalfWidth95(), 1.96 * std::sqrt((5.0 / 3.0) / 4.0), 1e-12);
    // FirstRate is the share of matches won: placings[0] / matches = 1 / 4.
    EXPECT_DOUBLE_EQ(s.FirstRate(), 0.25);
    s.matches = 1;
    // With a single match the sample variance would divide by zero, and the half width is 0
    // instead.
    EXPECT_EQ(s.HalfWidth95(), 0.0);
}

TEST(LeagueTest, FewerThanFourEntrantsIsAFailure) {
    // Zero, one and three entrants are all too few for a table of four.
    for (int n : {0, 1, 3}) {
        const LeagueResult r = RunLeague(Field(n), LeagueOptions{});
        EXPECT_FALSE(r.completed);
        EXPECT_NE(r.failure.find("at least 4"), std::string::npos) << r.failure;
        EXPECT_EQ(r.matches, 0);
    }
}

TEST(LeagueTest, CancelStopsTheRunAtTheNextMatch) {
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        std::atomic<bool> cancel{false};
        LeagueOptions options;
        // Four entrants at 100000 matches a seat would be 400000 matches, so the bound of 2000
        // shows the stop came soon after the cancel.
        options.matchesPerSeat = 100000;
        options.jobs = jobs;
        options.cancel = &cancel;
        options.progress = [&](long long done, long long) {
            if (done >= 20) cancel = true;
        };
        const LeagueResult r = RunLeague(Field(4), options);
        EXPECT_FALSE(r.completed);
        // A cancelled run reports no standings at all, not partial ones.
        EXPECT_TRUE(r.table.empty());
        EXPECT_LT(r.matches, 2000);
    }
}

TEST(LeagueTest, FolderReaderLeavesOutWhatItCannotRead) {
    testing::TempFolder temp;
    for (const char* name : {"Bea", "Ako"}) ASSERT_TRUE(WriteEnemyFile(temp.path() / name, Entrant(name, 1, 2, 3)));
    // Three bytes that are no opponent record, next to two sound files and a subfolder.
    ASSERT_TRUE(WriteFileAtomically(temp.path() / "broken", Bytes{1, 2, 3}));
    std::filesystem::create_directory(temp.path() / "sub");
    const headless::LeagueFolder read = headless::ReadLeagueFolder(temp.path());
    EXPECT_EQ(read.error, "");
    // The names come back sorted, Ako before Bea, although Bea was written first, and the
    // subfolder is not listed.
    EXPECT_EQ(read.files, (std::vector<std::string>{"Ako", "Bea"}));
    ASSERT_EQ(read.records.size(), 2u);
    // records follow the order of files, so records[1] is Bea's.
    EXPECT_EQ(read.records[1].Name, "Bea");
    EXPECT_EQ(read.records[1].Timidity, 2);
    ASSERT_EQ(read.unreadable.size(), 1u);
    // rfind from position 0 returns 0 only when the line starts with "broken: ".
    EXPECT_EQ(read.unreadable[0].rfind("broken: ", 0), 0u) << read.unreadable[0];
    EXPECT_EQ(read.unreadableFiles, std::vector<std::string>{"broken"});

    EXPECT_NE(headless::ReadLeagueFolder(temp.path() / "missing").error, "");
}

// The cache keeps every file name, however odd, and a change of the folder makes it stale.
TEST(LeagueCacheTest, RoundTripOfOddNamesAndStalenessOfTheFolder) {
    testing::TempFolder temp;
    const std::filesystem::path enemy = temp.path() / "enemy";
    std::filesystem::create_directory(enemy);
    const std::vector<std::string> names{"100%", "tab\there", "line\nbreak", "cr\rx", "ミケ"};
    std::vector<headless::LeagueCacheEntry> entries;
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_TRUE(WriteEnemyFile(enemy / names[k], Entrant(names[k], 0, 0, 0)));
        // Ranks are 1 to 5 and mean places 1.5 + k / 4, so the third file gets 2.0. These quarters
        // and 0.0625 are exact in binary, which lets == compare the values read back.
        entries.push_back({names[k], static_cast<int>(k) + 1, 1.5 + static_cast<double>(k) / 4, 0.0625, 5});
    }
    entries.push_back({"unranked", 0, 0.0, 0.0, 0});
    // The unranked entry has a one-byte unreadable file, so the folder holds exactly the six files
    // the cache lists.
    ASSERT_TRUE(WriteFileAtomically(enemy / "unranked", Bytes{1}));
    const std::filesystem::path cache = temp.path() / headless::kLeagueCacheName;
    ASSERT_TRUE(headless::WriteLeagueCache(cache, entries));
    EXPECT_EQ(headless::ReadLeagueCache(cache), entries);
    EXPECT_TRUE(headless::LeagueCacheIsCurrent(cache, enemy));

    ASSERT_TRUE(WriteFileAtomically(enemy / "new", Bytes{1}));
    EXPECT_FALSE(headless::LeagueCacheIsCurrent(cache, enemy)) << "a file more";
    std::filesystem::remove(enemy / "new");
    // Removing the extra file makes the cache current again, so the check compares the folder's
    // contents, not only the time of change.
    EXPECT_TRUE(headless::LeagueCacheIsCurrent(cache, enemy));
    std::filesystem::remove(enemy / "ミケ");
    EXPECT_FALSE(headless::LeagueCacheIsCurrent(cache, enemy)) << "a file less";

    ASSERT_TRUE(WriteFileAtomically(cache, Bytes{'x', '\n'}));
    // Text that is not the cache's format reads as no cache, as does a missing file.
    EXPECT_FALSE(headless::ReadLeagueCache(cache));
    EXPECT_FALSE(headless::ReadLeagueCache(temp.path() / "missing"));
}

}  // namespace
}  // namespace pelmora

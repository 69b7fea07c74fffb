// The league: its schedule seats every entrant equally often at every seat, a seed gives the same
// table whatever the number of threads, a run can be cancelled, and the folder reader leaves out
// what it cannot read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "headless/match_runner.h"
#include "league/league.h"
#include "league/league_cache.h"
#include "storage/file_io.h"
#include "storage/files.h"
#include "storage/record_bytes.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using league::LeagueOptions;
using league::LeagueResult;
using league::RunLeague;

EnemyData Entrant(const std::string& name, int aimHigh, int timidity, int carelessness) {
    EnemyData e;
    e.Name = name;
    e.AimHigh = static_cast<std::int16_t>(aimHigh);
    e.Timidity = static_cast<std::int16_t>(timidity);
    e.Carelessness = static_cast<std::int16_t>(carelessness);
    return e;
}

std::vector<EnemyData> Field(int n) {
    std::vector<EnemyData> field;
    for (int k = 0; k < n; ++k) field.push_back(Entrant("E" + std::to_string(k), 10 * k, 5 * k, 7 * k));
    return field;
}

struct ScheduleCase {
    int entrants;
    std::uint64_t seed;
};
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.entrants << " entrants, seed " << c.seed; }

class LeagueScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

// Within every cycle each entrant sits once at each seat, the four at a table are distinct, and any
// two entrants share a table as often as any other two, or once more.
TEST_P(LeagueScheduleTest, EveryCycleSeatsEveryEntrantOnceAtEverySeatAndPairsMeetEvenly) {
    const int n = GetParam().entrants;
    const auto size = static_cast<std::size_t>(n);
    league::LeagueSchedule schedule(size, GetParam().seed);
    for (long long cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        std::vector<std::array<int, 4>> seatCount(size);
        std::vector<std::vector<int>> together(size, std::vector<int>(size, 0));
        for (long long k = 0; k < n; ++k) {
            const std::array<std::size_t, 4> seats = schedule.Seats(cycle * n + k);
            EXPECT_EQ(std::set<std::size_t>(seats.begin(), seats.end()).size(), 4u) << "match " << k;
            for (std::size_t s = 0; s < 4; ++s) {
                ASSERT_LT(seats[s], size);
                ++seatCount[seats[s]][s];
                for (std::size_t t = s + 1; t < 4; ++t) ++together[std::min(seats[s], seats[t])][std::max(seats[s], seats[t])];
            }
        }
        int fewest = n * 4;
        int most = 0;
        for (std::size_t a = 0; a < size; ++a) {
            EXPECT_EQ(seatCount[a], (std::array<int, 4>{1, 1, 1, 1})) << "entrant " << a;
            for (std::size_t b = a + 1; b < size; ++b) {
                fewest = std::min(fewest, together[a][b]);
                most = std::max(most, together[a][b]);
            }
        }
        EXPECT_LE(most - fewest, 1) << "pairs met between " << fewest << " and " << most << " times";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LeagueScheduleTest,
                         ::testing::Values(ScheduleCase{4, 1}, ScheduleCase{5, 1}, ScheduleCase{6, 2}, ScheduleCase{7, 1},
                                           ScheduleCase{8, 3}, ScheduleCase{9, 1}, ScheduleCase{10, 1},
                                           ScheduleCase{11, 1}, ScheduleCase{11, 99}, ScheduleCase{12, 1},
                                           ScheduleCase{13, 5}, ScheduleCase{14, 1}, ScheduleCase{15, 1},
                                           ScheduleCase{16, 4}, ScheduleCase{23, 1}, ScheduleCase{40, 1}));

// The pairs that meet once more in a cycle change from cycle to cycle: over a run every pair has met
// about as often as every other, and the seats do not depend on which thread asks for a match first.
TEST(LeagueScheduleTest, OverManyCyclesEveryPairMeetsAboutEquallyOften) {
    constexpr int kEntrants = 11;
    constexpr long long kCycles = 400;
    league::LeagueSchedule schedule(kEntrants, 1);
    std::map<std::pair<std::size_t, std::size_t>, int> together;
    for (long long index = 0; index < kEntrants * kCycles; ++index) {
        const std::array<std::size_t, 4> seats = schedule.Seats(index);
        for (std::size_t s = 0; s < 4; ++s)
            for (std::size_t t = s + 1; t < 4; ++t) ++together[std::minmax(seats[s], seats[t])];
    }
    ASSERT_EQ(together.size(), std::size_t{kEntrants * (kEntrants - 1) / 2});
    // 6 pairs a match spread over 55 pairs: 1.2 meetings a pair and cycle, 480 in all.
    for (const auto& [pair, count] : together) {
        EXPECT_NEAR(count, 480, 40) << pair.first << " and " << pair.second;
    }

    // Asked out of order (as threads do), by a schedule of its own, the seats are the same.
    league::LeagueSchedule other(kEntrants, 1);
    league::LeagueSchedule again(kEntrants, 1);
    for (const long long index : {4000LL, 5LL, 4001LL, 0LL, 123LL}) {
        EXPECT_EQ(other.Seats(index), again.Seats(index)) << index;
    }
    EXPECT_EQ(other.Seats(17), schedule.Seats(17));
    league::LeagueSchedule reseeded(kEntrants, 2);
    bool differs = false;
    for (long long index = 0; index < kEntrants * 3; ++index) differs |= reseeded.Seats(index) != schedule.Seats(index);
    EXPECT_TRUE(differs) << "another seed seats the cycles in another order";
}

TEST(LeagueTest, SameSeedSameTableForAnyNumberOfThreadsAndEveryMatchCounted) {
    const std::vector<EnemyData> field = Field(5);
    LeagueOptions options;
    options.matchesPerSeat = 12;
    options.seed = 7;
    options.jobs = 1;
    const LeagueResult one = RunLeague(field, options);
    options.jobs = 3;
    const LeagueResult three = RunLeague(field, options);
    ASSERT_TRUE(one.completed) << one.failure;
    ASSERT_TRUE(three.completed) << three.failure;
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
    EXPECT_EQ(firsts, one.matches) << "one winner a match";

    options.seed = 8;
    const LeagueResult other = RunLeague(field, options);
    bool differs = false;
    for (std::size_t k = 0; k < other.table.size(); ++k) differs |= other.table[k].placings != one.table[k].placings;
    EXPECT_TRUE(differs) << "another seed plays other matches";
}

// A league's match is the simulator's match of the same seed and number.
TEST(LeagueTest, SeedsItsMatchesAsTheMatchRunnerDoes) {
    for (long long index = 0; index < 1000; ++index) EXPECT_EQ(league::LeagueMatchSeed(7, index), headless::MatchSeed(7, index));
}

TEST(LeagueTest, MeanPlaceAndConfidenceIntervalFromThePlacings) {
    league::LeagueStanding s;
    s.matches = 4;
    s.placings = {1, 1, 1, 1};
    s.placeSum = 10;
    s.placeSquares = 30;
    EXPECT_DOUBLE_EQ(s.MeanPlace(), 2.5);
    // Sample variance (30 - 4 * 6.25) / 3 = 5/3.
    EXPECT_NEAR(s.HalfWidth95(), 1.96 * std::sqrt((5.0 / 3.0) / 4.0), 1e-12);
    EXPECT_DOUBLE_EQ(s.FirstRate(), 0.25);
    s.matches = 1;
    EXPECT_EQ(s.HalfWidth95(), 0.0);
}

TEST(LeagueTest, FewerThanFourEntrantsIsAFailure) {
    for (int n : {0, 1, 3}) {
        const LeagueResult r = RunLeague(Field(n), LeagueOptions{});
        EXPECT_FALSE(r.completed);
        EXPECT_NE(r.failure.find("at least 4"), std::string::npos) << r.failure;
        EXPECT_EQ(r.matches, 0);
    }
}

TEST(LeagueTest, MoreMatchesThanCanBeCountedIsAFailure) {
    LeagueOptions options;
    options.matchesPerSeat = std::numeric_limits<long long>::max() / 4;  // times 5 opponents overflows
    const LeagueResult r = RunLeague(Field(5), options);
    EXPECT_FALSE(r.completed);
    EXPECT_NE(r.failure.find("too many"), std::string::npos) << r.failure;
    EXPECT_EQ(r.matches, 0);
}

TEST(LeagueTest, CancelStopsTheRunAtTheNextMatch) {
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        std::atomic<bool> cancel{false};
        LeagueOptions options;
        options.matchesPerSeat = 100000;
        options.jobs = jobs;
        options.cancel = &cancel;
        // The first report comes as the first match is taken. One thread stops there; with more,
        // what was already handed out (at most a window of 16 matches per thread) is still counted.
        options.progress = [&](long long, long long) { cancel = true; };
        const LeagueResult r = RunLeague(Field(4), options);
        EXPECT_FALSE(r.completed);
        EXPECT_TRUE(r.table.empty());
        if (jobs == 1) {
            EXPECT_EQ(r.matches, 1);
        } else {
            EXPECT_GE(r.matches, 1);
            EXPECT_LE(r.matches, 16 * jobs);
        }
    }
}

TEST(LeagueTest, FolderReaderLeavesOutWhatItCannotRead) {
    testing::TempFolder temp;
    for (const char* name : {"Bea", "Ako"}) ASSERT_TRUE(WriteEnemyFile(temp.path() / name, Entrant(name, 1, 2, 3)));
    ASSERT_TRUE(WriteFileAtomically(temp.path() / "broken", Bytes{1, 2, 3}));
    std::filesystem::create_directory(temp.path() / "sub");
    const league::LeagueFolder read = league::ReadLeagueFolder(temp.path());
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.files, (std::vector<std::string>{"Ako", "Bea"}));
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].Name, "Bea");
    EXPECT_EQ(read.records[1].Timidity, 2);
    ASSERT_EQ(read.unreadable.size(), 1u);
    // The line names the file once, by its name: "broken: why".
    EXPECT_EQ(read.unreadable[0].rfind("broken: ", 0), 0u) << read.unreadable[0];
    EXPECT_EQ(read.unreadable[0].find("broken", 1), std::string::npos) << read.unreadable[0];
    EXPECT_GT(read.unreadable[0].size(), std::string("broken: ").size()) << "and says why";
    EXPECT_EQ(read.unreadableFiles, std::vector<std::string>{"broken"});
    // Every file's stamp, taken as it was read.
    ASSERT_EQ(read.stamps.size(), 2u);
    EXPECT_EQ(read.stamps[0], league::StampOf(temp.path() / "Ako"));
    ASSERT_EQ(read.unreadableStamps.size(), 1u);
    EXPECT_EQ(read.unreadableStamps[0].size, 3u);

    EXPECT_NE(league::ReadLeagueFolder(temp.path() / "missing").error, "");
}

// The scan keeps none of the cards' marks: opponent files with new long marks in their hands read
// however often the folder is scanned, even when the process keeps no more long marks, and so
// leave the room of the marks to the files a match reads.
TEST(LeagueTest, FolderReaderKeepsNoCardMarks) {
    testing::TempFolder temp;
    for (int f = 0; f < 4; ++f) {
        const Bytes hand = testing::HandBytes([f](int k) { return std::string(60000, 'a') + std::to_string(100 * f + k); }, 5);
        ASSERT_TRUE(WriteFileAtomically(temp.path() / ("hostile" + std::to_string(f)), testing::KumaFileWithHand(hand)));
    }
    EXPECT_EXIT(
        {
            std::size_t added = 0;
            while (CardMark::TryMake(std::string(50000, 'f') + std::to_string(added))) ++added;
            for (int round = 0; round < 3; ++round) {
                const league::LeagueFolder read = league::ReadLeagueFolder(temp.path());
                if (read.files.size() != 4 || !read.unreadable.empty()) std::exit(1);
                if (!(read.records[0].Hand == CardStack{}) || read.records[0].Name != "クマ") std::exit(2);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class LeagueCacheTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(Enemy()); }
    std::filesystem::path Enemy() const { return temp.path() / "enemy"; }
    std::filesystem::path Cache() const { return temp.path() / league::kLeagueCacheName; }
    std::optional<std::vector<league::LeagueCacheEntry>> Read() const {
        return league::ReadCurrentLeagueCache(Cache(), Enemy());
    }
    // Writes the cache of a league of the folder as it stands, with made-up results.
    std::vector<league::LeagueCacheEntry> WriteCacheOfFolder() {
        const league::LeagueFolder folder = league::ReadLeagueFolder(Enemy());
        std::vector<league::LeagueCacheEntry> entries = league::LeagueCacheEntries(folder, league::LeagueResult{});
        int rank = 0;
        for (league::LeagueCacheEntry& e : entries) {
            if (e.file == "unranked") continue;
            e.rank = ++rank;
            e.meanPlace = 1.5 + rank / 4.0;
            e.halfWidth = 0.0625;
        }
        for (league::LeagueCacheEntry& e : entries) e.entrants = e.rank > 0 ? rank : 0;
        EXPECT_TRUE(league::WriteLeagueCache(Cache(), entries));
        return entries;
    }
    testing::TempFolder temp;
};

// The cache keeps every file name, however odd, and a change of the folder makes it stale.
TEST_F(LeagueCacheTest, RoundTripOfOddNamesAndStalenessOfTheFolder) {
    const std::vector<std::string> names{"100%", "tab\there", "line\nbreak", "cr\rx", "ミケ"};
    for (const std::string& name : names) ASSERT_TRUE(WriteEnemyFile(Enemy() / name, Entrant(name, 0, 0, 0)));
    ASSERT_TRUE(WriteFileAtomically(Enemy() / "unranked", Bytes{1}));
    const std::vector<league::LeagueCacheEntry> entries = WriteCacheOfFolder();
    ASSERT_EQ(entries.size(), names.size() + 1);
    EXPECT_EQ(Read(), entries);

    ASSERT_TRUE(WriteFileAtomically(Enemy() / "new", Bytes{1}));
    EXPECT_FALSE(Read()) << "a file more";
    std::filesystem::remove(Enemy() / "new");
    EXPECT_TRUE(Read());
    std::filesystem::remove(Enemy() / "ミケ");
    EXPECT_FALSE(Read()) << "a file less";

    ASSERT_TRUE(WriteFileAtomically(Cache(), Bytes{'x', '\n'}));
    EXPECT_FALSE(Read());
    std::filesystem::remove(Cache());
    EXPECT_FALSE(Read());
}

// Each file must have the size and time the cache recorded: a file put back to an older time (an
// older copy restored, a file copied in with its time kept), or changed in size with its time kept,
// is a change as well as a newer one.
TEST_F(LeagueCacheTest, AnyChangeOfAFilesSizeOrTimeMakesItStale) {
    for (const char* name : {"Ako", "Bea", "Chi", "Dai"}) ASSERT_TRUE(WriteEnemyFile(Enemy() / name, Entrant(name, 1, 2, 3)));
    WriteCacheOfFolder();
    ASSERT_TRUE(Read());
    const auto cacheTime = std::filesystem::last_write_time(Cache());

    const std::filesystem::path bea = Enemy() / "Bea";
    const auto beaTime = std::filesystem::last_write_time(bea);
    std::filesystem::last_write_time(bea, cacheTime - std::chrono::hours(24));
    EXPECT_FALSE(Read()) << "older than the cache";
    std::filesystem::last_write_time(bea, beaTime);
    EXPECT_TRUE(Read()) << "as recorded again";

    // Another opponent of another size, its time set back to the recorded one.
    ASSERT_TRUE(WriteEnemyFile(bea, Entrant("Beatrice the Bold", 90, 2, 3)));
    std::filesystem::last_write_time(bea, beaTime);
    EXPECT_FALSE(Read()) << "another size, same time";
}

// A cache file whose numbers cannot be true is no cache: nothing of it is shown and the league is
// played again. Each case changes one line of a sound cache of four ranked files.
struct DamagedCache {
    std::string name;
    std::string line;  // replaces the line of Bea (rank 2)
};
void PrintTo(const DamagedCache& c, std::ostream* os) { *os << c.name; }

class DamagedCacheTest : public LeagueCacheTest, public ::testing::WithParamInterface<DamagedCache> {};

TEST_P(DamagedCacheTest, IsNoCache) {
    for (const char* name : {"Ako", "Bea", "Chi", "Dai"}) ASSERT_TRUE(WriteEnemyFile(Enemy() / name, Entrant(name, 1, 2, 3)));
    const std::vector<league::LeagueCacheEntry> entries = WriteCacheOfFolder();
    const league::FileStamp bea = entries[1].stamp;
    const std::string stamp = std::to_string(bea.size) + "\t" + std::to_string(bea.modified) + "\t";
    ASSERT_TRUE(Read());

    const std::optional<Bytes> bytes = ReadFileBytes(Cache());
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    const std::string sound = "2\t2.0000\t0.0625\t4\t" + stamp + "Bea\n";
    const std::size_t at = text.find(sound);
    ASSERT_NE(at, std::string::npos) << text;
    std::string line = GetParam().line;
    const std::size_t mark = line.find("@");
    if (mark != std::string::npos) line.replace(mark, 1, stamp);
    text.replace(at, sound.size(), line + "\n");
    ASSERT_TRUE(WriteFileAtomically(Cache(), Bytes(text.begin(), text.end())));

    EXPECT_FALSE(league::ParseLeagueCache(text)) << text;
    EXPECT_FALSE(Read());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCacheTest,
    ::testing::Values(DamagedCache{"a field more", "2\t2.0000\t0.0625\t4\t@Bea\tx"},
                      DamagedCache{"mean not a number", "2\tnan\t0.0625\t4\t@Bea"},
                      DamagedCache{"mean infinite", "2\tinf\t0.0625\t4\t@Bea"},
                      DamagedCache{"mean below 1", "2\t0.5000\t0.0625\t4\t@Bea"},
                      DamagedCache{"mean above 4", "2\t4.2500\t0.0625\t4\t@Bea"},
                      DamagedCache{"half width not a number", "2\t2.0000\tNaN\t4\t@Bea"},
                      DamagedCache{"half width negative", "2\t2.0000\t-0.0100\t4\t@Bea"},
                      DamagedCache{"half width too wide", "2\t2.0000\t3.5000\t4\t@Bea"},
                      DamagedCache{"rank beyond the entrants", "5\t2.0000\t0.0625\t4\t@Bea"},
                      DamagedCache{"rank twice", "1\t2.0000\t0.0625\t4\t@Bea"},
                      DamagedCache{"rank negative", "-2\t2.0000\t0.0625\t4\t@Bea"},
                      DamagedCache{"other entrants", "2\t2.0000\t0.0625\t5\t@Bea"},
                      DamagedCache{"unranked with a mean", "0\t2.0000\t0.0625\t4\t@Bea"},
                      DamagedCache{"file twice", "2\t2.0000\t0.0625\t4\t@Ako"},
                      DamagedCache{"size not a number", "2\t2.0000\t0.0625\t4\tbig\t1\tBea"},
                      DamagedCache{"no stamp", "2\t2.0000\t0.0625\t4\tBea"}));

// The format's widths bound a cache by the folder it describes: every field as wide as the writer
// writes any value the reader takes is read, and a field one character wider makes the file no cache
// of the folder, although its values would fit; so a cache longer than LeagueCacheLimit of the
// folder's files is refused before it is read.
struct WideField {
    std::string name;
    int field;  // the field made a character wider; -1: none
};
void PrintTo(const WideField& c, std::ostream* os) { *os << c.name; }

class LongestLinesTest : public LeagueCacheTest, public ::testing::WithParamInterface<WideField> {};

TEST_P(LongestLinesTest, FieldsAsWideAsWrittenAreReadAndWiderOnesAreNot) {
    // Names of 255 bytes that are all written escaped ('%' as "%25", the last byte one of the four
    // escaped ones): the longest name fields there can be.
    std::vector<std::string> names;
    for (char last : {'%', '\t', '\r', '\n'}) names.push_back(std::string(254, '%') + last);
    for (const std::string& name : names) ASSERT_TRUE(WriteEnemyFile(Enemy() / name, Entrant("x", 1, 2, 3)));
    const std::vector<league::LeagueCacheEntry> entries = WriteCacheOfFolder();

    std::string text = "pelmora-league 2\n";
    for (const league::LeagueCacheEntry& e : entries) {
        const auto padded = [](std::string digits, std::size_t width) {
            return std::string(width - digits.size(), '0') + digits;
        };
        char mean[16];
        char half[16];
        std::snprintf(mean, sizeof mean, "%.4f", e.meanPlace);
        std::snprintf(half, sizeof half, "%.4f", e.halfWidth);
        std::vector<std::string> fields{padded(std::to_string(e.rank), 11),
                                        mean,
                                        half,
                                        padded(std::to_string(e.entrants), 11),
                                        padded(std::to_string(e.stamp.size), 20),
                                        padded(std::to_string(e.stamp.modified), 20),
                                        ""};
        for (char c : e.file) {
            fields[6] += c == '%' ? "%25" : c == '\t' ? "%09" : c == '\r' ? "%0D" : c == '\n' ? "%0A" : std::string(1, c);
        }
        if (e.file == names[1] && GetParam().field >= 0) fields[static_cast<std::size_t>(GetParam().field)].insert(0, "0");
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
        if (GetParam().field < 0) {
            ASSERT_EQ(line.size() + 1, league::kLeagueCacheLineBytes) << "the longest line";
        }
        text += line + "\n";
    }
    ASSERT_TRUE(WriteFileAtomically(Cache(), Bytes(text.begin(), text.end())));

    if (GetParam().field < 0) {
        EXPECT_EQ(Read(), entries);
        EXPECT_LE(text.size(), league::LeagueCacheLimit(names.size()));
    } else {
        EXPECT_FALSE(Read());
        EXPECT_FALSE(league::ParseLeagueCache(text));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LongestLinesTest,
                         ::testing::Values(WideField{"as wide as written", -1}, WideField{"rank", 0},
                                           WideField{"mean place", 1}, WideField{"half width", 2},
                                           WideField{"entrants", 3}, WideField{"size", 4}, WideField{"time", 5}));

// A cache longer than a cache of the folder can be is no cache, however it ends: a hostile file of
// many well-formed lines is refused by its size, as is a sound cache padded past the limit.
TEST_F(LeagueCacheTest, ALongerFileThanTheFoldersCacheCanBeIsNoCache) {
    for (const char* name : {"Ako", "Bea", "Chi", "Dai"}) ASSERT_TRUE(WriteEnemyFile(Enemy() / name, Entrant(name, 1, 2, 3)));
    WriteCacheOfFolder();
    ASSERT_TRUE(Read());
    const std::optional<Bytes> sound = ReadFileBytes(Cache());
    ASSERT_TRUE(sound);

    std::string text(sound->begin(), sound->end());
    const std::string line = "1\t2.0000\t0.0625\t4\t1036\t1700000000000000000\tsomeone\n";
    while (text.size() <= league::LeagueCacheLimit(4)) text += line;
    ASSERT_TRUE(WriteFileAtomically(Cache(), Bytes(text.begin(), text.end())));
    EXPECT_FALSE(Read());

    // Refused by its size: a reader that took a file's length as the room to read it in could not
    // even allocate a cache of 1 TiB (sparse, so it takes no room on disk) and would fail this test.
    std::filesystem::resize_file(Cache(), std::uintmax_t{1} << 40);
    EXPECT_FALSE(Read());
}

}  // namespace
}  // namespace pelmora

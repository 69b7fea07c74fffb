// pelmora-sim's command line: what each one gives, and the one-line message of each one refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "tools/sim/sim_options.h"

namespace pelmora::sim {
namespace {

// The four opponent files a match needs, which most cases below append after their options.
const std::vector<std::string> kFour{"a", "b", "c", "d"};

std::vector<std::string> WithFour(std::vector<std::string> words) {
    words.insert(words.end(), kFour.begin(), kFour.end());
    return words;
}

// One accepted command line; each field is the value the parsed options must hold, and a case sets
// only the ones it changes, by designated initializers.
struct GoodLine {
    const char* name;
    std::vector<std::string> words;
    // What the options hold; the fields not named in a case keep their defaults.
    long long matches = kDefaultMatches;
    std::uint64_t seed = kDefaultSeed;
    int jobs = 0;
    std::string trace = {};
    std::string history = {};
    bool json = false;
    bool check = false;
    bool oneStream = false;
    bool help = false;
    bool league = false;
    std::string leagueFolder = {};
};

void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.name; }

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, GivesTheOptions) {
    const GoodLine& c = GetParam();
    std::string error;
    const std::optional<SimOptions> options = ParseArguments(c.words, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->matches, c.matches);
    EXPECT_EQ(options->seed, c.seed);
    EXPECT_EQ(options->jobs, c.jobs);
    EXPECT_EQ(options->trace, c.trace);
    EXPECT_EQ(options->history, c.history);
    EXPECT_EQ(options->json, c.json);
    EXPECT_EQ(options->check, c.check);
    EXPECT_EQ(options->oneStream, c.oneStream);
    EXPECT_EQ(options->help, c.help);
    EXPECT_EQ(options->league, c.league);
    EXPECT_EQ(options->leagueFolder, c.leagueFolder);
    // The four files are checked only for a match line; league and help lines carry no files.
    if (!c.league && !c.help) {
        EXPECT_EQ(std::vector<std::string>(options->files.begin(), options->files.end()), kFour);
    }
}

// The largest seed is 2^64-1; a repeated option keeps its last value; -h wins even after an
// invalid --matches and without files; --league alone gets kDefaultLeagueMatchesPerSeat, and a
// word after it that starts with dashes is an option, not its folder.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLineTest,
    ::testing::Values(
        GoodLine{.name = "four files", .words = kFour},
        GoodLine{.name = "every value",
                 .words = WithFour({"--matches", "7", "--seed", "18446744073709551615", "--jobs", "1024", "--trace", "t"}),
                 .matches = 7, .seed = 18446744073709551615ull, .jobs = 1024, .trace = "t"},
        GoodLine{.name = "history", .words = WithFour({"--history", "h.sqlite"}), .history = "h.sqlite"},
        GoodLine{.name = "options among the files", .words = {"a", "--matches", "3", "b", "--json", "c", "--check", "d"},
                 .matches = 3, .json = true, .check = true},
        GoodLine{.name = "the last of a repeated option counts", .words = WithFour({"--seed", "4", "--seed", "9"}),
                 .seed = 9},
        GoodLine{.name = "value after an equals sign", .words = WithFour({"--matches=12"}), .matches = 12},
        GoodLine{.name = "one stream", .words = WithFour({"--one-stream", "--jobs", "1"}), .jobs = 1, .oneStream = true},
        GoodLine{.name = "help", .words = {"--help"}, .help = true},
        GoodLine{.name = "short help among errors", .words = {"--matches", "0", "-h"}, .help = true},
        GoodLine{.name = "league of the program's folder", .words = {"--league"},
                 .matches = kDefaultLeagueMatchesPerSeat, .league = true},
        GoodLine{.name = "league of a folder", .words = {"--league", "enemy", "--matches", "9", "--json"},
                 .matches = 9, .json = true, .league = true, .leagueFolder = "enemy"},
        GoodLine{.name = "league folder not taken from an option", .words = {"--league", "--jobs", "2"},
                 .matches = kDefaultLeagueMatchesPerSeat, .jobs = 2, .league = true}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

TEST(SimOptionsTest, WordsAfterTheEndOfOptionsAreFiles) {
    // "--" ends the options, so "-d" after it is taken as the fourth file; the error pointer is
    // nullptr since this line parses.
    const std::optional<SimOptions> options = ParseArguments({"a", "b", "c", "--", "-d"}, nullptr);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->files[3], "-d");
}

struct BadLine {
    const char* name;
    std::vector<std::string> words;
    // Compared whole with EXPECT_EQ, so any change of wording fails the case.
    const char* message;  // the whole line
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsRefusedWithItsLine) {
    std::string error;
    EXPECT_FALSE(ParseArguments(GetParam().words, &error));
    EXPECT_EQ(error, GetParam().message);
}

// A value missing at the end or followed by an option is refused alike; seeds one past 2^64-1 and
// below 0, matches of 0 or with trailing characters, and 1025 jobs are refused with the refused
// word quoted; options of four-file matches are refused beside --league.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLineTest,
    ::testing::Values(
        BadLine{"unknown option", WithFour({"--fast"}), "unknown option --fast"},
        BadLine{"unknown short option", WithFour({"-x"}), "unknown option -x"},
        BadLine{"value missing at the end", {"a", "--trace"}, "--trace needs a value"},
        BadLine{"value missing before an option", WithFour({"--matches", "--json"}), "--matches needs a value"},
        BadLine{"empty trace", WithFour({"--trace", ""}), "--trace needs a file name"},
        BadLine{"history without its file", {"a", "b", "c", "d", "--history"}, "--history needs a value"},
        BadLine{"empty history", WithFour({"--history", ""}), "--history needs a file name"},
        BadLine{"league with a history", {"--league", "--history", "h"},
                "--history is for matches of four files, not for --league"},
        BadLine{"no matches", WithFour({"--matches", "0"}), "--matches needs a whole number from 1 up, not \"0\""},
        BadLine{"matches with a tail", WithFour({"--matches", "10x"}), "--matches needs a whole number from 1 up, not \"10x\""},
        BadLine{"negative seed", WithFour({"--seed", "-1"}),
                "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
        BadLine{"seed too large", WithFour({"--seed", "18446744073709551616"}),
                "--seed needs a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        BadLine{"too many threads", WithFour({"--jobs", "1025"}), "--jobs needs a whole number from 1 to 1024, not \"1025\""},
        BadLine{"one stream on threads", WithFour({"--one-stream", "--jobs", "2"}),
                "--one-stream plays on one thread: it takes no --jobs"},
        BadLine{"three files", {"a", "b", "c"}, "expected four opponent files (ENEMY0 ENEMY1 ENEMY2 PLAYER), got 3"},
        BadLine{"empty league folder", {"--league", ""}, "--league needs a folder name, not an empty one"},
        BadLine{"league with files", {"--league", "enemy", "x"}, "--league takes one folder, not opponent files: x"},
        BadLine{"league with a check", {"--league", "--check"},
                "--trace, --check and --one-stream are for matches of four files, not for --league"}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace pelmora::sim

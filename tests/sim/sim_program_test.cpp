// pelmora-sim as a program: the same seed gives the same bytes, the JSON form carries what the
// table shows, and every bad command line or file ends in one line on standard error and status 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "sim_run.h"
#include "records_json/record_json.h"

namespace pelmora {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::Bundled;
using testing::Concat;
using testing::FileText;
using testing::FourBundled;
using testing::RunSim;
using testing::SimRun;
using testing::TempFolder;

// Fixture for running the program: each test gets two fresh temporary folders, one for the
// captured standard output and error and one for traces and any hand-made input files.
class SimProgramTest : public ::testing::Test {
protected:
    // Every call writes to the same stdout and stderr files in out, so each run overwrites the
    // last one's files; the text lives on only in the returned SimRun.
    SimRun Run(const std::vector<std::string>& words) { return RunSim(out, words); }
    // Also used for non-trace files, such as the odd input file in SimErrorTest, because it only
    // builds a path inside files.
    std::string Trace(const std::string& name) const { return (files.path() / name).string(); }
    TempFolder out;    // what the program printed
    TempFolder files;  // traces and odd input files
};

// For each output form, two runs with seed 42 must match byte for byte in both output and trace,
// and a run with seed 43 must give a different trace.
TEST_F(SimProgramTest, SameSeedGivesTheSameBytesAndAnotherSeedOtherMatches) {
    // The options come first and the four bundled files last; --json is added only for the JSON
    // pass, so the same seed is checked in both forms.
    const auto args = [&](const std::string& seed, const std::string& trace, bool json) {
        std::vector<std::string> words{"--matches", "12", "--seed", seed, "--trace", Trace(trace)};
        if (json) words.push_back("--json");
        return Concat(words, FourBundled());
    };
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "table");
        const SimRun first = Run(args("42", "a", json));
        // The names a, b and c are reused in the second pass and their files overwritten, so each
        // trace is read within its own pass.
        const std::string firstTrace = FileText(Trace("a"));
        const SimRun second = Run(args("42", "b", json));
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(first.out, second.out);
        EXPECT_EQ(firstTrace, FileText(Trace("b")));
        // Keeps the equality checks from passing on two empty or near-empty traces.
        EXPECT_GT(firstTrace.size(), 1000u);
        EXPECT_EQ(first.err, "") << "a short run shows no progress";

        // Only the traces are compared for the other seed; the printed summary does not have to
        // differ.
        const SimRun other = Run(args("43", "c", json));
        ASSERT_EQ(other.status, 0) << other.err;
        EXPECT_NE(firstTrace, FileText(Trace("c")));
    }
}

// Each match is seeded from the seed and its number, and the results are put together in match
// order: one thread and several give the same table, JSON and trace, checked throughout.
TEST_F(SimProgramTest, AnyNumberOfThreadsGivesTheSameBytes) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "table");
        std::vector<SimRun> runs;
        std::vector<std::string> traces;
        // Runs 1, 2 and 3 threads with the same seed and --check, each with its own trace file,
        // and compares every run with the one-thread run.
        for (const std::string jobs : {"1", "2", "3"}) {
            std::vector<std::string> words{"--jobs", jobs, "--matches", "25", "--seed", "11", "--check",
                                           "--trace", Trace("jobs" + jobs)};
            if (json) words.push_back("--json");
            runs.push_back(Run(Concat(words, FourBundled())));
            ASSERT_EQ(runs.back().status, 0) << runs.back().err;
            traces.push_back(FileText(Trace("jobs" + jobs)));
        }
        // One non-trivial trace is enough here, because every other trace must equal it.
        EXPECT_GT(traces[0].size(), 1000u);
        for (std::size_t k = 1; k < runs.size(); ++k) {
            // Index k holds the run with k + 1 jobs, so the message names the thread count that
            // differs.
            EXPECT_EQ(runs[k].out, runs[0].out) << "jobs " << k + 1;
            EXPECT_EQ(traces[k], traces[0]) << "jobs " << k + 1;
        }
    }
}

TEST_F(SimProgramTest, TableShowsEverySeatByName) {
    // No --seed is given, so the heading is expected to show the program's default seed of 1.
    const SimRun run = Run(Concat({"--matches", "5"}, FourBundled()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("5 matches, "));
    EXPECT_THAT(run.out, HasSubstr("seed 1\n"));
    for (const char* name : {"くまごろう", "ミケ", "ロボ太", "ウメばあ"}) EXPECT_THAT(run.out, HasSubstr(name));
    // The table must hold exactly six newline characters in all, so an extra or missing line fails
    // the test.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 6) << run.out;
}

// An escape sequence in an opponent's name is shown, not sent to the terminal.
TEST_F(SimProgramTest, TableShowsControlCharactersInANameAsEscapes) {
    // Takes a real opponent file, gives it a name that starts with the ANSI clear-screen escape,
    // and saves it as "sly" in the files folder.
    auto sly = ReadEnemyFile(Bundled("ミケ"));
    ASSERT_TRUE(sly);
    sly->Name = "\x1B[2Jずる";
    ASSERT_TRUE(WriteEnemyFile(files.path() / "sly", *sly));
    std::vector<std::string> words = Concat({"--matches", "2"}, FourBundled());
    // Index 2 is the first of the four bundled files, after "--matches" and "2", so sly takes the
    // first seat.
    words[2] = (files.path() / "sly").string();
    const SimRun run = Run(words);
    ASSERT_EQ(run.status, 0) << run.err;
    // No raw ESC byte may reach standard output; it must appear as the four characters \x1B,
    // indented by two spaces.
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
    EXPECT_THAT(run.out, HasSubstr("  \\x1B[2Jずる"));
}

TEST_F(SimProgramTest, JsonIsOneObjectWithEverySeatsCounts) {
    constexpr int kMatches = 30;
    // The same opponent twice: the seats are told apart by place, not by name.
    const SimRun run = Run({"--json", "--matches", std::to_string(kMatches), "--seed", "9", Bundled("ミケ"),
                            Bundled("ミケ"), Bundled("源さん"), Bundled("麗華さま")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole JSON result must be one line: exactly one newline, at the end.
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line";
    const auto json = ParseJson(run.out);
    ASSERT_TRUE(json) << run.out;
    // Keys are gathered in the order the parsed object yields them, so these checks pin the order
    // of the fields, including the non-alphabetical seat fields.
    std::vector<std::string> keys;
    for (const auto& item : json->items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"matches", "rounds", "seed", "seats"}));
    EXPECT_EQ((*json)["matches"], kMatches);
    EXPECT_EQ((*json)["seed"], 9);
    const int rounds = (*json)["rounds"];
    // Each match has at least one round, so rounds can never be fewer than matches.
    EXPECT_GE(rounds, kMatches);

    const auto& seats = (*json)["seats"];
    ASSERT_EQ(seats.size(), 4u);
    const std::vector<std::string> names{"ミケ", "ミケ", "源さん", "麗華さま"};
    // Each place in each match goes to exactly one seat, so summing a place over all four seats
    // must give kMatches.
    std::array<int, 4> byPlace{};
    int made = 0, suffered = 0;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const auto& s = seats[seat];
        std::vector<std::string> seatKeys;
        for (const auto& item : s.items()) seatKeys.push_back(item.key());
        EXPECT_EQ(seatKeys, (std::vector<std::string>{"name", "placings", "mean_total", "dobon_made", "dobon_suffered"}));
        EXPECT_EQ(s["name"], names[seat]);
        ASSERT_EQ(s["placings"].size(), 4u);
        int finished = 0;
        for (std::size_t place = 0; place < 4; ++place) {
            const int count = s["placings"][place];
            finished += count;
            byPlace[place] += count;
        }
        EXPECT_EQ(finished, kMatches) << "every seat finishes every match once";
        EXPECT_TRUE(s["mean_total"].is_number());
        made += s["dobon_made"].get<int>();
        suffered += s["dobon_suffered"].get<int>();
    }
    EXPECT_EQ(byPlace, (std::array<int, 4>{kMatches, kMatches, kMatches, kMatches}));
    // Each Dobon is counted once for the seat that made it and once for the seat it was made on,
    // so the two sums must be equal.
    EXPECT_EQ(made, suffered) << "every scored call has a caller and a seat called on";
    EXPECT_GT(made, 0);
    // A round holds at most one Dobon, so the total cannot exceed the number of rounds.
    EXPECT_LE(made, rounds);
}

// --check must pass over whole matches without writing anything to standard error.
TEST_F(SimProgramTest, CheckPassesOnWholeMatches) {
    const SimRun run = Run(Concat({"--check", "--matches", "20", "--seed", "5"}, FourBundled()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

struct BadRun {
    const char* name;
    std::vector<std::string> words;  // "@" stands for the four bundled files, "%" for the odd file
    const char* message;             // a part of the one line on standard error
};

void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

class SimErrorTest : public SimProgramTest, public ::testing::WithParamInterface<BadRun> {};

// Builds the command line from the case's words and expects status 1, no standard output, and a
// single line on standard error.
TEST_P(SimErrorTest, PrintsOneLineAndExitsWithOne) {
    // A file that is no opponent file: too short to hold the record.
    const std::string odd = Trace("odd");
    // The file is far too short to be an opponent record, so reading it fails.
    std::ofstream(odd, std::ios::binary) << "not an opponent";
    std::vector<std::string> words;
    for (const std::string& w : GetParam().words) {
        // "@" expands to all four bundled files in place, so a case can add words before or after
        // them.
        if (w == "@") words = Concat(words, FourBundled());
        else if (w == "%") words.push_back(odd);
        else words.push_back(w);
    }
    const SimRun run = Run(words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith("pelmora-sim: "));
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    // Exactly one newline, and it is the last character, so the error is a single complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
}

// Each case matches only part of the error line; for example "18446744073709551616" is one more
// than the largest 64-bit unsigned value, and "three files" fails on the count before its names a,
// b and c are ever opened.
INSTANTIATE_TEST_SUITE_P(
    Table, SimErrorTest,
    ::testing::Values(
        BadRun{"no files", {}, "expected four opponent files"},
        BadRun{"three files", {"--matches", "1", "a", "b", "c"}, "got 3"},
        BadRun{"five files", {"@", "e"}, "got 5"},
        BadRun{"no matches", {"--matches", "0", "@"}, "--matches"},
        BadRun{"matches not a number", {"--matches", "ten", "@"}, "\"ten\""},
        BadRun{"matches with a tail", {"--matches", "10x", "@"}, "\"10x\""},
        BadRun{"negative seed", {"--seed", "-1", "@"}, "--seed"},
        BadRun{"seed too large", {"--seed", "18446744073709551616", "@"}, "--seed"},
        BadRun{"option without its value", {"@", "--trace"}, "--trace needs a value"},
        BadRun{"unknown option", {"--fast", "@"}, "unknown option --fast"},
        BadRun{"missing opponent file",
               {"--matches", "1", Bundled("ミケ"), "/nonexistent/ミケ", Bundled("ロボ太"), Bundled("ウメばあ")},
               "/nonexistent/ミケ"},
        BadRun{"missing player file",
               {"--matches", "1", Bundled("ミケ"), Bundled("源さん"), Bundled("ロボ太"), "/nonexistent/player"},
               "/nonexistent/player"},
        BadRun{"folder for a file", {Bundled("ミケ"), Bundled("源さん"), Bundled("ロボ太"), "/tmp"}, "/tmp"},
        BadRun{"damaged opponent file", {"--matches", "1", "%", "%", "%", "%"}, "odd"},
        BadRun{"trace into no folder", {"--trace", "/nonexistent/trace", "@"}, "/nonexistent/trace"},
        BadRun{"no threads", {"--jobs", "0", "@"}, "--jobs needs a whole number from 1"},
        BadRun{"threads without a number", {"--jobs", "all", "@"}, "\"all\""},
        BadRun{"one stream on threads", {"--one-stream", "--jobs", "2", "@"}, "--one-stream plays on one thread"}));

}  // namespace
}  // namespace pelmora

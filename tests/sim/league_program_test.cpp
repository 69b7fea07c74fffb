// pelmora-sim --league as a program: it ranks a deliberately weak opponent below the bundled ones,
// leaves out a file it cannot read with one line, refuses a league of fewer than four, and gives
// the same bytes for the same seed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "sim_run.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::Concat;
using testing::RunSim;
using testing::SimRun;
using testing::TempFolder;

// The bundled opponents' file names.
std::vector<std::string> BundledNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PELMORA_ENEMY_DIR)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The weakest opponent the settings allow. Carelessness 100 never calls Dobon (a call needs a roll
// above it): it wins no round off another seat's card. AimHigh 0 never takes strategy 3's order
// (A, J, 10, 2, 8 first, the cards that stop the next seat), so unless a neighbour is short it
// plays strategy 0, its highest card first. Timidity 0 never keeps the order of its last turn, in
// which it was reacting to a short hand, and goes back to strategy 0 as soon as nobody next to it is
// short. Lookahead is not used by the game. (In a league of the bundled opponents with 1000 matches
// a seat, Timidity 100 instead of 0 gives a mean place of 3.03 against 3.08, AimHigh 100 about 2.7.)
EnemyData WeakOpponent() {
    EnemyData weak;
    weak.Name = "よわい";
    weak.Description = "わざと弱くした敵";
    weak.AimHigh = 0;
    weak.Lookahead = 0;
    weak.Timidity = 0;
    weak.Carelessness = 100;
    return weak;
}

class LeagueProgramTest : public ::testing::Test {
protected:
    SimRun Run(const std::vector<std::string>& words) { return RunSim(out, words); }
    // Copies bundled opponents into the league's folder.
    void CopyBundled(std::size_t count) {
        const std::vector<std::string> names = BundledNames();
        for (std::size_t k = 0; k < std::min(count, names.size()); ++k)
            fs::copy_file(fs::path(PELMORA_ENEMY_DIR) / names[k], folder.path() / names[k]);
    }
    std::string Folder() const { return folder.path().string(); }
    TempFolder out;
    TempFolder folder;
};

TEST_F(LeagueProgramTest, RanksADeliberatelyWeakOpponentBelowEveryBundledOne) {
    CopyBundled(100);
    ASSERT_TRUE(WriteEnemyFile(folder.path() / "よわい", WeakOpponent()));
    const SimRun run = Run({"--league", Folder(), "--json", "--matches", "400", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << run.out;
    const std::size_t n = BundledNames().size() + 1;
    ASSERT_EQ(json["opponents"], n);
    ASSERT_EQ(json["table"].size(), n);
    const nlohmann::json& last = json["table"][n - 1];
    EXPECT_EQ(last["file"], "よわい") << run.out;
    EXPECT_EQ(last["rank"], n);
    EXPECT_GT(last["mean_place"].get<double>(), 3.0) << run.out;
    EXPECT_EQ(last["dobon_made"], 0) << "it never calls";
}

TEST_F(LeagueProgramTest, TableListsEveryOpponentBestFirstAndTheSameSeedGivesTheSameBytes) {
    CopyBundled(5);
    const std::vector<std::string> words{"--league", Folder(), "--matches", "20", "--seed", "3"};
    const SimRun first = Run(words);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "") << "a short run shows no progress";
    EXPECT_EQ(Run(words).out, first.out);
    // On one thread and on several alike.
    for (const char* jobs : {"1", "2", "3"}) EXPECT_EQ(Run(Concat(words, {"--jobs", jobs})).out, first.out) << jobs;
    EXPECT_THAT(first.out, StartsWith("5 opponents, 100 matches (20 at each seat for each), seed 3\n"));
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 2 + 5) << first.out;
    for (const std::string& name : BundledNames()) {
        if (fs::exists(folder.path() / name)) {
            const auto record = ReadEnemyFile(folder.path() / name);
            ASSERT_TRUE(record);
            EXPECT_THAT(first.out, HasSubstr(record->Name)) << name;
        }
    }

    const SimRun json = Run({"--league", Folder(), "--matches", "20", "--seed", "3", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json.out;
    std::vector<std::string> keys;
    for (const auto& item : parsed.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"matches", "matches_per_seat", "opponents", "seed", "table"}));
    double previous = 0.0;
    long long matches = 0;
    for (const nlohmann::json& row : parsed["table"]) {
        EXPECT_GE(row["mean_place"].get<double>(), previous);
        previous = row["mean_place"].get<double>();
        EXPECT_EQ(row["matches"], 4 * 20);
        matches += row["placings"][0].get<long long>();
    }
    EXPECT_EQ(matches, 100) << "one winner a match";
}

TEST_F(LeagueProgramTest, UnreadableFileIsNamedInOneLineAndLeftOut) {
    CopyBundled(4);
    std::ofstream(folder.path() / "こわれた", std::ios::binary) << "not an opponent";
    const SimRun run = Run({"--league", Folder(), "--matches", "5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, StartsWith("pelmora-sim: "));
    EXPECT_THAT(run.err, StartsWith("pelmora-sim: left out こわれた: "));
    EXPECT_EQ(run.err.find("こわれた", run.err.find("こわれた") + 1), std::string::npos) << "named once: " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << run.out;
    EXPECT_EQ(json["opponents"], 4);
}

// A name or file name holding control characters cannot drive the terminal the table or the JSON
// is printed on: the table shows them as \xNN, the JSON as \u escapes that read back as the name.
TEST_F(LeagueProgramTest, ControlCharactersInNamesArePrintedAsEscapes) {
    CopyBundled(3);
    EnemyData sly = WeakOpponent();
    sly.Name = "\x1B]0;title\x07ずる\x7F";
    const std::string file = "sly\x1B[2J\xC2\x9B";
    ASSERT_TRUE(WriteEnemyFile(folder.path() / file, sly));
    const auto printable = [](const std::string& text) {
        return std::none_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\n') || byte == 0x7F;
        }) && text.find("\xC2\x9B") == std::string::npos;
    };

    const SimRun table = Run({"--league", Folder(), "--matches", "2"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(printable(table.out)) << table.out;
    EXPECT_THAT(table.out, HasSubstr("\\x1B]0;title\\x07ずる\\x7F (sly\\x1B[2J\\xC2\\x9B)\n"));

    const SimRun json = Run({"--league", Folder(), "--matches", "2", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(printable(json.out)) << json.out;
    const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json.out;
    std::set<std::pair<std::string, std::string>> entries;
    for (const auto& entry : parsed["table"]) entries.emplace(entry["name"], entry["file"]);
    EXPECT_TRUE(entries.count({sly.Name, file})) << json.out;
}

TEST_F(LeagueProgramTest, DefaultFolderIsTheProgramsEnemyFolder) {
    const SimRun run = Run({"--league", "--matches", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith(std::to_string(BundledNames().size()) + " opponents, "));
}

struct BadLeague {
    std::string name;
    std::size_t bundled;   // opponents copied into the folder
    bool broken;           // and an unreadable file beside them
    std::vector<std::string> words;  // "@" stands for the folder
    std::string message;
};
void PrintTo(const BadLeague& c, std::ostream* os) { *os << c.name; }

class LeagueErrorTest : public LeagueProgramTest, public ::testing::WithParamInterface<BadLeague> {};

TEST_P(LeagueErrorTest, PrintsAClearLineAndExitsWithOne) {
    CopyBundled(GetParam().bundled);
    if (GetParam().broken) std::ofstream(folder.path() / "broken", std::ios::binary) << "x";
    std::vector<std::string> words;
    for (const std::string& w : GetParam().words) words.push_back(w == "@" ? Folder() : w);
    const SimRun run = Run(words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    // The last line says why; a left-out file may come before it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), GetParam().broken ? 2 : 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeagueErrorTest,
    ::testing::Values(BadLeague{"three opponents", 3, false, {"--league", "@"}, "at least 4 readable"},
                      BadLeague{"three and an unreadable file", 3, true, {"--league", "@"}, "holds 3"},
                      BadLeague{"empty folder", 0, false, {"--league", "@"}, "holds 0"},
                      BadLeague{"missing folder", 0, false, {"--league", "/nonexistent/enemy"}, "/nonexistent/enemy"},
                      BadLeague{"files as well", 4, false, {"--league", "@", "x"}, "one folder"},
                      BadLeague{"with a trace", 4, false, {"--league", "@", "--trace", "t"}, "--trace"},
                      BadLeague{"one stream", 4, false, {"--league", "@", "--one-stream"}, "--one-stream"}));

}  // namespace
}  // namespace pelmora

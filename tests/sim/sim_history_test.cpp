// pelmora-sim --history: the simulated matches go into a history file in their order, the same
// rows on one thread and on two, and the history's figures of the player agree with the table the
// simulator prints; a history it cannot use ends the run with one line, a damaged one is moved
// aside as the game moves it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "sim_run.h"
#include "storage/history.h"
#include "storage/history_support.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::Concat;
using testing::FourBundled;
using testing::RunSim;
using testing::SimRun;
using testing::TempFolder;

class SimHistoryTest : public ::testing::Test {
protected:
    SimRun Run(const std::vector<std::string>& words) { return RunSim(out, words); }
    std::string File(const std::string& name) const { return (files.path() / name).string(); }
    static std::vector<std::string> Args(const std::string& history, const std::string& jobs) {
        return Concat({"--matches", "40", "--seed", "7", "--jobs", jobs, "--json", "--history", history}, FourBundled());
    }
    static HistoryRows Rows(const std::string& file) {
        HistoryStore store(file);
        std::optional<HistoryRows> rows = store.Rows(std::nullopt);
        if (!rows) ADD_FAILURE() << "cannot read " << file;
        return rows.value_or(HistoryRows{});
    }
    TempFolder out;
    TempFolder files;
};

// The rows without the keys, which are drawn at random.
HistoryRows WithoutKeys(HistoryRows rows) {
    for (HistoryMatch& m : rows.matches) m.match.clear();
    for (HistoryRound& r : rows.rounds) r.match.clear();
    return rows;
}

TEST_F(SimHistoryTest, RecordsTheMatchesInOrderAsTheTableCountsThem) {
    const SimRun one = Run(Args(File("one.sqlite"), "1"));
    ASSERT_EQ(one.status, 0) << one.err;
    const SimRun two = Run(Args(File("two.sqlite"), "2"));
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(one.out, two.out);

    const HistoryRows rows = Rows(File("one.sqlite"));
    EXPECT_EQ(WithoutKeys(rows), WithoutKeys(Rows(File("two.sqlite"))));

    const nlohmann::json table = nlohmann::json::parse(one.out);
    ASSERT_EQ(rows.matches.size(), 40u);
    EXPECT_EQ(static_cast<long long>(rows.rounds.size()), table["rounds"].get<long long>());
    const HistoryMatch& first = rows.matches.front();
    EXPECT_EQ(first.player, "ウメばあ");
    EXPECT_EQ(first.seats.names, (std::array<std::string, 4>{"くまごろう", "ミケ", "ロボ太", "ウメばあ"}));
    EXPECT_EQ(first.seats.files, (std::array<std::string, 3>{"くまごろう", "ミケ", "ロボ太"}));

    // The player's figures, read back from the file, are the human's seat of the printed table.
    HistoryStore store(File("one.sqlite"));
    const FiguresLookup lookup = store.Figures("ウメばあ");
    ASSERT_TRUE(lookup.figures);
    const PlayerFigures& f = *lookup.figures;
    const nlohmann::json& human = table["seats"][3];
    EXPECT_EQ(f.matchesFinished, 40);
    for (std::size_t place = 0; place < 4; ++place)
        EXPECT_EQ(f.placeCounts[place], human["placings"][place].get<int>()) << "place " << place + 1;
    EXPECT_EQ(f.roundsPlayed, table["rounds"].get<long long>());
    EXPECT_EQ(f.roundsWonDobon, human["dobon_made"].get<long long>());
    EXPECT_EQ(f.roundsLostDobon, human["dobon_suffered"].get<long long>());
    // Each opponent is known by its name and its file.
    ASSERT_EQ(f.opponents.size(), 3u);
    for (const OpponentFigures& o : f.opponents) {
        EXPECT_EQ(o.all.matches, 40) << o.name;
        ASSERT_EQ(o.byFile.size(), 1u) << o.name;
        EXPECT_EQ(o.byFile[0].file, o.name);
    }
}

TEST_F(SimHistoryTest, AddsToAHistoryThatIsThere) {
    ASSERT_EQ(Run(Args(File("h.sqlite"), "2")).status, 0);
    ASSERT_EQ(Run(Args(File("h.sqlite"), "2")).status, 0);
    EXPECT_EQ(Rows(File("h.sqlite")).matches.size(), 80u);
}

TEST_F(SimHistoryTest, ADamagedHistoryIsMovedAsideAndANewOneWritten) {
    std::ofstream(File("h.sqlite"), std::ios::binary) << std::string(8192, 'x');
    const SimRun run = Run(Args(File("h.sqlite"), "1"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("pelmora-sim: the history " + File("h.sqlite") + " was damaged"));
    EXPECT_THAT(run.err, HasSubstr("moved aside to " + File("h.sqlite.damaged-")));
    EXPECT_EQ(Rows(File("h.sqlite")).matches.size(), 40u);
}

struct Unusable {
    const char* name;
    std::function<std::string(const TempFolder& files)> history;  // makes the file, returns its path
    const char* message;                                        // the line, after "pelmora-sim: "
};

void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class UnusableHistory : public SimHistoryTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableHistory, EndsTheRunWithOneLine) {
    const std::string file = GetParam().history(files);
    const SimRun run = Run(Args(file, "1"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string message = GetParam().message;
    const std::size_t at = message.find("FILE");
    if (at != std::string::npos) message.replace(at, 4, file);
    EXPECT_EQ(run.err, "pelmora-sim: " + message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableHistory,
    ::testing::Values(
        Unusable{"InAFolderThatIsMissing",
                 [](const TempFolder& f) { return (f.path() / "missing" / "h.sqlite").string(); },
                 "cannot open the history FILE"},
        Unusable{"OfANewerVersion",
                 [](const TempFolder& f) {
                     const std::string file = (f.path() / "h.sqlite").string();
                     { HistoryStore create(file); }
                     testing::RawDb(file).Exec("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1));
                     return file;
                 },
                 "the history FILE was made by a newer version of Pelmora"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora

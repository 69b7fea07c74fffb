// Pinned play: a fixed seed gives exactly these bytes. The trace of pelmora-sim and the files a
// match saves when the player leaves it are recorded as hashes; any change of the rules, of the
// order in which the random source is asked, or of a record's bytes shows here first. When a change
// is meant to alter play, the new values are recorded with it and the reason said in its commit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "headless/headless_match.h"
#include "sim_run.h"
#include "storage/files.h"

namespace pelmora {
namespace {

using testing::Concat;
using testing::FileText;
using testing::RunSim;
using testing::SimRun;
using testing::TempFolder;

// FNV-1a, 64 bits: enough to tell two byte strings apart, and written out here so that the pinned
// values never depend on a library's choice of hash.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Four opponents of the test's own, so that the pinned values do not move when the bundled ones are
// rewritten: each leans another way, and every speech line is Japanese text that names its slot.
std::array<EnemyData, 4> PinnedOpponents() {
    const std::array<const char*, 4> names{"あかね", "いわお", "うらら", "えいた"};
    const std::array<std::array<std::int16_t, 3>, 4> leanings{{{80, 10, 30}, {20, 70, 60}, {50, 50, 5}, {35, 25, 90}}};
    std::array<EnemyData, 4> opponents;
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        EnemyData& e = opponents[i];
        e.Name = names[i];
        e.Description = std::string(names[i]) + "の説明";
        e.AimHigh = leanings[i][0];
        e.Timidity = leanings[i][1];
        e.Carelessness = leanings[i][2];
        e.Lookahead = static_cast<std::int16_t>(10 * i);
        for (int k = 0; k < kSerifuSlots; ++k) e.Serifu[static_cast<std::size_t>(k)] = e.Name + "の台詞" + std::to_string(k);
        if (i == 3) {
            for (int k = 0; k < kPreferenceSlots; ++k)
                e.Preference[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(13 - k);
        }
        e.FaceFile = "face" + std::to_string(i) + ".bmp";
    }
    return opponents;
}

struct PinnedRun {
    const char* name;
    std::vector<std::string> words;  // how the matches are seeded
    std::size_t traceSize;
    std::uint64_t traceHash;
    std::uint64_t outputHash;
};

void PrintTo(const PinnedRun& c, std::ostream* os) { *os << c.name; }

class PinnedTraceTest : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(PinnedTraceTest, SimulatorTraceOfAFixedSeed) {
    TempFolder files;
    std::vector<std::string> paths;
    for (const EnemyData& e : PinnedOpponents()) {
        const auto path = files.path() / e.Name;
        ASSERT_TRUE(WriteEnemyFile(path, e));
        paths.push_back(path.string());
    }
    TempFolder out;
    const std::string trace = (files.path() / "trace").string();
    const SimRun run =
        RunSim(out, Concat(Concat({"--matches", "20", "--seed", "2024", "--trace", trace}, GetParam().words), paths));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string traced = FileText(trace);
    EXPECT_EQ(traced.size(), GetParam().traceSize);
    EXPECT_EQ(Fnv1a(traced), GetParam().traceHash);
    EXPECT_EQ(Fnv1a(run.out), GetParam().outputHash) << run.out;
}

// One generator for all twenty matches in turn: the bytes the simulator has given for this seed
// since before it played on several threads. A match of its own seed each, on two threads: the
// bytes of the same seed now.
INSTANTIATE_TEST_SUITE_P(
    Seeding, PinnedTraceTest,
    ::testing::Values(PinnedRun{"one stream", {"--one-stream"}, 303786u, 4482868839465084176ull, 16886531946810917787ull},
                      PinnedRun{"a seed for each match", {"--jobs", "2"}, 350028u, 14854877259588448207ull,
                                6285846863896795056ull}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

// A match played by the bot at the human's seat for a fixed number of clicks (the headless driver
// closes the score sheet after each round), then left on the human's turn: the player file and the
// saved match the game writes then.
TEST(PinnedPlayTest, FilesSavedWhenTheHumanLeavesAMatchOfAFixedSeed) {
    TempFolder folder;
    const DataFolders folders(folder.path());
    std::filesystem::create_directories(folders.Players());
    SeededRandom random(77);
    headless::HeadlessMatch h(random, folders);
    const auto opponents = PinnedOpponents();
    EnemyData human = opponents[3];  // the bot's steering values; the player takes its name
    human.Name = "ぴん留め";
    headless::SeatMatch(h, {opponents[0], opponents[1], opponents[2]}, human);
    const headless::DriveResult played = headless::PlayMatch(h, 40);
    ASSERT_EQ(played.outcome, headless::Outcome::TooLong) << "the match ended before the pinned point";
    ASSERT_EQ(played.actions, 40);
    ASSERT_FALSE(h.table.scoreSheetShown);
    ASSERT_GE(played.rounds, 1) << "the saved totals come from scored rounds";
    h.game.RequestClose();
    ASSERT_TRUE(h.table.quit);
    const std::string player = FileText(folders.Players() / "ぴん留め");
    const std::string saved = FileText(folders.Games() / "ぴん留め");
    EXPECT_EQ(player.size(), 978u);
    EXPECT_EQ(Fnv1a(player), 5917194985151132401ull);
    EXPECT_EQ(saved.size(), 6937u);
    EXPECT_EQ(Fnv1a(saved), 6924933096621854089ull);
}

}  // namespace
}  // namespace pelmora

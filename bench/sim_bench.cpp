// Whole simulated matches per second on one core, as pelmora-sim plays them: the bundled opponents
// くまごろう, ミケ and ロボ太 against the bot with the personality of ウメばあ, one seeded generator,
// the results counted after every round. Items processed are matches.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/files.h"
#include "tools/sim/simulation.h"

namespace {

std::array<pelmora::EnemyData, 4> BundledRecords() {
    const std::array<const char*, 4> names{"くまごろう", "ミケ", "ロボ太", "ウメばあ"};
    std::array<pelmora::EnemyData, 4> records;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string error;
        auto record = pelmora::ReadEnemyFile(std::filesystem::path(PELMORA_ENEMY_DIR) / names[k], &error);
        if (!record) {
            std::fprintf(stderr, "sim_bench: %s\n", error.c_str());
            std::exit(1);
        }
        records[k] = std::move(*record);
    }
    return records;
}

void Matches(benchmark::State& state, bool check) {
    const std::array<pelmora::EnemyData, 4> records = BundledRecords();
    pelmora::sim::Simulation simulation(records, 1, check, nullptr);
    for (auto _ : state) {
        if (!simulation.PlayMatch()) {
            state.SkipWithError(simulation.Failure().c_str());
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(simulation.Tally().matches));
    state.counters["rounds/match"] =
        static_cast<double>(simulation.Tally().rounds) / static_cast<double>(std::max<long long>(1, simulation.Tally().matches));
}

// What pelmora-sim does for each of its matches.
void BM_WholeMatches(benchmark::State& state) { Matches(state, false); }
BENCHMARK(BM_WholeMatches)->Unit(benchmark::kMicrosecond);

// The same with --check: the whole table checked after every event.
void BM_WholeMatchesChecked(benchmark::State& state) { Matches(state, true); }
BENCHMARK(BM_WholeMatchesChecked)->Unit(benchmark::kMicrosecond);

}  // namespace

// Whole headless matches per second, as pelmora-sim plays them: the bundled opponents くまごろう,
// ミケ and ロボ太 against the bot with the personality of ウメばあ, each match seated afresh from
// the records as read. Items processed are matches. BM_WholeMatches plays on one core;
// BM_WholeMatchesOnThreads plays batches through the runner of pelmora-sim on 1, 2, ... threads
// (a generator seeded for each match), in real time, so its rates compare the threads' speed-up.
//
// The core's speed tricks each have a plain version beside them. What a trick buys was measured
// here: BM_WholeMatches on one core, in a build with link-time optimisation, with the plain version
// built in its place, several repetitions of each build taken in turn; the comment at each trick gives
// the figure. None is timed alone in a loop here: such a loop misled (this file is compiled at
// another optimisation level than the core, and on inputs it sees again and again the processor
// learns branches that a plain version takes at random in a match).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/announcer.h"
#include "engine/game_events.h"
#include "headless/headless_match.h"
#include "headless/match_runner.h"
#include "headless/table_fault.h"
#include "records/random.h"
#include "storage/files.h"

namespace {

using namespace pelmora;

std::array<EnemyData, 4> BundledRecords() {
    const std::array<const char*, 4> names{"くまごろう", "ミケ", "ロボ太", "ウメばあ"};
    std::array<EnemyData, 4> records;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string error;
        auto record = ReadEnemyFile(std::filesystem::path(PELMORA_ENEMY_DIR) / names[k], &error);
        if (!record) {
            std::fprintf(stderr, "sim_bench: %s\n", error.c_str());
            std::exit(1);
        }
        records[k] = std::move(*record);
    }
    return records;
}

// The table check of --check after every event; the first fault stops the match.
class Checker final : public GameEvents {
public:
    explicit Checker(headless::HeadlessMatch& h) : h_(h) {}
    std::string fault;

    void OnDeal(const MatchData&) override { Check(); }
    void OnPlay(int, const Card&, std::optional<int>, std::optional<int>) override { Check(); }
    void OnSuitNamed(int) override { Check(); }
    void OnDraw(int, const std::optional<Card>&, std::optional<int>) override { Check(); }
    void OnPendingDrawTaken(int, int, const std::vector<Card>&) override { Check(); }
    void OnRefill(const CardStack&) override { Check(); }
    void OnDobon(int, int) override { Check(); }
    void OnPenaltyDraw(int, const std::vector<Card>&) override { Check(); }
    void OnScore(const RoundScore&) override { Check(); }

private:
    void Check() {
        if (!fault.empty()) return;
        fault = headless::TableFault(h_.game.Match());
        if (!fault.empty()) h_.stopRequested = true;
    }
    headless::HeadlessMatch& h_;
};

// Drops every line: what the announcer costs, without a window to tell it in.
struct DroppedLines final : AnnouncementSink {
    void Say(const Announcement& line) override { benchmark::DoNotOptimize(line.text.data()); }
};

void Matches(benchmark::State& state, bool check, bool announced = false) {
    const std::array<EnemyData, 4> records = BundledRecords();
    const std::array<EnemyData, 3> opponents{records[0], records[1], records[2]};
    SeededRandom random(1);
    headless::HeadlessMatch h(random);
    Checker checker(h);
    if (check) h.game.AddObserver(&checker);
    DroppedLines dropped;
    Announcer announcer(h.game, dropped);
    if (announced) h.game.AddObserver(&announcer);
    long long matches = 0, rounds = 0;
    for (auto _ : state) {
        headless::SeatMatch(h, opponents, records[3]);
        const headless::DriveResult result = headless::PlayMatch(h);
        if (result.outcome != headless::Outcome::MatchEnded) {
            state.SkipWithError(checker.fault.empty() ? "a match did not end" : checker.fault.c_str());
            break;
        }
        ++matches;
        rounds += result.rounds;
    }
    state.SetItemsProcessed(matches);
    state.counters["rounds/match"] = static_cast<double>(rounds) / static_cast<double>(std::max(1LL, matches));
}

// What pelmora-sim does for each of its matches, without the counting of results.
void BM_WholeMatches(benchmark::State& state) { Matches(state, false); }
BENCHMARK(BM_WholeMatches)->Unit(benchmark::kMicrosecond);

// The same with the lines a player who listens would be told built after every event. The
// simulator and the headless table never add the announcer: this is the cost they do not pay.
void BM_WholeMatchesAnnounced(benchmark::State& state) { Matches(state, false, true); }
BENCHMARK(BM_WholeMatchesAnnounced)->Unit(benchmark::kMicrosecond);

// The same with the table checked after every event, as --check does.
void BM_WholeMatchesChecked(benchmark::State& state) { Matches(state, true); }
BENCHMARK(BM_WholeMatchesChecked)->Unit(benchmark::kMicrosecond);

// Batches of whole matches on `state.range(0)` threads, as pelmora-sim --jobs plays them.
void BM_WholeMatchesOnThreads(benchmark::State& state) {
    constexpr long long kBatch = 400;
    const int jobs = static_cast<int>(state.range(0));
    const std::array<EnemyData, 4> records = BundledRecords();
    const std::array<EnemyData, 3> opponents{records[0], records[1], records[2]};
    struct alignas(64) Worker {  // no cache line shared with another thread's worker, as in pelmora-sim
        headless::MatchRandom random;
        headless::HeadlessMatch table{random};
    };
    std::vector<std::unique_ptr<Worker>> workers;
    for (int j = 0; j < jobs; ++j) workers.push_back(std::make_unique<Worker>());
    long long batches = 0, matches = 0;
    for (auto _ : state) {
        long long ended = 0;
        headless::RunMatchesInOrder<bool>(
            headless::RunPlan{kBatch, jobs, nullptr},
            [&](int worker, long long index) {
                Worker& w = *workers[static_cast<std::size_t>(worker)];
                w.random.Seed(headless::MatchSeed(static_cast<std::uint64_t>(batches), index));
                headless::SeatMatch(w.table, opponents, records[3]);
                return headless::PlayMatch(w.table).outcome == headless::Outcome::MatchEnded;
            },
            [&](long long, bool matchEnded) {
                ended += matchEnded ? 1 : 0;
                return matchEnded;
            });
        if (ended != kBatch) {
            state.SkipWithError("a match did not end");
            break;
        }
        ++batches;
        matches += ended;
    }
    state.SetItemsProcessed(matches);
}
BENCHMARK(BM_WholeMatchesOnThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

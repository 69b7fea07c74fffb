// The match history's costs, on this machine's disk (a temporary folder):
//   BM_RecordRound      one round appended (one transaction), in an empty history and in one of
//                       10,000 matches; the counters give the median and the 99th percentile of
//                       single rounds in milliseconds. Goal: a median of at most 2 ms.
//   BM_Figures          a player's figures over their 10,000 matches (about 100,000 rounds).
//   BM_OpenHistory      opening that history (the check of the file included), as a window that
//                       opens a store of its own does.
// The 戦績 window must open within 300 ms with that history: the figures and the opening together
// must stay well under it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/history.h"

namespace {

using namespace pelmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr HistoryTime kStart = 1'714'560'000;
constexpr int kMatches = 10'000;

// A folder of its own for the process, removed at its end.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "pelmora-history-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const Folder& BenchFolder() {
    static const Folder folder;
    return folder;
}

const std::array<const char*, 6> kNames{"くまごろう", "ミケ", "ロボ太", "ウメばあ", "アカネ", "ゲンタ"};

// Plays the history of a match: rounds until a total passes 500, ended by going out or by a Dobon
// as the game's rounds end (about one in three by Dobon), then the ranking.
class MatchMaker {
public:
    explicit MatchMaker(std::uint64_t seed) : rng_(seed) {}

    HistorySeats Seats() {
        std::array<int, 6> order{0, 1, 2, 3, 4, 5};
        std::shuffle(order.begin(), order.end(), rng_);
        HistorySeats s;
        for (int k = 0; k < 3; ++k) s.names[k] = s.files[k] = kNames[order[k]];
        s.names[3] = "たろう";
        return s;
    }

    RoundResult Round(std::array<int, 4>& totals, HistoryTime time) {
        RoundResult r;
        const auto seat = [&] { return static_cast<int>(rng_() % 4); };
        for (int k = 0; k < 4; ++k) {
            r.handPoints[k] = static_cast<int>(rng_() % 60);
            r.jMultipliers[k] = rng_() % 6 == 0 ? 2 : 1;
            r.points[k] = r.handPoints[k] * r.jMultipliers[k];
        }
        if (rng_() % 3 == 0) {
            r.ending = RoundEnding::Dobon;
            r.caller = seat();
            r.calledOn = (r.caller + 1 + static_cast<int>(rng_() % 3)) % 4;
            r.handPoints[r.caller] = 0;
            r.points[r.calledOn] *= 3;
            r.points[r.caller] = -r.points[r.calledOn];
        } else {
            r.ending = RoundEnding::WentOut;
            r.outSeat = seat();
            r.handPoints[r.outSeat] = 0;
            r.points[r.outSeat] = 0;
        }
        for (int k = 0; k < 4; ++k) totals[k] += r.points[k];
        r.totals = totals;
        r.time = time;
        return r;
    }

    static HistoryMatchEnd End(const std::array<int, 4>& totals, HistoryTime time) {
        std::array<int, 4> order{0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return totals[a] < totals[b]; });
        HistoryMatchEnd m;
        m.totals = totals;
        for (int place = 0; place < 4; ++place) m.places[order[place]] = place + 1;
        m.time = time;
        return m;
    }

    // Records one whole match; returns its rounds.
    int Record(HistoryStore& store, HistoryTime& time) {
        const std::string key = store.BeginMatch("taro", Seats(), time);
        std::array<int, 4> totals{};
        int rounds = 0;
        while (*std::max_element(totals.begin(), totals.end()) <= 500) {
            store.AppendRound(key, Round(totals, time += 90));
            ++rounds;
        }
        store.EndMatch(key, End(totals, time += 10));
        return rounds;
    }

private:
    std::mt19937_64 rng_;
};

// The history of 10,000 matches of one player, made once per process.
const fs::path& LargeHistory() {
    static const fs::path file = [] {
        const fs::path f = HistoryStore::FileIn(BenchFolder().path() / "large");
        fs::create_directories(f.parent_path());
        HistoryStore store(f);
        MatchMaker maker(1);
        HistoryTime time = kStart;
        long rounds = 0;
        for (int m = 0; m < kMatches; ++m) rounds += maker.Record(store, time);
        std::fprintf(stderr, "history_bench: %d matches, %ld rounds, %.1f MB\n", kMatches, rounds,
                     static_cast<double>(fs::file_size(f)) / 1e6);
        return f;
    }();
    return file;
}

void Percentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Arg 0: an empty history; 1: the history of 10,000 matches (a copy, so the runs do not grow it).
void BM_RecordRound(benchmark::State& state) {
    const fs::path folder = BenchFolder().path() / ("record-" + std::to_string(state.range(0)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = HistoryStore::FileIn(folder);
    if (state.range(0) == 1) fs::copy_file(LargeHistory(), file);
    std::vector<double> ms;
    {
        HistoryStore store(file);
        MatchMaker maker(2);
        HistoryTime time = kStart;
        std::string key = store.BeginMatch("taro", maker.Seats(), time);
        std::array<int, 4> totals{};
        for (auto _ : state) {
            const RoundResult round = maker.Round(totals, time += 90);
            const auto begin = Clock::now();
            const HistoryWrite written = store.AppendRound(key, round);
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1e3);
            if (written != HistoryWrite::Written) state.SkipWithError("a round was not written");
            if (*std::max_element(totals.begin(), totals.end()) > 500) {
                store.EndMatch(key, MatchMaker::End(totals, time += 10));
                key = store.BeginMatch("taro", maker.Seats(), time);
                totals = {};
            }
        }
    }
    Percentiles(state, std::move(ms));
}
BENCHMARK(BM_RecordRound)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Figures(benchmark::State& state) {
    HistoryStore store(LargeHistory());
    for (auto _ : state) {
        const FiguresLookup figures = store.Figures("taro");
        if (!figures.figures || figures.figures->matchesPlayed != kMatches)
            state.SkipWithError("the figures do not count the history");
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_Figures)->Unit(benchmark::kMillisecond);

void BM_OpenHistory(benchmark::State& state) {
    LargeHistory();
    for (auto _ : state) {
        HistoryStore store(LargeHistory());
        if (store.State() != HistoryState::Open) state.SkipWithError("the history did not open");
    }
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole matches over several threads, with the same results however many threads play them.
//
// Match i of a run is played with a generator seeded from the run's seed and i alone (MatchSeed),
// and what each match gave is handed back on the calling thread in match order. So a table, a
// trace or a league built from the results is the same for one thread and for eight. Used by
// pelmora-sim, its league, the league in the programs and the benchmark.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "records/random.h"

namespace pelmora::headless {

// The seed of match `index` of a run seeded with `seed`: splitmix64 of the seed advanced by the
// index, so that neighbouring matches get unrelated seeds.
std::uint64_t MatchSeed(std::uint64_t seed, long long index);

// The threads a run uses unless told otherwise: one for each core this process may run on, at least
// one.
int DefaultJobs();

// The generator of one thread of a run, seeded afresh for each match (or once, for a run that
// plays every match from one stream).
class MatchRandom final : public Random {
public:
    MatchRandom() = default;
    MatchRandom(const MatchRandom&) = delete;  // Below draws from this object's own generator
    MatchRandom& operator=(const MatchRandom&) = delete;

    void Seed(std::uint64_t seed) {
        engine_.emplace(seed);
        UseGenerator(&*engine_);
    }
    double Next() override { return Scaled((*engine_)()); }
    void NextMany(double* out, int n) override {
        for (int i = 0; i < n; ++i) out[i] = Scaled((*engine_)());
    }

private:
    std::optional<Mt19937_64> engine_;
};

struct RunPlan {
    long long matches = 0;
    // Threads that play matches, the calling one included: it takes the results between its own
    // matches.
    int jobs = 1;
    // Set from any thread to stop the run: no match starts after it.
    const std::atomic<bool>* cancel = nullptr;
};

// Plays matches 0..plan.matches-1. play(worker, index) runs on one of the threads, `worker`
// (0..jobs-1, 0 the calling thread) being that thread's number, so state kept per worker needs no
// lock. take(index) runs on the calling thread, in index order, after play(index) has returned,
// and stops the run by returning false. No match is played `window` or more matches ahead of the
// one to be taken next, so a result can wait in slot index % window. Returns the number of
// matches taken.
long long RunMatches(const RunPlan& plan, std::size_t window, const std::function<void(int worker, long long index)>& play,
                     const std::function<bool(long long index)>& take);

// RunMatches with the results carried for the caller: play returns what match `index` gave, and
// take receives it, in index order.
template <class Result, class Play, class Take>
long long RunMatchesInOrder(const RunPlan& plan, Play&& play, Take&& take) {
    // Each result in a slot of its own: threads write different slots at once, which a packed
    // container (std::vector<bool>) would not allow.
    struct Slot {
        Result result;
    };
    const std::size_t window = 16 * static_cast<std::size_t>(plan.jobs < 1 ? 1 : plan.jobs);
    std::vector<Slot> slots(window);
    return RunMatches(
        plan, window,
        [&](int worker, long long index) { slots[static_cast<std::size_t>(index) % window].result = play(worker, index); },
        [&](long long index) { return take(index, slots[static_cast<std::size_t>(index) % window].result); });
}

}  // namespace pelmora::headless

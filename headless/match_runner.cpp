#include "headless/match_runner.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelmora::headless {

namespace {

bool Cancelled(const RunPlan& plan) {
    return plan.cancel != nullptr && plan.cancel->load(std::memory_order_relaxed);
}

// What the threads of a run share, under one lock.
struct Shared {
    explicit Shared(std::size_t window) : done(window, 0) {}
    std::mutex lock;
    std::condition_variable finished;  // a match has been played, or a thread has stopped
    std::condition_variable room;      // a result has been taken, or the run is stopping
    long long next = 0;                // the next match to hand out
    long long taken = 0;               // results taken so far
    int playing = 0;                   // threads other than the calling one still playing
    bool callerWaits = false;          // the calling thread waits for `finished`
    bool stop = false;
    std::vector<char> done;            // by slot: the match there has been played, not yet taken
};

}  // namespace

std::uint64_t MatchSeed(std::uint64_t seed, long long index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int DefaultJobs() {
    // The cores this process may run on, which a container or taskset may hold below the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

long long RunMatches(const RunPlan& plan, std::size_t window, const std::function<void(int worker, long long index)>& play,
                     const std::function<bool(long long index)>& take) {
    const long long total = std::max(0LL, plan.matches);
    const int jobs = static_cast<int>(std::clamp<long long>(plan.jobs, 1, std::max(1LL, total)));
    window = std::max<std::size_t>(window, 1);

    if (jobs == 1) {
        for (long long index = 0; index < total; ++index) {
            if (Cancelled(plan)) return index;
            play(0, index);
            if (!take(index)) return index + 1;
        }
        return total;
    }

    // The calling thread plays as well, and takes the results that are ready in order between
    // its matches: the other threads hand their results over without waking it, unless it waits.
    Shared shared(window);
    shared.playing = jobs - 1;
    const auto mayHandOut = [&] {
        return shared.next < total && shared.next < shared.taken + static_cast<long long>(window) && !Cancelled(plan);
    };
    const auto worker = [&](int number) {
        std::unique_lock<std::mutex> guard(shared.lock);
        for (;;) {
            shared.room.wait(guard, [&] { return shared.stop || shared.next >= total || mayHandOut() || Cancelled(plan); });
            if (shared.stop || !mayHandOut()) break;
            const long long index = shared.next++;
            guard.unlock();
            play(number, index);
            guard.lock();
            shared.done[static_cast<std::size_t>(index) % window] = 1;
            if (shared.callerWaits) shared.finished.notify_one();
        }
        --shared.playing;
        if (shared.callerWaits) shared.finished.notify_one();
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs - 1));
    for (int number = 1; number < jobs; ++number) threads.emplace_back(worker, number);

    {
        std::unique_lock<std::mutex> guard(shared.lock);
        while (!shared.stop && shared.taken < total) {
            char& ready = shared.done[static_cast<std::size_t>(shared.taken) % window];
            if (ready != 0) {
                ready = 0;
                const long long index = shared.taken;
                guard.unlock();
                const bool goOn = take(index);
                guard.lock();
                ++shared.taken;
                if (!goOn) shared.stop = true;
                shared.room.notify_all();
            } else if (mayHandOut()) {
                const long long index = shared.next++;
                guard.unlock();
                play(0, index);
                guard.lock();
                shared.done[static_cast<std::size_t>(index) % window] = 1;
            } else if (shared.playing > 0) {
                shared.callerWaits = true;
                shared.finished.wait(guard);
                shared.callerWaits = false;
            } else {
                break;  // cancelled: the match to take next was never played
            }
        }
        shared.stop = true;
        shared.room.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
    return shared.taken;
}

}  // namespace pelmora::headless

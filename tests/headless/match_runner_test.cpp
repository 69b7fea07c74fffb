// The runner of whole matches over several threads: every match played once, the results taken in
// match order on the calling thread, no more than a window ahead, and a stop or a cancel obeyed.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "headless/match_runner.h"

namespace pelmora::headless {
namespace {

// window bounds how far past the next index still to be taken a match may be played.
struct RunCase {
    long long matches;
    int jobs;
    std::size_t window;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.matches << " matches, " << c.jobs << " jobs, window " << c.window;
}

class RunMatchesTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunMatchesTest, PlaysEveryMatchOnceAndTakesThemInOrderWithinTheWindow) {
    const RunCase& c = GetParam();
    std::mutex lock;
    std::multiset<long long> played;
    std::set<int> workers;
    // takenSoFar is one past the last taken index. furthestAhead is the largest gap any play saw
    // between its index and that value.
    std::atomic<long long> takenSoFar{0};
    std::atomic<long long> furthestAhead{0};
    std::vector<long long> taken;
    const std::thread::id caller = std::this_thread::get_id();
    bool takenOnTheCaller = true;

    const long long count = RunMatches(
        RunPlan{c.matches, c.jobs, nullptr}, c.window,
        [&](int worker, long long index) {
            // If 3 matches have been taken and match 7 starts, ahead is 4. A window of 4 would
            // then fail, since the gap must stay below the window.
            const long long ahead = index - takenSoFar.load();
            long long seen = furthestAhead.load();
            // compare_exchange_weak reloads `seen` on failure. The loop ends once the stored
            // maximum is at least `ahead` or the exchange succeeds.
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            // Plays run on several workers at once. A multiset would reveal a match played twice.
            std::lock_guard<std::mutex> guard(lock);
            played.insert(index);
            workers.insert(worker);
        },
        [&](long long index) {
            takenOnTheCaller = takenOnTheCaller && std::this_thread::get_id() == caller;
            taken.push_back(index);
            // This is set only after the push, so a play that reads it never counts an index the
            // take has not finished.
            takenSoFar = index + 1;
            return true;
        });

    EXPECT_EQ(count, c.matches);
    std::vector<long long> expected(static_cast<std::size_t>(c.matches));
    for (long long k = 0; k < c.matches; ++k) expected[static_cast<std::size_t>(k)] = k;
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(played, std::multiset<long long>(expected.begin(), expected.end()));
    EXPECT_TRUE(takenOnTheCaller);
    // With a window of 1, no match may start before every earlier one has been taken.
    EXPECT_LT(furthestAhead.load(), static_cast<long long>(c.window));
    for (const int worker : workers) {
        EXPECT_GE(worker, 0);
        EXPECT_LT(worker, c.jobs);
    }
}

// The cases include no matches, more jobs than matches, and a window of 1.
INSTANTIATE_TEST_SUITE_P(Runs, RunMatchesTest,
                         ::testing::Values(RunCase{0, 1, 4}, RunCase{0, 3, 4}, RunCase{1, 4, 4}, RunCase{5, 1, 1},
                                           RunCase{100, 1, 4}, RunCase{100, 2, 1}, RunCase{100, 2, 8},
                                           RunCase{300, 3, 5}, RunCase{300, 8, 32}));

TEST(RunMatchesTest, OneJobPlaysOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    bool here = true;
    RunMatches(
        RunPlan{20, 1, nullptr}, 4, [&](int, long long) { here = here && std::this_thread::get_id() == caller; },
        [](long long) { return true; });
    EXPECT_TRUE(here);
}

// Returning false at index 41 leaves 0 to 41 taken, so the count is 42 whatever the number of
// jobs.
TEST(RunMatchesTest, ATakeThatSaysStopEndsTheRunThere) {
    for (const int jobs : {1, 2, 4}) {
        std::vector<long long> taken;
        const long long count = RunMatches(
            RunPlan{1000, jobs, nullptr}, 8, [](int, long long) {},
            [&](long long index) {
                taken.push_back(index);
                return index != 41;
            });
        EXPECT_EQ(count, 42) << jobs;
        EXPECT_EQ(taken.size(), 42u) << jobs;
        EXPECT_EQ(taken.back(), 41) << jobs;
    }
}

TEST(RunMatchesTest, ACancelStopsTheRunBeforeItsEnd) {
    for (const int jobs : {1, 2, 4}) {
        std::atomic<bool> cancel{false};
        std::atomic<long long> played{0};
        long long last = -1;
        const long long count = RunMatches(
            RunPlan{100000, jobs, &cancel}, 8, [&](int, long long) { ++played; },
            [&](long long index) {
                if (index == 10) cancel = true;
                // The takes stay consecutive even as the cancel lands, and nothing is skipped.
                EXPECT_EQ(index, last + 1);
                last = index;
                return true;
            });
        // Matches 0 to 10 are taken before the cancel is seen. Fewer than 100 plays shows the
        // workers stopped close behind it.
        EXPECT_GE(count, 11) << jobs;
        EXPECT_LT(count, 100000) << jobs;
        EXPECT_LT(played.load(), 100) << jobs;
    }
}

TEST(RunMatchesTest, ResultsReachTheirTakeInOrder) {
    std::vector<long long> results;
    RunMatchesInOrder<long long>(
        RunPlan{200, 3, nullptr}, [](int, long long index) { return index * index; },
        [&](long long index, long long result) {
            // The result is index squared, so a result handed to the wrong index would fail here.
            EXPECT_EQ(result, index * index);
            results.push_back(result);
            return true;
        });
    ASSERT_EQ(results.size(), 200u);
    EXPECT_EQ(results.back(), 199 * 199);
}

TEST(MatchSeedTest, NeighbouringMatchesGetUnrelatedSeeds) {
    std::set<std::uint64_t> seeds;
    // A thousand neighbouring indices under one seed give a thousand distinct seeds.
    for (long long index = 0; index < 1000; ++index) seeds.insert(MatchSeed(1, index));
    EXPECT_EQ(seeds.size(), 1000u);
    EXPECT_NE(MatchSeed(1, 0), MatchSeed(2, 0));
}

// A process held to fewer cores than the machine has (taskset, a container's CPU set) plays on as
// many threads as it may use, not one for each core of the machine.
TEST(DefaultJobsTest, FollowsTheCoresTheProcessMayUse) {
    cpu_set_t before;
    // The set of cores this process may run on. DefaultJobs must equal its count.
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(DefaultJobs(), CPU_COUNT(&before));
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    // The affinity is restored before the check, so a failure does not leave later tests pinned to
    // one core.
    const int jobs = DefaultJobs();
    ::sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(jobs, 1);
}

}  // namespace
}  // namespace pelmora::headless

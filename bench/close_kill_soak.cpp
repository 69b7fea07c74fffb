// Soak of a match's close and end killed at random points (headless/close_kill.h): runs the trials,
// scenes and ways of killing in turn, and prints how often the next start ended in each outcome.
// Exits 1 when any trial ended in a fault.
//
//   pelmora_close_kill_soak [--trials N] [--seed S] [--folder DIR]
//
// DIR (default: a new folder in the system's temporary folder, removed at the end) holds the data
// folder of the trials; put it on the disk whose behaviour matters.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "headless/close_kill.h"

namespace {

using pelmora::headless::KillOutcome;
using pelmora::headless::kKillOutcomes;
using pelmora::headless::kKillScenes;
using pelmora::headless::kKillWays;

int Usage() {
    std::fprintf(stderr, "usage: pelmora_close_kill_soak [--trials N] [--seed S] [--folder DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    long trials = 1000;
    std::uint64_t seed = 1;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (arg == "--trials") trials = std::strtol(value, nullptr, 10);
        else if (arg == "--seed") seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--folder") folder = value;
        else return Usage();
    }
    if (trials <= 0) return Usage();
    bool removeFolder = false;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-kill-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("pelmora_close_kill_soak: mkdtemp");
            return 2;
        }
        folder = pattern;
        removeFolder = true;
    }

    pelmora::headless::CloseKillDriver driver(folder);
    std::array<long, kKillOutcomes> outcomes{};
    std::array<std::array<std::array<long, kKillOutcomes>, kKillWays>, kKillScenes> byKind{};
    // Per scene and way: trials whose child died before its work was done, and those it finished.
    std::array<std::array<std::array<long, 2>, kKillWays>, kKillScenes> killedByKind{};
    long killed = 0;
    long faults = 0;
    const auto start = std::chrono::steady_clock::now();
    std::array<pelmora::headless::CloseKillDriver::DelayWindow, kKillScenes> windows;
    for (int s = 0; s < kKillScenes; ++s)
        windows[static_cast<std::size_t>(s)] = driver.SignalWindow(static_cast<pelmora::headless::KillScene>(s));
    for (long i = 0; i < trials; ++i) {
        const pelmora::headless::KillTrial trial = pelmora::headless::SoakTrial(seed, static_cast<int>(i));
        const pelmora::headless::KillTrialResult r = driver.Run(trial);
        const auto o = static_cast<std::size_t>(r.outcome);
        ++outcomes[o];
        ++byKind[static_cast<std::size_t>(trial.scene)][static_cast<std::size_t>(trial.way)][o];
        killed += r.killed ? 1 : 0;
        ++killedByKind[static_cast<std::size_t>(trial.scene)][static_cast<std::size_t>(trial.way)][r.killed ? 0 : 1];
        if (pelmora::headless::IsFault(r.outcome)) {
            ++faults;
            std::printf("trial %ld (%s, %s, seed %llu): %s: %s\n", i, Name(trial.scene), Name(trial.way),
                        static_cast<unsigned long long>(trial.seed), Name(r.outcome), r.detail.c_str());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("trials %ld, killed before the work was done %ld, faults %ld, %.1f s (%.1f ms a trial)\n", trials,
                killed, faults, seconds, 1000.0 * seconds / static_cast<double>(trials));
    for (int o = 0; o < kKillOutcomes; ++o) {
        if (outcomes[static_cast<std::size_t>(o)] == 0 && pelmora::headless::IsFault(static_cast<KillOutcome>(o))) continue;
        std::printf("  %-36s %6ld\n", Name(static_cast<KillOutcome>(o)), outcomes[static_cast<std::size_t>(o)]);
    }
    std::printf("by scene and way:\n");
    for (int s = 0; s < kKillScenes; ++s) {
        for (int w = 0; w < kKillWays; ++w) {
            const auto& k = killedByKind[static_cast<std::size_t>(s)][static_cast<std::size_t>(w)];
            std::printf("  %-12s %-12s killed %ld, not killed %ld;", Name(static_cast<pelmora::headless::KillScene>(s)),
                        Name(static_cast<pelmora::headless::KillWay>(w)), k[0], k[1]);
            for (int o = 0; o < kKillOutcomes; ++o) {
                const long n = byKind[static_cast<std::size_t>(s)][static_cast<std::size_t>(w)][static_cast<std::size_t>(o)];
                if (n > 0) std::printf("  %s: %ld", Name(static_cast<KillOutcome>(o)), n);
            }
            std::printf("\n");
        }
    }
    std::printf("SIGKILL delays, from the fork:");
    for (int s = 0; s < kKillScenes; ++s) {
        const auto& window = windows[static_cast<std::size_t>(s)];
        std::printf("  %s %.2f-%.2f ms", Name(static_cast<pelmora::headless::KillScene>(s)), window.fromMs, window.toMs);
    }
    std::printf("\n");
    if (removeFolder) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return faults == 0 ? 0 : 1;
}

// pelmora-sim: plays many whole matches of three opponent files against a player that follows the
// opponents' rules with the personality of a fourth file, and prints how each seat fared.
//
//   pelmora-sim [--matches N] [--seed S] [--jobs N | --one-stream] [--json] [--trace FILE] [--check]
//               ENEMY0 ENEMY1 ENEMY2 PLAYER
//   pelmora-sim --league [FOLDER] [--matches N] [--seed S] [--jobs N] [--json]
//
// A bad command line, an unreadable file or a fault found by --check prints one line on standard
// error and exits with status 1.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "storage/files.h"
#include "tools/cli_message.h"
#include "tools/sim/league_command.h"
#include "tools/sim/report.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/simulation.h"

namespace {

using Clock = std::chrono::steady_clock;

int Fail(const std::string& message) { return pelmora::FailLine("pelmora-sim", message); }

// A line on standard error that shows how far a long run has come: first after a second, then at
// most four times a second, finished with a line break.
class Progress {
public:
    explicit Progress(long long total) : total_(total), start_(Clock::now()), next_(start_ + std::chrono::seconds(1)) {}
    void Update(long long done) {
        const Clock::time_point now = Clock::now();
        if (now < next_) return;
        next_ = now + std::chrono::milliseconds(250);
        shown_ = true;
        std::fprintf(stderr, "\rpelmora-sim: %lld/%lld matches", done, total_);
        std::fflush(stderr);
    }
    void Finish(long long done) {
        if (!shown_) return;
        std::fprintf(stderr, "\rpelmora-sim: %lld/%lld matches\n", done, total_);
        shown_ = false;
    }

private:
    long long total_;
    Clock::time_point start_;
    Clock::time_point next_;
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = pelmora::sim::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) return Fail(error);
    if (options->help) {
        std::cout << pelmora::sim::kUsage;
        return 0;
    }
    if (options->league) return pelmora::sim::RunLeagueCommand(*options);

    std::array<pelmora::EnemyData, 4> records;
    for (std::size_t k = 0; k < records.size(); ++k) {
        auto record = pelmora::ReadEnemyFile(options->files[k], &error);
        if (!record) return Fail(error);
        records[k] = std::move(*record);
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, std::fclose);
    if (!options->trace.empty()) {
        trace.reset(std::fopen(options->trace.c_str(), "wb"));
        if (!trace) return Fail("cannot write the trace " + options->trace + ": " + std::strerror(errno));
    }

    pelmora::sim::Simulation simulation(records, options->seed, options->check, trace.get());
    Progress progress(options->matches);
    const bool ran = simulation.Run(options->matches, options->Jobs(), options->oneStream,
                                    [&progress](long long done) { progress.Update(done); });
    progress.Finish(simulation.Tally().matches);
    if (!ran) return Fail(simulation.Failure());
    if (trace && std::fclose(trace.release()) != 0) return Fail("cannot write the trace " + options->trace);

    const pelmora::sim::SimTally& tally = simulation.Tally();
    std::cout << (options->json ? pelmora::sim::FormatJson(tally) : pelmora::sim::FormatTable(tally)) << std::flush;
    if (!std::cout) return Fail("cannot write the results to standard output");
    return 0;
}

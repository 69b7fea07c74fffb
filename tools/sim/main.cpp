// pelmora-sim: plays many whole matches of three opponent files against a player that follows the
// opponents' rules with the personality of a fourth file, and prints how each seat fared.
//
//   pelmora-sim [--matches N] [--seed S] [--jobs N | --one-stream] [--json] [--trace FILE] [--check]
//               [--history FILE] ENEMY0 ENEMY1 ENEMY2 PLAYER
//   pelmora-sim --league [FOLDER] [--matches N] [--seed S] [--jobs N] [--json]
//
// A bad command line, an unreadable file, a history that cannot be written or a fault found by
// --check prints one line on standard error and exits with status 1. A damaged history is moved
// aside (said in one line) and a new one started, as the game does.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "storage/files.h"
#include "storage/history.h"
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

// Tells what the history found: a damaged file moved aside is said and the run goes on; any other
// notice (a file of a newer version, rows given up) is a failure, returned as its line.
std::string HistoryTrouble(pelmora::HistoryStore& store, const std::string& file) {
    std::string trouble;
    for (const pelmora::HistoryNotice& notice : store.TakeNotices()) {
        switch (notice.kind) {
            case pelmora::HistoryNotice::Kind::MovedAside:
                std::fprintf(stderr, "pelmora-sim: the history %s was damaged (%s); it was moved aside to %s\n",
                             file.c_str(), notice.reason.c_str(), notice.aside.c_str());
                break;
            case pelmora::HistoryNotice::Kind::NewerVersion:
                trouble = "the history " + file + " was made by a newer version of Pelmora";
                break;
            case pelmora::HistoryNotice::Kind::RowsDropped:
                trouble = "cannot write the history " + file + ": rows were given up";
                break;
        }
    }
    return trouble;
}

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

    // The history's player is the name the human's seat plays under, which the game would use as
    // its player file's name.
    std::unique_ptr<pelmora::HistoryStore> history;
    pelmora::sim::SimHistory simHistory;
    if (!options->history.empty()) {
        if (!pelmora::IsPlainName(records[3].Name)) {
            return Fail("--history needs a player whose name can name a file, not \"" + records[3].Name + "\"");
        }
        history = std::make_unique<pelmora::HistoryStore>(options->history);
        if (std::string trouble = HistoryTrouble(*history, options->history); !trouble.empty()) return Fail(trouble);
        if (history->State() != pelmora::HistoryState::Open) return Fail("cannot open the history " + options->history);
        simHistory.store = history.get();
        for (std::size_t k = 0; k < simHistory.opponentFiles.size(); ++k)
            simHistory.opponentFiles[k] = std::filesystem::path(options->files[k]).filename().string();
    }

    pelmora::sim::Simulation simulation(records, options->seed, options->check, trace.get(), simHistory);
    Progress progress(options->matches);
    const bool ran = simulation.Run(options->matches, options->Jobs(), options->oneStream,
                                    [&progress](long long done) { progress.Update(done); });
    progress.Finish(simulation.Tally().matches);
    if (history) {
        // The matches recorded before a failure stay in the history.
        std::string trouble = HistoryTrouble(*history, options->history);
        if (trouble.empty() && history->Flush() != pelmora::HistoryWrite::Written)
            trouble = "cannot write the history " + options->history;
        if (!trouble.empty()) return Fail(trouble);
    }
    if (!ran) return Fail(simulation.Failure());
    if (trace && std::fclose(trace.release()) != 0) return Fail("cannot write the trace " + options->trace);

    const pelmora::sim::SimTally& tally = simulation.Tally();
    std::cout << (options->json ? pelmora::sim::FormatJson(tally) : pelmora::sim::FormatTable(tally)) << std::flush;
    if (!std::cout) return Fail("cannot write the results to standard output");
    return 0;
}

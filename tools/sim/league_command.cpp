/*
 * Runs the league mode: RunLeagueCommand picks the folder (DefaultLeagueFolder when none is given)
 * and reads its opponent files. It then checks that at least kLeagueMinEntrants of them are
 * readable and hands them to RunLeague, with a progress callback that drives a ProgressBar. Last
 * it prints the table or the JSON built by league_report. Each failure ends in one FailLine and
 * status 1.
 */
#include "tools/sim/league_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <iostream>

#include "league/league.h"
#include "storage/data_home.h"
#include "tools/cli_message.h"
#include "tools/sim/league_report.h"

namespace pelmora::sim {

namespace {

using Clock = std::chrono::steady_clock;

// A bar on standard error that shows how far a league has come, when standard error is a terminal:
// first after a second, then as the callbacks come, finished with a line break.
class ProgressBar {
public:
    ProgressBar() : terminal_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}
    void Update(long long done, long long total) {
        // Nothing is drawn off a terminal, and a zero total would divide by zero below.
        if (!terminal_ || total <= 0) return;
        // Only the first drawing waits a second; once shown, the bar is redrawn on every callback.
        if (!shown_ && Clock::now() - start_ < std::chrono::seconds(1)) return;
        shown_ = true;
        constexpr int kWidth = 30;
        // With done = 50 and total = 200 this gives 7 hashes (7.5 truncated) and 23 dashes, shown
        // as 25%; the leading \r redraws the same line.
        const int filled = static_cast<int>(kWidth * done / total);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kWidth - filled), '-');
        std::fprintf(stderr, "\rpelmora-sim: [%s] %3lld%% %lld/%lld matches", bar.c_str(), 100 * done / total, done, total);
        std::fflush(stderr);
    }
    void Finish() {
        // A line break is written only after a bar was drawn, so quick leagues leave standard
        // error untouched; resetting shown_ keeps a second call from adding another one.
        if (!shown_) return;
        std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    bool terminal_;
    Clock::time_point start_;
    bool shown_ = false;
};

}  // namespace

std::filesystem::path DefaultLeagueFolder() {
    // The decision the programs make, without seeding anything: the tool only reads.
    const std::filesystem::path program = RunningProgramFolder().value_or(std::filesystem::path());
    if (IsPortableFolder(program)) return program / "enemy";
    const std::optional<std::filesystem::path> user = UserDataFolder(CurrentEnvironment());
    // Without a per-user folder, the program's own enemy folder is still returned.
    return user ? *user / "enemy" : program / "enemy";
}

int RunLeagueCommand(const SimOptions& options) {
    const std::filesystem::path folder =
        options.leagueFolder.empty() ? DefaultLeagueFolder() : std::filesystem::path(options.leagueFolder);
    league::LeagueFolder read = league::ReadLeagueFolder(folder);
    if (!read.error.empty()) return FailLine("pelmora-sim", read.error);
    // Unreadable files are reported but not fatal; only the count check below can stop the run.
    for (const std::string& line : read.unreadable) FailLine("pelmora-sim", "left out " + line);
    if (read.records.size() < static_cast<std::size_t>(league::kLeagueMinEntrants)) {
        return FailLine("pelmora-sim", "a league needs at least " + std::to_string(league::kLeagueMinEntrants) +
                                           " readable opponent files, but " + folder.string() + " holds " +
                                           std::to_string(read.records.size()));
    }

    ProgressBar bar;
    league::LeagueOptions league;
    league.matchesPerSeat = options.matches;
    league.seed = options.seed;
    league.jobs = options.Jobs();
    // The callback holds bar by reference; bar is declared before RunLeague is called and outlives
    // it.
    league.progress = [&bar](long long done, long long total) { bar.Update(done, total); };
    const league::LeagueResult result = league::RunLeague(read.records, league);
    // This is called before any failure line, so that line starts on a fresh row after the bar.
    bar.Finish();
    if (!result.completed) return FailLine("pelmora-sim", result.failure);

    std::cout << (options.json ? FormatLeagueJson(result, read.files, options.matches)
                               : FormatLeagueTable(result, read.files, options.matches))
              << std::flush;
    // The flush above makes a failed write show in the stream state checked here.
    if (!std::cout) return FailLine("pelmora-sim", "cannot write the results to standard output");
    return 0;
}

}  // namespace pelmora::sim

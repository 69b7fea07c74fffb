// How long one rating of an opponent takes, as Tarvok's strength strip and the start-up screen's
// opponent choice run it, against the width of the 95 % interval it gives: the bundled opponents
// and one more (a plain opponent, every setting at 50, as Tarvok's form after "clear") in a league
// of kRatingMatchesPerSeat and of other numbers of matches at each seat, on one thread. Counters:
// the matches played and the widest half interval of the table (in places).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "league/league.h"

namespace {

using namespace pelmora;

std::vector<EnemyData> Entrants() {
    league::LeagueFolder folder = league::ReadLeagueFolder(PELMORA_ENEMY_DIR);
    if (!folder.error.empty() || folder.records.empty()) {
        std::fprintf(stderr, "rating_bench: no opponents in %s\n", PELMORA_ENEMY_DIR);
        std::exit(1);
    }
    EnemyData edited;
    edited.Name = "edited";
    edited.AimHigh = edited.Lookahead = edited.Timidity = edited.Carelessness = 50;
    folder.records.insert(folder.records.begin(), edited);
    return folder.records;
}

void BM_Rating(benchmark::State& state) {
    const std::vector<EnemyData> entrants = Entrants();
    league::LeagueOptions options;
    options.matchesPerSeat = state.range(0);
    options.jobs = 1;
    double widest = 0.0;
    long long matches = 0;
    for (auto _ : state) {
        const league::LeagueResult result = league::RunLeague(entrants, options);
        if (!result.completed) {
            state.SkipWithError(result.failure.c_str());
            return;
        }
        matches = result.matches;
        for (const league::LeagueStanding& s : result.table) widest = std::max(widest, s.HalfWidth95());
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["half_width"] = widest;
}

BENCHMARK(BM_Rating)
    ->Arg(250)
    ->Arg(league::kRatingMatchesPerSeat)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// What pelmora-sim --league prints: a table for people, or one JSON object for programs.
#pragma once

#include <string>
#include <vector>

#include "league/league.h"

namespace pelmora::sim {

// Best first, one row per opponent: its place in the league, mean place with the half width of its
// 95 % confidence interval, first-place rate, scored Dobon calls made and suffered, then its name
// and file. Above them the numbers of opponents and matches and the seed.
std::string FormatLeagueTable(const league::LeagueResult& result, const std::vector<std::string>& files,
                              long long matchesPerSeat);

// {"opponents":N,"matches":M,"matches_per_seat":K,"seed":S,"table":[{"rank","name","file","matches",
// "mean_place","ci95","first_rate","placings":[4],"dobon_made","dobon_suffered"}, best first]}.
std::string FormatLeagueJson(const league::LeagueResult& result, const std::vector<std::string>& files,
                             long long matchesPerSeat);

}  // namespace pelmora::sim

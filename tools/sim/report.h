// What pelmora-sim prints: a table for people, or one JSON object for programs.
#pragma once

#include <string>

#include "tools/sim/simulation.h"

namespace pelmora::sim {

// Per seat: how often it finished 1st..4th, its mean final total and the scored Dobon calls it made
// and suffered; above them the numbers of matches and rounds and the seed. The name ends each row,
// so names of any width keep the columns straight.
std::string FormatTable(const SimTally& tally);

// {"matches":N,"rounds":R,"seed":S,"seats":[{"name","placings":[4 counts],"mean_total",
// "dobon_made","dobon_suffered"} for seats 0..3]} on one line.
std::string FormatJson(const SimTally& tally);

}  // namespace pelmora::sim

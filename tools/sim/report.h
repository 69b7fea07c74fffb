// What pelmora-sim prints: a table for people, or one JSON object for programs.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "tools/sim/simulation.h"

namespace pelmora::sim {

// Appends one printf-formatted row of a table to `out` (at most 255 bytes of it).
template <class... Args>
void AppendFormatted(std::string& out, const char* format, Args... args) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n > 0) out.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}

// `json` on one line and a line break, printable on a terminal: a name that is no valid UTF-8 (a
// damaged file or file name) is written with replacement signs rather than refused, and control
// characters are escaped.
std::string JsonLine(const nlohmann::ordered_json& json);

// Per seat: how often it finished 1st..4th, its mean final total and the scored Dobon calls it made
// and suffered; above them the numbers of matches and rounds and the seed. The name ends each row,
// so names of any width keep the columns straight.
std::string FormatTable(const SimTally& tally);

// {"matches":N,"rounds":R,"seed":S,"seats":[{"name","placings":[4 counts],"mean_total",
// "dobon_made","dobon_suffered"} for seats 0..3]} on one line.
std::string FormatJson(const SimTally& tally);

}  // namespace pelmora::sim

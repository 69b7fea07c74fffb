// pelmora-sim --league: ranks the opponent files of a folder.
#pragma once

#include <filesystem>

#include "tools/sim/sim_options.h"

namespace pelmora::sim {

// The folder a league ranks when none is given: the enemy folder of the data folder that Pelmora
// and Tarvok would use from the same folder (beside the program when that folder holds its data,
// else the per-user $XDG_DATA_HOME/Pelmora/enemy).
std::filesystem::path DefaultLeagueFolder();

// Reads the folder, plays the league and prints its table on standard output. A file that cannot
// be read is named in one line on standard error and left out. Returns the exit status: 1 with one
// line on standard error when the folder cannot be listed, holds fewer than four readable opponents
// or a match fails.
int RunLeagueCommand(const SimOptions& options);

}  // namespace pelmora::sim

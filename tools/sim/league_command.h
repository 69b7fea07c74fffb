// pelmora-sim --league: ranks the opponent files of a folder.
#pragma once

#include <filesystem>

#include "tools/sim/sim_options.h"

namespace pelmora::sim {

// The folder a league ranks when none is given: the enemy folder beside the program when there is
// one (the build's program folder, an unpacked copy), else the per-user data folder's
// ($XDG_DATA_HOME/Pelmora/enemy, or ~/.local/share/Pelmora/enemy).
std::filesystem::path DefaultLeagueFolder();

// Reads the folder, plays the league and prints its table on standard output. A file that cannot
// be read is named in one line on standard error and left out. Returns the exit status: 1 with one
// line on standard error when the folder cannot be listed, holds fewer than four readable opponents
// or a match fails.
int RunLeagueCommand(const SimOptions& options);

}  // namespace pelmora::sim

// The command line of pelmora-sim.
//
//   pelmora-sim [--matches N] [--seed S] [--json] [--trace FILE] [--check] ENEMY0 ENEMY1 ENEMY2 PLAYER
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::sim {

inline constexpr const char* kUsage =
    "usage: pelmora-sim [--matches N] [--seed S] [--json] [--trace FILE] [--check] ENEMY0 ENEMY1 ENEMY2 PLAYER\n"
    "Plays N whole matches (default 1000) with the opponent files ENEMY0..ENEMY2 at seats 0..2 and, at\n"
    "the human's seat, a player that follows the opponents' rules with the personality of the opponent\n"
    "file PLAYER, and prints how each seat fared.\n"
    "  --matches N   the number of matches\n"
    "  --seed S      the seed of the one random generator (default 1): the same seed, the same output\n"
    "  --json        print the results as one JSON object\n"
    "  --trace FILE  write every deal, move and score as one JSON object per line to FILE\n"
    "  --check       check the table after every event; exit 1 on the first fault\n";

inline constexpr long long kDefaultMatches = 1000;
inline constexpr std::uint64_t kDefaultSeed = 1;

struct SimOptions {
    long long matches = kDefaultMatches;
    std::uint64_t seed = kDefaultSeed;
    bool json = false;
    bool check = false;
    bool help = false;                 // --help: print the usage and stop
    std::string trace;                 // empty: no trace
    std::array<std::string, 4> files;  // the three opponents, then the human's personality
};

// Parses the arguments after the program's name. nullopt with *error set to a one-line reason on a
// bad command line.
std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, std::string* error);

}  // namespace pelmora::sim

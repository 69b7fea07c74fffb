// The command line of pelmora-sim.
//
//   pelmora-sim [--matches N] [--seed S] [--jobs N | --one-stream] [--json] [--trace FILE] [--check]
//               [--history FILE] ENEMY0 ENEMY1 ENEMY2 PLAYER
//   pelmora-sim --league [FOLDER] [--matches N] [--seed S] [--jobs N] [--json]
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::sim {

inline constexpr const char* kUsage =
    "usage: pelmora-sim [--matches N] [--seed S] [--jobs N | --one-stream] [--json] [--trace FILE] [--check]\n"
    "                   [--history FILE] ENEMY0 ENEMY1 ENEMY2 PLAYER\n"
    "Plays N whole matches (default 1000) with the opponent files ENEMY0..ENEMY2 at seats 0..2 and, at\n"
    "the human's seat, a player that follows the opponents' rules with the personality of the opponent\n"
    "file PLAYER, and prints how each seat fared.\n"
    "  --matches N   the number of matches\n"
    "  --seed S      the seed (default 1): each match's generator is seeded from it and the match's\n"
    "                number, so the same seed gives the same output on any number of threads\n"
    "  --jobs N      play on N threads (default: one for each core it may use)\n"
    "  --one-stream  play on one thread with one generator, seeded once, for all the matches in turn,\n"
    "                as earlier versions did: their output for a seed\n"
    "  --json        print the results as one JSON object\n"
    "  --trace FILE  write every deal, move and score as one JSON object per line to FILE\n"
    "  --check       check the table after every event; exit 1 on the first fault\n"
    "  --history FILE\n"
    "                add the matches in their order to the match history FILE (made if missing) as\n"
    "                the game records them: the player is PLAYER's name, the opponents are known by\n"
    "                their file names; Pelmora's 戦績 shows it as the data folder's history.sqlite\n"
    "\n"
    "usage: pelmora-sim --league [FOLDER] [--matches N] [--seed S] [--jobs N] [--json]\n"
    "Ranks every opponent file in FOLDER (default: the enemy folder of the program's data) against the\n"
    "others: each plays N matches (default 250) at each of the four seats, its table companions drawn\n"
    "in turn from the others, and the table gives each one's mean place with its 95 % confidence\n"
    "interval, first-place rate and Dobon calls made and suffered, best first.\n";

inline constexpr long long kDefaultMatches = 1000;
inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr long long kDefaultLeagueMatchesPerSeat = 250;
inline constexpr int kMaxJobs = 1024;

struct SimOptions {
    long long matches = kDefaultMatches;
    std::uint64_t seed = kDefaultSeed;
    bool json = false;
    bool check = false;
    bool help = false;                 // --help: print the usage and stop
    std::string trace;                 // empty: no trace
    std::string history;               // empty: no history written
    std::array<std::string, 4> files;  // the three opponents, then the human's personality
    int jobs = 0;                      // --jobs; 0: one thread for each core
    bool oneStream = false;            // --one-stream: one generator for all the matches in turn
    bool league = false;               // --league: rank the opponent files of a folder
    std::string leagueFolder;          // its FOLDER; empty: the program's enemy folder

    // The threads to play on: --jobs, or one for each core this process may use.
    int Jobs() const;
};

// Parses the arguments after the program's name. nullopt with *error set to a one-line reason on a
// bad command line.
std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, std::string* error);

}  // namespace pelmora::sim

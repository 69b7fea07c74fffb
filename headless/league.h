// A league of opponents: how strong each one is against the others.
//
// Every entrant plays the same number of whole matches at each of the four seats (the three
// opponents' seats and the human's, where the bot plays with the entrant's personality). The
// matches come in cycles of N matches for N entrants: in match k of cycle c the entrants k,
// k + d1, k + d2 and k + d3 (mod N) sit at seats 0..3, with the offsets d = 1 + (c + j) mod (N - 1)
// for j = 0, 1, 2. Each cycle seats every entrant once at every seat, and from cycle to cycle its
// table companions are drawn in turn from all the others. It needs at least four entrants.
//
// Each match is seeded from the league's seed and the match's index alone, and the tallies are
// whole-number sums, so a seed gives the same table however many threads play the matches. A run
// can be cancelled from another thread; the matches then stop at the next match boundary.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "records/records.h"

namespace pelmora::headless {

inline constexpr int kLeagueMinEntrants = 4;

struct LeagueOptions {
    long long matchesPerSeat = 250;  // matches every entrant plays at each seat (the cycles)
    std::uint64_t seed = 1;
    int jobs = 1;                    // threads that play matches, the calling one included
    // Set from any thread to stop the run early; RunLeague then returns with completed false.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread between matches, at most every 50 ms, with the matches played and
    // the matches in all.
    std::function<void(long long done, long long total)> progress;
};

// How one entrant fared.
struct LeagueStanding {
    std::size_t entrant = 0;              // its index in the entrants given
    std::string name;                     // the record's Name
    long long matches = 0;
    std::array<long long, 4> placings{};  // matches finished 1st..4th
    long long placeSum = 0;               // of the places 1..4
    long long placeSquares = 0;           // of their squares
    long long dobonMade = 0;              // scored Dobon calls by the entrant
    long long dobonSuffered = 0;          // scored Dobon calls on the entrant's card

    double MeanPlace() const;
    // Half the width of the 95 % confidence interval of the mean place (normal approximation with the
    // sample standard deviation); 0 with fewer than two matches.
    double HalfWidth95() const;
    double FirstRate() const;  // share of matches finished first, 0..1
};

struct LeagueResult {
    bool completed = false;       // false: cancelled, or a match failed (failure says why)
    std::string failure;
    long long matches = 0;        // matches played
    std::uint64_t seed = 0;
    // Best first: the lower mean place, then the higher first-place rate, then the entrant given first.
    std::vector<LeagueStanding> table;

    // The place (1-based) of entrant `entrant` in the table; 0 when it is not there.
    int RankOf(std::size_t entrant) const;
};

// The seats 0..3 of match `index` among `entrants` entrants (see the top of this file).
std::array<std::size_t, 4> LeagueSeats(std::size_t entrants, long long index);

// The seed of match `index` of a run seeded with `seed`.
std::uint64_t LeagueMatchSeed(std::uint64_t seed, long long index);

// Plays the league. Fewer than four entrants: completed false and a failure that says so.
LeagueResult RunLeague(const std::vector<EnemyData>& entrants, const LeagueOptions& options);

// The opponent files of a folder, for a league.
struct LeagueFolder {
    std::vector<std::string> files;       // the readable files' names, in name order
    std::vector<EnemyData> records;       // their records, in the same order
    std::vector<std::string> unreadable;  // one line each: the file's name and why it was left out
    std::vector<std::string> unreadableFiles;  // the names of those files alone
    std::string error;                    // the folder itself cannot be listed
};

// Reads every regular file of `folder` (temporary files of an interrupted write excepted) as an
// opponent file; a file that cannot be read is left out and named in `unreadable`.
LeagueFolder ReadLeagueFolder(const std::filesystem::path& folder);

}  // namespace pelmora::headless

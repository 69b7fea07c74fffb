// A league of opponents: how strong each one is against the others.
//
// Every entrant plays the same number of whole matches at each of the four seats (the three
// opponents' seats and the human's, where the bot plays with the entrant's personality). The
// matches come in cycles of N matches for N entrants. Cycle c lines the entrants up in an order of
// its own, drawn from the league's seed and c; in match k of the cycle the entrants at the places
// k + o0, k + o1, k + o2, k + o3 (mod N) of that order sit at seats 0..3. The four offsets o are
// chosen for N so that their twelve differences cover the nonzero residues mod N as evenly as they
// can. Each cycle therefore seats every entrant once at every seat, and any two entrants share a
// table equally often in a cycle, or at most once more than another pair; the order drawn afresh
// for every cycle makes the pairs that meet once more a different, random set each time, so that
// over a run nobody meets one opponent more than the others. It needs at least four entrants.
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
#include <optional>
#include <string>
#include <vector>

#include "records/records.h"

namespace pelmora::league {

inline constexpr int kLeagueMinEntrants = 4;

// Matches each opponent plays at each seat when Tarvok's strength strip or the start-up screen's
// opponent choice rates opponents: one number, so that both show the same figure for the same
// opponents. Each entrant then plays 4 x 500 = 2000 matches, and with the spread of places among the
// bundled opponents (a standard deviation of about 1.1) the 95 % interval of a mean place is about
// +-0.05: opponents a tenth of a place apart are told apart, where the bundled ones spread over
// about 2.2 to 3.1. The width shrinks only with the square root of the matches, the time grows with
// them: the strip's rating (the ten bundled opponents and the edited one, 5,500 matches, on the one
// thread it gets of two cores) takes about 1 s of one core of the development machine at 5,700
// matches/s, where +-0.035 would take 2 s (bench/rating_bench.cpp measures both). A second is as
// long as a user who has moved a bar should wait for its answer.
inline constexpr long long kRatingMatchesPerSeat = 500;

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

// Who sits where in the matches of a league (see the top of this file). Not thread-safe: every
// thread that plays matches keeps its own.
class LeagueSchedule {
public:
    // At least four entrants.
    LeagueSchedule(std::size_t entrants, std::uint64_t seed);

    // The entrants at seats 0..3 of match `index`.
    std::array<std::size_t, 4> Seats(long long index);

    // The places in a cycle's order of the entrants at seats 0..3 of its first match.
    const std::array<std::size_t, 4>& Offsets() const { return offsets_; }

private:
    std::size_t entrants_;
    std::uint64_t seed_;
    std::array<std::size_t, 4> offsets_{};
    long long cycle_ = -1;            // of the order held
    std::vector<std::size_t> order_;  // the entrants in cycle cycle_'s order
};

// The seed of match `index` of a run seeded with `seed`.
std::uint64_t LeagueMatchSeed(std::uint64_t seed, long long index);

// Plays the league. Fewer than four entrants: completed false and a failure that says so.
LeagueResult RunLeague(const std::vector<EnemyData>& entrants, const LeagueOptions& options);

// A file's size and last change, as a league found them before reading it.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // the file clock's ticks since its epoch

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`; nullopt, with *error set when given, when it cannot be had.
std::optional<FileStamp> StampOf(const std::filesystem::path& path, std::string* error = nullptr);

// The opponent files of a folder, for a league.
struct LeagueFolder {
    std::vector<std::string> files;       // the readable files' names, in name order
    std::vector<EnemyData> records;       // their records (hands empty: no mark interned), in the same order
    std::vector<FileStamp> stamps;        // their stamps, in the same order
    std::vector<std::string> unreadable;  // one line each: the file's name and why it was left out
    std::vector<std::string> unreadableFiles;   // the names of those files alone
    std::vector<FileStamp> unreadableStamps;    // and their stamps
    std::string error;                    // the folder itself cannot be listed
};

// Reads every regular file of `folder` (temporary files of an interrupted write excepted) as an
// opponent file; a file that cannot be read is left out and named in `unreadable`.
LeagueFolder ReadLeagueFolder(const std::filesystem::path& folder);

}  // namespace pelmora::league

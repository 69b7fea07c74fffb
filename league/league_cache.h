// The league results of the opponents in the folder enemy, kept in a small file in the data folder
// so that the start-up screen can show them at once. The file records the size and the time of last
// change of every opponent file the league read; it describes the folder only while the folder holds
// exactly those files, each with the same size and time.
//
// The file is UTF-8 text: a first line "pelmora-league 2", then one line per opponent file:
//   rank TAB mean place TAB half width of the 95 % interval TAB entrants TAB size TAB time TAB file name
// rank 0 for a file that was not ranked (unreadable, or too few opponents). The time is the file
// clock's ticks since its epoch. In the file name the bytes '%', TAB, CR and LF are written as %25,
// %09, %0D and %0A.
//
// The mean place and the half width are written with four decimals. The reader takes no field wider
// than the writer writes any value it accepts (the widths in league_cache.cpp), so no line is longer
// than kLeagueCacheLineBytes and a cache of a folder of n opponent files is at most
// LeagueCacheLimit(n) bytes. A longer file is refused unread: a file that cannot be the folder's
// cache (a huge or foreign file, one that a read-only data folder never lets the programs replace)
// costs a start one look at its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/league.h"

namespace pelmora::league {

struct LeagueCacheEntry {
    std::string file;        // the opponent file's name in enemy
    int rank = 0;            // 1..entrants; 0: not ranked
    double meanPlace = 0.0;
    double halfWidth = 0.0;  // of the 95 % confidence interval
    int entrants = 0;        // opponents in the league
    FileStamp stamp;         // of the file when the league read it

    bool operator==(const LeagueCacheEntry&) const = default;
};

// The name of the cache file in the data folder.
inline constexpr const char* kLeagueCacheName = "league.txt";

// The longest line the format allows, its line feed included: the widest rank (11 characters),
// mean place (6), half width (6), entrants (11), size (20) and time (20), a file name of the
// longest a folder holds (255 bytes) with every byte escaped (765), six tabs and the line feed.
inline constexpr std::size_t kLeagueCacheLineBytes = 846;

// The most bytes a cache of a folder of `files` opponent files can hold: its first line and one
// line a file, each at most kLeagueCacheLineBytes.
constexpr std::uintmax_t LeagueCacheLimit(std::size_t files) {
    return (static_cast<std::uintmax_t>(files) + 1) * kLeagueCacheLineBytes;
}

// The entries of a finished league of `folder` (every listed file, ranked or not), or of a folder
// with too few readable opponents for a league (none ranked).
std::vector<LeagueCacheEntry> LeagueCacheEntries(const LeagueFolder& folder, const LeagueResult& result);

// The text of a cache file of these entries.
std::string FormatLeagueCache(const std::vector<LeagueCacheEntry>& entries);

// Writes the cache file atomically. Returns success.
bool WriteLeagueCache(const std::filesystem::path& path, const std::vector<LeagueCacheEntry>& entries);

// The entries of a cache file's text; nullopt when it is no sound cache: a line that does not parse,
// a field wider than the writer writes it, a file name longer than a folder holds, a number that is
// not finite or out of its range (a mean place outside 1..4, a rank outside 1..entrants), ranks that
// do not run 1..entrants once each, or a file listed twice.
std::optional<std::vector<LeagueCacheEntry>> ParseLeagueCache(std::string_view text);

// The entries of the cache file at `path` while it still describes `enemyFolder`: it lists exactly
// the folder's opponent files, each with the size and time of last change it recorded. nullopt when
// it is missing, cannot be the folder's cache by its size (more than LeagueCacheLimit of the folder's
// files: refused unread), is no sound cache, or no longer describes the folder. Lists the folder
// once and reads the file once.
std::optional<std::vector<LeagueCacheEntry>> ReadCurrentLeagueCache(const std::filesystem::path& path,
                                                                    const std::filesystem::path& enemyFolder);

// What a league played for the cache gave.
struct LeagueRefresh {
    // The results of every opponent file, as the cache now holds them; empty when the folder cannot
    // be listed, the league failed or it was cancelled.
    std::vector<LeagueCacheEntry> entries;
    // The league did not end as a league ends (a match failed); nothing was written.
    bool failed = false;
};

// Plays the league of the opponent files in `enemyFolder` (when there are enough of them to rank)
// and writes its results as the cache file `path`. A league cancelled through options.cancel, or
// one that failed, writes nothing; a data folder that cannot be written keeps no cache, and the
// results are returned all the same.
LeagueRefresh RefreshLeagueCache(const std::filesystem::path& path, const std::filesystem::path& enemyFolder,
                                 const LeagueOptions& options);

}  // namespace pelmora::league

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
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "headless/league.h"

namespace pelmora::headless {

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

// The entries of a finished league of `folder` (every listed file, ranked or not), or of a folder
// with too few readable opponents for a league (none ranked).
std::vector<LeagueCacheEntry> LeagueCacheEntries(const LeagueFolder& folder, const LeagueResult& result);

// Writes the cache file atomically. Returns success.
bool WriteLeagueCache(const std::filesystem::path& path, const std::vector<LeagueCacheEntry>& entries);

// Reads the cache file; nullopt when it is missing or is no sound cache file: a line that does not
// parse, a number that is not finite or out of its range (a mean place outside 1..4, a rank outside
// 1..entrants), ranks that do not run 1..entrants once each, or a file listed twice.
std::optional<std::vector<LeagueCacheEntry>> ReadLeagueCache(const std::filesystem::path& path);

// Whether the cache still describes `enemyFolder`: it can be read, it lists exactly the folder's
// opponent files, and each of them has the size and time of last change the cache recorded.
bool LeagueCacheIsCurrent(const std::filesystem::path& path, const std::filesystem::path& enemyFolder);

}  // namespace pelmora::headless

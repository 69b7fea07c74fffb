// Feeds arbitrary text to the league cache's reader. A text it takes is written again: the writer's
// text must be no longer than a cache of that many files may be, and read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "league/league_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = pelmora::league::ParseLeagueCache(text);
    if (!entries) return 0;
    const std::string again = pelmora::league::FormatLeagueCache(*entries);
    if (again.size() > pelmora::league::LeagueCacheLimit(entries->size())) std::abort();
    const auto reread = pelmora::league::ParseLeagueCache(again);
    if (!reread || *reread != *entries) std::abort();
    return 0;
}

#include "league/league_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <type_traits>

#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora::league {

namespace {

constexpr std::string_view kHeader = "pelmora-league 2";

// The widest text of each field, as the writer writes any value the reader accepts: whole numbers
// with a sign where their type has one, the mean place (1..4) and the half width (0..3) with four
// decimals, and a file name of at most the 255 bytes a folder's entry may have, each byte escaped.
constexpr std::size_t kRankWidth = std::numeric_limits<int>::digits10 + 2;
constexpr std::size_t kMeanWidth = 6;   // "4.0000"
constexpr std::size_t kHalfWidth = 6;   // "3.0000"
constexpr std::size_t kEntrantsWidth = std::numeric_limits<int>::digits10 + 2;
constexpr std::size_t kSizeWidth = std::numeric_limits<std::uintmax_t>::digits10 + 1;
constexpr std::size_t kTimeWidth = std::numeric_limits<std::int64_t>::digits10 + 2;
constexpr std::size_t kNameBytes = 255;
constexpr std::size_t kNameWidth = 3 * kNameBytes;
constexpr std::size_t kFieldWidths[7] = {kRankWidth, kMeanWidth, kHalfWidth, kEntrantsWidth,
                                         kSizeWidth, kTimeWidth, kNameWidth};
static_assert(kRankWidth + kMeanWidth + kHalfWidth + kEntrantsWidth + kSizeWidth + kTimeWidth + kNameWidth + 6 + 1 ==
              kLeagueCacheLineBytes);
static_assert(kHeader.size() + 1 <= kLeagueCacheLineBytes);

std::string EscapeName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeName(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 3 > text.size()) return std::nullopt;
        const auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || ptr != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

// A number and the tab after it.
template <class T>
void AppendNumber(std::string& out, T value) {
    char digits[64];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>) r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    else r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
    out += '\t';
}

template <class T>
bool Parse(std::string_view text, T& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A mean place or half width as the writer writes it: digits, and a point with one to four
// decimals after it. No sign, no exponent, no "nan" or "inf".
bool ParseDecimal(std::string_view text, double& value) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(decimals)) return false;
    if (point != std::string_view::npos && (decimals.empty() || decimals.size() > 4)) return false;
    return Parse(text, value);
}

// Whether the entries read from a cache file can be shown: finite numbers in their ranges, ranks
// 1..entrants once each among the ranked files, each file once. Anything else is a damaged or
// foreign file, and the league is played again rather than showing it.
bool Sound(const std::vector<LeagueCacheEntry>& entries) {
    std::set<std::string> files;
    std::vector<bool> ranks;
    int entrants = -1;
    for (const LeagueCacheEntry& e : entries) {
        if (!files.insert(e.file).second) return false;
        if (!std::isfinite(e.meanPlace) || !std::isfinite(e.halfWidth) || e.rank < 0 || e.entrants < 0) return false;
        if (e.rank == 0) {
            if (e.meanPlace != 0.0 || e.halfWidth != 0.0) return false;
            continue;
        }
        if (entrants < 0) {
            entrants = e.entrants;
            if (entrants < kLeagueMinEntrants || static_cast<std::size_t>(entrants) > entries.size()) return false;
            ranks.assign(static_cast<std::size_t>(entrants) + 1, false);
        }
        // A mean of places 1..4 lies in 1..4; the half width of its interval is at most 1.96 x 1.5 /
        // sqrt(n - 1) for n >= 2 matches, below 3.
        if (e.entrants != entrants || e.rank > entrants || ranks[static_cast<std::size_t>(e.rank)] ||
            e.meanPlace < 1.0 || e.meanPlace > 4.0 || e.halfWidth < 0.0 || e.halfWidth > 3.0)
            return false;
        ranks[static_cast<std::size_t>(e.rank)] = true;
    }
    return entrants < 0 || std::count(ranks.begin(), ranks.end(), true) == entrants;
}

// The opponent files of a folder as a league reads them: regular files, temporary files excepted.
std::optional<std::set<std::string>> OpponentFiles(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        if (IsListedFile(*it)) names.insert(it->path().filename().string());
    }
    return names;
}

}  // namespace

std::vector<LeagueCacheEntry> LeagueCacheEntries(const LeagueFolder& folder, const LeagueResult& result) {
    std::vector<LeagueCacheEntry> entries;
    for (std::size_t k = 0; k < folder.files.size(); ++k) {
        LeagueCacheEntry e;
        e.file = folder.files[k];
        e.stamp = folder.stamps[k];
        if (result.completed) {
            e.rank = result.RankOf(k);
            if (e.rank > 0) {
                const LeagueStanding& s = result.table[static_cast<std::size_t>(e.rank - 1)];
                e.meanPlace = s.MeanPlace();
                e.halfWidth = s.HalfWidth95();
                e.entrants = static_cast<int>(result.table.size());
            }
        }
        entries.push_back(std::move(e));
    }
    // The unreadable files are listed unranked, so that the cache still describes the folder.
    for (std::size_t k = 0; k < folder.unreadableFiles.size(); ++k) {
        LeagueCacheEntry e;
        e.file = folder.unreadableFiles[k];
        e.stamp = folder.unreadableStamps[k];
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string FormatLeagueCache(const std::vector<LeagueCacheEntry>& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const LeagueCacheEntry& e : entries) {
        // to_chars, not printf: the programs run under the user's locale, whose decimal sign may be
        // a comma.
        AppendNumber(text, e.rank);
        AppendNumber(text, e.meanPlace);
        AppendNumber(text, e.halfWidth);
        AppendNumber(text, e.entrants);
        AppendNumber(text, e.stamp.size);
        AppendNumber(text, e.stamp.modified);
        text += EscapeName(e.file);
        text += '\n';
    }
    return text;
}

bool WriteLeagueCache(const std::filesystem::path& path, const std::vector<LeagueCacheEntry>& entries) {
    const std::string text = FormatLeagueCache(entries);
    return WriteFileAtomically(path, Bytes(text.begin(), text.end()));
}

std::optional<std::vector<LeagueCacheEntry>> ParseLeagueCache(std::string_view rest) {
    const auto nextLine = [&rest]() -> std::optional<std::string_view> {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    };
    if (nextLine() != kHeader) return std::nullopt;
    std::vector<LeagueCacheEntry> entries;
    while (!rest.empty()) {
        const std::optional<std::string_view> line = nextLine();
        if (!line) return std::nullopt;
        const std::vector<std::string_view> fields = SplitTabs(*line);
        if (fields.size() != 7) return std::nullopt;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (fields[k].size() > kFieldWidths[k]) return std::nullopt;
        }
        LeagueCacheEntry e;
        std::optional<std::string> file = UnescapeName(fields[6]);
        if (!file || file->empty() || file->size() > kNameBytes || !Parse(fields[0], e.rank) ||
            !ParseDecimal(fields[1], e.meanPlace) || !ParseDecimal(fields[2], e.halfWidth) || !Parse(fields[3], e.entrants) ||
            !Parse(fields[4], e.stamp.size) || !Parse(fields[5], e.stamp.modified))
            return std::nullopt;
        e.file = std::move(*file);
        entries.push_back(std::move(e));
    }
    if (!Sound(entries)) return std::nullopt;
    return entries;
}

std::optional<std::vector<LeagueCacheEntry>> ReadCurrentLeagueCache(const std::filesystem::path& path,
                                                                    const std::filesystem::path& enemyFolder) {
    const auto files = OpponentFiles(enemyFolder);
    if (!files) return std::nullopt;
    // A file longer than any cache of these files could be is refused before a byte of it is read.
    const std::optional<Bytes> bytes = ReadWholeFile(path, LeagueCacheLimit(files->size()), nullptr);
    if (!bytes) return std::nullopt;
    auto entries = ParseLeagueCache(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!entries || entries->size() != files->size()) return std::nullopt;
    for (const LeagueCacheEntry& e : *entries) {
        // Each file is listed once (ParseLeagueCache), so as many names all found are the same set.
        if (files->count(e.file) == 0 || StampOf(enemyFolder / e.file) != e.stamp) return std::nullopt;
    }
    return entries;
}

LeagueRefresh RefreshLeagueCache(const std::filesystem::path& path, const std::filesystem::path& enemyFolder,
                                 const LeagueOptions& options) {
    const LeagueFolder folder = ReadLeagueFolder(enemyFolder);
    const bool enough = folder.records.size() >= static_cast<std::size_t>(kLeagueMinEntrants);
    const LeagueResult result = enough ? RunLeague(folder.records, options) : LeagueResult{};
    LeagueRefresh refresh;
    if (options.cancel && *options.cancel) return refresh;
    // A league that failed is not kept: the next start plays it again.
    refresh.failed = enough && !result.completed;
    if (!folder.error.empty() || refresh.failed) return refresh;
    refresh.entries = LeagueCacheEntries(folder, result);
    // A data folder that cannot be written keeps no cache: the results are shown all the same.
    WriteLeagueCache(path, refresh.entries);
    return refresh;
}

}  // namespace pelmora::league

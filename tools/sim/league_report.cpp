/*
 * Turns a LeagueResult into the two outputs of the league mode, both in the order of result.table,
 * with rank k + 1 for row k. Each standing's entrant index picks its file name from files. An
 * index outside files leaves the file out of the table and empty in the JSON.
 */
#include "tools/sim/league_report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "tools/cli_message.h"
#include "tools/sim/report.h"

namespace pelmora::sim {

std::string FormatLeagueTable(const league::LeagueResult& result, const std::vector<std::string>& files,
                              long long matchesPerSeat) {
    std::string out;
    // The seed is cast to unsigned long long to match %llu.
    AppendFormatted(out, "%zu opponents, %lld matches (%lld at each seat for each), seed %llu\n", result.table.size(),
                    result.matches, matchesPerSeat, static_cast<unsigned long long>(result.seed));
    out += "rank  mean place  95% CI  1st place  dobon made  dobon suffered  name (file)\n";
    for (std::size_t k = 0; k < result.table.size(); ++k) {
        const league::LeagueStanding& s = result.table[k];
        AppendFormatted(out, "%4zu  %10.2f  \xC2\xB1%5.2f  %8.1f%%  %10lld  %14lld  ", k + 1, s.MeanPlace(), s.HalfWidth95(),
                        100.0 * s.FirstRate(), s.dobonMade, s.dobonSuffered);
        // Names and file names come from opponent files, so they go through PrintableText before
        // they reach a terminal.
        out += PrintableText(s.name);
        // The file is added only when it differs from the name, so a file named like its opponent
        // shows once.
        if (s.entrant < files.size() && files[s.entrant] != s.name) out += " (" + PrintableText(files[s.entrant]) + ")";
        out += '\n';
    }
    return out;
}

std::string FormatLeagueJson(const league::LeagueResult& result, const std::vector<std::string>& files,
                             long long matchesPerSeat) {
    // ordered_json keeps keys in insertion order, so the fields appear in the order they are set
    // below.
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < result.table.size(); ++k) {
        const league::LeagueStanding& s = result.table[k];
        nlohmann::ordered_json entry;
        entry["rank"] = k + 1;
        entry["name"] = s.name;
        entry["file"] = s.entrant < files.size() ? files[s.entrant] : std::string();
        entry["matches"] = s.matches;
        entry["mean_place"] = s.MeanPlace();
        entry["ci95"] = s.HalfWidth95();
        entry["first_rate"] = s.FirstRate();
        entry["placings"] = s.placings;
        entry["dobon_made"] = s.dobonMade;
        entry["dobon_suffered"] = s.dobonSuffered;
        table.push_back(std::move(entry));
    }
    nlohmann::ordered_json json;
    json["opponents"] = result.table.size();
    json["matches"] = result.matches;
    json["matches_per_seat"] = matchesPerSeat;
    json["seed"] = result.seed;
    json["table"] = std::move(table);
    return JsonLine(json);
}

}  // namespace pelmora::sim

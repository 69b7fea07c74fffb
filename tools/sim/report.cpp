/*
 * Turns a finished run's SimTally into output. FormatTable writes a fixed-width text table with
 * one row per seat and the name last. FormatJson builds one ordered JSON object and hands it to
 * JsonLine, which dumps it on one line. Both measure every placing against the tally's match count
 * and take the mean column from MeanTotal.
 */
#include "tools/sim/report.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "tools/cli_message.h"

namespace pelmora::sim {

namespace {

// The share of `whole` as a percentage, or 0 when no match was counted, so an empty tally prints
// 0.0 instead of dividing by zero; 250 of 1000 gives 25.0.
double Percent(long long part, long long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

std::string JsonLine(const nlohmann::ordered_json& json) {
    // An indent of -1 gives one compact line, and the replace handler writes replacement
    // characters for bytes that are not valid UTF-8 instead of throwing.
    return PrintableJson(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + "\n";
}

std::string FormatTable(const SimTally& tally) {
    std::string out;
    AppendFormatted(out, "%lld matches, %lld rounds, seed %llu\n", tally.matches, tally.rounds,
                    static_cast<unsigned long long>(tally.seed));
    // The header's column widths match the widths in the row format below.
    out += "seat     1st     2nd     3rd     4th  mean total  dobon made  dobon suffered  name\n";
    for (std::size_t seat = 0; seat < tally.seats.size(); ++seat) {
        const SeatTally& s = tally.seats[seat];
        AppendFormatted(out, "%4zu  %5.1f%%  %5.1f%%  %5.1f%%  %5.1f%%  %10.1f  %10lld  %14lld  ", seat,
                        Percent(s.placings[0], tally.matches), Percent(s.placings[1], tally.matches),
                        Percent(s.placings[2], tally.matches), Percent(s.placings[3], tally.matches),
                        tally.MeanTotal(static_cast<int>(seat)), s.dobonMade, s.dobonSuffered);
        out += PrintableText(s.name);
        if (seat == kHumanSeat) out += " (human's seat)";
        out += '\n';
    }
    return out;
}

std::string FormatJson(const SimTally& tally) {
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (std::size_t seat = 0; seat < tally.seats.size(); ++seat) {
        const SeatTally& s = tally.seats[seat];
        nlohmann::ordered_json entry;
        entry["name"] = s.name;
        entry["placings"] = s.placings;
        entry["mean_total"] = tally.MeanTotal(static_cast<int>(seat));
        entry["dobon_made"] = s.dobonMade;
        entry["dobon_suffered"] = s.dobonSuffered;
        seats.push_back(std::move(entry));
    }
    // ordered_json keeps keys in insertion order, so the object reads matches, rounds, seed,
    // seats.
    nlohmann::ordered_json json;
    json["matches"] = tally.matches;
    json["rounds"] = tally.rounds;
    json["seed"] = tally.seed;
    json["seats"] = std::move(seats);
    return JsonLine(json);
}

}  // namespace pelmora::sim

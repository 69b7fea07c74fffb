// The match history as CSV: one line per match and one per round, UTF-8, a header line first, lines
// ended by CR LF, for a spreadsheet or a script.
//
// Columns, in this order (a line leaves empty the columns that are not its kind's):
//   kind                          "match" or "round"
//   match                         the match's key; a round's names its match
//   round                         a round's number in its match
//   player                        the player file's name
//   name0..name3, file0..file2    the seats' names and the opponents' files (empty where not known)
//   ending                        a round's end: "out" (a seat went out) or "dobon"
//   out_seat, caller, called_on   seats 0..3 (3 is the player); empty when not that kind of end
//   hand0..hand3, jmul0..jmul3    base points and J multipliers (empty in rounds kept without them)
//   points0..points3              round points
//   total0..total3                totals after the round; a match's last or final totals
//   place0..place3                a finished match's places 1..4
//   rounds, finished              a match's rounds recorded and whether it ended (1 or 0)
//   player_points, rounds_won_out,
//   dobons_on_player0..2,
//   dobons_by_player0..2          a match's rounds from the player's side: their round points
//                                 summed, rounds they went out, Dobons seat k called on them and
//                                 they called on seat k
//   started, ended, time          when a match began and ended and a round was scored, in UTC
//                                 as 2024-05-01T12:34:56Z
//
// A field holding a comma, a double quote or a line break is put in double quotes, a double quote
// in it doubled. A text (a name, a file, the player, the key) that starts with = + - @ TAB CR or an
// apostrophe is written with an apostrophe before it, so that a spreadsheet never takes a name
// for a formula; the reader takes that apostrophe off again.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/history_rows.h"

namespace pelmora {

struct HistoryRows {
    std::vector<HistoryMatch> matches;  // in the order recorded
    std::vector<HistoryRound> rounds;   // each match's in order
    friend bool operator==(const HistoryRows&, const HistoryRows&) = default;
};

// The CSV text: each match's line followed by its rounds' lines, in the order given; rounds whose
// match is not among `matches` come last.
std::string HistoryCsv(const HistoryRows& rows);

// Reads a text written by HistoryCsv back. Columns are found by the header's names, so their order
// may differ and unknown columns are skipped. nullopt with a one-line reason (naming the line) when
// the text is not such a CSV.
std::optional<HistoryRows> ParseHistoryCsv(std::string_view text, std::string* error);

}  // namespace pelmora

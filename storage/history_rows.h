// The rows of the match history: one per round scored and one per match, as the history database
// keeps them, its CSV export writes them and the figures read them.
//
// The player is the player file's name (not the name stored inside the file). Seats are 0, 1, 2 for
// the opponents and 3 for the player. Points are penalties: the lowest total wins a match.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// A moment in the history: whole seconds since 1970-01-01 00:00 UTC.
using HistoryTime = std::int64_t;

// How a round ended.
enum class RoundEnding : int {
    WentOut = 0,  // a seat played its last card
    Dobon = 1,    // a seat called Dobon on the card another seat had just played
};

// Who sat at the table.
struct HistorySeats {
    std::array<std::string, 4> names;  // as shown at the table; 3 is the player's
    std::array<std::string, 3> files;  // the opponents' file names; empty where not known
    friend bool operator==(const HistorySeats&, const HistorySeats&) = default;
};

// How one round ended and what it counted, as the caller hands it over.
struct RoundResult {
    RoundEnding ending = RoundEnding::WentOut;
    int outSeat = -1;   // WentOut: the seat that went out (0..3); -1 otherwise
    int caller = -1;    // Dobon: the seat that called (0..3); -1 otherwise
    int calledOn = -1;  // Dobon: the seat whose card was called on (0..3); -1 otherwise
    std::array<int, 4> handPoints{};              // each hand's base points as counted
    std::array<int, 4> jMultipliers{1, 1, 1, 1};  // each hand's J multiplier (1, 2, 4, ...)
    std::array<int, 4> points{};                  // each seat's round points, the Dobon's tripling and credit in
    std::array<int, 4> totals{};                  // each seat's total after the round
    HistoryTime time = 0;                         // when it was scored
};

// The outcome of a finished match, as the caller hands it over.
struct HistoryMatchEnd {
    std::array<int, 4> totals{};  // final totals
    std::array<int, 4> places{};  // each seat's place, 1..4 (the ranking of the match end)
    HistoryTime time = 0;         // when it ended
};

// One round as the history keeps it.
struct HistoryRound {
    std::string match;   // the key of its match
    int number = 0;      // 1 for the first round recorded of the match, then 2, 3, ...
    std::string player;  // the player file's name
    HistorySeats seats;
    RoundEnding ending = RoundEnding::WentOut;
    int outSeat = -1;
    int caller = -1;
    int calledOn = -1;
    // Base points and J multipliers are kept from schema version 2 on; rounds of version 1 lack them.
    std::array<std::optional<int>, 4> handPoints;
    std::array<std::optional<int>, 4> jMultipliers;
    std::array<int, 4> points{};
    std::array<int, 4> totals{};
    HistoryTime time = 0;
    friend bool operator==(const HistoryRound&, const HistoryRound&) = default;
};

// One match as the history keeps it: written with its first round, completed at its end.
struct HistoryMatch {
    std::string match;   // its key: 16 hexadecimal digits drawn at random when it began
    std::string player;  // the player file's name
    HistorySeats seats;
    int rounds = 0;               // rounds recorded
    std::array<int, 4> totals{};  // after the last round recorded; the final totals once finished
    bool finished = false;        // the match ended (a match left and never resumed stays unfinished)
    std::array<int, 4> places{};  // each seat's place 1..4 once finished; 0 before
    HistoryTime started = 0;
    std::optional<HistoryTime> ended;  // once finished
    // The player's side of the rounds recorded, kept with the match so that a player's figures
    // need not read every round.
    int playerPoints = 0;                // the player's round points summed
    int roundsWonOut = 0;                // rounds the player ended by going out
    std::array<int, 3> dobonsOnPlayer{};  // rounds in which opponent seat k called Dobon on the player
    std::array<int, 3> dobonsByPlayer{};  // rounds in which the player called Dobon on opponent seat k
    friend bool operator==(const HistoryMatch&, const HistoryMatch&) = default;
};

}  // namespace pelmora

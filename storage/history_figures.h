// What a player's history says about them: placings, totals, runs, rounds, and how each opponent
// fares against them. Computed from the player's match rows alone: each carries the player's side
// of its rounds, so the figures cost one row per match, not one per round.
//
// Only finished matches have places and final totals; a match left and never resumed counts as
// played, and its rounds count, but it has no place. A value that has nothing to be computed from (an
// average over no match) is empty, never zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/history_rows.h"

namespace pelmora {

// The player against one opponent (seats 0..2), over the matches they sat at the same table.
struct TogetherFigures {
    int matches = 0;   // matches together, finished or not
    int finished = 0;  // of them finished
    std::optional<double> theirAveragePlace;  // over the finished ones (each seat they held counts)
    std::optional<double> myAveragePlace;     // the player's, over the same finished matches
    int myFirsts = 0;                         // the player's first places in them
    std::int64_t dobonsOnMe = 0;              // rounds in which they called Dobon on the player
    std::int64_t dobonsByMe = 0;              // rounds in which the player called Dobon on them
    friend bool operator==(const TogetherFigures&, const TogetherFigures&) = default;
};

// An opponent by name, all its files together, and apart for each file where it is known.
struct OpponentFigures {
    std::string name;
    TogetherFigures all;
    struct ByFile {
        std::string file;
        TogetherFigures figures;
        friend bool operator==(const ByFile&, const ByFile&) = default;
    };
    std::vector<ByFile> byFile;  // in file-name order; seats whose file is unknown are only in `all`
    friend bool operator==(const OpponentFigures&, const OpponentFigures&) = default;
};

struct PlayerFigures {
    int matchesPlayed = 0;    // every match with a row, finished or not
    int matchesFinished = 0;
    std::array<int, 4> placeCounts{};                // first .. fourth places
    std::optional<std::array<double, 4>> placeRates;  // placeCounts / matchesFinished
    std::optional<double> averagePlace;
    // The lowest (best) and highest (worst) final total of a finished match.
    std::optional<int> bestTotal;
    std::optional<int> worstTotal;
    int longestFirstRun = 0;  // most first places in a row, finished matches in the order recorded

    std::int64_t roundsPlayed = 0;
    std::int64_t roundsWonOut = 0;     // the player went out
    std::int64_t roundsWonDobon = 0;   // the player called Dobon
    std::int64_t roundsLostDobon = 0;  // Dobon was called on the player
    std::optional<double> averageRoundPoints;

    std::vector<OpponentFigures> opponents;  // in name order

    // The average place of the finished matches, oldest first: entry k averages matches
    // k - window + 1 .. k (fewer at the start). For a chart of how the player is doing.
    std::vector<double> averagePlaceTrend;
    int trendWindow = 0;
};

inline constexpr int kDefaultTrendWindow = 10;

// The figures of a player from their matches, in the order recorded. Empty when there is none: no
// record, which is not the same as zero. A trend window below 1 counts as 1.
std::optional<PlayerFigures> ComputeFigures(std::span<const HistoryMatch> matches,
                                            int trendWindow = kDefaultTrendWindow);

}  // namespace pelmora

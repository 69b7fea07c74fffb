/*
 * Turns a player's match rows into PlayerFigures in one pass over the span. Each finished match
 * with a valid place feeds the placing counts, best and worst totals, first-place run and trend
 * list, and every match feeds the round counts and the per-opponent sums. Opponents are grouped in
 * a std::map by seat name, each with one TogetherSums for the name and one per known file. Only
 * after the pass are averages, rates and the trend derived from these sums.
 */
#include "storage/history_figures.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace pelmora {

namespace {

// The player's seat; the opponent loop runs over the seats below it, 0..2.
constexpr int kPlayerSeat = 3;

bool IsPlace(int place) { return place >= 1 && place <= 4; }

// Empty rather than zero when there is nothing to average: Average(7, 0) is nullopt, while
// Average(7, 2) is 3.5.
std::optional<double> Average(std::int64_t sum, std::int64_t count) {
    if (count <= 0) return std::nullopt;
    return static_cast<double>(sum) / static_cast<double>(count);
}

// Sums for one opponent (or one of its files) before the averages are taken.
struct TogetherSums {
    int matches = 0;
    int finished = 0;
    std::int64_t theirPlaces = 0;
    int theirSeats = 0;  // seats they held in finished matches
    std::int64_t myPlaces = 0;
    int myFirsts = 0;
    std::int64_t dobonsOnMe = 0;
    std::int64_t dobonsByMe = 0;
    // The match that last counted, so that an opponent at two seats of one match counts it once.
    std::size_t lastMatch = SIZE_MAX;

    TogetherFigures Figures() const {
        TogetherFigures f;
        f.matches = matches;
        f.finished = finished;
        f.theirAveragePlace = Average(theirPlaces, theirSeats);
        f.myAveragePlace = Average(myPlaces, finished);
        f.myFirsts = myFirsts;
        f.dobonsOnMe = dobonsOnMe;
        f.dobonsByMe = dobonsByMe;
        return f;
    }
};

struct OpponentSums {
    TogetherSums all;
    std::map<std::string, TogetherSums> byFile;

    // The sums of `file`'s line and the name's line, in that order; no file line for an unknown file.
    template <class F>
    void ForEach(const std::string& file, F&& f) {
        f(all);
        // byFile[file] creates the file's sums on first use; a seat with an empty file adds only
        // to `all`.
        if (!file.empty()) f(byFile[file]);
    }
};

}  // namespace

std::optional<PlayerFigures> ComputeFigures(std::span<const HistoryMatch> matches, int trendWindow) {
    if (matches.empty()) return std::nullopt;
    // Clamped so that the trend's divisor below is never zero.
    trendWindow = std::max(trendWindow, 1);

    PlayerFigures f;
    f.trendWindow = trendWindow;
    std::map<std::string, OpponentSums> opponents;
    std::vector<int> places;  // the player's, finished matches in order
    std::int64_t placeSum = 0;
    int run = 0;
    std::int64_t pointSum = 0;

    for (std::size_t index = 0; index < matches.size(); ++index) {
        const HistoryMatch& m = matches[index];
        ++f.matchesPlayed;
        const int mine = m.places[kPlayerSeat];
        // A finished match whose stored place is outside 1..4 is treated like an unfinished one
        // for every place-based figure.
        const bool placed = m.finished && IsPlace(mine);
        if (placed) {
            ++f.matchesFinished;
            ++f.placeCounts[mine - 1];
            placeSum += mine;
            places.push_back(mine);
            const int total = m.totals[kPlayerSeat];
            // Points are penalties, so the best total is the lowest.
            f.bestTotal = f.bestTotal ? std::min(*f.bestTotal, total) : total;
            f.worstTotal = f.worstTotal ? std::max(*f.worstTotal, total) : total;
            // Only placed matches reach this step, so an unfinished match neither extends nor
            // breaks the run: places 1, 1, (unfinished), 1, 2 give a longest run of 3.
            run = mine == 1 ? run + 1 : 0;
            f.longestFirstRun = std::max(f.longestFirstRun, run);
        }
        for (int seat = 0; seat < kPlayerSeat; ++seat) {
            opponents[m.seats.names[seat]].ForEach(m.seats.files[seat], [&](TogetherSums& s) {
                // When one name holds two seats of a match, the per-match counts happen once. That
                // name's places and Dobons still add once per seat. The name's sums and the file's
                // sums are separate objects, so each tracks this on its own.
                const bool firstSeat = s.lastMatch != index;
                s.lastMatch = index;
                if (firstSeat) {
                    ++s.matches;
                    if (placed) {
                        ++s.finished;
                        s.myPlaces += mine;
                        if (mine == 1) ++s.myFirsts;
                    }
                }
                // Their places count only in matches where the player placed, the same matches
                // that myAveragePlace averages.
                if (placed && IsPlace(m.places[seat])) {
                    s.theirPlaces += m.places[seat];
                    ++s.theirSeats;
                }
                s.dobonsOnMe += m.dobonsOnPlayer[seat];
                s.dobonsByMe += m.dobonsByPlayer[seat];
            });
            // The per-seat Dobon counts summed over the three opponents give the player's own
            // totals.
            f.roundsWonDobon += m.dobonsByPlayer[seat];
            f.roundsLostDobon += m.dobonsOnPlayer[seat];
        }
        f.roundsPlayed += m.rounds;
        f.roundsWonOut += m.roundsWonOut;
        pointSum += m.playerPoints;
    }

    if (f.matchesFinished > 0) {
        std::array<double, 4> rates{};
        // placeCounts {2, 1, 1, 0} over 4 finished matches give rates {0.5, 0.25, 0.25, 0}.
        for (int k = 0; k < 4; ++k) rates[k] = static_cast<double>(f.placeCounts[k]) / f.matchesFinished;
        f.placeRates = rates;
    }
    f.averagePlace = Average(placeSum, f.matchesFinished);
    f.averageRoundPoints = Average(pointSum, f.roundsPlayed);

    f.averagePlaceTrend.reserve(places.size());
    std::int64_t windowSum = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        windowSum += places[k];
        // Sliding window: a window of 3 over places 1, 2, 4, 3 gives sums 1, 3, 7, 9 and averages
        // 1, 1.5, 2.33, 3. The last sum drops the first place.
        if (k >= static_cast<std::size_t>(trendWindow)) windowSum -= places[k - trendWindow];
        const std::size_t count = std::min(k + 1, static_cast<std::size_t>(trendWindow));
        f.averagePlaceTrend.push_back(static_cast<double>(windowSum) / static_cast<double>(count));
    }

    f.opponents.reserve(opponents.size());
    // Map iteration yields the opponents in name order and each opponent's files in file-name
    // order.
    for (const auto& [name, sums] : opponents) {
        OpponentFigures o;
        o.name = name;
        o.all = sums.all.Figures();
        for (const auto& [file, fileSums] : sums.byFile) o.byFile.push_back({file, fileSums.Figures()});
        f.opponents.push_back(std::move(o));
    }
    return f;
}

}  // namespace pelmora

// Histories made by hand for the tests of the match history: a round or a match in one line; and
// a connection of a test's own to a history file.
#pragma once

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/history.h"

namespace pelmora::testing {

inline constexpr HistoryTime kHistoryT0 = 1'714'560'000;  // 2024-05-01T10:40:00Z

// A round that `seat` ended by going out; the player (seat 3) scores `playerPoints`.
inline RoundResult WentOut(int seat, int playerPoints) {
    RoundResult r;
    r.ending = RoundEnding::WentOut;
    r.outSeat = seat;
    r.points = {10, 20, 30, playerPoints};
    r.points[seat] = 0;
    r.handPoints = r.points;
    return r;
}

// A round in which `caller` called Dobon on `calledOn`; the player scores `playerPoints`.
inline RoundResult Dobon(int caller, int calledOn, int playerPoints) {
    RoundResult r;
    r.ending = RoundEnding::Dobon;
    r.caller = caller;
    r.calledOn = calledOn;
    r.points = {10, 20, 30, playerPoints};
    if (calledOn == 3) {
        r.points[caller] = -playerPoints;
    } else if (caller == 3) {
        r.points[calledOn] = -playerPoints;
    } else {
        r.points[calledOn] = 3 * 25;
        r.points[caller] = -3 * 25;
    }
    r.handPoints = {10, 20, 30, 25};
    r.handPoints[caller] = 0;
    return r;
}

// A match as the history receives it: its rounds, and its places once it ends.
struct MatchPlan {
    std::string player;
    HistorySeats seats;
    std::vector<RoundResult> rounds;
    std::optional<std::array<int, 4>> places;  // none: left unfinished
    std::array<int, 4> finalTotals{};          // the player's best and worst totals come from here
};

inline HistorySeats Seats(std::array<std::string, 3> names, std::array<std::string, 3> files,
                          std::string player = "たろう") {
    return HistorySeats{{names[0], names[1], names[2], std::move(player)}, files};
}

// A connection of its own to a database file: another program, or a file of an earlier version.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + " in " + sql);
        }
    }
    // Every row of `sql`, its columns joined by '|'.
    std::vector<std::string> Lines(const std::string& sql) {
        std::vector<std::string> lines;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string line;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (c > 0) line += '|';
                const auto* text = sqlite3_column_text(s, c);
                line += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            lines.push_back(line);
        }
        sqlite3_finalize(s);
        return lines;
    }
    std::string One(const std::string& sql) {
        const auto lines = Lines(sql);
        return lines.empty() ? std::string() : lines.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// Records the plan: each round's totals run up from zero, a finished match ends at finalTotals.
// Returns the match's key.
inline std::string Record(HistoryStore& store, const MatchPlan& plan, HistoryTime start = kHistoryT0) {
    const std::string key = store.BeginMatch(plan.player, plan.seats, start);
    std::array<int, 4> totals{};
    HistoryTime t = start;
    for (RoundResult round : plan.rounds) {
        for (int k = 0; k < 4; ++k) totals[k] += round.points[k];
        round.totals = totals;
        round.time = t += 60;
        store.AppendRound(key, round);
    }
    if (plan.places) store.EndMatch(key, HistoryMatchEnd{plan.finalTotals, *plan.places, t + 10});
    return key;
}

}  // namespace pelmora::testing

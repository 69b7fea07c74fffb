// The match history fed from the table's events: an observer that turns what happens at the table
// into the history's entries (a match begun or resumed, each round scored, the match's end), and
// the applier that writes those entries into a history store in the order they came.
//
// The two halves are apart so that the entries can travel: the game hands them to a worker thread
// (chronicle/chronicle.h), the simulator carries each match's entries back from the thread that
// played it and writes them in the matches' order.
//
// The player is the player file's name, which is the name the table gives the human's seat
// (Game::OpenPlayer). Times are the game's clock (an OLE date in local time) turned into seconds
// since 1970 UTC.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/game_events.h"
#include "storage/history.h"

namespace pelmora {

// An OLE date in local time (the game's clock) as a moment of the history; 0 for a value that is
// no date (not finite, or outside the years 100 to 9999).
HistoryTime HistoryTimeFromOle(double oleDate);

// One thing to write into the history.
struct HistoryEntry {
    enum class Kind {
        Begin,   // a new match: player, seats, time
        Resume,  // a saved match read back: player, seats.names, totals, time
        Round,   // a round scored in the match begun or resumed last: round
        End,     // that match's end: end
    };
    Kind kind = Kind::Round;
    std::string player;
    HistorySeats seats;
    std::array<int, 4> totals{};
    HistoryTime time = 0;
    RoundResult round;
    HistoryMatchEnd end;
};

// What the table told of a round, as the history keeps it. A round that names no seat that went
// out and no Dobon (only a table set up by hand scores one) is kept as no seat's: the store refuses it.
RoundResult RoundFromScore(const RoundScore& score, HistoryTime time);
// The places of a ranking (the seats from first to fourth) by seat.
HistoryMatchEnd EndFromResult(const MatchResult& result);

// Observes a table and hands each entry to `sink`, on the thread that plays. Costs nothing between
// a match's events but OnScore's copy of the points.
class HistoryRecorder final : public GameEvents {
public:
    using Sink = std::function<void(HistoryEntry&&)>;
    // `clock` gives the time of each round (the game's clock: Game::Now).
    HistoryRecorder(Sink sink, std::function<double()> clock);

    bool FollowsMoves() const override { return false; }
    void OnMatchBegin(const MatchStart& start) override;
    void OnScore(const RoundScore& score) override;
    void OnMatchEnd(const MatchResult& result) override;

private:
    Sink sink_;
    std::function<double()> clock_;
};

// Writes entries into a store in order: a match's rounds and end go under the key its Begin or
// Resume entry drew. Entries before any match, and those of a player whose name is no plain file
// name, write nothing.
class HistoryApplier {
public:
    explicit HistoryApplier(HistoryStore& store) : store_(store) {}
    void Apply(const HistoryEntry& entry);

private:
    HistoryStore& store_;
    std::string key_;  // the match written now; empty when none
};

}  // namespace pelmora

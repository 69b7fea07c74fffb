// Whole simulated matches for opponent authors: three opponent records at seats 0..2 and, at the
// human's seat, the bot with the personality of a fourth record. Each match has a generator seeded
// from the seed and the match's number, so a seed always gives the same matches, on one thread or
// on several (or, asked for, one generator for all of them in turn, as the simulator had before it
// used several threads). Counts how each seat fares, and can write a trace of every deal, move and
// score and check the table after every event.
//
// The trace is one JSON object per line, cards by number (1..52), seats 0..2 the opponents and 3
// the human's seat, matches and rounds counted from 1:
//   {"ev":"deal","match":m,"round":r,"top":n,"hands":[[..],[..],[..],[..]],"deck":[..]}
//       hands by seat in slot order, the deck from slot 1
//   {"ev":"play","seat":s,"card":n}   with "strategy":t when an opponent chose one this turn (not
//       when it answers a pending draw) and "suit":k for the suit an opponent names with its J
//   {"ev":"suit","seat":3,"suit":k}   the suit the human's seat names after its J
//   {"ev":"draw","seat":s,"card":n}   n null when the draw was refused; "strategy" as for a play
//   {"ev":"take","seat":s,"cards":[..]}   the cards received for a pending draw
//   {"ev":"refill","deck":[..]}   the discard pile shuffled into the empty deck; the line comes
//       just before the draw, take or penalty line that needed it
//   {"ev":"dobon","by":w,"on":l}   a Dobon call that was scored (a call dropped or replaced is not
//       written); it opens the end of its round, before the penalty lines
//   {"ev":"penalty","seat":s,"cards":[..]}   the cards drawn for the 2s held at the round's end
//   {"ev":"score","loser":l,"winner":w,"hands":[4 hands],"points":[4],"totals":[4]}   loser 4
//       when a seat went out
//   {"ev":"end","match":m,"ranking":[seats from first place]}
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chronicle/history_recorder.h"
#include "engine/game_events.h"
#include "records/random.h"
#include "records/records.h"
#include "headless/headless_match.h"
#include "headless/match_runner.h"
#include "headless/table_fault.h"

namespace pelmora::sim {

struct SeatTally {
    std::string name;
    std::array<long long, 4> placings{};  // matches finished 1st, 2nd, 3rd, 4th
    long long finalTotals = 0;            // the sum of the seat's totals at every match end
    long long dobonMade = 0;              // scored Dobon calls by the seat
    long long dobonSuffered = 0;          // scored Dobon calls on the seat's card
};

struct SimTally {
    long long matches = 0;
    long long rounds = 0;
    std::uint64_t seed = 0;
    std::array<SeatTally, 4> seats;  // 0..2 the opponents, 3 the human's seat

    double MeanTotal(int seat) const;
};

// What one match gave, handed back by the thread that played it.
struct MatchReport {
    std::string trace;                          // its trace lines, when a trace is written
    std::string failure;                        // empty when it ended as a match ends and every check held
    long long rounds = 0;                       // rounds scored
    std::array<int, 4> ranking{};               // the seats from first place to fourth
    std::array<std::int16_t, 4> totals{};       // every seat's total at the end
    std::array<long long, 4> dobonMade{};       // scored Dobon calls by seat
    std::array<long long, 4> dobonSuffered{};   // scored Dobon calls on the seat's card
    std::vector<HistoryEntry> history;          // its history entries, when a history is written
};

// One thread's table: the three opponents and the human's seat, whole matches played one after
// another, each reported on its own. Aligned to a cache line, so that no line is shared with the
// table of another thread (which would make every write of one slow down the other).
class alignas(64) MatchPlayer final : private GameEvents {
public:
    // history: the matches' history entries are kept in their reports, the opponents seated as
    // read from `opponentFiles`.
    MatchPlayer(const std::array<EnemyData, 4>& records, bool check, bool trace, bool history = false,
                const std::array<std::string, 3>& opponentFiles = {});
    MatchPlayer(const MatchPlayer&) = delete;
    MatchPlayer& operator=(const MatchPlayer&) = delete;

    // The generator of the table: seeded for each match, or once for a run of one stream.
    headless::MatchRandom& Generator() { return random_; }

    // Plays match `index` (counted from 0; the trace and the messages count from 1) from its deal
    // to its end with the generator as it stands.
    MatchReport Play(long long index);

private:
    // Notes that the line of a draw begins here in `to`.
    void MarkDrawLine(std::string& to);
    // One trace line of `event` for `seat` with its cards.
    void AppendCardsLine(std::string& to, const char* event, int seat, const std::vector<Card>& cards);
    // GameEvents. Without a trace or a check only the rounds' and the match's results are counted.
    bool FollowsMoves() const override { return check_ || trace_; }
    void OnDeal(const MatchData& match) override;
    void OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) override;
    void OnSuitNamed(int suit) override;
    void OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) override;
    void OnPendingDrawTaken(int seat, int owed, const std::vector<Card>& cards) override;
    void OnRefill(const CardStack& deck) override;
    void OnDobon(int by, int on) override;
    void OnPenaltyDraw(int seat, const std::vector<Card>& cards) override;
    void OnScore(const RoundScore& score) override;
    void OnMatchEnd(const MatchResult& result) override;

    // After every event with --check: the table is whole and the totals add up.
    void Check(const char* event);
    void Fail(std::string why);
    static void EndLine(std::string& line);

    std::array<EnemyData, 3> opponents_;
    std::array<std::string, 3> opponentFiles_;  // empty unless a history is kept
    EnemyData human_;
    headless::MatchRandom random_;
    headless::HeadlessMatch table_;
    bool check_;
    bool trace_;

    MatchReport report_;                     // of the match being played
    long long match_ = 0;                    // its number, from 1
    int round_ = 0;                          // rounds dealt in it
    std::array<long long, 4> roundSums_{};   // its round points added up, by seat
    std::string penalties_;                  // trace lines of the 2 penalty, written after the Dobon
    // Where the line of the last draw, pending draw or penalty begins: a refill made for it is told
    // after it and written before it (a refill during the 2 penalty follows the round's Dobon line
    // too, as the penalty lines do).
    std::string* lastDraw_ = nullptr;
    std::size_t lastDrawAt_ = 0;
    // Observes the table for the history, when one is kept; constructed after the table.
    std::optional<HistoryRecorder> recorder_;
};

// Where a run's matches are recorded as a player's history: the store, and the file names of the
// opponents at seats 0..2 (as they are named in enemy).
struct SimHistory {
    HistoryStore* store = nullptr;
    std::array<std::string, 3> opponentFiles;
};

class Simulation {
public:
    // records: the opponents of seats 0..2, then the record that gives the human's seat its name
    // and personality. trace: where the trace lines go, or null for none. history: where the
    // matches are recorded, in their order, as the game records them (none when its store is null).
    Simulation(const std::array<EnemyData, 4>& records, std::uint64_t seed, bool check, std::FILE* trace,
               SimHistory history = {});

    // Plays `matches` whole matches on `jobs` threads, match i with a generator seeded from the
    // seed and i; with `oneStream`, on this thread alone with one generator seeded once, match
    // after match. The table, the trace and any failure are the same for any number of threads.
    // `progress` is called on this thread after each match, with the matches done. False when a
    // match did not end as a match ends, the check found a fault or the trace could not be written:
    // Failure() says what, and the matches after it are not counted.
    bool Run(long long matches, int jobs, bool oneStream, const std::function<void(long long done)>& progress);

    const SimTally& Tally() const { return tally_; }
    const std::string& Failure() const { return failure_; }

private:
    std::array<EnemyData, 4> records_;
    bool check_;
    std::FILE* trace_;
    SimHistory history_;
    SimTally tally_;
    std::string failure_;
};

}  // namespace pelmora::sim

// Whole simulated matches for opponent authors: three opponent records at seats 0..2 and, at the
// human's seat, the bot with the personality of a fourth record, all driven by one seeded random
// generator so that a seed always gives the same matches. Counts how each seat fares, and can write
// a trace of every deal, move and score and check the table after every event.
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
#include <string>

#include "engine/game_events.h"
#include "records/random.h"
#include "records/records.h"
#include "headless/headless_match.h"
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

class Simulation final : private GameEvents {
public:
    // records: the opponents of seats 0..2, then the record that gives the human's seat its name
    // and personality. trace: where the trace lines go, or null for none.
    Simulation(const std::array<EnemyData, 4>& records, std::uint64_t seed, bool check, std::FILE* trace);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Plays the next whole match. False when it did not end as a match ends, when the check found a
    // fault or the trace could not be written: Failure() says what.
    bool PlayMatch();

    const SimTally& Tally() const { return tally_; }
    const std::string& Failure() const { return failure_; }

private:
    // One trace line of `event` for `seat` with its cards, after any refill made for them.
    void AppendCardsLine(std::string& to, const char* event, int seat, const std::vector<Card>& cards);
    // GameEvents.
    void OnDeal(const MatchData& match) override;
    void OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) override;
    void OnSuitNamed(int suit) override;
    void OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) override;
    void OnPendingDrawTaken(int seat, int owed, const std::vector<Card>& cards) override;
    void OnRefill(const CardStack& deck) override;
    void OnDobon(int by, int on) override;
    void OnPenaltyDraw(int seat, const std::vector<Card>& cards) override;
    void OnScore(const RoundScore& score) override;
    void OnMatchEnd(const std::array<int, 4>& ranking) override;

    // After every event with --check: the table is whole and the totals add up.
    void Check(const char* event);
    void Fail(std::string why);
    // Ends a trace line and writes out what has gathered once it is large.
    void EndLine(std::string& line);
    bool FlushTrace();

    std::array<EnemyData, 3> opponents_;
    EnemyData human_;
    SeededRandom random_;
    headless::HeadlessMatch table_;
    bool check_;
    std::FILE* trace_;

    SimTally tally_;
    std::string failure_;
    int round_ = 0;                          // rounds dealt in the current match
    std::array<long long, 4> roundSums_{};   // the current match's round points added up, by seat
    std::array<std::int16_t, 4> lastTotals_{};
    std::string out_;                        // trace lines not yet written
    std::string penalties_;                  // trace lines of the 2 penalty, written after the Dobon
    // A refill line waits for the line of the draw, pending draw or penalty that needed it, so that
    // a refill during the 2 penalty follows the round's Dobon line too.
    std::string refill_;
};

}  // namespace pelmora::sim

// An observer of what happens at the table, for the simulator's trace and for tests that replay a
// match. Every hook does nothing unless overridden; the engine and the opponents call them as things
// happen, and build their arguments only when an observer is set.
//
// Seats are 0, 1, 2 for the opponents and 3 for the human.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/records.h"

namespace pelmora {

// What ScoreRound counted, after the 2 penalty.
struct RoundScore {
    int loser = 4;                        // the seat called on, or 4 when a seat went out
    int winner = 0;                       // the caller; not used when loser is 4
    std::array<CardStack, 4> hands;       // every seat's hand as counted
    std::array<std::int16_t, 4> points{}; // the round's points, Dobon tripling and credit included
    std::array<std::int16_t, 4> totals{}; // cumulative totals after the round
};

class GameEvents {
public:
    virtual ~GameEvents() = default;
    // A round has been dealt (after the cards are in the hands, before it is shown).
    virtual void OnDeal(const MatchData& /*match*/) {}
    // `seat` has put `card` on the table (as it was in the hand: a J with its printed suit).
    // strategy: the opponent's strategy of this turn; none for the human and for an opponent that
    // answers a pending draw with a 2. namedSuit: the suit an opponent named after its J (the human
    // names it later, through OnSuitNamed).
    virtual void OnPlay(int /*seat*/, const Card& /*card*/, std::optional<int> /*strategy*/,
                        std::optional<int> /*namedSuit*/) {}
    // The human has named a suit after a J.
    virtual void OnSuitNamed(int /*suit*/) {}
    // `seat` has drawn one card in its turn; none when the draw was refused (20 cards, or both piles
    // empty). strategy: the opponent's strategy of this turn; none for the human.
    virtual void OnDraw(int /*seat*/, const std::optional<Card>& /*card*/, std::optional<int> /*strategy*/) {}
    // `seat` has taken a pending draw of `owed` cards; `cards` are those it received (fewer when a
    // draw was refused).
    virtual void OnPendingDrawTaken(int /*seat*/, int /*owed*/, const std::vector<Card>& /*cards*/) {}
    // The discard pile has been shuffled into the empty deck.
    virtual void OnRefill(const CardStack& /*deck*/) {}
    // Seat `by` has called Dobon on the card just played by seat `on`. A later call in the same pause
    // replaces it, and a call on an opponent's last card is dropped: OnScore tells which counted.
    virtual void OnDobon(int /*by*/, int /*on*/) {}
    // At the end of a round, `seat` held 2s and drew these cards for them (two per 2, fewer when
    // refused at 20 cards).
    virtual void OnPenaltyDraw(int /*seat*/, const std::vector<Card>& /*cards*/) {}
    // A round has been scored.
    virtual void OnScore(const RoundScore& /*score*/) {}
    // The match has ended: the seats from first place to fourth.
    virtual void OnMatchEnd(const std::array<int, 4>& /*ranking*/) {}
};

}  // namespace pelmora

// The table rules as plain functions of the records: the seat order, what may be played, when a hand
// may call Dobon, the suits' names and how many cards a seat holds. They need no table, no messages
// and no round in progress, so the opponents' decisions use them as the round flow does.
#pragma once

#include <string>
#include <vector>

#include "records/card.h"
#include "records/card_stack.h"
#include "records/records.h"

namespace pelmora {

// The seat after `seat` in the given direction, skipping one seat when `skip`; seats wrap modulo 4.
inline int SeatAfter(int seat, bool forward, bool skip) {
    const int step = skip ? 2 : 1;
    return ((seat + (forward ? step : -step)) % 4 + 4) % 4;
}

// Whether `card` may be played on `top`: the same suit (after a J, the suit named) or the same rank
// mark. A J has no privilege of its own.
inline bool Fits(const Card& card, const Card& top) {
    return top.Suit == card.Suit || card.RankMark == top.RankMark;
}
// Whether `hand` may call Dobon on `top`: its ranks add up to the rank of the card on the table.
inline bool DobonFits(const CardStack& hand, const Card& top) { return HandSum(hand) == top.Rank; }

// The name of suit 0..3 as SetSuit returns it; empty for any other value.
const std::string& SuitName(int suit);

// The slots (1-based) of the human's hand whose card is a 2, among the shown slots only (the first
// 20): the cards that may answer a pending draw, and so the only buttons it leaves enabled. None
// means the cards owed are taken at once.
std::vector<int> TwoSlots(const CardStack& hand);

// The number of cards seat 0..3 holds (3 is the human); 0 for any other seat.
inline int HandCountOf(const MatchData& match, int seat) {
    if (seat < 0 || seat > kHumanSeat) return 0;
    return HandOf(match, seat).Size();
}

// What a 2 does to the pending draw: the human's 2 always leaves two cards owed; an opponent's 2
// that answers a pending draw doubles what is owed.
enum class TwoDraw { kTwoCards, kDoubled };

// Applies the effect of the card on the table, just played by the seat to move: an ace gives it
// another turn, a 2 sets the pending draw as `two` says, an 8 reverses the direction, a 10 skips the
// next seat. A J's suit is named by its player afterwards; other ranks do nothing.
void ApplyCardEffect(MatchData& match, TwoDraw two);

}  // namespace pelmora

// How a round's hands are counted and how a match's totals are ranked.
//
// Points are penalties: the lowest cumulative total wins. A card counts its rank (2..10), an ace 15,
// a queen or king 10, a J 20; every J in a hand doubles the hand's sum. A rank outside 1..13 (only a
// damaged record holds one) counts nothing.
#pragma once

#include <array>
#include <cstdint>

#include "records/card_stack.h"

namespace pelmora {

// A match ends once some cumulative total is greater than this.
inline constexpr int kMatchEndTotal = 500;

struct HandPoints {
    int base = 0;        // the sum of the cards' base points
    int multiplier = 1;  // 2 to the number of Js
    int points = 0;      // base × multiplier, held inside the 16-bit range
};

HandPoints CountHand(const CardStack& hand);

// The speech slot an opponent's round points give it on the score sheet: 17 below 0 (it called
// Dobon), 14 for 0, 16 for 1..100, 15 above 100.
int ResultSlot(int roundPoints);

// The seats 0..3 ordered by total, lowest first, by a selection sort that keeps the first smallest
// total it meets and swaps it into place: equal totals need not keep seat order (totals 5, 3, 5, 1
// give 3, 1, 2, 0).
std::array<int, 4> RankSeats(const std::array<int, 4>& totals);

// a + b held inside the 16-bit range (a damaged total or count never turns over).
std::int16_t AddSaturated(std::int16_t a, int b);

}  // namespace pelmora

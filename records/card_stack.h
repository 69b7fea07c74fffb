// A pile of at most 52 cards in one-based slots: the deck, the discard pile and every hand.
//
// Slot 1 is the first card of the pile: the deck's next draw, the discard pile's oldest card, a
// hand's first display slot. Slots above Count hold no card of the pile; after RemoveCard they are
// blank, after a caller has set Count to 0 they may still hold old cards, which nothing reads but
// the record files keep.
#pragma once

#include <array>
#include <cstdint>

#include "records/card.h"
#include "records/random.h"

namespace pelmora {

inline constexpr int kPileSlots = 52;
inline constexpr int kHandLimit = 20;

struct CardStack {
    // Slots[k - 1] is slot k. Written through Cards(k) and the pile operations; code that writes
    // Slots itself calls SlotsWritten() first (see Reach).
    std::array<Card, kPileSlots> Slots{};
    std::int16_t Count = 0;                 // cards in the pile, 0..52

    // Slot k, 1..52. A slot written through it may hold a card from then on (see Reach).
    Card& Cards(int k) {
        if (k > reach_) reach_ = static_cast<std::int16_t>(k);
        return Slots[static_cast<std::size_t>(k - 1)];
    }
    const Card& Cards(int k) const { return Slots[static_cast<std::size_t>(k - 1)]; }

    // Count clamped to 0..52: the number of slots that may be read as cards of the pile, whatever a
    // damaged record holds.
    int Size() const { return Count < 0 ? 0 : (Count > kPileSlots ? kPileSlots : Count); }

    // How many slots from slot 1 may hold anything but a blank card: every slot above is blank. It
    // is no part of the record (files and comparisons know only the slots and Count); the pile
    // operations keep it so that freeing a slot blanks what may need blanking, not all 52 slots.
    // It starts at 52, and goes back there when the slots are written from outside (a record read
    // from a file) through Slots: nothing is taken for blank that has not been blanked here. Blanking
    // every slot above the pile instead, BM_WholeMatches in bench/sim_bench.cpp plays about 4% fewer
    // matches a second (7% more instructions under callgrind); the pile tests play the operations
    // against a model that does so.
    int Reach() const { return reach_; }
    void SlotsWritten() { reach_ = kPileSlots; }

    bool operator==(const CardStack& other) const { return Slots == other.Slots && Count == other.Count; }

private:
    friend void BuildDeck(CardStack&);
    friend void Shuffle(CardStack&, Random&);
    friend void PushCard(CardStack&, const Card&);
    friend void RemoveCard(CardStack&, int);
    friend void RemoveFirstCards(CardStack&, int);
    friend void MoveAllCards(CardStack&, CardStack&);

    std::int16_t reach_ = kPileSlots;
};

// Fills the pile with a fresh pack in number order: slot n holds card n.
void BuildDeck(CardStack& pile);

// Shuffles the pile: picks a random remaining card n times (one value each, as single precision),
// the first pick ending in slot 1.
void Shuffle(CardStack& pile, Random& random);

// A shuffle's picks as the slots they take from. Pick k (0..n-1) takes the card at position
// positions[k] (0-based, below n - k) of the cards not yet picked, which then close up; from[k] is
// set to the slot (0-based) that card held before the shuffle. Works on the 52 bytes as four vectors
// held in registers: with plain::SlotsOfPicks in its place, BM_WholeMatches in bench/sim_bench.cpp
// plays about 10% fewer matches a second.
using PickBytes = std::array<std::uint8_t, kPileSlots>;
void SlotsOfPicks(const PickBytes& positions, int n, PickBytes& from);

namespace plain {

// SlotsOfPicks one pick after the other from a list of the slots not yet picked: what it is tested
// against.
void SlotsOfPicks(const PickBytes& positions, int n, PickBytes& from);

}  // namespace plain

// Appends a copy of the card. A full pile (52 cards) takes nothing.
inline void PushCard(CardStack& pile, const Card& card) {
    const int count = pile.Size();
    if (count >= kPileSlots) return;
    pile.Slots[static_cast<std::size_t>(count)] = card;
    pile.Count = static_cast<std::int16_t>(count + 1);
    if (pile.reach_ <= count) pile.reach_ = static_cast<std::int16_t>(count + 1);
}

// Removes the card at index (1..Count); the cards behind it move down, freed slots become blank.
// An index outside 1..Count changes nothing.
void RemoveCard(CardStack& pile, int index);

// Removes the first n cards (n clamped to 0..Count), as n removals of slot 1 would: the cards behind
// them move down, freed slots become blank. Each card moves once.
void RemoveFirstCards(CardStack& pile, int n);

// Moves every card of `from` onto the end of `to` in slot order, as PushCard of slot 1 followed by
// RemoveCard of slot 1 would, over and over: `from` ends with Count 0 and every slot blank (cards
// that find `to` full are lost).
void MoveAllCards(CardStack& from, CardStack& to);

// The sum of the ranks of the pile's cards; 0 for an empty pile. Four slots a round, those past the
// pile's cards counted as 0: the loop ends after fewer rounds, and so is less often mispredicted at
// its end (52 slots are thirteen whole rounds). Every opponent's Dobon check adds its hand after each
// play: with plain::HandSum in its place, BM_WholeMatches in bench/sim_bench.cpp plays about 9% fewer
// matches a second.
inline std::int16_t HandSum(const CardStack& pile) {
    const int n = pile.Size();
    const auto rankAt = [&](int j) { return pile.Slots[static_cast<std::size_t>(j)].Rank & -static_cast<int>(j < n); };
    int sum = 0;
    for (int k = 0; k < n; k += 4) sum += rankAt(k) + rankAt(k + 1) + rankAt(k + 2) + rankAt(k + 3);
    return static_cast<std::int16_t>(sum);
}

namespace plain {

// HandSum one card after the other: what it is tested against.
inline std::int16_t HandSum(const CardStack& pile) {
    int sum = 0;
    for (int k = 1; k <= pile.Size(); ++k) sum += pile.Cards(k).Rank;
    return static_cast<std::int16_t>(sum);
}

}  // namespace plain

}  // namespace pelmora

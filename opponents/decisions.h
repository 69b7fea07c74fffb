// The computer opponent's decisions, as plain functions of the records: which strategy it follows
// this turn, the order in which it tries the ranks, which card it plays, which suit it names after a
// J, and which of the other opponents calls Dobon on a card just played.
//
// An opponent knows its own cards and how many cards every seat holds; it never looks at another
// seat's cards. Every random choice comes from the Random it is given.
#pragma once

#include <array>
#include <cstdint>

#include "records/random.h"
#include "records/records.h"

namespace pelmora {

// A strategy is chosen afresh at the start of every turn without a pending draw.
enum Strategy : int {
    kStrategyPlain = 0,           // none of the others: high cards first
    kStrategyNextShort = 1,       // the next seat holds fewer than 2 cards: cards that hurt it first
    kStrategyAfterNextShort = 2,  // the seat after the next holds fewer than 2: low cards first
    kStrategyAimHigh = 3,         // a roll under AimHigh: aims at a big win (the order of 1)
    kStrategyTimid = 4,           // some seat is short and a roll under Timidity: keeps Preference
};

// The strategy of opponent `seat` (0..2) for this turn. Takes one roll against AimHigh, then one
// roll against Timidity for each seat with fewer than 3 cards, in seat order 0..3, until one
// succeeds. Later rules override earlier ones: aim high, next seat short, the seat after it short,
// timid. Changes nothing in the record.
int ChooseStrategy(const MatchData& match, int seat, Random& random);
// The same rules for any seat 0..3 (3 is the human) with the two roll thresholds given rather than
// read from an opponent record: for a player of the human's seat that follows the opponents' rules.
// A seat outside 0..3 gets strategy 0 without a roll.
int ChooseStrategy(const MatchData& match, int seat, int aimHigh, int timidity, Random& random);

// A rank order read the other way: for each rank 0..15, its first place (0-based) in the order, or
// kPreferenceSlots where the rank is not in it (0, 14 and 15 never are; nor is a rank outside
// 1..13 that a damaged order lists).
using RankPlaces = std::array<std::uint8_t, 16>;
constexpr RankPlaces PlacesOf(const std::array<std::int16_t, kPreferenceSlots>& preference) {
    RankPlaces places{};
    for (auto& place : places) place = kPreferenceSlots;
    // From the last place to the first, so that a rank listed twice ends at its first place; a
    // rank outside 1..13 is written to slot 0, which is then cleared.
    for (int i = kPreferenceSlots - 1; i >= 0; --i) {
        const auto rank = static_cast<unsigned>(static_cast<std::uint16_t>(preference[static_cast<std::size_t>(i)]));
        places[rank - 1u < 13u ? rank : 0u] = static_cast<std::uint8_t>(i);
    }
    places[0] = kPreferenceSlots;
    return places;
}

// Writes the rank order of strategy 0..3 into opponent.Preference, position 1 first. Strategy 4 (and
// any other value) leaves it as it is. Returns the places of the order opponent.Preference then
// holds (for the strategies' own orders, worked out once).
RankPlaces SetPreference(int strategy, EnemyData& opponent);

// The hand position (1..Count) of the card the opponent plays on `top`: the first position of
// `preference` whose rank has a card that fits, and of that rank the first such card in hand order.
// 0 when nothing fits. A preference entry outside 1..13 matches no card. (The game itself searches
// by places, below; this form takes an order as a record holds it.)
int SearchCard(const CardStack& hand, const std::array<std::int16_t, kPreferenceSlots>& preference,
               const Card& top);
// The same, the order given by its places.
int SearchCardByPlace(const CardStack& hand, const RankPlaces& places, const Card& top);

// The suit 0..3 an opponent names after its J: the suit it holds most of, judged black against red.
// Spade against club and heart against diamond first, then the better black against the better red;
// each tie is one pick between the two (Int(2 * r): 0 the first named, 1 the second).
int PickSuit(const CardStack& hand, Random& random);

// The opponent that calls Dobon on the card `top` just played by seat `playedBy`: of the opponents
// 0, 1, 2 other than playedBy, in that order, each whose hand adds up to top's rank rolls once, and
// the first whose roll is greater than its Carelessness calls. -1 when none does.
int FindDobonCaller(const MatchData& match, int playedBy, Random& random);

}  // namespace pelmora

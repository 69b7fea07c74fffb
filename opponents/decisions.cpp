#include "opponents/decisions.h"

#include <string>

#include "engine/rules.h"

namespace pelmora {

namespace {

using Order = std::array<std::int16_t, kPreferenceSlots>;

// Rank orders of strategies 0..3.
constexpr std::array<Order, 4> kOrders{{
    {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2},
    {1, 11, 10, 2, 8, 13, 12, 9, 7, 6, 5, 4, 3},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    {1, 11, 10, 2, 8, 13, 12, 9, 7, 6, 5, 4, 3},
}};

// One of two with equal chance: `first` on 0, `second` on 1.
int EitherOf(int first, int second, Random& random) { return PickBelow(random, 2) == 0 ? first : second; }

}  // namespace

int ChooseStrategy(const MatchData& match, int seat, Random& random) {
    if (seat < 0 || seat >= kOpponents) return kStrategyPlain;
    const EnemyData& self = OpponentAt(match, seat);
    return ChooseStrategy(match, seat, self.AimHigh, self.Timidity, random);
}

int ChooseStrategy(const MatchData& match, int seat, int aimHigh, int timidity, Random& random) {
    if (seat < 0 || seat > kHumanSeat) return kStrategyPlain;
    int strategy = kStrategyPlain;
    if (Roll(random) < aimHigh) strategy = kStrategyAimHigh;
    // The skip and play-again flags are clear whenever a turn begins, so the next two seats are the
    // plain next seats in the current direction.
    const bool forward = match.Forward != kFalse;
    const int next = SeatAfter(seat, forward, false);
    if (HandCountOf(match, next) < 2) strategy = kStrategyNextShort;
    const int afterNext = SeatAfter(next, forward, false);
    if (HandCountOf(match, afterNext) < 2) strategy = kStrategyAfterNextShort;
    for (int k = 0; k < 4; ++k) {
        if (HandCountOf(match, k) < 3 && Roll(random) < timidity) {
            strategy = kStrategyTimid;
            break;
        }
    }
    return strategy;
}

namespace {

// The places of the strategies' orders.
constexpr std::array<RankPlaces, kOrders.size()> kPlaces{PlacesOf(kOrders[0]), PlacesOf(kOrders[1]),
                                                         PlacesOf(kOrders[2]), PlacesOf(kOrders[3])};

}  // namespace

RankPlaces SetPreference(int strategy, EnemyData& opponent) {
    if (strategy < 0 || strategy >= static_cast<int>(kOrders.size())) return PlacesOf(opponent.Preference);
    opponent.Preference = kOrders[static_cast<std::size_t>(strategy)];
    return kPlaces[static_cast<std::size_t>(strategy)];
}

int SearchCard(const CardStack& hand, const Order& preference, const Card& top) {
    return SearchCardByPlace(hand, PlacesOf(preference), top);
}

int SearchCardByPlace(const CardStack& hand, const RankPlaces& places, const Card& top) {
    // Of the cards that fit, the one whose rank comes first in the order, and of those the first in
    // hand order. A card whose rank the order does not list (its place is kPreferenceSlots or more,
    // or it has none: a rank outside 0..15) is never chosen.
    int found = 0;
    unsigned foundPlace = kPreferenceSlots;
    for (int j = 1; j <= hand.Size(); ++j) {
        const Card& card = hand.Cards(j);
        const auto rank = static_cast<unsigned>(static_cast<std::uint16_t>(card.Rank));
        const unsigned place = rank < places.size() ? places[rank] : unsigned{kPreferenceSlots};
        if (place < foundPlace && Fits(card, top)) {
            found = j;
            foundPlace = place;
        }
    }
    return found;
}

int PickSuit(const CardStack& hand, Random& random) {
    std::array<int, 4> count{};
    for (int k = 1; k <= hand.Size(); ++k) {
        if (const int suit = SuitOfMark(hand.Cards(k).SuitMark); suit >= 0) ++count[static_cast<std::size_t>(suit)];
    }
    const auto better = [&](int first, int second) {
        const int a = count[static_cast<std::size_t>(first)];
        const int b = count[static_cast<std::size_t>(second)];
        if (a > b) return first;
        if (b > a) return second;
        return EitherOf(first, second, random);
    };
    const int black = better(0, 1);
    const int red = better(2, 3);
    return better(black, red);
}

int FindDobonCaller(const MatchData& match, int playedBy, Random& random) {
    for (int f = 0; f < kOpponents; ++f) {
        if (f == playedBy) continue;
        const EnemyData& other = OpponentAt(match, f);
        if (DobonFits(other.Hand, match.Top) && Roll(random) > other.Carelessness) return f;
    }
    return -1;
}

}  // namespace pelmora

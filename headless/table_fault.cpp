/*
 * Checks that a table is consistent: it counts the top card, the deck, the discard pile and every
 * seat's hand, then returns the first fault it finds as text, or an empty string.
 */
#include "headless/table_fault.h"

#include <array>

namespace pelmora::headless {

std::string TableFault(const MatchData& m) {
    // Slot 0 stays unused so that a card's Number indexes its slot directly.
    std::array<int, 53> seen{};
    int strangers = 0;
    const auto count = [&](const Card& card) {
        if (card.Number >= 1 && card.Number <= 52) ++seen[static_cast<std::size_t>(card.Number)];
        else ++strangers;
    };
    const auto countPile = [&](const CardStack& pile) {
        for (int k = 1; k <= pile.Size(); ++k) count(pile.Cards(k));
    };
    count(m.Top);
    countPile(m.Deck);
    countPile(m.Discard);
    for (int seat = 0; seat <= kHumanSeat; ++seat) {
        const CardStack& hand = HandOf(m, seat);
        // A bad hand size returns before that hand is counted.
        if (hand.Count > kHandLimit || hand.Count < 0)
            return "seat " + std::to_string(seat) + " holds " + std::to_string(hand.Count) + " cards";
        countPile(hand);
    }
    if (strangers > 0) return std::to_string(strangers) + " cards that are no card of the pack";
    for (int n = 1; n <= 52; ++n) {
        const int times = seen[static_cast<std::size_t>(n)];
        // A missing card reads "lies 0 times", a doubled one "lies 2 times".
        if (times != 1) return "card " + std::to_string(n) + " lies " + std::to_string(times) + " times";
    }
    if (m.Turn < 0 || m.Turn > kHumanSeat) return "the turn is at seat " + std::to_string(m.Turn);
    if (m.PendingDraw < 0) return "a draw of " + std::to_string(m.PendingDraw) + " cards is pending";
    return {};
}

}  // namespace pelmora::headless

#include "records/card_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace pelmora {

namespace {

// Blanks slots first..52 of the pile: each becomes Card{}, which is all zero bytes, so the slots
// are cleared as one block.
void BlankFrom(CardStack& pile, int first) {
    const auto slots = static_cast<std::size_t>(kPileSlots - first + 1);
    std::memset(static_cast<void*>(pile.Slots.data() + (first - 1)), 0, slots * sizeof(Card));
}

}  // namespace

void BuildDeck(CardStack& pile) {
    // Every round starts from a fresh pack: the 52 cards are built once and copied from then on.
    static const std::array<Card, kPileSlots> kPack = [] {
        std::array<Card, kPileSlots> pack;
        for (int n = 1; n <= kPileSlots; ++n) pack[static_cast<std::size_t>(n - 1)] = NewCard(n);
        return pack;
    }();
    pile.Slots = kPack;
    pile.Count = kPileSlots;
}

void Shuffle(CardStack& pile, Random& random) {
    const int n = pile.Size();
    pile.Count = 0;
    if (n == 0) return;
    // The picks work on slot numbers: the k-th pick takes the card at position i of the cards not
    // yet picked, which then close up as RemoveCard would close them. source[k] is the slot the
    // card that ends in slot k comes from.
    std::array<std::uint8_t, kPileSlots> remaining{};
    std::array<std::uint8_t, kPileSlots> source{};
    for (int k = 0; k < n; ++k) remaining[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    std::array<double, kPileSlots> values;
    random.NextMany(values.data(), n);
    for (int k = 0, count = n; k < n; ++k, --count) {
        const float r = static_cast<float>(values[static_cast<std::size_t>(k)]);
        const int i = std::clamp(static_cast<int>(static_cast<float>(count) * r + 1.0f), 1, count);
        const auto at = remaining.begin() + (i - 1);
        source[static_cast<std::size_t>(k)] = *at;
        std::copy(at + 1, remaining.begin() + count, at);
    }
    // Each card moves once: the permutation is applied cycle by cycle.
    std::array<bool, kPileSlots> placed{};
    for (std::size_t start = 0; start < static_cast<std::size_t>(n); ++start) {
        if (placed[start] || source[start] == start) continue;
        const Card held = pile.Slots[start];
        std::size_t k = start;
        for (;;) {
            placed[k] = true;
            const std::size_t from = source[k];
            if (from == start) {
                pile.Slots[k] = held;
                break;
            }
            pile.Slots[k] = pile.Slots[from];
            k = from;
        }
    }
    // Every slot above the shuffled cards is blank, old cards left there by a caller included.
    BlankFrom(pile, n + 1);
    pile.Count = static_cast<std::int16_t>(n);
}

void PushCard(CardStack& pile, const Card& card) {
    const int count = pile.Size();
    if (count >= kPileSlots) return;
    pile.Cards(count + 1) = card;
    pile.Count = static_cast<std::int16_t>(count + 1);
}

void RemoveCard(CardStack& pile, int index) {
    const int count = pile.Size();
    if (index < 1 || index > count) return;
    std::copy(pile.Slots.begin() + index, pile.Slots.begin() + count, pile.Slots.begin() + (index - 1));
    BlankFrom(pile, count);
    pile.Count = static_cast<std::int16_t>(count - 1);
}

void MoveAllCards(CardStack& from, CardStack& to) {
    const int n = from.Size();
    if (n == 0) return;
    const int room = kPileSlots - to.Size();
    const int moved = std::min(n, room);
    std::copy(from.Slots.begin(), from.Slots.begin() + moved, to.Slots.begin() + to.Size());
    to.Count = static_cast<std::int16_t>(to.Size() + moved);
    BlankFrom(from, 1);
    from.Count = 0;
}

void RemoveFirstCards(CardStack& pile, int n) {
    const int count = pile.Size();
    n = std::clamp(n, 0, count);
    if (n == 0) return;
    std::copy(pile.Slots.begin() + n, pile.Slots.begin() + count, pile.Slots.begin());
    BlankFrom(pile, count - n + 1);
    pile.Count = static_cast<std::int16_t>(count - n);
}

}  // namespace pelmora

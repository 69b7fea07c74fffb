#include "records/card_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelmora {

namespace {

// Clears a slot that holds something.
[[gnu::noinline]] void Clear(Card& slot) {
    slot.Number = 0;
    slot.Rank = 0;
    slot.SuitMark.clear();
    slot.Suit = 0;
    slot.RankMark.clear();
    slot.SuitColor = 0;
    slot.FaceColor = 0;
}

// Makes a slot blank (equal to Card{}). Slots above a pile's Count are nearly always blank already,
// so the test comes first: blanking the tail of a pile then costs a few comparisons a slot.
inline void Blank(Card& slot) {
    // One test of all the fields together: no branch per field.
    const std::size_t any = static_cast<std::size_t>(static_cast<std::uint16_t>(slot.Number | slot.Rank | slot.Suit)) |
                            static_cast<std::uint32_t>(slot.SuitColor | slot.FaceColor) | slot.SuitMark.size() |
                            slot.RankMark.size();
    if (any != 0) Clear(slot);
}

// Blanks slots first..52 of the pile.
void BlankFrom(CardStack& pile, int first) {
    for (auto slot = pile.Slots.begin() + (first - 1); slot != pile.Slots.end(); ++slot) Blank(*slot);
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
    for (int k = 0, count = n; k < n; ++k, --count) {
        const float r = static_cast<float>(random.Next());
        const int i = std::clamp(static_cast<int>(static_cast<float>(count) * r + 1.0f), 1, count);
        const auto at = remaining.begin() + (i - 1);
        source[static_cast<std::size_t>(k)] = *at;
        std::copy(at + 1, remaining.begin() + count, at);
    }
    // Each card moves once: the permutation is applied cycle by cycle.
    std::array<bool, kPileSlots> placed{};
    for (std::size_t start = 0; start < static_cast<std::size_t>(n); ++start) {
        if (placed[start] || source[start] == start) continue;
        Card held = std::move(pile.Slots[start]);
        std::size_t k = start;
        for (;;) {
            placed[k] = true;
            const std::size_t from = source[k];
            if (from == start) {
                pile.Slots[k] = std::move(held);
                break;
            }
            pile.Slots[k] = std::move(pile.Slots[from]);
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
    for (int k = index; k < count; ++k) pile.Cards(k) = std::move(pile.Cards(k + 1));
    BlankFrom(pile, count);
    pile.Count = static_cast<std::int16_t>(count - 1);
}

void RemoveFirstCards(CardStack& pile, int n) {
    const int count = pile.Size();
    n = std::clamp(n, 0, count);
    if (n == 0) return;
    for (int k = 1; k + n <= count; ++k) pile.Cards(k) = std::move(pile.Cards(k + n));
    BlankFrom(pile, count - n + 1);
    pile.Count = static_cast<std::int16_t>(count - n);
}

std::int16_t HandSum(const CardStack& pile) {
    int sum = 0;
    for (int k = 1; k <= pile.Size(); ++k) sum += pile.Cards(k).Rank;
    return static_cast<std::int16_t>(sum);
}

}  // namespace pelmora

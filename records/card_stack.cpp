#include "records/card_stack.h"

#include <algorithm>

namespace pelmora {

int Roll(Random& random) { return PickBelow(random, 100) + 1; }

int PickBelow(Random& random, int n) {
    const int value = static_cast<int>(n * random.Next());
    return std::clamp(value, 0, n - 1);
}

void BuildDeck(CardStack& pile) {
    for (int n = 1; n <= kPileSlots; ++n) pile.Cards(n) = NewCard(n);
    pile.Count = kPileSlots;
}

void Shuffle(CardStack& pile, Random& random) {
    CardStack picked;
    while (pile.Size() > 0) {
        const float r = static_cast<float>(random.Next());
        const int count = pile.Size();
        const int i = std::clamp(static_cast<int>(static_cast<float>(count) * r + 1.0f), 1, count);
        PushCard(picked, pile.Cards(i));
        RemoveCard(pile, i);
    }
    pile.Count = 0;
    for (int k = 1; k <= picked.Count; ++k) PushCard(pile, picked.Cards(k));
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
    for (int k = count; k <= kPileSlots; ++k) pile.Cards(k) = Card{};
    pile.Count = static_cast<std::int16_t>(count - 1);
}

std::int16_t HandSum(const CardStack& pile) {
    int sum = 0;
    for (int k = 1; k <= pile.Size(); ++k) sum += pile.Cards(k).Rank;
    return static_cast<std::int16_t>(sum);
}

}  // namespace pelmora

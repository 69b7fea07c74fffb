#include "records/card_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace pelmora {

namespace {

// Cards are moved and cleared in blocks, by the C library's memmove and memset. The byte counts are
// taken as the distance between two addresses: given a count it knows to be whole 8-byte words, the
// compiler would inline string instructions instead, which start slowly and cost several times as
// much for the few hundred bytes of a pile.
std::size_t BytesBetween(const Card* first, const Card* last) {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(last) - reinterpret_cast<const char*>(first));
}

// Copies the cards first..last (exclusive) to `to`; the ranges may overlap.
void MoveCards(const Card* first, const Card* last, Card* to) {
    std::memmove(static_cast<void*>(to), first, BytesBetween(first, last));
}

// Blanks slots first..52 of the pile: each becomes Card{}, which is all zero bytes.
void BlankFrom(CardStack& pile, int first) {
    Card* from = pile.Slots.data() + (first - 1);
    std::memset(static_cast<void*>(from), 0, BytesBetween(from, pile.Slots.data() + kPileSlots));
}

}  // namespace

void BuildDeck(CardStack& pile) {
    // Every round starts from a fresh pack: the 52 cards are built once and copied from then on.
    static const std::array<Card, kPileSlots> kPack = [] {
        std::array<Card, kPileSlots> pack;
        for (int n = 1; n <= kPileSlots; ++n) pack[static_cast<std::size_t>(n - 1)] = NewCard(n);
        return pack;
    }();
    MoveCards(kPack.data(), kPack.data() + kPileSlots, pile.Slots.data());
    pile.Count = kPileSlots;
}

void Shuffle(CardStack& pile, Random& random) {
    const int n = pile.Size();
    pile.Count = 0;
    if (n == 0) return;
    // The k-th pick takes the card at position i of the cards not yet picked, which then close up
    // as RemoveCard would close them. First every position (0-based) is worked out; they depend only
    // on the values and on how many cards are left.
    std::array<double, kPileSlots> values;
    random.NextMany(values.data(), n);
    std::array<std::uint8_t, kPileSlots> position{};
    for (int k = 0; k < n; ++k) {
        const int count = n - k;
        const float r = static_cast<float>(values[static_cast<std::size_t>(k)]);
        position[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(static_cast<int>(static_cast<float>(count) * r + 1.0f), 1, count) - 1);
    }
    // Then the slot each pick came from, from the last pick back: a later pick's position among
    // the cards left after pick k moves up by one where pick k's card stood at or before it. Byte k
    // of `source` (eight to a word, each word worked on at once) ends as the slot of pick k; the
    // bytes of picks not yet reached are overwritten when their pick is. No value passes 127.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    std::array<std::uint64_t, (kPileSlots + 7) / 8> source{};
    const int words = (n + 7) / 8;
    for (int k = n - 1; k >= 0; --k) {
        const std::uint64_t at = position[static_cast<std::size_t>(k)];
        for (int w = k / 8; w < words; ++w) {
            std::uint64_t& word = source[static_cast<std::size_t>(w)];
            word += (((word | kHighs) - at * kOnes) & kHighs) >> 7;  // +1 in each byte that is >= at
        }
        std::uint64_t& word = source[static_cast<std::size_t>(k / 8)];
        const int shift = 8 * (k % 8);
        word = (word & ~(std::uint64_t{0xFF} << shift)) | (at << shift);
    }
    std::array<std::uint8_t, 8 * source.size()> from;
    std::memcpy(from.data(), source.data(), sizeof source);
    std::array<Card, kPileSlots> before;
    MoveCards(pile.Slots.data(), pile.Slots.data() + n, before.data());
    for (int k = 0; k < n; ++k) pile.Slots[static_cast<std::size_t>(k)] = before[from[static_cast<std::size_t>(k)]];
    // Every slot above the shuffled cards is blank, old cards left there by a caller included.
    BlankFrom(pile, n + 1);
    pile.Count = static_cast<std::int16_t>(n);
}

void RemoveCard(CardStack& pile, int index) {
    const int count = pile.Size();
    if (index < 1 || index > count) return;
    MoveCards(pile.Slots.data() + index, pile.Slots.data() + count, pile.Slots.data() + (index - 1));
    BlankFrom(pile, count);
    pile.Count = static_cast<std::int16_t>(count - 1);
}

void MoveAllCards(CardStack& from, CardStack& to) {
    const int n = from.Size();
    if (n == 0) return;
    const int room = kPileSlots - to.Size();
    const int moved = std::min(n, room);
    MoveCards(from.Slots.data(), from.Slots.data() + moved, to.Slots.data() + to.Size());
    to.Count = static_cast<std::int16_t>(to.Size() + moved);
    BlankFrom(from, 1);
    from.Count = 0;
}

void RemoveFirstCards(CardStack& pile, int n) {
    const int count = pile.Size();
    n = std::clamp(n, 0, count);
    if (n == 0) return;
    MoveCards(pile.Slots.data() + n, pile.Slots.data() + count, pile.Slots.data());
    BlankFrom(pile, count - n + 1);
    pile.Count = static_cast<std::int16_t>(count - n);
}

}  // namespace pelmora

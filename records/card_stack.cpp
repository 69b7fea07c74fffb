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
// much for the few hundred bytes of a pile. With std::copy and std::fill in their place,
// BM_WholeMatches in bench/sim_bench.cpp plays about 3% fewer matches a second. The pile tests play
// the operations against a model that copies and blanks card by card.
std::size_t BytesBetween(const Card* first, const Card* last) {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(last) - reinterpret_cast<const char*>(first));
}

// Copies the cards first..last (exclusive) to `to`; the ranges may overlap.
void MoveCards(const Card* first, const Card* last, Card* to) {
    std::memmove(static_cast<void*>(to), first, BytesBetween(first, last));
}

// Blanks the slots from `first` (1-based) up that may hold anything: each becomes Card{}, which is
// all zero bytes. Slots above the pile's reach are blank already.
void BlankFrom(CardStack& pile, int first) {
    if (first > pile.Reach()) return;
    Card* from = pile.Slots.data() + (first - 1);
    std::memset(static_cast<void*>(from), 0, BytesBetween(from, pile.Slots.data() + pile.Reach()));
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
    pile.reach_ = kPileSlots;
}

void Shuffle(CardStack& pile, Random& random) {
    const int n = pile.Size();
    pile.Count = 0;
    if (n == 0) return;
    // The k-th pick takes the card at position i of the cards not yet picked, which then close up
    // as RemoveCard would close them. First every position (0-based) is worked out; they depend only
    // on the values and on how many cards are left. Then the slot each came from, and the cards
    // move once.
    std::array<double, kPileSlots> values;
    random.NextMany(values.data(), n);
    PickBytes positions{};
    for (int k = 0; k < n; ++k) {
        const int count = n - k;
        const float r = static_cast<float>(values[static_cast<std::size_t>(k)]);
        positions[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(static_cast<int>(static_cast<float>(count) * r + 1.0f), 1, count) - 1);
    }
    PickBytes from;
    SlotsOfPicks(positions, n, from);
    std::array<Card, kPileSlots> before;
    MoveCards(pile.Slots.data(), pile.Slots.data() + n, before.data());
    for (int k = 0; k < n; ++k) pile.Slots[static_cast<std::size_t>(k)] = before[from[static_cast<std::size_t>(k)]];
    // Every slot above the shuffled cards is blank, old cards left there by a caller included.
    BlankFrom(pile, n + 1);
    pile.Count = static_cast<std::int16_t>(n);
    pile.reach_ = static_cast<std::int16_t>(n);
}

void SlotsOfPicks(const PickBytes& positions, int n, PickBytes& from) {
    // From the last pick back: a later pick's position among the cards left after pick k moves up by
    // one where pick k's card stood at or before it. Byte k ends as the slot of pick k. The bytes
    // are kept in four 16-byte vectors held in registers (a byte written to memory and read back
    // with its vector would wait for the store at every pick): pick k touches only its own vector
    // and those of the later picks, bumping each of their bytes that is >= its position at once,
    // and writes its byte by a mask.
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    static constexpr Bytes kLanes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bytes s0{}, s1{}, s2{}, s3{};
    const auto bump = [](Bytes& s, Bytes at) { s -= reinterpret_cast<Bytes>(s >= at); };  // true is all ones
    const auto put = [](Bytes& s, int base, int pick, Bytes at) {
        const Bytes here = reinterpret_cast<Bytes>(kLanes == static_cast<std::uint8_t>(pick - base));
        s = (s & ~here) | (at & here);
    };
    const auto positionOf = [&](int pick) { return Bytes{} + positions[static_cast<std::size_t>(pick)]; };
    int pick = n - 1;
    for (; pick >= 48; --pick) {
        const Bytes at = positionOf(pick);
        bump(s3, at), put(s3, 48, pick, at);
    }
    for (; pick >= 32; --pick) {
        const Bytes at = positionOf(pick);
        bump(s3, at), bump(s2, at), put(s2, 32, pick, at);
    }
    for (; pick >= 16; --pick) {
        const Bytes at = positionOf(pick);
        bump(s3, at), bump(s2, at), bump(s1, at), put(s1, 16, pick, at);
    }
    for (; pick >= 0; --pick) {
        const Bytes at = positionOf(pick);
        bump(s3, at), bump(s2, at), bump(s1, at), bump(s0, at), put(s0, 0, pick, at);
    }
    static_assert(kPileSlots > 48 && kPileSlots <= 64);
    std::memcpy(from.data(), &s0, 16);
    std::memcpy(from.data() + 16, &s1, 16);
    std::memcpy(from.data() + 32, &s2, 16);
    std::memcpy(from.data() + 48, &s3, kPileSlots - 48);
}

namespace plain {

void SlotsOfPicks(const PickBytes& positions, int n, PickBytes& from) {
    PickBytes left;  // the slots not yet picked, in order
    for (int k = 0; k < n; ++k) left[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    for (int k = 0; k < n; ++k) {
        const auto at = left.begin() + positions[static_cast<std::size_t>(k)];
        from[static_cast<std::size_t>(k)] = *at;
        std::copy(at + 1, left.begin() + (n - k), at);
    }
}

}  // namespace plain

void RemoveCard(CardStack& pile, int index) {
    const int count = pile.Size();
    if (index < 1 || index > count) return;
    MoveCards(pile.Slots.data() + index, pile.Slots.data() + count, pile.Slots.data() + (index - 1));
    BlankFrom(pile, count);
    pile.Count = static_cast<std::int16_t>(count - 1);
    pile.reach_ = pile.Count;
}

void MoveAllCards(CardStack& from, CardStack& to) {
    const int n = from.Size();
    if (n == 0) return;
    const int room = kPileSlots - to.Size();
    const int moved = std::min(n, room);
    MoveCards(from.Slots.data(), from.Slots.data() + moved, to.Slots.data() + to.Size());
    to.Count = static_cast<std::int16_t>(to.Size() + moved);
    to.reach_ = std::max(to.reach_, to.Count);
    BlankFrom(from, 1);
    from.Count = 0;
    from.reach_ = 0;
}

void RemoveFirstCards(CardStack& pile, int n) {
    const int count = pile.Size();
    n = std::clamp(n, 0, count);
    if (n == 0) return;
    MoveCards(pile.Slots.data() + n, pile.Slots.data() + count, pile.Slots.data());
    BlankFrom(pile, count - n + 1);
    pile.Count = static_cast<std::int16_t>(count - n);
    pile.reach_ = pile.Count;
}

}  // namespace pelmora

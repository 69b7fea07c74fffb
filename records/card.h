// One playing card of the 52-card pack, with the marks and colours the table shows it with.
//
// Cards are numbered 1..52 in pack order: spades A..K (1..13), clubs (14..26), hearts (27..39),
// diamonds (40..52). A card's fields are fixed when NewCard builds it; only the card lying on the
// table changes Suit and SuitColor when a suit is named after a J.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "records/card_mark.h"

namespace pelmora {

// Colours are 0x00BBGGRR values. The high-bit values stand for system colours.
inline constexpr std::int32_t kButtonFaceColor = static_cast<std::int32_t>(0x8000000Fu);
inline constexpr std::int32_t kMenuColor = static_cast<std::int32_t>(0x80000004u);
inline constexpr std::int32_t kWindowColor = static_cast<std::int32_t>(0x80000005u);

inline constexpr std::int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Booleans are 16-bit integers in memory and in files: true = -1, false = 0. Any non-zero value
// reads as true where a flag is tested; a few places ask for exactly -1.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t Bool16(bool b) { return b ? kTrue : kFalse; }

// The ranks the rules name: the ace, the 2, the 8, the 10 and the J have an effect when played.
inline constexpr int kAce = 1;
inline constexpr int kTwo = 2;
inline constexpr int kEight = 8;
inline constexpr int kTen = 10;
inline constexpr int kJack = 11;
inline constexpr int kQueen = 12;
inline constexpr int kKing = 13;

// The fields are laid out for size, not in file order (storage/record_fields.h keeps that): a card
// is 32 bytes that copy as bytes, so piles move cards with plain copies.
struct Card {
    std::int16_t Number = 0;     // 1..52, place in a fresh pack; 0 for a blank slot
    std::int16_t Rank = 0;       // 1 ace, 2..10, 11 J, 12 Q, 13 K
    std::int16_t Suit = 0;       // 0 spade, 1 club, 2 heart, 3 diamond
    std::int32_t SuitColor = 0;  // colour of the suit band
    std::int32_t FaceColor = 0;  // colour of the face, by rank
    CardMark SuitMark;           // "S", "C", "H" or "D"
    CardMark RankMark;           // "A", "2".."10", "J", "Q", "K"

    bool operator==(const Card&) const = default;
};

static_assert(std::is_trivially_copyable_v<Card> && sizeof(Card) == 32);

// Builds card `number` (1..52). A number outside 1..52 gets no suit mark, suit 0 and colour 0.
Card NewCard(int number);

// The suit colour of suit 0..3 (black, green, red, yellow); 0 for any other value.
inline constexpr std::int32_t SuitColorOf(int suit) {
    constexpr std::int32_t kColors[4] = {0, 65280, 255, 65535};
    return suit >= 0 && suit < 4 ? kColors[suit] : 0;
}

// The printed suit marks of suits 0..3.
inline constexpr std::array<CardMark, 4> kSuitMarks{CardMark::Short("S"), CardMark::Short("C"), CardMark::Short("H"),
                                                    CardMark::Short("D")};

// The suit 0..3 whose printed mark `mark` is; -1 for a mark that is none of the four (a damaged
// record). The mark is compared with all four at once: which suit a card is, is a coin toss that a
// branch per mark mostly guesses wrong. With plain::SuitOfMark in its place (the card leaving the
// table at every play asks it), BM_WholeMatches in bench/sim_bench.cpp plays about 4% fewer matches
// a second.
inline int SuitOfMark(CardMark mark) {
    unsigned matches = 0;  // bit k: the mark is kSuitMarks[k]; at most one is set
    for (std::size_t k = 0; k < kSuitMarks.size(); ++k) matches |= static_cast<unsigned>(mark == kSuitMarks[k]) << k;
    return matches == 0 ? -1 : std::countr_zero(matches);
}

namespace plain {

// SuitOfMark one mark after the other: what it is tested against.
inline int SuitOfMark(CardMark mark) {
    for (std::size_t suit = 0; suit < kSuitMarks.size(); ++suit)
        if (mark == kSuitMarks[suit]) return static_cast<int>(suit);
    return -1;
}

}  // namespace plain

}  // namespace pelmora

#include "records/card.h"

#include <array>
#include <string>

namespace pelmora {

namespace {

// Face colour by rank 1..13: the ranks with an effect in play have their own colour.
constexpr std::array<std::int32_t, 14> kFaceColors{
    0,
    Rgb(251, 143, 248),  // A
    Rgb(226, 226, 226),  // 2
    kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor, kButtonFaceColor,
    Rgb(132, 230, 145),  // 8
    kButtonFaceColor,
    Rgb(121, 202, 240),  // 10
    Rgb(199, 163, 192),  // J
    kButtonFaceColor, kButtonFaceColor,
};

CardMark RankMarkOf(int rank) {
    switch (rank) {
        case 1: return CardMark::Short("A");
        case 11: return CardMark::Short("J");
        case 12: return CardMark::Short("Q");
        case 13: return CardMark::Short("K");
        default: return CardMark(std::to_string(rank));
    }
}

}  // namespace

Card NewCard(int number) {
    Card card;
    card.Number = static_cast<std::int16_t>(number);
    if (number >= 1 && number <= 52) {
        const int suit = (number - 1) / 13;
        card.SuitMark = kSuitMarks[static_cast<std::size_t>(suit)];
        card.Suit = static_cast<std::int16_t>(suit);
        card.SuitColor = SuitColorOf(suit);
    }
    int rank = number % 13;
    if (rank <= 0) rank += 13;  // a remainder of 0 is a king; keeps odd numbers in 1..13 too
    card.Rank = static_cast<std::int16_t>(rank);
    card.RankMark = RankMarkOf(rank);
    card.FaceColor = kFaceColors[static_cast<std::size_t>(rank)];
    return card;
}

}  // namespace pelmora

// A card's mark holds any text in eight bytes: short texts in the handle, long ones interned.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/card.h"
#include "records/card_mark.h"

namespace pelmora {
namespace {

using namespace std::string_literals;

// Texts on both sides of the seven bytes a handle holds, with NUL bytes and multi-byte characters.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts{
        ""s, "S"s, "10"s, "\0"s, "\0\0"s, "A\0"s, "abcdefg"s, "abcdefh"s, "abcdefgh"s, "\0\0\0\0\0\0\0"s,
        "\0\0\0\0\0\0\0\0"s, "あいう"s, "スぺード"s, std::string(300, 'x'), std::string(300, 'x') + "y",
        std::string(300, '\0')};
    return texts;
}

class CardMarkTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CardMarkTest, HoldsItsTextThroughCopiesAsBytes) {
    const std::string& text = Texts()[GetParam()];
    const CardMark mark(text);
    EXPECT_EQ(mark.View(), text);
    EXPECT_EQ(mark.Text(), text);
    EXPECT_EQ(mark.size(), text.size());
    EXPECT_EQ(mark.empty(), text.empty());
    EXPECT_EQ(mark, text);
    // A card is copied as bytes by the piles.
    Card card;
    card.RankMark = mark;
    Card copy;
    std::memcpy(static_cast<void*>(&copy), &card, sizeof card);
    EXPECT_EQ(copy.RankMark.View(), text);
    EXPECT_EQ(*CardMark::TryMake(text), mark);
}

TEST_P(CardMarkTest, EqualExactlyWhenTheTextsAre) {
    const std::string& text = Texts()[GetParam()];
    for (std::size_t other = 0; other < Texts().size(); ++other) {
        EXPECT_EQ(CardMark(text) == CardMark(Texts()[other]), other == GetParam()) << "text " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CardMarkTest, ::testing::Range<std::size_t>(0, Texts().size()));

TEST(CardMarkTest, ShortMarksBuiltAtCompileTimeAreTheSame) {
    static constexpr CardMark kSpade = CardMark::Short("S");
    static constexpr CardMark kTen = CardMark::Short("10");
    EXPECT_EQ(kSpade, CardMark("S"));
    EXPECT_EQ(kTen, CardMark(std::string("10")));
    EXPECT_EQ(CardMark::Short(""), CardMark());
    EXPECT_EQ(Card{}.SuitMark, CardMark(""));
}

TEST(CardMarkTest, JoinsWithTextsAsStringsDo) {
    const CardMark suit("H");
    const CardMark rank("10");
    EXPECT_EQ(suit + rank, "H10");
    EXPECT_EQ("ShowTopCard " + suit + rank, "ShowTopCard H10");
    EXPECT_EQ(suit + std::to_string(7), "H7");
    EXPECT_EQ(std::string("a") + CardMark(std::string(20, 'b')), "a" + std::string(20, 'b'));
}

}  // namespace
}  // namespace pelmora

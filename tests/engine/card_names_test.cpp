// Cards in words: every card of the pack by its suit and rank, the card on the table after a J whose
// suit was named, and cards whose marks no pack prints.
#include <gtest/gtest.h>

#include <string>

#include "engine/texts.h"
#include "records/card.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

// The pack in pack order: spades, clubs, hearts, diamonds, each A to K.
TEST(CardNameTest, EveryCardOfThePackIsReadBySuitAndRank) {
    static const char* const kSuits[] = {"スペード", "クローバ", "ハート", "ダイヤ"};
    static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            const Card card = NewCard(suit * 13 + rank);
            EXPECT_EQ(CardName(card), std::string(kSuits[suit]) + "の" + kRanks[rank - 1]) << card.Number;
        }
    }
}

struct NameCase {
    const char* what;
    Card card;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

Card Named(const char* card, int suit) {
    Card c = testing::C(card);
    c.Suit = static_cast<std::int16_t>(suit);
    c.SuitColor = SuitColorOf(suit);
    return c;
}

Card Marked(const char* suitMark, const char* rankMark, int rank) {
    Card c = NewCard(rank);
    c.SuitMark = suitMark;
    c.RankMark = rankMark;
    return c;
}

class CardNameCaseTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CardNameCaseTest, ReadsWhatThePlayerNeedsToKnow) { EXPECT_EQ(CardName(GetParam().card), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CardNameCaseTest,
    ::testing::Values(
        NameCase{"a J with another suit named", Named("DJ", 2), "ダイヤのJ（マークはハート）"},
        NameCase{"a J with its own suit named", Named("CJ", 1), "クローバのJ"},
        NameCase{"a spade J with diamonds named", Named("SJ", 3), "スペードのJ（マークはダイヤ）"},
        // A suit outside 0..3 (a damaged saved match) names no suit.
        NameCase{"a suit no pack has", Named("H7", 9), "ハートの7"},
        NameCase{"an unknown suit mark", Marked("X", "7", 7), "「X7」のカード"},
        NameCase{"an unknown rank mark", Marked("H", "14", 1), "「H14」のカード"},
        NameCase{"a long mark", Marked("Hearts", "Ace", 1), "「HeartsAce」のカード"},
        NameCase{"no marks", Marked("", "", 1), "何も書かれていないカード"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return testing::CaseName(info.param.what); });

}  // namespace
}  // namespace pelmora

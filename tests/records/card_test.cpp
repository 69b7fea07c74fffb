#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "records/card_stack.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::Pile;
using testing::ScriptedRandom;

struct NewCardCase {
    int number;
    const char* suitMark;
    int suit;
    int rank;
    const char* rankMark;
    std::int32_t suitColor;
    std::int32_t faceColor;
};

class NewCardTest : public ::testing::TestWithParam<NewCardCase> {};

TEST_P(NewCardTest, BuildsMarksAndColoursFromTheNumber) {
    const NewCardCase& c = GetParam();
    const Card card = NewCard(c.number);
    EXPECT_EQ(card.Number, c.number);
    EXPECT_EQ(card.SuitMark, c.suitMark);
    EXPECT_EQ(card.Suit, c.suit);
    EXPECT_EQ(card.Rank, c.rank);
    EXPECT_EQ(card.RankMark, c.rankMark);
    EXPECT_EQ(card.SuitColor, c.suitColor);
    EXPECT_EQ(card.FaceColor, c.faceColor);
}

INSTANTIATE_TEST_SUITE_P(
    Pack, NewCardTest,
    ::testing::Values(NewCardCase{1, "S", 0, 1, "A", 0, 16289787},
                      NewCardCase{9, "S", 0, 9, "9", 0, kButtonFaceColor},
                      NewCardCase{10, "S", 0, 10, "10", 0, 15780473},
                      NewCardCase{13, "S", 0, 13, "K", 0, kButtonFaceColor},
                      NewCardCase{14, "C", 1, 1, "A", 65280, 16289787},
                      NewCardCase{15, "C", 1, 2, "2", 65280, 14869218},
                      NewCardCase{21, "C", 1, 8, "8", 65280, 9561732},
                      NewCardCase{27, "H", 2, 1, "A", 255, 16289787},
                      NewCardCase{37, "H", 2, 11, "J", 255, 12624839},
                      NewCardCase{40, "D", 3, 1, "A", 65535, 16289787},
                      NewCardCase{51, "D", 3, 12, "Q", 65535, kButtonFaceColor},
                      NewCardCase{52, "D", 3, 13, "K", 65535, kButtonFaceColor},
                      NewCardCase{0, "", 0, 13, "K", 0, kButtonFaceColor}));

// The suit of a mark, all four compared at once, against one after the other: the four marks, texts
// close to them (other case, a trailing byte, a NUL after the letter), the empty mark and long marks
// that are interned, and random short texts.
TEST(SuitOfMarkTest, AgreesWithThePlainLookupOnMarksOfEveryKind) {
    std::vector<CardMark> marks{"S", "C", "H", "D", "s", "d", "SC", "S ", std::string("S\0", 2), "", "A", "10",
                                "SSSSSSS", "SSSSSSSS", "Spades and more", "\xe2\x99\xa0"};
    std::mt19937_64 random(4);
    for (int i = 0; i < 5000; ++i) {
        std::string text(random() % 4, ' ');
        for (char& c : text) c = "SCHDscx\0\xff"[random() % 9];
        marks.emplace_back(text);
    }
    for (const CardMark mark : marks) ASSERT_EQ(SuitOfMark(mark), plain::SuitOfMark(mark)) << "mark \"" << mark << '"';
    for (int suit = 0; suit < 4; ++suit) EXPECT_EQ(SuitOfMark(NewCard(1 + 13 * suit).SuitMark), suit);
    EXPECT_EQ(SuitOfMark(CardMark("X")), -1);
}

TEST(CardStackTest, BuildDeckHoldsThePackInNumberOrder) {
    CardStack deck;
    BuildDeck(deck);
    ASSERT_EQ(deck.Count, 52);
    for (int n = 1; n <= 52; ++n) EXPECT_EQ(deck.Cards(n), NewCard(n));
}

TEST(CardStackTest, RemoveCardClosesTheGapAndBlanksFreedSlots) {
    CardStack pile = Pile({"SA", "S2", "S3"});
    RemoveCard(pile, 2);
    EXPECT_EQ(pile.Count, 2);
    EXPECT_EQ(pile.Cards(1), NewCard(1));
    EXPECT_EQ(pile.Cards(2), NewCard(3));
    EXPECT_EQ(pile.Cards(3), Card{});

    CardStack one = Pile({"HK"});
    RemoveCard(one, 1);
    EXPECT_EQ(one.Count, 0);
    EXPECT_EQ(one.Cards(1), Card{});
}

TEST(CardStackTest, RemoveCardBlanksSlotsLeftFromAnEarlierHand) {
    CardStack pile = Pile({"SA", "S2", "S3"});
    pile.Count = 1;  // a caller emptied most of it; slots 2 and 3 keep old cards
    RemoveCard(pile, 1);
    EXPECT_EQ(pile.Count, 0);
    EXPECT_EQ(pile.Cards(2), Card{}) << "every slot from the old Count up is blanked";
    EXPECT_EQ(pile.Cards(3), Card{});
}

// The piles blank only the slots that may hold a card, not all 52. Whatever pushes, removals,
// Counts set by a caller (old cards stay above a lower Count), cards written into slots, moves and
// shuffles came before, every slot must end as it would if each freeing of slots blanked every slot
// above the pile's cards: two piles are played through random operations and checked against such
// a model after each one.
TEST(CardStackTest, FreedSlotsAreBlankAfterAnySequenceOfOperations) {
    struct Model {
        std::array<Card, kPileSlots> slots{};
        int count = 0;
        void Push(const Card& card) {
            if (count < kPileSlots) slots[static_cast<std::size_t>(count++)] = card;
        }
        void BlankAbove() { std::fill(slots.begin() + count, slots.end(), Card{}); }
        void Remove(int index) {
            if (index < 1 || index > count) return;
            std::copy(slots.begin() + index, slots.begin() + count, slots.begin() + (index - 1));
            --count;
            BlankAbove();
        }
    };
    std::mt19937_64 random(11);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    std::array<CardStack, 2> piles;
    std::array<Model, 2> models;
    SeededRandom shuffles(3);
    for (int step = 0; step < 20000; ++step) {
        const std::size_t p = static_cast<std::size_t>(below(2));
        CardStack& pile = piles[p];
        Model& model = models[p];
        switch (below(8)) {
            case 0:
            case 1: {
                const Card card = NewCard(1 + below(52));
                PushCard(pile, card);
                model.Push(card);
                break;
            }
            case 2: {
                const int index = below(pile.Size() + 2);
                RemoveCard(pile, index);
                model.Remove(index);
                break;
            }
            case 3: {  // a caller sets Count: mostly lower (as a new round empties a hand), at times any
                const int count = below(4) == 0 ? below(kPileSlots + 1) : below(pile.Size() + 1) / 2;
                pile.Count = static_cast<std::int16_t>(count);
                model.count = count;
                break;
            }
            case 4: {
                const int n = below(pile.Size() + 1);
                RemoveFirstCards(pile, n);
                for (int i = 0; i < n; ++i) model.Remove(1);
                break;
            }
            case 5: {  // moving from an empty pile changes neither
                Model& other = models[1 - p];
                MoveAllCards(piles[1 - p], pile);
                if (other.count == 0) break;
                for (int k = 0; k < other.count; ++k) model.Push(other.slots[static_cast<std::size_t>(k)]);
                other.count = 0;
                other.BlankAbove();
                break;
            }
            case 6: {  // a caller writes a card into any slot, as a record being filled in does
                const int slot = 1 + below(kPileSlots);
                const Card card = NewCard(1 + below(52));
                pile.Cards(slot) = card;
                model.slots[static_cast<std::size_t>(slot - 1)] = card;
                break;
            }
            default: {  // shuffling an empty pile leaves its slots as they are
                Shuffle(pile, shuffles);
                std::copy(pile.Slots.begin(), pile.Slots.begin() + pile.Size(), model.slots.begin());
                if (model.count > 0) model.BlankAbove();
                break;
            }
        }
        for (std::size_t k = 0; k < piles.size(); ++k) {
            ASSERT_EQ(piles[k].Count, models[k].count) << "step " << step;
            ASSERT_EQ(piles[k].Slots, models[k].slots) << "step " << step;
        }
    }
}

TEST(CardStackTest, OutOfRangeRemoveAndFullPushChangeNothing) {
    CardStack pile = Pile({"SA"});
    const CardStack before = pile;
    RemoveCard(pile, 0);
    RemoveCard(pile, 2);
    EXPECT_EQ(pile, before);
    CardStack full;
    BuildDeck(full);
    PushCard(full, NewCard(1));
    EXPECT_EQ(full.Count, 52);
}

TEST(CardStackTest, ShufflePicksOneCardPerValueFirstPickInSlotOne) {
    CardStack pile = Pile({"SA", "S2", "S3", "S4"});
    // 0.99 of 4 picks slot 4; then 0.0 picks slot 1 of (A,2,3); 0.5 of (2,3) picks slot 2; the last
    // pick takes what is left.
    ScriptedRandom random{0.99, 0.0, 0.5, 0.0};
    Shuffle(pile, random);
    EXPECT_EQ(random.taken, 4);
    ASSERT_EQ(pile.Count, 4);
    EXPECT_EQ(pile.Cards(1), NewCard(4));
    EXPECT_EQ(pile.Cards(2), NewCard(1));
    EXPECT_EQ(pile.Cards(3), NewCard(3));
    EXPECT_EQ(pile.Cards(4), NewCard(2));
}

class ShuffleTopValueTest : public ::testing::TestWithParam<int> {};

// 0.99999999 becomes 1.0 in single precision: every pick must still be the last remaining card,
// never the slot past it, so the pile comes out reversed.
TEST_P(ShuffleTopValueTest, AValueThatRoundsToOnePicksTheLastSlot) {
    const int n = GetParam();
    ASSERT_EQ(static_cast<float>(0.99999999), 1.0f);
    CardStack pile;
    for (int k = 1; k <= n; ++k) PushCard(pile, NewCard(k));
    ScriptedRandom random;
    random.fallback = 0.99999999;
    Shuffle(pile, random);
    EXPECT_EQ(random.taken, n);
    ASSERT_EQ(pile.Count, n);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(pile.Cards(k), NewCard(n + 1 - k)) << "slot " << k;
    for (int k = n + 1; k <= kPileSlots; ++k) EXPECT_EQ(pile.Cards(k), Card{}) << "slot " << k;
}

INSTANTIATE_TEST_SUITE_P(PileSizes, ShuffleTopValueTest, ::testing::Values(1, 2, 7, 51, 52));

// The shuffle as the rule reads: pick slot Int(Count * r + 1) of what is left, push it onto a new
// pile, remove it from the old one, until nothing is left.
CardStack ShuffleByTheRule(CardStack pile, const std::vector<double>& values) {
    CardStack shuffled;
    std::size_t next = 0;
    while (pile.Size() > 0) {
        const float r = static_cast<float>(values[next++]);
        const int i = std::clamp(static_cast<int>(static_cast<float>(pile.Size()) * r + 1.0f), 1, pile.Size());
        PushCard(shuffled, pile.Cards(i));
        RemoveCard(pile, i);
    }
    return shuffled;
}

// The slots a shuffle's picks take, worked out in four vectors, against one pick after the other from
// a list of the slots left: random picks on piles of every size, and the picks that always take the
// first or always the last card left.
TEST(CardStackTest, SlotsOfPicksAgreesWithThePlainListOnRandomPicks) {
    std::mt19937_64 random(64);
    for (int round = 0; round < 10000; ++round) {
        const int n = 1 + round % kPileSlots;
        PickBytes positions{};
        for (int k = 0; k < n; ++k) {
            const auto left = static_cast<std::uint64_t>(n - k);
            const std::uint64_t position = round % 5 == 1 ? 0 : round % 5 == 2 ? left - 1 : random() % left;
            positions[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(position);
        }
        PickBytes byVectors{}, byList{};
        SlotsOfPicks(positions, n, byVectors);
        plain::SlotsOfPicks(positions, n, byList);
        ASSERT_TRUE(std::equal(byVectors.begin(), byVectors.begin() + n, byList.begin()))
            << "round " << round << ", " << n << " cards";
    }
}

TEST(CardStackTest, ShuffleAgreesWithTheRuleOnRandomPilesAndValues) {
    std::mt19937_64 random(52);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + round % 52;
        CardStack pile;
        for (int k = 1; k <= n; ++k) PushCard(pile, NewCard(1 + static_cast<int>(random() % 52)));
        std::vector<double> values(static_cast<std::size_t>(n));
        for (double& v : values) v = round % 7 == 0 ? 1.0 - 1e-9 : uniform(random);
        ScriptedRandom scripted;
        for (const double v : values) scripted.Add(v);
        const CardStack expected = ShuffleByTheRule(pile, values);
        Shuffle(pile, scripted);
        ASSERT_EQ(pile, expected) << "round " << round;
    }
}

struct RemoveFirstCase {
    int cards;     // cards pushed into the pile
    int count;     // the Count then set by a caller (old cards stay in the slots above it)
    int removed;   // n given to RemoveFirstCards
};

void PrintTo(const RemoveFirstCase& c, std::ostream* os) {
    *os << c.cards << " cards, Count " << c.count << ", remove " << c.removed;
}

class RemoveFirstCardsTest : public ::testing::TestWithParam<RemoveFirstCase> {};

// RemoveFirstCards must leave exactly what n removals of slot 1 leave: the same cards in the same
// slots, the same Count, and the same blank slots above it (old cards above Count included).
TEST_P(RemoveFirstCardsTest, MatchesRepeatedRemovalOfSlotOne) {
    const RemoveFirstCase& c = GetParam();
    CardStack pile;
    for (int k = 1; k <= c.cards; ++k) PushCard(pile, NewCard(k));
    pile.Count = static_cast<std::int16_t>(c.count);
    CardStack expected = pile;
    for (int i = 0; i < c.removed; ++i) RemoveCard(expected, 1);

    RemoveFirstCards(pile, c.removed);

    EXPECT_EQ(pile.Count, expected.Count);
    for (int k = 1; k <= kPileSlots; ++k) EXPECT_EQ(pile.Cards(k), expected.Cards(k)) << "slot " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Piles, RemoveFirstCardsTest,
    ::testing::Values(RemoveFirstCase{10, 10, 0}, RemoveFirstCase{10, 10, 1}, RemoveFirstCase{10, 10, 4},
                      RemoveFirstCase{10, 10, 9}, RemoveFirstCase{10, 10, 10}, RemoveFirstCase{10, 10, 15},
                      RemoveFirstCase{10, 10, -2}, RemoveFirstCase{52, 52, 21}, RemoveFirstCase{52, 52, 52},
                      RemoveFirstCase{12, 5, 2}, RemoveFirstCase{12, 5, 5}, RemoveFirstCase{12, 0, 3},
                      RemoveFirstCase{52, 60, 3}, RemoveFirstCase{8, -4, 2}));

TEST(CardStackTest, ShuffleKeepsEveryCardOnce) {
    SeededRandom random(7);
    CardStack empty;
    Shuffle(empty, random);
    EXPECT_EQ(empty.Count, 0);

    CardStack deck;
    BuildDeck(deck);
    Shuffle(deck, random);
    ASSERT_EQ(deck.Count, 52);
    std::vector<int> numbers;
    for (int k = 1; k <= 52; ++k) numbers.push_back(deck.Cards(k).Number);
    std::sort(numbers.begin(), numbers.end());
    for (int n = 1; n <= 52; ++n) EXPECT_EQ(numbers[static_cast<std::size_t>(n - 1)], n);
}

TEST(CardStackTest, HandSumAddsRanks) {
    EXPECT_EQ(HandSum(CardStack{}), 0);
    EXPECT_EQ(HandSum(Pile({"SA", "C2", "DK"})), 16);
}

// The sum four slots a round against the sum card by card, on piles whose every slot holds a card:
// the slots above Count (old cards a caller left there) must not count, whatever Count a damaged
// record holds, and any 16-bit rank adds as it is.
TEST(CardStackTest, HandSumAgreesWithThePlainSumOnRandomPiles) {
    std::mt19937_64 random(20);
    for (int round = 0; round < 20000; ++round) {
        CardStack pile;
        for (Card& slot : pile.Slots) {
            slot = NewCard(1 + static_cast<int>(random() % 52));
            if (random() % 8 == 0) slot.Rank = static_cast<std::int16_t>(random());
        }
        pile.SlotsWritten();
        pile.Count = static_cast<std::int16_t>(static_cast<int>(random() % 62) - 5);
        ASSERT_EQ(HandSum(pile), plain::HandSum(pile)) << "round " << round << ", Count " << pile.Count;
    }
}

struct MoveAllCase {
    int fromCards;  // cards pushed into the pile that gives
    int fromCount;  // its Count then (old cards stay above it)
    int toCards;    // cards already in the pile that takes
};

void PrintTo(const MoveAllCase& c, std::ostream* os) {
    *os << c.fromCards << " cards, Count " << c.fromCount << ", onto " << c.toCards;
}

class MoveAllCardsTest : public ::testing::TestWithParam<MoveAllCase> {};

// MoveAllCards must leave both piles exactly as pushing slot 1 and removing it, over and over, leaves
// them: the cards in the same slots, the same Counts, the same blank slots (a full pile takes nothing).
TEST_P(MoveAllCardsTest, MatchesRepeatedPushAndRemovalOfSlotOne) {
    const MoveAllCase& c = GetParam();
    CardStack from, to;
    for (int k = 1; k <= c.fromCards; ++k) PushCard(from, NewCard(k));
    from.Count = static_cast<std::int16_t>(c.fromCount);
    for (int k = 1; k <= c.toCards; ++k) PushCard(to, NewCard(53 - k));
    CardStack expectedFrom = from, expectedTo = to;
    while (expectedFrom.Size() != 0) {
        PushCard(expectedTo, expectedFrom.Cards(1));
        RemoveCard(expectedFrom, 1);
    }

    MoveAllCards(from, to);

    EXPECT_EQ(from, expectedFrom);
    EXPECT_EQ(to, expectedTo);
}

INSTANTIATE_TEST_SUITE_P(Piles, MoveAllCardsTest,
                         ::testing::Values(MoveAllCase{0, 0, 0}, MoveAllCase{1, 1, 0}, MoveAllCase{30, 30, 0},
                                           MoveAllCase{52, 52, 0}, MoveAllCase{12, 5, 3}, MoveAllCase{12, 0, 3},
                                           MoveAllCase{10, 10, 45}, MoveAllCase{10, 10, 52}, MoveAllCase{8, -3, 2},
                                           MoveAllCase{52, 60, 0}));

}  // namespace
}  // namespace pelmora

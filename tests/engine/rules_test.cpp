// The table rules: drawing, playing, what fits, Dobon, the next seat, naming a suit, dealing.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

// One row of the turn table: the seat that has just played, the three flags set on the match
// before the call, and the seat NextTurn must return.
struct NextTurnCase {
    int seat;
    bool forward;
    bool skip;
    bool playAgain;
    int expected;
};

// Lets gtest print a failing case as, for example, "seat 2 backward skip -> 0" instead of raw
// bytes.
void PrintTo(const NextTurnCase& c, std::ostream* os) {
    *os << "seat " << c.seat << (c.forward ? " forward" : " backward") << (c.skip ? " skip" : "")
        << (c.playAgain ? " again" : "") << " -> " << c.expected;
}

class NextTurnTest : public ::testing::TestWithParam<NextTurnCase> {};

// PlayAgain wins over both skip and direction: the same seat moves again. Both one-shot flags are
// cleared even then, while Forward is a lasting state and must come back unchanged.
TEST_P(NextTurnTest, FollowsDirectionSkipAndPlayAgainAndConsumesThem) {
    const NextTurnCase& c = GetParam();
    GameRig rig;
    rig.Set([&](MatchData& m) {
        m.Forward = Bool16(c.forward);
        m.SkipNext = Bool16(c.skip);
        m.PlayAgain = Bool16(c.playAgain);
    });
    EXPECT_EQ(rig.game.NextTurn(c.seat), c.expected);
    EXPECT_EQ(rig.match().SkipNext, kFalse) << "a skip is consumed even when the same seat plays again";
    EXPECT_EQ(rig.match().PlayAgain, kFalse);
    EXPECT_EQ(rig.match().Forward, Bool16(c.forward));
}

// Builds 32 cases: 4 seats × 4 columns × PlayAgain off or on. Seats wrap modulo 4. For example,
// seat 1 backward with skip goes 1 → 0 (skipped) → 3, which is table[1][3].
std::vector<NextTurnCase> NextTurnTable() {
    // Columns: forward, forward with skip, backward, backward with skip.
    const int table[4][4] = {{1, 2, 3, 2}, {2, 3, 0, 3}, {3, 0, 1, 0}, {0, 1, 2, 1}};
    std::vector<NextTurnCase> cases;
    for (int seat = 0; seat < 4; ++seat) {
        for (int column = 0; column < 4; ++column) {
            // Columns 0 and 1 are forward and columns 2 and 3 backward; the odd columns add the
            // skip, matching the column comment above the table.
            const bool forward = column < 2;
            const bool skip = column % 2 == 1;
            cases.push_back({seat, forward, skip, false, table[seat][column]});
            // With PlayAgain set, the expected seat is the player itself in every column.
            cases.push_back({seat, forward, skip, true, seat});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllSeats, NextTurnTest, ::testing::ValuesIn(NextTurnTable()));

// A hand already at the 20-card limit may not draw. The result is false, and the whole match
// record, with deck, discard pile and hand, compares equal to the snapshot.
TEST(DrawInTurnTest, RefusesAtTwentyCardsAndChangesNothing) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        for (int n = 1; n <= 20; ++n) PushCard(m.Player.Hand, NewCard(n));
        for (int n = 21; n <= 30; ++n) PushCard(m.Deck, NewCard(n));
        PushCard(m.Discard, NewCard(31));
    });
    const MatchData before = rig.match();
    EXPECT_FALSE(rig.game.DrawInTurn(kHumanSeat));
    EXPECT_EQ(rig.match(), before);
}

// Keeps a copy of the deck passed to each OnRefill, so a test can count refills and see the deck
// as it was reported.
class RefillRecorder : public GameEvents {
public:
    void OnRefill(const CardStack& deck) override { refills.push_back(deck); }
    std::vector<CardStack> refills;
};

// The card on the table (HK) is never part of a refill. Only the seven discards become the deck,
// and one of them is drawn at once, leaving six.
TEST(DrawInTurnTest, RefillsAnEmptyDeckFromTheShuffledDiscardPileButNeverTheTop) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Discard = Pile({"S3", "S4", "S5", "S6", "S7", "S8", "S9"});
        m.Top = C("HK");
        m.Player.Hand = Pile({"D2"});
    });
    RefillRecorder events;
    rig.game.AddObserver(&events);
    // The shuffle picks slot 7 (the S9) first, then always slot 1 of what is left.
    rig.random.Add(0.99);

    ASSERT_TRUE(rig.game.DrawInTurn(kHumanSeat));
    const MatchData& m = rig.match();

    // Seven discards take seven random values, one per card, even though only one value was
    // queued.
    EXPECT_EQ(rig.random.taken, 7) << "one value per card of the discard pile";
    EXPECT_EQ(m.Deck.Count, 6);
    EXPECT_EQ(m.Discard.Count, 0);
    // Every slot is checked, not just the count, so no stale card stays behind in the emptied
    // pile.
    for (int k = 1; k <= kPileSlots; ++k) EXPECT_EQ(m.Discard.Cards(k), Card{}) << "slot " << k;
    EXPECT_EQ(m.Top, C("HK"));
    ASSERT_EQ(m.Player.Hand.Count, 2);
    // The hand held D2 in slot 1, so the drawn S9 lands in slot 2.
    EXPECT_EQ(m.Player.Hand.Cards(2), C("S9")) << "the first card picked lies on top of the new deck";
    // After S9 is picked, the remaining S3 to S8 keep their relative order in deck slots 1 to 6,
    // which is what picking slot 1 each time produces.
    EXPECT_EQ(m.Deck.Cards(1), C("S3"));
    EXPECT_EQ(m.Deck.Cards(6), C("S8"));
    ASSERT_EQ(events.refills.size(), 1u);
    // The refill event sees the seven-card deck before the draw takes its card.
    EXPECT_EQ(events.refills[0].Count, 7);
}

// With deck and discard pile both empty there is nothing to refill from: the draw returns false
// and the record is unchanged.
TEST(DrawInTurnTest, BothPilesEmptyDrawsNothing) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Top = C("HK");
        m.Player.Hand = Pile({"D2"});
    });
    const MatchData before = rig.match();
    EXPECT_FALSE(rig.game.DrawInTurn(kHumanSeat));
    EXPECT_EQ(rig.match(), before);
}

// Seat 1 plays its card at index 1, since hand indices start at 1. The emptied slot is reset to a
// default Card, and the old top HK goes onto the discard pile after C3.
TEST(PlayCardTest, FromAOneCardHandEmptiesItAndMovesTheOldTopToTheDiscardPile) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Discard = Pile({"C3"});
        m.Top = C("HK");
        m.Enemies[1].Hand = Pile({"H4"});
    });
    rig.game.PlayCard(1, 1);
    const MatchData& m = rig.match();
    EXPECT_EQ(m.Enemies[1].Hand.Count, 0);
    EXPECT_EQ(m.Enemies[1].Hand.Cards(1), Card{});
    EXPECT_EQ(m.Top, C("H4"));
    ASSERT_EQ(m.Discard.Count, 2);
    EXPECT_EQ(m.Discard.Cards(2), C("HK"));
}

// Both 2 and 0 fall outside a one-card hand whose indices start at 1, so neither call may touch
// anything.
TEST(PlayCardTest, AnIndexOutsideTheHandChangesNothing) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.Top = C("HK");
        m.Player.Hand = Pile({"H4"});
    });
    const MatchData before = rig.match();
    rig.game.PlayCard(kHumanSeat, 2);
    rig.game.PlayCard(kHumanSeat, 0);
    EXPECT_EQ(rig.match(), before);
}

// Each instantiation names a suit other than the J's printed one, using the suit numbers of the
// SetSuit table: HJ is 2, named 0, and SJ is 0, named 2. That is why the ASSERT_NE after SetSuit
// holds.
struct NamedJCase {
    const char* jack;
    int named;
};

void PrintTo(const NamedJCase& c, std::ostream* os) { *os << c.jack << " named " << c.named; }

class NamedJLeavesTheTableTest : public ::testing::TestWithParam<NamedJCase> {};

// The J is covered by the next card: on the discard pile it is the card it was built as, and a refill
// brings it back into a hand with its own suit and colour.
TEST_P(NamedJLeavesTheTableTest, GoesToTheDiscardPileWithItsPrintedSuitAndComesBackAsIt) {
    const NamedJCase& c = GetParam();
    GameRig rig;
    rig.Set([&](MatchData& m) {
        m.Top = C(c.jack);
        m.Player.Hand = Pile({"SQ"});
        m.Discard = Pile({"C3"});
    });
    rig.game.SetSuit(c.named);
    const MatchData& m = rig.match();
    // Guards the test itself: if SetSuit did not change the top card, the checks below would pass
    // without proving any restoration.
    ASSERT_NE(m.Top, C(c.jack));

    rig.game.PlayCard(kHumanSeat, 1);

    ASSERT_EQ(m.Discard.Count, 2);
    EXPECT_EQ(m.Discard.Cards(2), C(c.jack)) << "Suit and SuitColor are the printed ones again";
    EXPECT_EQ(m.Top, C("SQ"));

    // The deck is empty: the next draw shuffles the discard pile (the J picked first) into it.
    rig.random.Add(0.99);
    ASSERT_TRUE(rig.game.DrawInTurn(kHumanSeat));
    ASSERT_EQ(m.Player.Hand.Count, 1);
    EXPECT_EQ(m.Player.Hand.Cards(1), C(c.jack));
    // Of the four Js, only SJ shares S5's suit, and no J shares its rank. So only the SJ case
    // expects the card to fit.
    rig.Set([](MatchData& table) { table.Top = C("S5"); });
    EXPECT_EQ(rig.game.CanPlay(m.Player.Hand.Cards(1)), c.jack[0] == 'S') << "it fits by its printed suit";
}

INSTANTIATE_TEST_SUITE_P(EachSuitNamedOnAnother, NamedJLeavesTheTableTest,
                         ::testing::Values(NamedJCase{"HJ", 0}, NamedJCase{"SJ", 2}, NamedJCase{"CJ", 3},
                                           NamedJCase{"DJ", 1}));

// A damaged record may put a card with no known suit mark on the table: it leaves as it lay.
TEST(PlayCardTest, ACardWithoutAKnownSuitMarkKeepsItsSuitOnTheDiscardPile) {
    GameRig rig;
    // One rig serves all four marks. Set empties the discard pile on each pass, so the count is 1
    // every time.
    for (const char* mark : {"", "X", "SS", "s"}) {
        Card odd = C("DJ");
        odd.SuitMark = mark;
        // The suit and colour are set apart from the printed D. The card must reach the discard
        // pile with exactly these fields, not rebuilt from its mark.
        odd.Suit = 1;
        odd.SuitColor = SuitColorOf(1);
        rig.Set([&](MatchData& m) {
            m.Top = odd;
            m.Discard = CardStack{};
            m.Player.Hand = Pile({"C4"});
        });
        rig.game.PlayCard(kHumanSeat, 1);
        ASSERT_EQ(rig.match().Discard.Count, 1);
        EXPECT_EQ(rig.match().Discard.Cards(1), odd) << "mark \"" << mark << "\"";
    }
}

struct FitCase {
    const char* card;
    bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.card << (c.fits ? " fits" : " refused"); }

class CanPlayAfterNamedSuitTest : public ::testing::TestWithParam<FitCase> {};

// With spade named on HJ, S5 and SK fit by suit and every J fits by rank. H5 and HQ are refused
// because hearts no longer count, and D5 matches nothing.
TEST_P(CanPlayAfterNamedSuitTest, TheNamedSuitCountsAndThePrintedOneNoLonger) {
    GameRig rig;
    rig.Set([](MatchData& m) { m.Top = C("HJ"); });
    rig.game.SetSuit(0);  // spade named on the J of hearts
    EXPECT_EQ(rig.game.CanPlay(C(GetParam().card)), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(JackOfHeartsSpadeNamed, CanPlayAfterNamedSuitTest,
                         ::testing::Values(FitCase{"H5", false}, FitCase{"S5", true}, FitCase{"CJ", true},
                                           FitCase{"DJ", true}, FitCase{"HJ", true}, FitCase{"HQ", false},
                                           FitCase{"SK", true}, FitCase{"D5", false}));

// On D10, D3 fits by suit and S10 by rank. SA and CJ match neither, so a J gets no special pass
// here.
TEST(CanPlayTest, SameSuitOrSameRankFits) {
    GameRig rig;
    rig.Set([](MatchData& m) { m.Top = C("D10"); });
    EXPECT_TRUE(rig.game.CanPlay(C("D3")));
    EXPECT_TRUE(rig.game.CanPlay(C("S10")));
    EXPECT_FALSE(rig.game.CanPlay(C("SA")));
    EXPECT_FALSE(rig.game.CanPlay(C("CJ"))) << "a J is played like any card";
}

// S3 + H9 = 12 matches the Q on the table, but not the K. A lone A matches an A. The rule is an
// exact sum of the hand against the rank.
TEST(CanDobonTest, TheHandMustAddUpToTheRankOnTheTable) {
    GameRig rig;
    const CardStack hand = Pile({"S3", "H9"});
    rig.Set([](MatchData& m) { m.Top = C("DQ"); });
    EXPECT_TRUE(rig.game.CanDobon(hand));
    rig.Set([](MatchData& m) { m.Top = C("DK"); });
    EXPECT_FALSE(rig.game.CanDobon(hand));
    rig.Set([](MatchData& m) { m.Top = C("DA"); });
    EXPECT_TRUE(rig.game.CanDobon(Pile({"CA"})));
    EXPECT_FALSE(rig.game.CanDobon(CardStack{})) << "an empty hand adds up to 0, which no rank is";
}

// The buttons a pending draw leaves the human: the shown slots that hold a 2, and no others.
struct TwoSlotsCase {
    // Label used as the gtest case name through CaseName.
    const char* what;
    CardStack hand;
    // Expected 1-based slot numbers, in ascending order.
    std::vector<int> slots;
};

void PrintTo(const TwoSlotsCase& c, std::ostream* os) { *os << c.what; }

class TwoSlotsTest : public ::testing::TestWithParam<TwoSlotsCase> {};

TEST_P(TwoSlotsTest, AreTheShownSlotsHoldingATwo) { EXPECT_EQ(TwoSlots(GetParam().hand), GetParam().slots); }

// Twenty cards alternate H9 and S2, so the 2s sit in the even slots 2 to 20, and `last` becomes
// slot 21.
CardStack TwentyOneCards(const char* last) {
    CardStack hand;
    for (int k = 0; k < 20; ++k) PushCard(hand, C(k % 2 == 0 ? "H9" : "S2"));
    PushCard(hand, C(last));
    return hand;
}

// In "every suit" only slot 2 (H9) is left out. In the 21-card hand the D2 in slot 21 gets no
// entry, so the list stops at 20.
INSTANTIATE_TEST_SUITE_P(
    Hands, TwoSlotsTest,
    ::testing::Values(TwoSlotsCase{"none", Pile({"S3", "H9"}), {}}, TwoSlotsCase{"empty", CardStack{}, {}},
                      TwoSlotsCase{"every suit", Pile({"S2", "H9", "D2", "C2", "H2"}), {1, 3, 4, 5}},
                      // A damaged hand of 21 cards: the 21st has no button.
                      TwoSlotsCase{"beyond the twentieth slot", TwentyOneCards("D2"),
                                   {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

struct SuitCase {
    // Suit number passed to SetSuit; 0 to 3 are the valid ones.
    int suit;
    // Name SetSuit must return for that suit.
    const char* name;
    // Value SetSuit must store in the top card's SuitColor.
    std::int32_t color;
};

void PrintTo(const SuitCase& c, std::ostream* os) { *os << "suit " << c.suit; }

class SetSuitTest : public ::testing::TestWithParam<SuitCase> {};

// SetSuit returns the suit's name and rewrites only Suit and SuitColor on the card on the table.
// The expected card is the old top with just those two fields replaced.
TEST_P(SetSuitTest, ChangesOnlyTheSuitAndItsColour) {
    const SuitCase& c = GetParam();
    GameRig rig;
    rig.Set([](MatchData& m) { m.Top = C("SJ"); });
    const Card before = rig.match().Top;
    EXPECT_EQ(rig.game.SetSuit(c.suit), c.name);
    Card expected = before;
    // Suit is a 16-bit field, so the int from the case is narrowed to match.
    expected.Suit = static_cast<std::int16_t>(c.suit);
    expected.SuitColor = c.color;
    EXPECT_EQ(rig.match().Top, expected) << "SuitMark, Number, Rank, RankMark and FaceColor stay the J's";
}

// The spade's name is written with the hiragana pe (U+307A) as its second letter.
INSTANTIATE_TEST_SUITE_P(FourSuits, SetSuitTest,
                         ::testing::Values(SuitCase{0, "\xE3\x82\xB9\xE3\x81\xBA\xE3\x83\xBC\xE3\x83\x89", 0},
                                           SuitCase{1, "クローバ", 65280}, SuitCase{2, "ハート", 255},
                                           SuitCase{3, "ダイヤ", 65535}));

// The values just outside 0 to 3 on both sides return an empty name and leave the J as it was
// dealt.
TEST(SetSuitTest, ASuitOutsideTheFourChangesNothing) {
    GameRig rig;
    rig.Set([](MatchData& m) { m.Top = C("SJ"); });
    EXPECT_EQ(rig.game.SetSuit(4), "");
    EXPECT_EQ(rig.game.SetSuit(-1), "");
    EXPECT_EQ(rig.match().Top, C("SJ"));
}

// With every random value 0 the shuffle leaves the pack in number order, so the deal is known.
// The effect of a card just played, the same for every seat; only what a 2 does to a pending draw
// differs between the human's 2 and an opponent's answering 2.
struct EffectCase {
    // Card put on the table before ApplyCardEffect runs.
    const char* top;
    // How a 2 changes PendingDraw: kTwoCards sets it to 2, while kDoubled doubles what is owed.
    TwoDraw two;
    std::int16_t pendingBefore;
    std::int16_t pendingAfter;
    // The three flags are expected as the 16-bit true/false values the match stores.
    std::int16_t playAgain;
    std::int16_t forward;
    std::int16_t skipNext;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.top << (c.two == TwoDraw::kDoubled ? " doubled" : " two cards") << " on " << c.pendingBefore;
}

class ApplyCardEffectTest : public ::testing::TestWithParam<EffectCase> {};

// Each case starts with Forward true and the other flags at their defaults, so any change shown in
// a row comes from the card alone.
TEST_P(ApplyCardEffectTest, SetsOnlyWhatTheRankDoes) {
    const EffectCase& c = GetParam();
    MatchData m;
    m.Top = C(c.top);
    m.PendingDraw = c.pendingBefore;
    m.Forward = kTrue;
    ApplyCardEffect(m, c.two);
    EXPECT_EQ(m.PendingDraw, c.pendingAfter);
    EXPECT_EQ(m.PlayAgain, c.playAgain);
    EXPECT_EQ(m.Forward, c.forward);
    EXPECT_EQ(m.SkipNext, c.skipNext);
    EXPECT_EQ(m.Top, C(c.top)) << "a J's suit is named by its player, not here";
}

// SA sets PlayAgain, S8 flips Forward, S10 sets SkipNext, and SJ and S9 change nothing. An S2 with
// kTwoCards sets 2 owed whether 0 or 8 were pending. kDoubled turns 8 into 16, and 20000 into
// 32767 rather than the 40000 that would overflow a 16-bit count.
INSTANTIATE_TEST_SUITE_P(
    Ranks, ApplyCardEffectTest,
    ::testing::Values(EffectCase{"SA", TwoDraw::kTwoCards, 0, 0, kTrue, kTrue, kFalse},
                      EffectCase{"S2", TwoDraw::kTwoCards, 0, 2, kFalse, kTrue, kFalse},
                      EffectCase{"S2", TwoDraw::kTwoCards, 8, 2, kFalse, kTrue, kFalse},
                      EffectCase{"S2", TwoDraw::kDoubled, 8, 16, kFalse, kTrue, kFalse},
                      EffectCase{"S2", TwoDraw::kDoubled, 20000, 32767, kFalse, kTrue, kFalse},
                      EffectCase{"S8", TwoDraw::kTwoCards, 0, 0, kFalse, kFalse, kFalse},
                      EffectCase{"S10", TwoDraw::kTwoCards, 0, 0, kFalse, kTrue, kTrue},
                      EffectCase{"SJ", TwoDraw::kTwoCards, 0, 0, kFalse, kTrue, kFalse},
                      EffectCase{"S9", TwoDraw::kDoubled, 4, 4, kFalse, kTrue, kFalse}));

// Keeps the arguments of the last OnPendingDrawTaken. The -1 defaults show when the event never
// arrived.
class PendingDrawRecorder : public GameEvents {
public:
    void OnPendingDrawTaken(int seat, int owed, const std::vector<Card>& cards) override {
        this->seat = seat;
        this->owed = owed;
        this->cards = cards;
    }
    int seat = -1;
    int owed = -1;
    std::vector<Card> cards;
};

class TakePendingDrawTest : public ::testing::TestWithParam<int> {};

// The seat holds 18 cards and owes 4. Only two draws fit under the 20-card limit, yet the call
// returns the full 4 owed. PendingDraw is cleared and the event reports 4 owed with only the two
// cards drawn.
TEST_P(TakePendingDrawTest, EverySeatTakesWhatIsOwedIntoItsOwnHand) {
    const int seat = GetParam();
    GameRig rig;
    PendingDrawRecorder events;
    rig.game.AddObserver(&events);
    rig.Set([&](MatchData& m) {
        // Every seat, kHumanSeat included, first gets a single C5, so the loop below can show that
        // only the chosen seat's hand changed.
        for (int s = 0; s <= kHumanSeat; ++s) HandOf(m, s) = Pile({"C5"});
        HandOf(m, seat) = Pile({"H3", "H4", "H5", "H6", "H7", "H8", "H9", "HQ", "HK", "D3",
                                "D4", "D5", "D6", "D7", "D8", "D9", "DQ", "DK"});
        m.Deck = Pile({"S3", "S4", "S5", "S6"});
        m.PendingDraw = 4;
    });
    EXPECT_EQ(rig.game.TakePendingDraw(seat), 4);
    const MatchData& m = rig.match();
    // Two draws fit under the 20-card limit; the other two are lost, and the deck keeps its cards.
    EXPECT_EQ(HandOf(m, seat).Count, 20);
    EXPECT_EQ(m.Deck, Pile({"S5", "S6"}));
    EXPECT_EQ(m.PendingDraw, 0);
    for (int s = 0; s <= kHumanSeat; ++s) {
        if (s != seat) {
            EXPECT_EQ(HandOf(m, s), Pile({"C5"})) << "seat " << s;
        }
    }
    EXPECT_EQ(events.seat, seat);
    EXPECT_EQ(events.owed, 4);
    EXPECT_EQ(events.cards, (std::vector<Card>{C("S3"), C("S4")}));
}

INSTANTIATE_TEST_SUITE_P(AllSeats, TakePendingDrawTest, ::testing::Values(0, 1, 2, kHumanSeat));

// With the pack in number order, the first card becomes the top (SA). Then five cards each go to
// the human and opponents 0, 1 and 2 in that order. That leaves 52 − 1 − 20 = 31 in the deck,
// starting at C9.
TEST(StartRoundTest, DealsFiveCardsEachAndShowsTheTableInOrder) {
    GameRig rig;
    rig.game.StartRound();
    const MatchData& m = rig.match();

    EXPECT_EQ(m.Top, C("SA"));
    EXPECT_EQ(m.Player.Hand, Pile({"S2", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(m.Enemies[0].Hand, Pile({"S7", "S8", "S9", "S10", "SJ"}));
    EXPECT_EQ(m.Enemies[1].Hand, Pile({"SQ", "SK", "CA", "C2", "C3"}));
    EXPECT_EQ(m.Enemies[2].Hand, Pile({"C4", "C5", "C6", "C7", "C8"}));
    EXPECT_EQ(m.Deck.Count, 31);
    EXPECT_EQ(m.Deck.Cards(1), C("C9"));
    EXPECT_EQ(m.Discard.Count, 0);
    EXPECT_EQ(m.Turn, 3);
    EXPECT_EQ(m.Forward, kTrue);
    EXPECT_EQ(m.Player.InProgress, kTrue);
    EXPECT_EQ(m.Player.LastPlayed, rig.now);
    EXPECT_EQ(rig.random.taken, 52) << "one shuffle of the whole pack";

    // The view is filled seat by seat and shown last. SetHandTotal is the 4 × 5 cards dealt, and
    // the Dobon button starts disabled.
    const std::vector<std::string> expected{
        "OpenTable",
        "SetNames Ako,Bun,Chie,Taro",
        "SetSerifu Pelmora Start!",
        "SetSysMsg あなたの番です。",
        "SetHandTotal 20",
        "SetDeckCount 31",
        "HideTurnMark 0", "ShowEnemyHand 0 5", "ShowFace 0 a.bmp",
        "HideTurnMark 1", "ShowEnemyHand 1 5", "ShowFace 1 b.bmp",
        "HideTurnMark 2", "ShowEnemyHand 2 5", "ShowFace 2 c.bmp",
        "ShowPlayerHand S2 S3 S4 S5 S6",
        "EnablePlayer true 5",
        "EnableDobon false",
        "ShowTopCard SA",
        "ClearPreviousCard",
        "ShowTable",
    };
    EXPECT_EQ(rig.view.calls, expected);
}

class DealRecorder : public GameEvents {
public:
    // Records whose turn the match shows at each deal event.
    void OnDeal(const MatchData& match) override { turns.push_back(match.Turn); }
    std::vector<int> turns;
};

// The last round ended at an opponent's turn; an observer of the deal sees the human to move.
TEST(StartRoundTest, TheDealIsReportedWithTheHumanToMove) {
    GameRig rig;
    // Turn starts at opponent 1, so the single reported turn proves StartRound sets the human to
    // move before it notifies observers.
    rig.Set([](MatchData& m) { m.Turn = 1; });
    DealRecorder events;
    rig.game.AddObserver(&events);
    rig.game.StartRound();
    EXPECT_EQ(events.turns, std::vector<int>{kHumanSeat});
}

TEST(StartRoundTest, HoldsEveryCardOnceWhateverTheShuffle) {
    GameRig rig;
    // 37 and 52 share no factor, so i*37 mod 52 takes each value 0 to 51 once. That gives 52
    // distinct random values in [0, 1).
    for (int i = 0; i < 52; ++i) rig.random.Add((i * 37 % 52) / 52.0);
    rig.game.StartRound();
    const MatchData& m = rig.match();
    std::multiset<int> numbers{m.Top.Number};
    // Every place a card can be after a deal: the deck, the discard pile and all four hands, plus
    // the top card added above.
    for (const CardStack* pile : {&m.Deck, &m.Discard, &m.Player.Hand, &m.Enemies[0].Hand, &m.Enemies[1].Hand,
                                  &m.Enemies[2].Hand})
        for (int k = 1; k <= pile->Size(); ++k) numbers.insert(pile->Cards(k).Number);
    // 52 entries, all with distinct numbers: no card was lost or dealt twice.
    EXPECT_EQ(numbers.size(), 52u);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 52u);
}

// A round that ended on a 2, an ace or a 10 (and a Dobon call left waiting, as a going out drops
// one) leaves nothing behind for the next one; totals, places and preferences carry over.
TEST(StartRoundTest, ClearsWhatTheLastRoundLeftAndKeepsTheMatchTotals) {
    GameRig rig;
    rig.Set([](MatchData& m) {
        m.PendingDraw = 4;
        m.SkipNext = kTrue;
        m.PlayAgain = kTrue;
        m.Forward = kFalse;
        m.Discard = Pile({"H2", "HA", "H10"});
        m.Player.TotalPoints = 120;
        m.Player.Placings = {1, 2, 3, 4};
        m.Enemies[2].TotalPoints = -30;
        m.Enemies[1].Preference = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1};
        // Seven cards that add up to the J on the table, at opponent 0's turn: "ドボン" is taken.
        m.Player.Hand = Pile({"DA", "D2", "D3", "CA", "HA", "SA", "S2"});
        // 1 + 2 + 3 + 1 + 1 + 1 + 2 = 11, which the DobonCalled assertion shows matches this J. So
        // the call is accepted at opponent 0's turn.
        m.Top = C("SJ");
        m.Turn = 0;
    });
    rig.game.PlayerDobon();
    ASSERT_TRUE(rig.game.DobonCalled());

    // A second deal must clear the round state above, including the Dobon call still waiting,
    // while leaving the match totals alone.
    rig.game.StartRound();
    const MatchData& m = rig.match();

    EXPECT_EQ(m.PendingDraw, 0);
    EXPECT_EQ(m.SkipNext, kFalse);
    EXPECT_EQ(m.PlayAgain, kFalse);
    EXPECT_EQ(m.Forward, kTrue);
    EXPECT_FALSE(rig.game.DobonCalled());
    EXPECT_EQ(m.Discard, CardStack{});
    // The old seven-card hand was replaced by a fresh deal of five.
    EXPECT_EQ(m.Player.Hand.Count, 5);
    EXPECT_EQ(m.Player.TotalPoints, 120);
    EXPECT_EQ(m.Enemies[2].TotalPoints, -30);
    EXPECT_EQ(m.Player.Placings, (std::array<std::int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(m.Enemies[1].Preference[0], 2);
    // The Dobon button enabled for the waiting call is disabled again by the new deal.
    EXPECT_FALSE(rig.view.dobonEnabled);
}

}  // namespace
}  // namespace pelmora

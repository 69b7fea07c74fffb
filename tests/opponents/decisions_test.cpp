// The opponent's decisions as plain functions of the records: strategy, rank order, card search,
// suit and Dobon calls.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/rules.h"
#include "opponents/decisions.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::Pile;
using testing::ScriptedRandom;
using testing::SeatPlayers;

// A hand of n cards (which cards does not matter to the strategy).
CardStack CardsOf(int n) {
    // Builds the hand from NewCard(1) to NewCard(n), so CardsOf(0) is an empty stack because the
    // loop body never runs.
    CardStack hand;
    for (int k = 1; k <= n; ++k) PushCard(hand, NewCard(k));
    return hand;
}

// One row of the strategy table. counts[3] is the human's hand. rolls are fed to the scripted
// random source in order. expected is the strategy number, and valuesTaken is how many random
// values the choice must consume.
struct StrategyCase {
    const char* name;
    int seat;
    std::array<int, 4> counts;  // cards held by seats 0..3
    bool forward;
    int aimHigh;
    int timidity;
    std::vector<int> rolls;
    int expected;
    int valuesTaken;
};

// Lets gtest label each parameter by its case name in test output.
void PrintTo(const StrategyCase& c, std::ostream* os) { *os << c.name; }

class ChooseStrategyTest : public ::testing::TestWithParam<StrategyCase> {};

TEST_P(ChooseStrategyTest, ChoosesByRollsAndHandSizes) {
    const StrategyCase& c = GetParam();
    MatchData m;
    SeatPlayers(m);
    // Seats 0 to 2 are opponents reached through OpponentAt. The human's hand is set separately
    // from counts[3].
    for (int seat = 0; seat < 3; ++seat) OpponentAt(m, seat).Hand = CardsOf(c.counts[static_cast<std::size_t>(seat)]);
    m.Player.Hand = CardsOf(c.counts[3]);
    m.Forward = Bool16(c.forward);
    // Steering values are only written for opponent seats, because seat 3 (the human) and seat 4
    // have no opponent record to hold them.
    if (c.seat >= 0 && c.seat < 3) {
        EnemyData& self = OpponentAt(m, c.seat);
        self.AimHigh = static_cast<std::int16_t>(c.aimHigh);
        self.Timidity = static_cast<std::int16_t>(c.timidity);
    }
    ScriptedRandom random;
    random.fallback = 0.999;  // a roll of 100: fails every threshold
    for (int roll : c.rolls) random.AddRoll(roll);
    // Snapshot of the whole record, so the check below can prove that ChooseStrategy only reads
    // the match.
    const MatchData before = m;

    // The record-reading overload is only exercised for opponent seats. The human's seat and the
    // non-seat 4 are covered by the direct overload below.
    if (c.seat >= 0 && c.seat < 3) {
        EXPECT_EQ(ChooseStrategy(m, c.seat, random), c.expected);
        EXPECT_EQ(random.taken, c.valuesTaken);
        EXPECT_EQ(m, before) << "choosing changes nothing in the record";
    }

    // The same choice from steering values given directly (the human's seat has no record of
    // them): records that would make every roll succeed are not read.
    for (EnemyData& e : m.Enemies) e.AimHigh = e.Timidity = 100;
    // A fresh script, so its taken count starts from zero and the same rolls are replayed in the
    // same order.
    ScriptedRandom again;
    again.fallback = 0.999;
    for (int roll : c.rolls) again.AddRoll(roll);
    // The overload that takes aimHigh and timidity directly must give the same strategy and
    // consume the same number of rolls, even though every record now holds 100.
    EXPECT_EQ(ChooseStrategy(m, c.seat, c.aimHigh, c.timidity, again), c.expected);
    EXPECT_EQ(again.taken, c.valuesTaken);
}

// Reading a row: take "every short seat rolls until one succeeds" for seat 0 with counts
// {2,5,1,2}. The roll of 1 against AimHigh 0 fails. The next seat has 5 cards and the seat after
// has 1, so the base is 2. Seats 0, 2 and 3 hold two cards or fewer, so each gets a timid roll
// against 50. The rolls 80 and 60 fail and 10 succeeds, which gives 4 after four values taken. A
// roll equal to the threshold fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseStrategyTest,
    ::testing::Values(
        StrategyCase{"nothing special is 0", 0, {5, 5, 5, 5}, true, 0, 0, {1}, 0, 1},
        StrategyCase{"the human's seat with nothing special is 0", 3, {5, 5, 5, 5}, true, 0, 0, {1}, 0, 1},
        StrategyCase{"the human's seat aims high on a roll under AimHigh", 3, {5, 5, 5, 5}, true, 60, 0, {59}, 3, 1},
        StrategyCase{"forward the human's next seat is 0", 3, {1, 5, 5, 5}, true, 0, 0, {1, 1}, 1, 2},
        StrategyCase{"backward the human's next seat is 2", 3, {1, 5, 1, 5}, false, 0, 0, {1, 1, 1}, 1, 3},
        StrategyCase{"the seat after the human's next is 1", 3, {5, 1, 5, 5}, true, 0, 0, {1, 1}, 2, 2},
        StrategyCase{"the human's own two cards allow the timid roll", 3, {5, 5, 5, 2}, true, 0, 50, {1, 49}, 4, 2},
        StrategyCase{"a seat that is no seat rolls nothing", 4, {1, 1, 1, 1}, true, 100, 100, {}, 0, 0},
        StrategyCase{"AimHigh 100 and a roll of 99 is 3", 0, {5, 5, 5, 5}, true, 100, 0, {99}, 3, 1},
        StrategyCase{"AimHigh 100 and a roll of 100 is 0", 0, {5, 5, 5, 5}, true, 100, 0, {100}, 0, 1},
        StrategyCase{"AimHigh 1 never aims high", 0, {5, 5, 5, 5}, true, 1, 0, {1}, 0, 1},
        StrategyCase{"next seat short overrides aiming high", 0, {5, 1, 5, 5}, true, 100, 0, {1, 1}, 1, 2},
        StrategyCase{"backward the next seat of 0 is the human", 0, {5, 5, 5, 1}, false, 0, 0, {1, 1}, 1, 2},
        StrategyCase{"next and after-next both short is 2", 0, {5, 1, 1, 5}, true, 0, 0, {1, 1, 1}, 2, 3},
        StrategyCase{"after-next short alone is 2", 1, {5, 5, 5, 0}, true, 0, 0, {1, 1}, 2, 2},
        StrategyCase{"a short seat two ahead backward", 1, {5, 5, 5, 1}, false, 0, 0, {1, 1}, 2, 2},
        StrategyCase{"own two cards allow the timid roll", 2, {5, 5, 2, 5}, true, 0, 50, {1, 49}, 4, 2},
        StrategyCase{"a timid roll equal to Timidity fails", 2, {5, 5, 2, 5}, true, 0, 50, {1, 50}, 0, 2},
        StrategyCase{"every short seat rolls until one succeeds", 0, {2, 5, 1, 2}, true, 0, 50, {1, 80, 60, 10}, 4, 4},
        StrategyCase{"the timid rolls stop at the first success", 0, {2, 5, 2, 2}, true, 0, 50, {1, 10}, 4, 2},
        StrategyCase{"all timid rolls failing keep strategy 2", 0, {2, 5, 1, 2}, true, 0, 50, {1, 80, 60, 50}, 2, 4}));

// A strategy number paired with the 13-slot rank order SetPreference must leave in Preference.
struct OrderCase {
    int strategy;
    std::array<std::int16_t, kPreferenceSlots> order;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << "strategy " << c.strategy; }

class SetPreferenceTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SetPreferenceTest, WritesTheStrategysOrderOrKeepsThePreviousOne) {
    EnemyData opponent;
    // Pre-filled with 7s so that a strategy which writes nothing shows up as the previous order
    // kept.
    opponent.Preference = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    const RankPlaces places = SetPreference(GetParam().strategy, opponent);
    EXPECT_EQ(opponent.Preference, GetParam().order);
    EXPECT_EQ(places, PlacesOf(GetParam().order)) << "the places returned are those of the order written";
}

// The expected order for strategies 4, -1 and 5: Preference is left exactly as it was.
constexpr std::array<std::int16_t, kPreferenceSlots> kKept{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

// Per these rows, strategies 1 and 3 write the same order, strategy 0 runs A then K down to 2, and
// strategy 2 runs A up to K.
INSTANTIATE_TEST_SUITE_P(
    Strategies, SetPreferenceTest,
    ::testing::Values(OrderCase{0, {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
                      OrderCase{1, {1, 11, 10, 2, 8, 13, 12, 9, 7, 6, 5, 4, 3}},
                      OrderCase{2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                      OrderCase{3, {1, 11, 10, 2, 8, 13, 12, 9, 7, 6, 5, 4, 3}}, OrderCase{4, kKept},
                      OrderCase{-1, kKept}, OrderCase{5, kKept}));

TEST(PlacesOfTest, EachRankAtItsFirstPlaceAndNothingElseListed) {
    // 5 twice, a damaged -1, 14 and 0, and no 1, 2 or 13 at all.
    const RankPlaces places = PlacesOf({5, 3, 5, -1, 14, 0, 4, 6, 7, 8, 9, 10, 12});
    // Indexed by rank, each value is the first slot that rank occupies, and 13 means not listed.
    // Rank 5 gets 0 (not 2), rank 3 gets 1, and rank 4 gets 6. Ranks 1, 2, 11 and 13 are absent,
    // so they get 13. Indexes 0 and 14 also get 13, even though 0 and 14 appear in the order,
    // because only ranks 1 to 13 are placed.
    const RankPlaces expected{13, 13, 13, 1, 6, 0, 7, 8, 9, 10, 11, 13, 12, 13, 13, 13};
    EXPECT_EQ(places, expected);
}

// The order a strategy writes onto a default-constructed record, which gives the search its real
// orders.
std::array<std::int16_t, kPreferenceSlots> OrderOf(int strategy) {
    EnemyData opponent;
    SetPreference(strategy, opponent);
    return opponent.Preference;
}

TEST(SearchCardTest, TheMostPreferredRankWithAPlayableCardWins) {
    // Positions are 1-based. On S5 with strategy 0 (A, K, Q, ...), neither A nor K has a fitting
    // card, and 9 is the first listed rank with one, so S9 at position 4 is chosen. Strategy 2
    // reaches 3 first and picks S3 at position 2.
    const CardStack hand = Pile({"H3", "S3", "D9", "S9", "CK"});
    const Card top = C("S5");
    EXPECT_EQ(SearchCard(hand, OrderOf(0), top), 4) << "strategy 0 plays the 9 of spades";
    EXPECT_EQ(SearchCard(hand, OrderOf(2), top), 2) << "strategy 2 plays the 3 of spades";
}

TEST(SearchCardTest, OfTwoPlayableCardsOfTheRankTheEarlierInHandIsPlayed) {
    // C5 at position 2 and H5 at position 3 both fit by rank. The earlier one in the hand wins.
    EXPECT_EQ(SearchCard(Pile({"D7", "C5", "H5"}), OrderOf(0), C("S5")), 2);
}

TEST(SearchCardTest, NothingFitsGivesNoPosition) {
    // No card shares the spade suit or rank 5, so 0 means no position. An empty hand also gives 0.
    EXPECT_EQ(SearchCard(Pile({"D7", "C6", "HK"}), OrderOf(1), C("S5")), 0);
    EXPECT_EQ(SearchCard(CardStack{}, OrderOf(1), C("S5")), 0);
}

TEST(SearchCardTest, EntriesThatAreNoRankMatchNoCardEvenADamagedOne) {
    CardStack hand = Pile({"S2"});
    Card damaged = C("S3");
    damaged.Rank = 0;
    PushCard(hand, damaged);
    damaged.Rank = 14;
    PushCard(hand, damaged);
    // Cards with ranks 0 and 14 are pushed at positions 2 and 3.
    EXPECT_EQ(SearchCard(hand, {}, C("S5")), 0) << "an all-zero Preference plays nothing";
    // 14, -1 and 0 are skipped even though a damaged 14 is held. Only the 2 in the last slot
    // matches, which picks S2 at position 1.
    EXPECT_EQ(SearchCard(hand, {14, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, C("S5")), 1);
}

// The search as the rule reads: walk the order, and for the first rank that has a fitting card in
// the hand, play the first such card in hand order.
int SearchByTheRule(const CardStack& hand, const std::array<std::int16_t, kPreferenceSlots>& preference,
                    const Card& top) {
    // Preference order is the outer loop, so rank priority beats hand position. Within a rank, the
    // inner loop returns the earliest fitting card.
    for (const std::int16_t rank : preference) {
        for (int j = 1; j <= hand.Size(); ++j) {
            // The 1 to 13 bound stops out-of-range preference entries from ever matching a damaged
            // card that carries the same bad rank.
            if (rank >= 1 && rank <= 13 && hand.Cards(j).Rank == rank && Fits(hand.Cards(j), top)) return j;
        }
    }
    return 0;
}

TEST(SearchCardTest, AgreesWithTheRuleOnRandomHandsAndOrders) {
    // A fixed seed keeps all 20000 rounds repeatable.
    std::mt19937 random(77);
    for (int round = 0; round < 20000; ++round) {
        CardStack hand;
        // Hand sizes run from 0 to 20, so empty hands are covered too.
        const int size = static_cast<int>(random() % 21);
        for (int k = 0; k < size; ++k) {
            Card card = NewCard(1 + static_cast<int>(random() % 52));
            // Roughly one card in fifty gets a damaged rank somewhere from -3 to 16.
            if (random() % 50 == 0) card.Rank = static_cast<std::int16_t>(static_cast<int>(random() % 20) - 3);
            PushCard(hand, card);
        }
        std::array<std::int16_t, kPreferenceSlots> preference{};
        // Entries run from -2 to 14, mixing real ranks with values that are not ranks.
        for (auto& rank : preference) rank = static_cast<std::int16_t>(static_cast<int>(random() % 17) - 2);
        // Even rounds swap in a real strategy order (0 to 3), so both the true orders and the
        // random ones are checked.
        if (round % 2 == 0) preference = OrderOf(static_cast<int>(random() % 4));
        Card top = NewCard(1 + static_cast<int>(random() % 52));
        top.Suit = static_cast<std::int16_t>(random() % 4);  // a suit named after a J
        // ASSERT stops at the first disagreement and reports which round it was.
        ASSERT_EQ(SearchCard(hand, preference, top), SearchByTheRule(hand, preference, top)) << "round " << round;
    }
}

// A hand, the scripted values for tie-breaks, the expected suit index, and how many values must be
// consumed.
struct SuitPickCase {
    const char* name;
    CardStack hand;
    std::vector<double> values;
    int expected;
    int valuesTaken;
};

void PrintTo(const SuitPickCase& c, std::ostream* os) { *os << c.name; }

class PickSuitTest : public ::testing::TestWithParam<SuitPickCase> {};

TEST_P(PickSuitTest, NamesTheSuitHeldMostBreakingTiesAtRandom) {
    const SuitPickCase& c = GetParam();
    ScriptedRandom random;
    for (double v : c.values) random.Add(v);
    EXPECT_EQ(PickSuit(c.hand, random), c.expected);
    EXPECT_EQ(random.taken, c.valuesTaken);
}

// One spade plus two cards whose SuitMark is "X". The expected suit 0 shows the "X" cards count
// for no suit at all.
CardStack WithUnknownMark() {
    CardStack hand = Pile({"S2"});
    Card odd = C("H3");
    odd.SuitMark = "X";
    PushCard(hand, odd);
    PushCard(hand, odd);
    return hand;
}

// Per these rows, suit indexes are spade 0, club 1, heart 2 and diamond 3. A tie within black,
// within red, or between the two colours is broken by one value: a low one (0.0 to 0.3) takes
// spade, heart or black, and a high one (0.7 to 0.9) takes club, diamond or red. An empty hand
// needs all three values.
INSTANTIATE_TEST_SUITE_P(
    Table, PickSuitTest,
    ::testing::Values(SuitPickCase{"spades most", Pile({"S2", "S3", "H4"}), {}, 0, 0},
                      SuitPickCase{"hearts beat the better black", Pile({"C2", "H3", "H4", "D5"}), {}, 2, 0},
                      SuitPickCase{"clubs against diamonds tied, second pick", Pile({"D2", "D3", "C4", "C5"}), {0.7}, 3, 1},
                      SuitPickCase{"clubs against diamonds tied, first pick", Pile({"D2", "D3", "C4", "C5"}), {0.3}, 1, 1},
                      SuitPickCase{"black tie, then red wins", Pile({"S2", "C3", "H4", "H5"}), {0.2}, 2, 1},
                      SuitPickCase{"empty hand: club, heart, then red", CardStack{}, {0.7, 0.2, 0.7}, 2, 3},
                      SuitPickCase{"empty hand: spade, diamond, then black", CardStack{}, {0.0, 0.9, 0.1}, 0, 3},
                      SuitPickCase{"an unknown mark counts for no suit", WithUnknownMark(), {}, 0, 1}));

// playedBy is the seat whose card is on the table. careless0 and careless2 are the Carelessness of
// opponents 0 and 2. expected is the calling seat, or -1 when nobody calls.
struct CallerCase {
    const char* name;
    int playedBy;
    int careless0;
    int careless2;
    std::vector<int> rolls;
    int expected;
    int valuesTaken;
};

void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.name; }

class FindDobonCallerTest : public ::testing::TestWithParam<CallerCase> {};

// Opponents 0 and 2 both hold 7 on a 7; opponent 1 holds 2.
TEST_P(FindDobonCallerTest, RollsInSeatOrderAndCallsAboveCarelessness) {
    const CallerCase& c = GetParam();
    MatchData m;
    SeatPlayers(m);
    m.Top = C("C7");
    m.Enemies[0].Hand = Pile({"S3", "H4"});
    m.Enemies[1].Hand = Pile({"D2"});
    m.Enemies[2].Hand = Pile({"H7"});
    m.Player.Hand = Pile({"S7"});
    // Only opponents 0 and 2 can call. As the rows show, opponent 1 never consumes a roll.
    m.Enemies[0].Carelessness = static_cast<std::int16_t>(c.careless0);
    m.Enemies[2].Carelessness = static_cast<std::int16_t>(c.careless2);
    ScriptedRandom random;
    for (int roll : c.rolls) random.AddRoll(roll);
    EXPECT_EQ(FindDobonCaller(m, c.playedBy, random), c.expected);
    EXPECT_EQ(random.taken, c.valuesTaken);
}

// Tracing "a roll equal to Carelessness does not call": opponent 0 rolls 50 against 50 and does
// not call. Opponent 1 played the card and does not roll. Opponent 2 rolls 51, which is above 50,
// so it calls, giving 2 after two values taken.
INSTANTIATE_TEST_SUITE_P(
    Table, FindDobonCallerTest,
    ::testing::Values(CallerCase{"Carelessness 0 always calls, first seat first", 1, 0, 0, {1}, 0, 1},
                      CallerCase{"Carelessness 100 never calls, the next seat tries", 1, 100, 0, {100, 1}, 2, 2},
                      CallerCase{"a roll equal to Carelessness does not call", 1, 50, 50, {50, 51}, 2, 2},
                      CallerCase{"nobody calls", 1, 100, 100, {100, 100}, -1, 2},
                      CallerCase{"the player of the card does not roll", 0, 0, 0, {1}, 2, 1},
                      CallerCase{"on the human's card every opponent may call", 3, 100, 0, {100, 1}, 2, 2}));

}  // namespace
}  // namespace pelmora

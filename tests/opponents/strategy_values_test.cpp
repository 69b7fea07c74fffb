// The strategy chosen with the roll thresholds given rather than read from an opponent record: the
// same rules for the human's seat, whose player follows the opponents' rules in the simulator.
#include <gtest/gtest.h>

#include <vector>

#include "opponents/decisions.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::ScriptedRandom;
using testing::SeatPlayers;

CardStack CardsOf(int n) {
    CardStack hand;
    for (int k = 1; k <= n; ++k) PushCard(hand, NewCard(k));
    return hand;
}

struct ValuesCase {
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

void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.name; }

class StrategyValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(StrategyValuesTest, ChoosesByTheValuesGivenNotByARecord) {
    const ValuesCase& c = GetParam();
    MatchData m;
    SeatPlayers(m);
    for (int seat = 0; seat < 3; ++seat) {
        EnemyData& e = m.Enemies[static_cast<std::size_t>(seat)];
        e.Hand = CardsOf(c.counts[static_cast<std::size_t>(seat)]);
        // Records that would turn every roll into strategy 3 or 4 if they were read.
        e.AimHigh = 100;
        e.Timidity = 100;
    }
    m.Player.Hand = CardsOf(c.counts[3]);
    m.Forward = Bool16(c.forward);
    ScriptedRandom random;
    random.fallback = 0.999;  // a roll of 100: fails every threshold
    for (int roll : c.rolls) random.AddRoll(roll);

    EXPECT_EQ(ChooseStrategy(m, c.seat, c.aimHigh, c.timidity, random), c.expected);
    EXPECT_EQ(random.taken, c.valuesTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrategyValuesTest,
    ::testing::Values(
        ValuesCase{"the human's seat with nothing special is 0", 3, {5, 5, 5, 5}, true, 0, 0, {1}, 0, 1},
        ValuesCase{"the human's seat aims high on a roll under AimHigh", 3, {5, 5, 5, 5}, true, 60, 0, {59}, 3, 1},
        ValuesCase{"forward the human's next seat is 0", 3, {1, 5, 5, 5}, true, 0, 0, {1, 1}, 1, 2},
        ValuesCase{"backward the human's next seat is 2", 3, {1, 5, 1, 5}, false, 0, 0, {1, 1, 1}, 1, 3},
        ValuesCase{"the seat after the human's next is 1", 3, {5, 1, 5, 5}, true, 0, 0, {1, 1}, 2, 2},
        ValuesCase{"the human's own two cards allow the timid roll", 3, {5, 5, 5, 2}, true, 0, 50, {1, 49}, 4, 2},
        ValuesCase{"an opponent's seat takes the values given too", 1, {5, 5, 5, 5}, true, 0, 0, {1}, 0, 1},
        ValuesCase{"a seat that is no seat rolls nothing", 4, {1, 1, 1, 1}, true, 100, 100, {}, 0, 0}));

}  // namespace
}  // namespace pelmora

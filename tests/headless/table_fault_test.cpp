// What --check and the tests that play whole matches look for after every event: every card of the
// pack exactly once among the deck, the discard pile, the hands and the table, no hand above 20
// cards, the turn at a seat and no negative pending draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "headless/table_fault.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using ::testing::HasSubstr;

// A whole table: the pack dealt out over the table, four hands, the discard pile and the deck.
MatchData WholeTable() {
    MatchData m;
    CardStack pack;
    BuildDeck(pack);
    m.Top = pack.Cards(1);
    int next = 2;
    for (int k = 0; k < 5; ++k) PushCard(m.Player.Hand, pack.Cards(next++));
    for (EnemyData& e : m.Enemies)
        for (int k = 0; k < 5; ++k) PushCard(e.Hand, pack.Cards(next++));
    for (int k = 0; k < 6; ++k) PushCard(m.Discard, pack.Cards(next++));
    while (next <= 52) PushCard(m.Deck, pack.Cards(next++));
    return m;
}

struct FaultCase {
    const char* name;
    std::function<void(MatchData&)> damage;
    const char* fault;  // empty: the table is whole
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TableFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TableFaultTest, NamesWhatIsWrong) {
    MatchData m = WholeTable();
    GetParam().damage(m);
    const std::string fault = headless::TableFault(m);
    if (std::string(GetParam().fault).empty()) EXPECT_EQ(fault, "");
    else EXPECT_THAT(fault, HasSubstr(GetParam().fault));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TableFaultTest,
    ::testing::Values(
        FaultCase{"whole table", [](MatchData&) {}, ""},
        FaultCase{"a hand of 20 after drawing the deck",
                  [](MatchData& m) {
                      while (m.Player.Hand.Count < 20) {
                          PushCard(m.Player.Hand, m.Deck.Cards(1));
                          RemoveCard(m.Deck, 1);
                      }
                  },
                  ""},
        FaultCase{"a card lost from the deck", [](MatchData& m) { RemoveCard(m.Deck, 3); }, "lies 0 times"},
        FaultCase{"the table card also in a hand", [](MatchData& m) { PushCard(m.Enemies[1].Hand, m.Top); },
                  "card 1 lies 2 times"},
        FaultCase{"a blank card in the discard pile", [](MatchData& m) { m.Discard.Cards(2) = Card{}; },
                  "no card of the pack"},
        FaultCase{"a hand of 21",
                  [](MatchData& m) {
                      while (m.Enemies[2].Hand.Count < 21) {
                          PushCard(m.Enemies[2].Hand, m.Deck.Cards(1));
                          RemoveCard(m.Deck, 1);
                      }
                  },
                  "seat 2 holds 21 cards"},
        FaultCase{"a negative hand count", [](MatchData& m) { m.Enemies[0].Hand.Count = -1; }, "seat 0 holds -1 cards"},
        FaultCase{"the turn past the human's seat", [](MatchData& m) { m.Turn = 4; }, "the turn is at seat 4"},
        FaultCase{"the turn before the first seat", [](MatchData& m) { m.Turn = -1; }, "the turn is at seat -1"},
        FaultCase{"a negative pending draw", [](MatchData& m) { m.PendingDraw = -2; }, "a draw of -2 cards"}));

}  // namespace
}  // namespace pelmora

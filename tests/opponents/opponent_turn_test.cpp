// One opponent's turn at the table: answering or taking a pending draw, playing by its strategy with
// the card's effect and speech, naming a suit, drawing, and the other opponents' Dobon calls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/game_events.h"
#include "opponents/opponent_turn.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using testing::C;
using testing::GameRig;
using testing::Pile;

// A GameEvents observer that stores each callback's arguments, in call order, for the tests to
// inspect afterwards.
class TurnRecorder : public GameEvents {
public:
    // strategy stays empty when the play answered a pending draw, and namedSuit is filled for a J.
    void OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) override {
        plays.push_back({seat, card, strategy, namedSuit});
    }
    void OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) override {
        draws.push_back({seat, card, strategy});
    }
    // owed is the pending count, and cards are those actually drawn, which can be fewer than owed.
    void OnPendingDrawTaken(int seat, int owed, const std::vector<Card>& cards) override {
        taken.push_back({seat, owed, cards});
    }
    // Stored as {calling seat, seat whose card was called on}.
    void OnDobon(int by, int on) override { dobons.push_back({by, on}); }
    struct Play {
        int seat;
        Card card;
        std::optional<int> strategy, namedSuit;
    };
    struct Draw {
        int seat;
        std::optional<Card> card;
        std::optional<int> strategy;
    };
    struct Taken {
        int seat, owed;
        std::vector<Card> cards;
    };
    std::vector<Play> plays;
    std::vector<Draw> draws;
    std::vector<Taken> taken;
    std::vector<std::pair<int, int>> dobons;
};

// Seat `seat` is to move on `top`; every other hand holds five cards that add up to 40. `edit`
// changes the table further before it is loaded.
class OpponentTurnTest : public ::testing::Test {
protected:
    // The whole table is written inside rig.Set, and edit runs last so it can override any
    // default. The observer is added afterwards, so only events from the turn itself are recorded.
    void SetTable(int seat, const char* top, CardStack hand, const std::function<void(MatchData&)>& edit = {}) {
        rig.Set([&](MatchData& m) {
            m.Forward = kTrue;
            m.Turn = static_cast<std::int16_t>(seat);
            m.Top = C(top);
            for (EnemyData& e : m.Enemies) e.Hand = Pile({"DK", "DQ", "D9", "D5", "D3"});
            m.Player.Hand = Pile({"DK", "DQ", "D9", "D5", "D3"});
            OpponentAt(m, seat).Hand = hand;
            // A known five-card deck, so every draw is predictable: the first card drawn is C4.
            m.Deck = Pile({"C4", "C5", "C6", "C7", "C8"});
            m.Discard = Pile({"CK"});
            if (edit) edit(m);
        });
        rig.game.AddObserver(&events);
    }
    GameRig rig;
    TurnRecorder events;
};

TEST_F(OpponentTurnTest, APendingDrawIsAnsweredWithTheFirstTwoAndDoubled) {
    // Opponent 1's preference ranks 5 first, yet D2, the first 2 in its hand, is played onto the
    // pending draw. The 2 pending becomes 4.
    SetTable(1, "C2", Pile({"H5", "D2", "S2"}), [](MatchData& m) {
        m.PendingDraw = 2;
        m.Enemies[1].Preference = {5, 4, 3, 2, 1, 6, 7, 8, 9, 10, 11, 12, 13};
        // Both other opponents could call on a 2 and never fail a roll: they get no chance.
        m.Enemies[0].Hand = Pile({"SA", "HA"});
        m.Enemies[2].Hand = Pile({"S2"});
        m.Enemies[0].Carelessness = m.Enemies[2].Carelessness = 0;
    });
    const MatchData& m = rig.match();
    const auto preference = m.Enemies[1].Preference;

    EnemyTurn(rig.game, 1);

    EXPECT_EQ(m.Top, C("D2"));
    EXPECT_EQ(m.Enemies[1].Hand, Pile({"H5", "S2"}));
    EXPECT_EQ(m.PendingDraw, 4);
    EXPECT_EQ(m.Enemies[1].Preference, preference) << "no strategy is chosen";
    // No value is taken, so neither the strategy nor any Dobon roll was drawn.
    EXPECT_EQ(rig.random.taken, 0);
    EXPECT_FALSE(rig.game.DobonCalled());
    EXPECT_TRUE(rig.dialogs.messages.empty());
    // Unlike a plain play, there is no "KeepPreviousTop" call here.
    const std::vector<std::string> expected{"EnableDobon true", "ShowTopCard D2", "ShowEnemyHand 1 2",
                                            "SetSerifu Bun:\r\nb9"};
    EXPECT_EQ(rig.view.calls, expected) << "the previous-card display keeps its card";
    ASSERT_EQ(events.plays.size(), 1u);
    EXPECT_EQ(events.plays[0].card, C("D2"));
    EXPECT_FALSE(events.plays[0].strategy.has_value());
}

TEST_F(OpponentTurnTest, APendingDrawWithoutATwoIsTakenUpToTwentyCards) {
    CardStack hand;
    for (int n = 1; n <= 18; ++n)
        if (n % 13 != 2) PushCard(hand, NewCard(n + 13));  // clubs and hearts, no 2
    while (hand.Count < 18) PushCard(hand, C("H3"));
    // 4 cards are owed, but the hand may only grow to 20, so only C4 and C5 come off the deck.
    SetTable(0, "S2", hand, [](MatchData& m) { m.PendingDraw = 4; });
    const MatchData& m = rig.match();

    EnemyTurn(rig.game, 0);

    EXPECT_EQ(m.Enemies[0].Hand.Count, 20);
    // The five-card deck loses exactly the two cards taken.
    EXPECT_EQ(m.Deck.Count, 3);
    EXPECT_EQ(m.PendingDraw, 0) << "cleared even though only two cards were taken";
    EXPECT_EQ(rig.view.serifu, "Ako:\r\n4a3");
    // The shown line and the spoken text differ: the spoken text gives the count actually taken.
    EXPECT_EQ(rig.view.serifuSpoken, "Ako「2枚、a3」") << "read as the cards taken";
    // Taking cards plays nothing, so "ドボン" is never enabled.
    EXPECT_EQ(rig.view.Find("EnableDobon"), -1);
    ASSERT_EQ(events.taken.size(), 1u);
    EXPECT_EQ(events.taken[0].owed, 4);
    EXPECT_EQ(events.taken[0].cards, std::vector<Card>({C("C4"), C("C5")}));
}

// variant is the random value that selects which of the three lines is spoken.
struct PlainCase {
    double variant;
    const char* serifu;
    const char* spoken;  // the label's text for a screen reader
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.serifu; }

class PlainSpeechTest : public OpponentTurnTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainSpeechTest, ACardWithoutEffectSpeaksOneOfThreeLines) {
    // On H3 only HQ fits, since no other card is a heart or a 3. The hand shrinks from 5 to 4.
    SetTable(0, "H3", Pile({"S4", "HQ", "S5", "S6", "S7"}));
    rig.random.Add(0.0);  // the roll against AimHigh
    // The value that picks the speech line.
    rig.random.Add(GetParam().variant);

    EnemyTurn(rig.game, 0);

    const std::vector<std::string> expected{"EnableDobon true", "KeepPreviousTop", "ShowTopCard HQ",
                                            "ShowEnemyHand 0 4", std::string("SetSerifu ") + GetParam().serifu};
    EXPECT_EQ(rig.view.calls, expected);
    EXPECT_EQ(rig.view.serifuSpoken, GetParam().spoken);
}

// The lowest value gives the line that names the card played, while 0.4 and 0.9 give the two other
// lines.
INSTANTIATE_TEST_SUITE_P(Variants, PlainSpeechTest,
                         ::testing::Values(PlainCase{0.0, "Ako:\r\nH12a4", "Ako「ハートのQ、a4」"},
                                           PlainCase{0.4, "Ako:\r\na5", "Ako「a5」"},
                                           PlainCase{0.9, "Ako:\r\na6", "Ako「a6」"}));

// The card played, then the values PendingDraw, Forward, SkipNext and PlayAgain must hold
// afterwards, then the expected shown and spoken lines.
struct EffectCase {
    const char* card;
    std::int16_t pendingDraw, forward, skipNext, playAgain;
    const char* serifu;
    const char* spoken;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.card; }

class CardEffectTest : public OpponentTurnTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(CardEffectTest, TheCardPlayedSetsItsFlagAndSpeaksItsLine) {
    const EffectCase& c = GetParam();
    // The other four cards are neither spades nor 3s, so c.card is the only card that fits and is
    // played whatever the order.
    SetTable(0, "S3", Pile({c.card, "H4", "H5", "C6", "D7"}));
    const MatchData& m = rig.match();

    EnemyTurn(rig.game, 0);

    // Only RankMark is compared, because a J replaces the suit on the top card.
    EXPECT_EQ(m.Top.RankMark, C(c.card).RankMark);
    EXPECT_EQ(m.PendingDraw, c.pendingDraw);
    EXPECT_EQ(m.Forward, c.forward);
    EXPECT_EQ(m.SkipNext, c.skipNext);
    EXPECT_EQ(m.PlayAgain, c.playAgain);
    EXPECT_EQ(rig.view.serifu, std::string("Ako:\r\n") + c.serifu);
    EXPECT_EQ(rig.view.serifuSpoken, c.spoken);
    EXPECT_TRUE(rig.view.dobonEnabled);
}

// After the J the hand holds hearts 2, clubs 1, diamonds 1: heart is named.
INSTANTIATE_TEST_SUITE_P(Ranks, CardEffectTest,
                         ::testing::Values(EffectCase{"SA", 0, kTrue, kFalse, kTrue, "a7", "Ako「a7」"},
                                           EffectCase{"S2", 2, kTrue, kFalse, kFalse, "a8", "Ako「a8」"},
                                           EffectCase{"S8", 0, kFalse, kFalse, kFalse, "a10", "Ako「a10」"},
                                           EffectCase{"S10", 0, kTrue, kTrue, kFalse, "a11", "Ako「a11」"},
                                           EffectCase{"SJ", 0, kTrue, kFalse, kFalse, "ハートa12", "Ako「ハート、a12」"}));

TEST_F(OpponentTurnTest, AJNamesTheSuitOnTheTableAndReportsIt) {
    SetTable(0, "S3", Pile({"SJ", "H4", "H5", "C6", "D7"}));
    EnemyTurn(rig.game, 0);
    const Card& top = rig.match().Top;
    // Suit 2 is heart, the suit held most after the J.
    EXPECT_EQ(top.Suit, 2);
    EXPECT_EQ(top.SuitColor, 255);
    EXPECT_EQ(top.SuitMark, "S");
    ASSERT_EQ(events.plays.size(), 1u);
    // Unlike m.Top, the event carries the card unchanged.
    EXPECT_EQ(events.plays[0].card, C("SJ")) << "the card as it was played";
    EXPECT_EQ(events.plays[0].strategy, std::optional<int>(0));
    EXPECT_EQ(events.plays[0].namedSuit, std::optional<int>(2));
}

TEST_F(OpponentTurnTest, ASpadeNamedIsShownInTheGivenSpellingAndReadInOurs) {
    // After the J, spades are held most (S4, S5), so suit 0 is named.
    SetTable(0, "S3", Pile({"SJ", "S4", "S5", "C6"}));
    EnemyTurn(rig.game, 0);
    EXPECT_EQ(rig.match().Top.Suit, 0);
    EXPECT_EQ(rig.view.serifu, "Ako:\r\nスぺードa12");
    // The shown line and the spoken line use different spellings of the suit name, and only the
    // spoken one adds a comma.
    EXPECT_EQ(rig.view.serifuSpoken, "Ako「スペード、a12」");
}

TEST_F(OpponentTurnTest, AJAsTheLastCardNamesTheSuitByThreeRandomTies) {
    SetTable(0, "S3", Pile({"SJ"}));
    // The empty hand follows PickSuit's three-value tie-break: 0.7 gives club, 0.2 gives heart,
    // and 0.7 gives red, so heart wins.
    for (double v : {0.0, 0.0, 0.7, 0.2, 0.7}) rig.random.Add(v);  // aim, timid, black, red, final
    EnemyTurn(rig.game, 0);
    EXPECT_EQ(rig.match().Enemies[0].Hand.Count, 0);
    EXPECT_EQ(rig.match().Top.Suit, 2);
    // A J speaks a fixed line, so no speech-variant value is taken.
    EXPECT_EQ(rig.random.taken, 5);
    EXPECT_EQ(rig.view.serifu, "Ako:\r\nハートa12");
}

TEST_F(OpponentTurnTest, NothingPlayableDrawsExactlyOneCardEvenAPlayableOne) {
    // Nothing in hand fits S3, but the deck's first card S4 would. It is drawn and kept, not
    // played.
    SetTable(0, "S3", Pile({"H4", "H5", "D6", "D7", "C9"}), [](MatchData& m) { m.Deck = Pile({"S4", "S5"}); });
    rig.random.Add(0.0);  // aim
    rig.random.Add(0.5);  // the second draw line

    EnemyTurn(rig.game, 0);

    EXPECT_EQ(rig.match().Enemies[0].Hand, Pile({"H4", "H5", "D6", "D7", "C9", "S4"}));
    EXPECT_EQ(rig.match().Top, C("S3"));
    // Only the hand count and the line change, and the top card display is untouched.
    const std::vector<std::string> expected{"ShowEnemyHand 0 6", "SetSerifu Ako:\r\na1"};
    EXPECT_EQ(rig.view.calls, expected) << "\"ドボン\" is not enabled by a draw";
    ASSERT_EQ(events.draws.size(), 1u);
    EXPECT_EQ(events.draws[0].card, std::optional<Card>(C("S4")));
    EXPECT_EQ(events.draws[0].strategy, std::optional<int>(0));
}

TEST_F(OpponentTurnTest, ARefusedDrawIsReportedWithoutACard) {
    SetTable(0, "S3", Pile({"H4", "H5", "D6", "D7", "C9"}), [](MatchData& m) {
        // With both the deck and the discard empty, the draw is refused, and the event reports no
        // card.
        m.Deck = CardStack{};
        m.Discard = CardStack{};
    });
    EnemyTurn(rig.game, 0);
    EXPECT_EQ(rig.match().Enemies[0].Hand.Count, 5);
    ASSERT_EQ(events.draws.size(), 1u);
    EXPECT_FALSE(events.draws[0].card.has_value());
}

TEST_F(OpponentTurnTest, TimidWithAnAllZeroPreferenceDraws) {
    SetTable(0, "S3", Pile({"S4", "S5"}), [](MatchData& m) {
        // Timidity 100 makes the timid roll succeed, giving strategy 4. That keeps the all-zero
        // Preference, so the search finds nothing and the opponent draws even though S4 and S5
        // fit.
        m.Enemies[0].Timidity = 100;
        m.Enemies[0].Preference = {};
    });
    const MatchData& m = rig.match();
    EnemyTurn(rig.game, 0);
    EXPECT_EQ(m.Enemies[0].Hand.Count, 3);
    EXPECT_EQ(m.Top, C("S3"));
    EXPECT_EQ(m.Enemies[0].Preference, (std::array<std::int16_t, kPreferenceSlots>{}));
    ASSERT_EQ(events.draws.size(), 1u);
    EXPECT_EQ(events.draws[0].strategy, std::optional<int>(4));
}

TEST_F(OpponentTurnTest, AnotherOpponentCallsDobonOnTheCardPlayed) {
    SetTable(1, "S3", Pile({"S7", "H4", "H5", "C6", "D8"}), [](MatchData& m) {
        m.Enemies[0].Hand = Pile({"S3", "C4"});  // 7, but never careless enough
        m.Enemies[2].Hand = Pile({"H7"});
        // Opponent 2's H7 matches S7 and it never fails a roll.
        m.Enemies[2].Carelessness = 0;
    });
    // Preset so the test can show the Dobon call leaves the speech label untouched.
    rig.view.serifu = "Ako:\r\nearlier";
    std::vector<std::size_t> callsAtMessage;
    // Records how many view calls had already happened when each message appears.
    rig.dialogs.onMessage = [&](const std::string&) { callsAtMessage.push_back(rig.view.calls.size()); };
    // Every value is 0: the roll against AimHigh, two timid rolls (seats 0 and 2 are short), the
    // speech variant, then a Dobon roll of 1 for opponent 0 (fails) and one for opponent 2.

    EnemyTurn(rig.game, 1);

    // Six values: aim, two timid rolls, the speech variant, and one Dobon roll each for opponents
    // 0 and 2.
    EXPECT_EQ(rig.random.taken, 6) << "opponent 0 rolled and failed before opponent 2 rolled";
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>({"Chie:c13", "ChieがBunにドボン上がり!"}));
    EXPECT_TRUE(rig.game.DobonCalled());
    EXPECT_EQ(rig.game.DobonBy(), 2);
    const std::vector<std::string> expected{"EnableDobon true",        "KeepPreviousTop",
                                            "ShowTopCard S7",          "RevealEnemyHand 0 S3 C4",
                                            "RevealEnemyHand 1 H4 H5 C6 D8", "RevealEnemyHand 2 H7"};
    EXPECT_EQ(rig.view.calls, expected) << "hands stay face up, the speech label is not touched";
    // Both messages come after all six view calls, including the three hand reveals.
    EXPECT_EQ(callsAtMessage, std::vector<std::size_t>({6, 6})) << "the hands are shown before the messages";
    EXPECT_EQ(rig.view.serifu, "Ako:\r\nearlier");
    // Opponent 2 called on opponent 1's card.
    EXPECT_EQ(events.dobons, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(OpponentTurnTest, ASeatThatIsNoOpponentDoesNothing) {
    SetTable(0, "S3", Pile({"S4"}));
    const MatchData before = rig.match();
    // Seat 3 is the human and -1 is no seat. Neither changes the record or touches the view.
    EnemyTurn(rig.game, 3);
    EnemyTurn(rig.game, -1);
    EXPECT_EQ(rig.match(), before);
    EXPECT_TRUE(rig.view.calls.empty());
}

}  // namespace
}  // namespace pelmora

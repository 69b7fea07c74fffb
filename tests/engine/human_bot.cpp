/*
 * Checks a whole table and plays the human's seat by random clicks. TableIsWhole counts every card
 * by its Number across the top card, the deck, the discard pile and each hand, then checks hand
 * sizes, Turn and PendingDraw. Act makes one click per call, chosen from what the view shows:
 * score sheet, then suit choice, then the human's turn. InPause is meant to be run inside a pause.
 * All choices come from the bot's own mt19937, so one seed replays the same clicks against the
 * same game.
 */
#include "human_bot.h"

#include <array>
#include <vector>

namespace pelmora::testing {

::testing::AssertionResult TableIsWhole(const MatchData& m) {
    // Slot 0 counts cards whose Number lies outside 1..52, and slots 1..52 count each card of the
    // pack; for example, a card 5 in two hands leaves seen[5] at 2.
    std::array<int, 53> seen{};
    auto count = [&](const Card& card) {
        if (card.Number >= 1 && card.Number <= 52) ++seen[static_cast<std::size_t>(card.Number)];
        else ++seen[0];
    };
    auto countPile = [&](const CardStack& pile) {
        for (int k = 1; k <= pile.Size(); ++k) count(pile.Cards(k));
    };
    count(m.Top);
    countPile(m.Deck);
    countPile(m.Discard);
    countPile(m.Player.Hand);
    for (const EnemyData& e : m.Enemies) countPile(e.Hand);
    // Foreign cards are reported first, then any card of the pack lying zero or several times, and
    // only then the hand sizes, Turn and PendingDraw.
    if (seen[0] != 0) return ::testing::AssertionFailure() << seen[0] << " cards that are no card of the pack";
    for (int n = 1; n <= 52; ++n)
        if (seen[static_cast<std::size_t>(n)] != 1)
            return ::testing::AssertionFailure() << "card " << n << " lies " << seen[static_cast<std::size_t>(n)] << " times";
    if (m.Player.Hand.Count > kHandLimit) return ::testing::AssertionFailure() << "the human holds " << m.Player.Hand.Count;
    for (const EnemyData& e : m.Enemies)
        if (e.Hand.Count > kHandLimit) return ::testing::AssertionFailure() << e.Name << " holds " << e.Hand.Count;
    if (m.Turn < 0 || m.Turn > 3) return ::testing::AssertionFailure() << "Turn " << m.Turn;
    if (m.PendingDraw < 0) return ::testing::AssertionFailure() << "PendingDraw " << m.PendingDraw;
    return ::testing::AssertionSuccess();
}

void HumanBot::Act() {
    // The score sheet and the suit choice are handled before the turn check, because both are
    // shown while Turn need not be the human's seat.
    MatchData& m = game_.Match;
    if (view_.scoreSheetShown) {
        game_.CloseScoreSheet();
        return;
    }
    if (view_.suitChoiceShown) {
        game_.PlayerChooseSuit(Below(4));
        return;
    }
    // ASSERT_EQ in a void function returns from Act on failure, so no click is made at a turn that
    // is not the human's.
    ASSERT_EQ(m.Turn, kHumanSeat);
    const CardStack& hand = m.Player.Hand;
    std::vector<int> twos, playable;
    // Hand positions are 1-based, the same numbering PlayerPlay takes.
    for (int k = 1; k <= hand.Size(); ++k) {
        if (hand.Cards(k).Rank == 2) twos.push_back(k);
        if (game_.CanPlay(hand.Cards(k))) playable.push_back(k);
    }
    // With a draw pending only the 2s are offered; without a 2 the turn loop would already have
    // taken the cards, so an empty list here is a failure.
    if (m.PendingDraw > 0) {
        // Only the 2s are enabled; the turn loop has taken the cards when there is none.
        ASSERT_FALSE(twos.empty());
        game_.PlayerPlay(twos[static_cast<std::size_t>(Below(static_cast<int>(twos.size())))], true);
        return;
    }
    // One click in ten picks any position 1..Size, fitting or not, to reach the refusal path.
    if (hand.Size() > 0 && Chance(10)) {
        game_.PlayerPlay(1 + Below(hand.Size()), true);  // may well be refused
        return;
    }
    // Otherwise a fitting card is played 85 percent of the time; a draw follows when nothing fits
    // or the roll fails.
    if (!playable.empty() && Chance(85)) {
        game_.PlayerPlay(playable[static_cast<std::size_t>(Below(static_cast<int>(playable.size())))], true);
        return;
    }
    game_.PlayerDraw();
}

void HumanBot::InPause() {
    // Nothing is pressed while the Dobon button is disabled.
    if (!view_.dobonEnabled) return;
    if (game_.CanDobon(game_.Match.Player.Hand)) {
        if (Chance(90)) {
            // dobonCalls counts only calls made with a fitting hand; the two-percent false presses
            // below are not counted.
            ++dobonCalls;
            game_.PlayerDobon();
        }
    } else if (Chance(2)) {
        game_.PlayerDobon();
    }
}

}  // namespace pelmora::testing

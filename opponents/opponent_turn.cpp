#include "opponents/opponent_turn.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "opponents/decisions.h"

namespace pelmora {

namespace {

std::string Line(const EnemyData& opponent, int slot) { return opponent.Serifu[static_cast<std::size_t>(slot)]; }

// The first position (1..Count) of a card of rank 2 in the hand, or 0.
int FirstTwo(const CardStack& hand) {
    for (int i = 1; i <= hand.Size(); ++i)
        if (hand.Cards(i).Rank == 2) return i;
    return 0;
}

// Doubles a pending draw, holding it at the largest 16-bit count rather than letting it turn
// negative.
std::int16_t Doubled(std::int16_t count) {
    return static_cast<std::int16_t>(std::min(2 * static_cast<int>(count), 32767));
}

// Plays a card on the table and applies its effect. Returns the speech text, or nullopt when an
// opponent called Dobon on the card, which ends the turn.
std::optional<std::string> PlayChosenCard(Game& game, int seat, int index, int strategy) {
    MatchData& m = game.Match;
    EnemyData& self = m.Enemies[static_cast<std::size_t>(seat)];
    TableView& view = game.View();

    game.PlayCard(self.Hand, index);
    view.EnableDobon(true);
    const Card played = m.Top;

    std::string text;
    std::optional<int> namedSuit;
    switch (m.Top.Rank) {
        case 1:
            m.PlayAgain = kTrue;
            text = Line(self, kSerifuAce);
            break;
        case 2:
            m.PendingDraw = 2;
            text = Line(self, kSerifuTwo);
            break;
        case 8:
            m.Forward = Bool16(m.Forward == kFalse);
            text = Line(self, kSerifuEight);
            break;
        case 10:
            m.SkipNext = kTrue;
            text = Line(self, kSerifuTen);
            break;
        case 11:
            namedSuit = PickSuit(self.Hand, game.Rng());
            text = game.SetSuit(*namedSuit) + Line(self, kSerifuJack);
            break;
        default:
            switch (PickBelow(game.Rng(), 3)) {
                case 0: text = m.Top.SuitMark + std::to_string(m.Top.Rank) + Line(self, kSerifuPlain1); break;
                case 1: text = Line(self, kSerifuPlain2); break;
                default: text = Line(self, kSerifuPlain3); break;
            }
            break;
    }
    if (GameEvents* events = game.Events()) events->OnPlay(seat, played, strategy, namedSuit);

    view.KeepPreviousTop();
    view.ShowTopCard(m.Top);

    const int caller = FindDobonCaller(m, seat, game.Rng());
    if (caller < 0) return text;

    // The hands stay face up and the speech label keeps the previous turn's text.
    for (int s = 0; s < kOpponents; ++s) view.RevealEnemyHand(s, m.Enemies[static_cast<std::size_t>(s)].Hand);
    const EnemyData& other = m.Enemies[static_cast<std::size_t>(caller)];
    game.Messages().Message(other.Name + ":" + Line(other, kSerifuDobon), MessageIcon::None);
    game.Messages().Message(other.Name + "が" + self.Name + "にドボン上がり!", MessageIcon::None);
    game.DobonBy = static_cast<std::int16_t>(caller);
    game.DobonCalled = kTrue;
    if (GameEvents* events = game.Events()) events->OnDobon(caller, seat);
    return std::nullopt;
}

// A draw is pending: answer it with the first 2 in hand order, or take the cards owed.
std::string AnswerPendingDraw(Game& game, int seat) {
    MatchData& m = game.Match;
    EnemyData& self = m.Enemies[static_cast<std::size_t>(seat)];
    TableView& view = game.View();

    if (const int two = FirstTwo(self.Hand); two > 0) {
        // The answering 2 gets no Dobon check by the other opponents and leaves the previous-card
        // display as it was; the human may still call on it in the pause.
        view.EnableDobon(true);
        game.PlayCard(self.Hand, two);
        view.ShowTopCard(m.Top);
        m.PendingDraw = Doubled(m.PendingDraw);
        if (GameEvents* events = game.Events()) events->OnPlay(seat, m.Top, std::nullopt, std::nullopt);
        return Line(self, kSerifuAnswerTwo);
    }

    const int owed = m.PendingDraw;
    std::string text = std::to_string(owed) + Line(self, kSerifuTakePending);
    const int before = self.Hand.Size();
    // A draw refused at 20 cards (or with both piles empty) is lost, and so would be every further
    // one: the loop need not run past the pack's size.
    for (int i = 0; i < std::min(owed, kPileSlots); ++i) game.DrawCard(self.Hand);
    m.PendingDraw = 0;
    if (GameEvents* events = game.Events()) {
        std::vector<Card> cards;
        for (int k = before + 1; k <= self.Hand.Size(); ++k) cards.push_back(self.Hand.Cards(k));
        events->OnPendingDrawTaken(seat, owed, cards);
    }
    return text;
}

}  // namespace

void EnemyTurn(Game& game, int seat) {
    if (seat < 0 || seat >= kOpponents) return;
    MatchData& m = game.Match;
    EnemyData& self = m.Enemies[static_cast<std::size_t>(seat)];

    std::string text;
    if (m.PendingDraw > 0) {
        text = AnswerPendingDraw(game, seat);
    } else {
        const int strategy = ChooseStrategy(m, seat, game.Rng());
        SetPreference(strategy, self);
        if (const int index = SearchCard(self.Hand, self.Preference, m.Top); index > 0) {
            std::optional<std::string> spoken = PlayChosenCard(game, seat, index, strategy);
            if (!spoken) return;  // a Dobon call ends the turn at once
            text = std::move(*spoken);
        } else {
            // Exactly one card is drawn, even one that could be played.
            text = Line(self, kSerifuDraw1 + PickBelow(game.Rng(), 3));
            const bool drawn = game.DrawCard(self.Hand);
            if (GameEvents* events = game.Events()) {
                std::optional<Card> card;
                if (drawn) card = self.Hand.Cards(self.Hand.Size());
                events->OnDraw(seat, card, strategy);
            }
        }
    }

    game.View().ShowEnemyHand(seat, self.Hand);
    game.View().SetSerifu(self.Name + ":" + "\r\n" + text);
}

}  // namespace pelmora

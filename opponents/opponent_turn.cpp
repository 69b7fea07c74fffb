#include "opponents/opponent_turn.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"
#include "opponents/decisions.h"

namespace pelmora {

namespace {

std::string Line(const EnemyData& opponent, int slot) { return opponent.Serifu[static_cast<std::size_t>(slot)]; }

// The first position (1..Count) of a card of rank 2 in the hand, or 0.
int FirstTwo(const CardStack& hand) {
    for (int i = 1; i <= hand.Size(); ++i)
        if (hand.Cards(i).Rank == kTwo) return i;
    return 0;
}

// Plays a card on the table and applies its effect. Returns the speech text, or nullopt when an
// opponent called Dobon on the card, which ends the turn.
std::optional<std::string> PlayChosenCard(Game& game, int seat, int index, int strategy) {
    MatchData& m = game.Match;
    EnemyData& self = OpponentAt(m, seat);
    TableView& view = game.View();

    game.PlayCard(self.Hand, index);
    view.EnableDobon(true);
    const Card played = m.Top;

    // Nothing is pending when an opponent chooses its card: its 2 leaves two cards owed.
    ApplyCardEffect(m, TwoDraw::kTwoCards);
    std::string text;
    std::optional<int> namedSuit;
    switch (m.Top.Rank) {
        case kAce: text = Line(self, kSerifuAce); break;
        case kTwo: text = Line(self, kSerifuTwo); break;
        case kEight: text = Line(self, kSerifuEight); break;
        case kTen: text = Line(self, kSerifuTen); break;
        case kJack:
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
    game.RevealOpponentHands();
    const EnemyData& other = OpponentAt(m, caller);
    game.Messages().Message(LoadText(kTextDobonSpeech, {other.Name, Line(other, kSerifuDobon)}), MessageIcon::None);
    game.Messages().Message(LoadText(kTextOpponentCalls, {other.Name, self.Name}), MessageIcon::None);
    game.DobonBy = static_cast<std::int16_t>(caller);
    game.DobonCalled = kTrue;
    if (GameEvents* events = game.Events()) events->OnDobon(caller, seat);
    return std::nullopt;
}

// A draw is pending: answer it with the first 2 in hand order, or take the cards owed.
std::string AnswerPendingDraw(Game& game, int seat) {
    MatchData& m = game.Match;
    EnemyData& self = OpponentAt(m, seat);
    TableView& view = game.View();

    if (const int two = FirstTwo(self.Hand); two > 0) {
        // The answering 2 gets no Dobon check by the other opponents and leaves the previous-card
        // display as it was; the human may still call on it in the pause.
        view.EnableDobon(true);
        game.PlayCard(self.Hand, two);
        view.ShowTopCard(m.Top);
        ApplyCardEffect(m, TwoDraw::kDoubled);
        if (GameEvents* events = game.Events()) events->OnPlay(seat, m.Top, std::nullopt, std::nullopt);
        return Line(self, kSerifuAnswerTwo);
    }

    const int owed = game.TakePendingDraw(seat);
    return std::to_string(owed) + Line(self, kSerifuTakePending);
}

}  // namespace

void EnemyTurn(Game& game, int seat) {
    if (seat < 0 || seat >= kOpponents) return;
    MatchData& m = game.Match;
    EnemyData& self = OpponentAt(m, seat);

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

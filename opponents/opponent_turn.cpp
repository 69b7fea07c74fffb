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

const std::string& Line(const EnemyData& opponent, int slot) { return opponent.Serifu[static_cast<std::size_t>(slot)]; }

// What an opponent says in its turn: one of its speech lines, after a short text that names the
// cards it takes, the card it plays or the suit it names. The text is built only for a table that
// shows it.
struct Speech {
    enum class Before { kNothing, kCount, kCard, kSuit };

    int slot = kSerifuDraw1;
    Before before = Before::kNothing;
    int value = 0;  // kCount: the cards taken; kSuit: the suit named
    Card card;      // kCard: the card played

    std::string Text(const EnemyData& self) const {
        std::string text = self.Name + ":" + "\r\n";
        switch (before) {
            case Before::kNothing: break;
            case Before::kCount: text += std::to_string(value); break;
            case Before::kCard: text += card.SuitMark + std::to_string(card.Rank); break;
            case Before::kSuit: text += SuitName(value); break;
        }
        return text + Line(self, slot);
    }
};

// The first position (1..Count) of a card of rank 2 in the hand, or 0.
int FirstTwo(const CardStack& hand) {
    for (int i = 1; i <= hand.Size(); ++i)
        if (hand.Cards(i).Rank == kTwo) return i;
    return 0;
}

// Plays a card on the table and applies its effect. Returns what the opponent says, or nullopt when
// an opponent called Dobon on the card, which ends the turn.
std::optional<Speech> PlayChosenCard(Game& game, int seat, int index, int strategy) {
    MatchData& m = game.Match;
    EnemyData& self = OpponentAt(m, seat);
    TableView& view = game.View();

    game.PlayCard(self.Hand, index);
    view.EnableDobon(true);
    const Card played = m.Top;

    // Nothing is pending when an opponent chooses its card: its 2 leaves two cards owed.
    ApplyCardEffect(m, TwoDraw::kTwoCards);
    Speech speech;
    std::optional<int> namedSuit;
    switch (m.Top.Rank) {
        case kAce: speech.slot = kSerifuAce; break;
        case kTwo: speech.slot = kSerifuTwo; break;
        case kEight: speech.slot = kSerifuEight; break;
        case kTen: speech.slot = kSerifuTen; break;
        case kJack:
            namedSuit = PickSuit(self.Hand, game.Rng());
            game.SetSuit(*namedSuit);
            speech = {kSerifuJack, Speech::Before::kSuit, *namedSuit, {}};
            break;
        default:
            switch (PickBelow(game.Rng(), 3)) {
                case 0: speech = {kSerifuPlain1, Speech::Before::kCard, 0, m.Top}; break;
                case 1: speech.slot = kSerifuPlain2; break;
                default: speech.slot = kSerifuPlain3; break;
            }
            break;
    }
    if (GameEvents* events = game.Events()) events->OnPlay(seat, played, strategy, namedSuit);

    view.KeepPreviousTop();
    view.ShowTopCard(m.Top);

    const int caller = FindDobonCaller(m, seat, game.Rng());
    if (caller < 0) return speech;

    // The hands stay face up and the speech label keeps the previous turn's text.
    game.RevealOpponentHands();
    game.AnnounceDobonCall(caller, self.Name);
    game.DobonBy = static_cast<std::int16_t>(caller);
    game.DobonCalled = kTrue;
    if (GameEvents* events = game.Events()) events->OnDobon(caller, seat);
    return std::nullopt;
}

// A draw is pending: answer it with the first 2 in hand order, or take the cards owed.
Speech AnswerPendingDraw(Game& game, int seat) {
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
        return {kSerifuAnswerTwo, Speech::Before::kNothing, 0, {}};
    }

    const int owed = game.TakePendingDraw(seat);
    return {kSerifuTakePending, Speech::Before::kCount, owed, {}};
}

}  // namespace

void EnemyTurn(Game& game, int seat) {
    if (seat < 0 || seat >= kOpponents) return;
    MatchData& m = game.Match;
    EnemyData& self = OpponentAt(m, seat);

    Speech speech;
    if (m.PendingDraw > 0) {
        speech = AnswerPendingDraw(game, seat);
    } else {
        const int strategy = ChooseStrategy(m, seat, game.Rng());
        const RankPlaces places = SetPreference(strategy, self);
        if (const int index = SearchCardByPlace(self.Hand, places, m.Top); index > 0) {
            std::optional<Speech> spoken = PlayChosenCard(game, seat, index, strategy);
            if (!spoken) return;  // a Dobon call ends the turn at once
            speech = *spoken;
        } else {
            // Exactly one card is drawn, even one that could be played.
            speech.slot = kSerifuDraw1 + PickBelow(game.Rng(), 3);
            const bool drawn = game.DrawCard(self.Hand);
            if (GameEvents* events = game.Events()) {
                std::optional<Card> card;
                if (drawn) card = self.Hand.Cards(self.Hand.Size());
                events->OnDraw(seat, card, strategy);
            }
        }
    }

    TableView& view = game.View();
    view.ShowEnemyHand(seat, self.Hand);
    if (view.WantsTexts()) view.SetSerifu(speech.Text(self));
}

}  // namespace pelmora

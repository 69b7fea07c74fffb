#include "opponents/opponent_turn.h"

#include <string>

#include "engine/game.h"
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
    int value = 0;  // kCount: the cards owed; kSuit: the suit named
    Card card;      // kCard: the card played
    int taken = 0;  // kCount: the cards taken (fewer than owed when the hand or the piles run out)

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

    // The same in words, as the announcements put an opponent's line: the card by its name, the
    // cards taken counted, the suit in our spelling. A screen reader reads it in place of the
    // label's text.
    std::string Spoken(const EnemyData& self, int seat) const {
        const std::string who = self.Name.empty() ? LoadText(kTextSaySeatLeft + seat) : self.Name;
        const std::string& line = Line(self, slot);
        std::string words;
        switch (before) {
            case Before::kNothing: break;
            case Before::kCount: words = LoadText(kTextSayCardsTaken, {std::to_string(taken)}); break;
            case Before::kCard: words = CardName(card); break;
            case Before::kSuit: words = SuitWord(value); break;
        }
        if (words.empty() && line.empty()) return who;
        if (words.empty() || line.empty()) return LoadText(kTextSaySpeech, {who, words.empty() ? line : words});
        return LoadText(kTextSaySpeechAfter, {who, words, line});
    }
};

// The first position (1..Count) of a card of rank 2 in the hand, or 0.
int FirstTwo(const CardStack& hand) {
    for (int i = 1; i <= hand.Size(); ++i)
        if (hand.Cards(i).Rank == kTwo) return i;
    return 0;
}

// What an opponent says after putting a card on the table, by the card's effect.
Speech SpeechAfter(const Played& played, const Card& top) {
    switch (played.effect) {
        case CardEffect::kPlayAgain: return {kSerifuAce, Speech::Before::kNothing, 0, {}};
        case CardEffect::kPendingDraw: return {kSerifuTwo, Speech::Before::kNothing, 0, {}};
        case CardEffect::kReverse: return {kSerifuEight, Speech::Before::kNothing, 0, {}};
        case CardEffect::kSkip: return {kSerifuTen, Speech::Before::kNothing, 0, {}};
        case CardEffect::kNameSuit: return {kSerifuJack, Speech::Before::kSuit, played.namedSuit.value_or(-1), {}};
        case CardEffect::kNone: break;
    }
    switch (played.lineVariant) {
        case 0: return {kSerifuPlain1, Speech::Before::kCard, 0, top};
        case 1: return {kSerifuPlain2, Speech::Before::kNothing, 0, {}};
        default: return {kSerifuPlain3, Speech::Before::kNothing, 0, {}};
    }
}

}  // namespace

void EnemyTurn(Game& game, int seat) {
    if (seat < 0 || seat >= kOpponents) return;
    const MatchData& m = game.Match();
    const EnemyData& self = OpponentAt(m, seat);

    Speech speech;
    if (m.PendingDraw > 0) {
        // A draw is pending: answer it with the first 2 in hand order, or take the cards owed.
        if (const int two = FirstTwo(self.Hand); two > 0) {
            game.PutCard(seat, two, Mover::kOpponentAnswer);
            speech = {kSerifuAnswerTwo, Speech::Before::kNothing, 0, {}};
        } else {
            const int before = self.Hand.Size();
            const int owed = game.TakePendingDraw(seat);
            speech = {kSerifuTakePending, Speech::Before::kCount, owed, {}, self.Hand.Size() - before};
        }
    } else {
        const int strategy = ChooseStrategy(m, seat, game.Rng());
        const RankPlaces places = game.ChoosePreference(seat, strategy);
        if (const int index = SearchCardByPlace(self.Hand, places, m.Top); index > 0) {
            const Played played = game.PutCard(seat, index, Mover::kOpponent, strategy);
            if (played.dobonCaller >= 0) return;  // a Dobon call ends the turn at once
            speech = SpeechAfter(played, m.Top);
        } else {
            // Exactly one card is drawn, even one that could be played.
            speech.slot = kSerifuDraw1 + PickBelow(game.Rng(), 3);
            game.DrawInTurn(seat, strategy);
        }
    }

    if (game.WantsTexts())
        game.EndOpponentTurn(seat, speech.slot, speech.Text(self), speech.Spoken(self, seat));
    else
        game.EndOpponentTurn(seat, speech.slot, {}, {});
}

}  // namespace pelmora

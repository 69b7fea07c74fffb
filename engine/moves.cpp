// The moves every seat makes, one function each, so that the human's click, an opponent's choice and
// an opponent's answer to a pending draw put a card on the table the same way: played, its effect
// applied, drawn on the table, told to the observers and offered to the others' Dobon calls. The
// seats differ only where the rules make them differ, each difference said where it is made.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"
#include "opponents/decisions.h"

namespace pelmora {

CardEffect EffectOf(const Card& card) {
    switch (card.Rank) {
        case kAce: return CardEffect::kPlayAgain;
        case kTwo: return CardEffect::kPendingDraw;
        case kEight: return CardEffect::kReverse;
        case kTen: return CardEffect::kSkip;
        case kJack: return CardEffect::kNameSuit;
        default: return CardEffect::kNone;
    }
}

Played Game::PutCard(int seat, int index, Mover mover, std::optional<int> strategy) {
    Played result;
    if (seat < 0 || seat > kHumanSeat) return result;
    CardStack& hand = HandOf(match_, seat);
    if (index < 1 || index > hand.Size()) return result;

    std::optional<Card> card;  // as it was in the hand, for the observers
    if (MovesObserved()) card = hand.Cards(index);
    PlayCard(seat, index);
    // The human's 2 always leaves two cards owed, whatever was pending; an opponent chooses a card
    // only when nothing is pending; an opponent's 2 that answers a pending draw doubles it.
    ApplyCardEffect(match_, mover == Mover::kOpponentAnswer ? TwoDraw::kDoubled : TwoDraw::kTwoCards);
    result.effect = EffectOf(match_.Top);
    if (mover == Mover::kOpponent) {
        // An opponent names a J's suit at once, also with its last card (the human names it later,
        // with a suit button, and not after its last card); for a card without effect it draws
        // which of its lines it says. Both are drawn before the others' Dobon rolls.
        if (result.effect == CardEffect::kNameSuit) {
            result.namedSuit = PickSuit(hand, random_);
            SetSuit(*result.namedSuit);
        } else if (result.effect == CardEffect::kNone) {
            result.lineVariant = PickBelow(random_, 3);
        }
    }
    RaiseMove([&](GameEvents& o) { o.OnPlay(seat, *card, strategy, result.namedSuit); });

    TableView& view = View();
    // The human may call Dobon on an opponent's card in the pause after it.
    if (mover != Mover::kHuman) view.EnableDobon(true);
    // An answering 2 leaves the previous-card display as it was.
    if (mover != Mover::kOpponentAnswer) view.KeepPreviousTop();
    view.ShowTopCard(match_.Top);

    // The other opponents get no Dobon chance on a 2 that answers a pending draw.
    if (mover == Mover::kOpponentAnswer) return result;
    result.dobonCaller = FindDobonCaller(match_, seat, random_);
    if (result.dobonCaller >= 0) CallDobon(result.dobonCaller, seat);
    return result;
}

void Game::CallDobon(int caller, int on) {
    const EnemyData& opponent = OpponentAt(match_, caller);
    const std::string& calledOnName = on == kHumanSeat ? match_.Player.Name : OpponentAt(match_, on).Name;
    const auto announce = [&] {
        RaiseMove([&](GameEvents& o) {
            o.OnSpeech(caller, kSerifuDobon, opponent.Serifu[kSerifuDobon], std::string_view());
        });
        dialogs_.Message(LoadText(kTextDobonSpeech, {opponent.Name, opponent.Serifu[kSerifuDobon]}), MessageIcon::None);
        dialogs_.Message(LoadText(kTextOpponentCalls, {opponent.Name, calledOnName}), MessageIcon::None);
    };
    if (on == kHumanSeat) {
        // On the human's card the two messages come first, then the hands are shown; the round
        // flow scores the call at once.
        announce();
        RaiseMove([&](GameEvents& o) { o.OnDobon(caller, on); });
        RevealOpponentHands();
        return;
    }
    // On an opponent's card the hands are shown first; the call waits for the pause to end. The
    // speech label keeps the previous turn's text.
    RevealOpponentHands();
    announce();
    dobonBy_ = caller;
    dobonCalled_ = true;
    RaiseMove([&](GameEvents& o) { o.OnDobon(caller, on); });
}

bool Game::DrawInTurn(int seat, std::optional<int> strategy) {
    const bool drawn = DrawOne(seat);
    if (MovesObserved()) {
        std::optional<Card> card;
        if (drawn) card = HandOf(match_, seat).Cards(HandOf(match_, seat).Size());
        RaiseMove([&](GameEvents& o) { o.OnDraw(seat, card, strategy); });
    }
    TellRefills();
    return drawn;
}

int Game::TakePendingDraw(int seat) {
    if (seat < 0 || seat > kHumanSeat) return 0;
    const CardStack& hand = HandOf(match_, seat);
    const int owed = match_.PendingDraw;
    const int before = hand.Size();
    // A draw refused at 20 cards (or with both piles empty) is lost, and so would be every further
    // one: the loop need not run past the pack's size.
    for (int i = 0; i < std::min(owed, kPileSlots); ++i) DrawOne(seat);
    match_.PendingDraw = 0;
    if (MovesObserved()) {
        std::vector<Card> cards;
        for (int k = before + 1; k <= hand.Size(); ++k) cards.push_back(hand.Cards(k));
        RaiseMove([&](GameEvents& o) { o.OnPendingDrawTaken(seat, owed, cards); });
    }
    TellRefills();
    return owed;
}

std::array<std::uint8_t, 16> Game::ChoosePreference(int seat, int strategy) {
    return SetPreference(strategy, OpponentAt(match_, seat));
}

void Game::EndOpponentTurn(int seat, int slot, std::string_view shown, std::string_view spoken) {
    const EnemyData& self = OpponentAt(match_, seat);
    TableView& view = View();
    view.ShowEnemyHand(seat, self.Hand);
    if (view.WantsTexts()) view.SetSerifu(shown, spoken);
    RaiseMove([&](GameEvents& o) { o.OnSpeech(seat, slot, self.Serifu[static_cast<std::size_t>(slot)], shown); });
}

}  // namespace pelmora

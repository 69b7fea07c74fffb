// The table rules every seat shares: drawing, playing, what fits, Dobon, the next seat, naming a
// suit and dealing a round.
#include "engine/rules.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"

namespace pelmora {

namespace {

// Gives a card its printed suit and suit colour back, read from its suit mark. Only the card on the
// table carries a named suit; once it leaves the table it is the card it was built as. A card whose
// mark is none of the four (a damaged record) is left as it is.
void RestorePrintedSuit(Card& card) {
    const int suit = SuitOfMark(card.SuitMark);
    if (suit < 0) return;
    card.Suit = static_cast<std::int16_t>(suit);
    card.SuitColor = SuitColorOf(suit);
}

// Doubles a pending draw, holding it at the largest 16-bit count rather than letting it turn
// negative.
std::int16_t Doubled(std::int16_t count) {
    return static_cast<std::int16_t>(std::min(2 * static_cast<int>(count), 32767));
}

}  // namespace

const std::string& SuitName(int suit) {
    static const std::string kNone;
    return suit >= 0 && suit < 4 ? LoadText(kTextSuitSpade + suit) : kNone;
}

std::vector<int> TwoSlots(const CardStack& hand) {
    std::vector<int> slots;
    for (int k = 1; k <= ShownSlots(hand.Size()); ++k)
        if (hand.Cards(k).Rank == kTwo) slots.push_back(k);
    return slots;
}

void ApplyCardEffect(MatchData& match, TwoDraw two) {
    switch (match.Top.Rank) {
        case kAce: match.PlayAgain = kTrue; break;
        case kTwo: match.PendingDraw = two == TwoDraw::kDoubled ? Doubled(match.PendingDraw) : std::int16_t{2}; break;
        case kEight: match.Forward = Bool16(match.Forward == kFalse); break;
        case kTen: match.SkipNext = kTrue; break;
        default: break;
    }
}

int Game::TakePendingDraw(int seat) {
    MatchData& m = Match;
    CardStack& hand = HandOf(m, seat);
    const int owed = m.PendingDraw;
    const int before = hand.Size();
    // A draw refused at 20 cards (or with both piles empty) is lost, and so would be every further
    // one: the loop need not run past the pack's size.
    for (int i = 0; i < std::min(owed, kPileSlots); ++i) DrawCard(hand);
    m.PendingDraw = 0;
    if (events_) {
        std::vector<Card> cards;
        for (int k = before + 1; k <= hand.Size(); ++k) cards.push_back(hand.Cards(k));
        events_->OnPendingDrawTaken(seat, owed, cards);
    }
    return owed;
}

void Game::RevealOpponentHands() {
    for (int seat = 0; seat < kOpponents; ++seat) view_.RevealEnemyHand(seat, HandOf(Match, seat));
}

void Game::AnnounceDobonCall(int caller, const std::string& calledOnName) {
    const EnemyData& opponent = OpponentAt(Match, caller);
    dialogs_.Message(LoadText(kTextDobonSpeech, {opponent.Name, opponent.Serifu[kSerifuDobon]}), MessageIcon::None);
    dialogs_.Message(LoadText(kTextOpponentCalls, {opponent.Name, calledOnName}), MessageIcon::None);
}

bool Game::DrawCard(CardStack& hand) {
    if (hand.Count >= kHandLimit) return false;
    if (Match.Deck.Size() == 0) {
        Shuffle(Match.Discard, random_);
        MoveAllCards(Match.Discard, Match.Deck);
        if (Match.Deck.Size() != 0 && events_) events_->OnRefill(Match.Deck);
    }
    if (Match.Deck.Size() == 0) return false;
    PushCard(hand, Match.Deck.Cards(1));
    RemoveCard(Match.Deck, 1);
    return true;
}

void Game::PlayCard(CardStack& hand, int index) {
    if (index < 1 || index > hand.Size()) return;
    // A J leaves the table without the suit named on it.
    RestorePrintedSuit(Match.Top);
    PushCard(Match.Discard, Match.Top);
    Match.Top = hand.Cards(index);
    RemoveCard(hand, index);
}

int Game::NextTurn(int seat) {
    const bool skip = Match.SkipNext != kFalse;
    if (skip) Match.SkipNext = kFalse;
    const int next = SeatAfter(seat, Match.Forward != kFalse, skip);
    if (Match.PlayAgain != kFalse) {
        Match.PlayAgain = kFalse;
        return seat;
    }
    return next;
}

const std::string& Game::SetSuit(int suit) {
    if (suit >= 0 && suit <= 3) {
        Match.Top.Suit = static_cast<std::int16_t>(suit);
        Match.Top.SuitColor = SuitColorOf(suit);
    }
    return SuitName(suit);
}

void Game::StartRound() {
    MatchData& m = Match;
    m.Player.LastPlayed = clock_();
    m.Player.InProgress = kTrue;
    BuildDeck(m.Deck);
    Shuffle(m.Deck, random_);
    for (Card& slot : m.Discard.Slots) slot = Card{};
    m.Discard.Count = 0;
    m.PendingDraw = 0;
    m.SkipNext = kFalse;
    m.PlayAgain = kFalse;
    DobonCalled = kFalse;
    // The top card, then five cards to the human and to each opponent in seat order, come off the
    // top of the fresh deck one by one (no draw can be refused here); the deck closes up once.
    m.Top = m.Deck.Cards(1);
    int dealt = 1;
    const auto deal = [&](CardStack& hand) {
        hand.Count = 0;
        for (int i = 0; i < 5; ++i) PushCard(hand, m.Deck.Cards(++dealt));
    };
    deal(m.Player.Hand);
    for (EnemyData& enemy : m.Enemies) deal(enemy.Hand);
    RemoveFirstCards(m.Deck, dealt);
    m.Forward = kTrue;
    m.Turn = kHumanSeat;
    if (events_) events_->OnDeal(m);

    ShowRound(true);
}

void Game::ShowRound(bool newRound) {
    const MatchData& m = Match;
    view_.OpenTable();
    view_.SetNames({m.Enemies[0].Name, m.Enemies[1].Name, m.Enemies[2].Name}, m.Player.Name);
    view_.SetSerifu(newRound ? LoadText(kTextRoundStart) : std::string());
    if (newRound) view_.SetSysMsg(LoadText(kTextYourTurnFirst));
    view_.SetHandTotal(std::to_string(HandSum(m.Player.Hand)));
    view_.SetDeckCount(std::to_string(m.Deck.Size()));
    for (int seat = 0; seat < kOpponents; ++seat) {
        view_.HideTurnMark(seat);
        view_.ShowEnemyHand(seat, HandOf(m, seat));
        view_.ShowFace(seat, OpponentAt(m, seat));
    }
    view_.ShowPlayerHand(m.Player.Hand);
    if (newRound) {
        view_.EnablePlayer(kTrue, ShownSlots(m.Player.Hand.Size()));
        view_.EnableDobon(false);
    }
    view_.ShowTopCard(m.Top);
    view_.ClearPreviousCard();
    view_.ShowTable();
}

}  // namespace pelmora

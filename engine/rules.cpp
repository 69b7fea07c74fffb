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

void Game::RevealOpponentHands() {
    for (int seat = 0; seat < kOpponents; ++seat) View().RevealEnemyHand(seat, HandOf(match_, seat));
}

bool Game::DrawOne(int seat) {
    if (seat < 0 || seat > kHumanSeat) return false;
    CardStack& hand = HandOf(match_, seat);
    if (hand.Count >= kHandLimit) return false;
    if (match_.Deck.Size() == 0) {
        Shuffle(match_.Discard, random_);
        MoveAllCards(match_.Discard, match_.Deck);
        if (match_.Deck.Size() != 0 && MovesObserved()) refills_.push_back(match_.Deck);
    }
    if (match_.Deck.Size() == 0) return false;
    PushCard(hand, match_.Deck.Cards(1));
    RemoveCard(match_.Deck, 1);
    return true;
}

void Game::TellRefills() {
    if (refills_.empty()) return;
    for (const CardStack& deck : refills_) RaiseMove([&](GameEvents& o) { o.OnRefill(deck); });
    refills_.clear();
}

void Game::PlayCard(int seat, int index) {
    if (seat < 0 || seat > kHumanSeat) return;
    CardStack& hand = HandOf(match_, seat);
    if (index < 1 || index > hand.Size()) return;
    // A J leaves the table without the suit named on it.
    RestorePrintedSuit(match_.Top);
    PushCard(match_.Discard, match_.Top);
    match_.Top = hand.Cards(index);
    RemoveCard(hand, index);
}

int Game::NextTurn(int seat) {
    const bool skip = match_.SkipNext != kFalse;
    if (skip) match_.SkipNext = kFalse;
    const int next = SeatAfter(seat, match_.Forward != kFalse, skip);
    if (match_.PlayAgain != kFalse) {
        match_.PlayAgain = kFalse;
        return seat;
    }
    return next;
}

void Game::SetTurn(int seat) {
    match_.Turn = static_cast<std::int16_t>(seat);
    RaiseMove([&](GameEvents& o) { o.OnTurn(seat, match_.PendingDraw); });
}

void Game::AdvanceTurn() { SetTurn(NextTurn(match_.Turn)); }

const std::string& Game::SetSuit(int suit) {
    if (suit >= 0 && suit <= 3) {
        match_.Top.Suit = static_cast<std::int16_t>(suit);
        match_.Top.SuitColor = SuitColorOf(suit);
    }
    return SuitName(suit);
}

void Game::StartRound() {
    MatchData& m = match_;
    m.Player.LastPlayed = clock_();
    m.Player.InProgress = kTrue;
    BuildDeck(m.Deck);
    Shuffle(m.Deck, random_);
    for (Card& slot : m.Discard.Slots) slot = Card{};
    m.Discard.Count = 0;
    m.PendingDraw = 0;
    m.SkipNext = kFalse;
    m.PlayAgain = kFalse;
    dobonCalled_ = false;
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
    Raise([&](GameEvents& o) { o.OnDeal(m); });

    ShowRound(true);
    // Every round begins with the human's turn.
    RaiseMove([&](GameEvents& o) { o.OnTurn(kHumanSeat, 0); });
}

void Game::ShowRound(bool newRound) {
    const MatchData& m = match_;
    TableView& view = OpenTable();
    view.SetNames({m.Enemies[0].Name, m.Enemies[1].Name, m.Enemies[2].Name}, m.Player.Name);
    view.SetSerifu(newRound ? LoadText(kTextRoundStart) : std::string());
    if (newRound) view.SetSysMsg(LoadText(kTextYourTurnFirst));
    view.SetHandTotal(std::to_string(HandSum(m.Player.Hand)));
    view.SetDeckCount(std::to_string(m.Deck.Size()));
    for (int seat = 0; seat < kOpponents; ++seat) {
        view.HideTurnMark(seat);
        view.ShowEnemyHand(seat, HandOf(m, seat));
        view.ShowFace(seat, OpponentAt(m, seat));
    }
    view.ShowPlayerHand(m.Player.Hand);
    if (newRound) {
        view.EnablePlayer(true, ShownSlots(m.Player.Hand.Size()));
        view.EnableDobon(false);
    }
    view.ShowTopCard(m.Top);
    view.ClearPreviousCard();
    windows_.ShowTable();
}

}  // namespace pelmora

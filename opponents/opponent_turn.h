// One turn of a computer opponent at the table.
//
// The opponent answers a pending draw with its first 2 or takes the cards owed. Otherwise it chooses
// a strategy, plays the first card that fits in the order of ranks that the strategy gives, applies
// the card's effect (ace: play again; 2: the next seat owes two cards; 8: reverse; 10: skip; J: name
// a suit) and lets the other two opponents call Dobon on it; when nothing fits it draws one card.
// Every turn that no Dobon call ends shows one of its speech lines in the speech label.
#pragma once

namespace pelmora {

class Game;

// Plays the whole turn of opponent `seat` (0..2), which is the seat whose turn it is, through the
// Game's moves. Enables "ドボン" when it has put a card on the table; a Dobon call by another
// opponent on that card ends the turn and waits for the round flow (Game::DobonCalled). May leave
// the opponent with no cards. A seat outside 0..2 does nothing.
void EnemyTurn(Game& game, int seat);

}  // namespace pelmora

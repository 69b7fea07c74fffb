// What happens at the table, told as it happens: the stream that the simulator's trace, the match
// history and the screen reader's announcer follow. An observer that sees only this stream can tell
// the story of a match in order and rebuild the table after every event (a test does exactly that):
// the hands' sizes, the card on the table with a named suit, whose turn it is and the totals.
//
// Every hook does nothing unless overridden. The engine and the opponents raise them as things
// happen, and build their arguments only when some observer is added (Game::AddObserver) that
// follows them, so a table that nobody follows pays nothing for the stream, and one followed only
// for its outcomes nothing for the moves (FollowsMoves).
//
// Seats are 0, 1, 2 for the opponents and 3 for the human.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace pelmora {

// A match comes to the table: a new one about to be dealt, or a saved one read back.
struct MatchStart {
    bool resumed = false;
    // The match as it stands: for a new match the seats before the first deal, for a resumed one
    // the whole table as it was saved. The seats' names are its Enemies[].Name and Player.Name.
    const MatchData* match = nullptr;
    // Each opponent's file name (in enemy) where this process seated it; empty where it is not
    // known (a saved match keeps no file names).
    std::array<std::string, 3> files;
    double time = 0;  // the clock, as an OLE date
};

// The loser of a round that ended without a Dobon call: no seat was called on.
inline constexpr int kNoDobonLoser = 4;

// What ScoreRound counted, after the 2 penalty.
struct RoundScore {
    int loser = kNoDobonLoser;  // the seat called on, or kNoDobonLoser when a seat went out
    int winner = 0;             // the caller; not used without a call
    int wentOut = -1;           // the seat that played its last card when no seat was called on (-1 if none did)
    // Every seat's hand as counted: the match's own hands, valid only during OnScore (copy the cards
    // to keep them: a copy of all four for every round would cost the simulator more than the rest
    // of the scoring).
    std::array<const CardStack*, 4> hands{};
    std::array<std::int16_t, 4> points{};  // the round's points, Dobon tripling and credit included
    std::array<std::int16_t, 4> totals{};  // cumulative totals after the round
    std::array<std::int16_t, 4> base{};    // each hand's base points
    std::array<std::int32_t, 4> multiplier{};  // each hand's J multiplier (2 to the number of Js)
};

// The end of a match, before the match record is emptied.
struct MatchResult {
    std::array<int, 4> ranking{};           // the seats from first place to fourth
    std::array<std::int16_t, 4> totals{};   // each seat's final total
    double time = 0;                        // the clock, as an OLE date
};

// A move of the human's that the rules refuse; nothing at the table changes.
enum class Refusal {
    kCard,   // a card that does not fit the card on the table
    kDobon,  // "ドボン" with a hand that does not add up to the card on the table
};

class GameEvents {
public:
    virtual ~GameEvents() = default;

    // False for an observer that follows only the outcomes: a match begun and ended, a round dealt
    // and scored, the close saved (OnMatchBegin, OnDeal, OnScore, OnMatchEnd, OnCloseSaved). The game
    // then neither builds nor raises the moves' events for it, so a driver that only counts results
    // over many matches does not pay for every turn. Asked once, when the observer is added.
    virtual bool FollowsMoves() const { return true; }

    // A match comes to the table (before its first deal, or as it was saved).
    virtual void OnMatchBegin(const MatchStart& /*start*/) {}
    // A round has been dealt (after the cards are in the hands, before it is shown).
    virtual void OnDeal(const MatchData& /*match*/) {}
    // The turn goes to `seat` (also again to the same seat after an ace, and to the human after a
    // deal); `pendingDraw` cards are owed by it unless it answers with a 2.
    virtual void OnTurn(int /*seat*/, int /*pendingDraw*/) {}
    // `seat` has put `card` on the table (as it was in the hand: a J with its printed suit), and its
    // effect is applied. strategy: the opponent's strategy of this turn; none for the human and for
    // an opponent that answers a pending draw with a 2. namedSuit: the suit an opponent named after
    // its J (the human names it later, through OnSuitNamed).
    virtual void OnPlay(int /*seat*/, const Card& /*card*/, std::optional<int> /*strategy*/,
                        std::optional<int> /*namedSuit*/) {}
    // The human has named a suit after a J.
    virtual void OnSuitNamed(int /*suit*/) {}
    // `seat` has drawn one card in its turn; none when the draw was refused (20 cards, or both piles
    // empty). strategy: the opponent's strategy of this turn; none for the human.
    virtual void OnDraw(int /*seat*/, const std::optional<Card>& /*card*/, std::optional<int> /*strategy*/) {}
    // `seat` has taken a pending draw of `owed` cards; `cards` are those it received (fewer when a
    // draw was refused).
    virtual void OnPendingDrawTaken(int /*seat*/, int /*owed*/, const std::vector<Card>& /*cards*/) {}
    // The discard pile was shuffled into the empty deck during the draw, pending draw or 2 penalty
    // told just before: `deck` is the deck as it was refilled, before that draw took its cards.
    virtual void OnRefill(const CardStack& /*deck*/) {}
    // The human tried a move the rules refuse: `card` is the card that does not fit (none for a
    // Dobon call).
    virtual void OnRefused(Refusal /*what*/, const std::optional<Card>& /*card*/) {}
    // Opponent `seat` says the speech line of `slot`: `line` is the line as its record holds it,
    // `shown` the text the table shows with it, empty for a table that shows no texts. Said at the
    // end of its turn (`shown`: the whole speech label, the name and what goes before the line),
    // when it calls Dobon (`shown` empty: the line is shown in a message box of its own), and for
    // each opponent at a round's end (`shown`: its line on the score sheet).
    virtual void OnSpeech(int /*seat*/, int /*slot*/, std::string_view /*line*/, std::string_view /*shown*/) {}
    // Seat `by` has called Dobon on the card just played by seat `on`. A later call in the same pause
    // replaces it, and a call on an opponent's last card is dropped: OnScore tells which counted.
    virtual void OnDobon(int /*by*/, int /*on*/) {}
    // At the end of a round, `seat` held 2s and drew these cards for them (two per 2, fewer when
    // refused at 20 cards).
    virtual void OnPenaltyDraw(int /*seat*/, const std::vector<Card>& /*cards*/) {}
    // A round has been scored: how it ended, the hands and the points.
    virtual void OnScore(const RoundScore& /*score*/) {}
    // The match has ended.
    virtual void OnMatchEnd(const MatchResult& /*result*/) {}
    // The match was left: the saved match and the player file are written, and the program ends.
    virtual void OnCloseSaved() {}
};

}  // namespace pelmora

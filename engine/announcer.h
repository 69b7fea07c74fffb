// What a player who cannot see the table hears: each event at the table told as a line of Japanese,
// in the order it happens, and the answers to the keys that ask for the state of the table (the card
// on the table, the hand, the cards each seat holds, whose turn it is, the last line again).
//
// The Announcer only builds the lines; a sink decides how they are heard (the windows give them to
// the screen reader as notifications, or speak them aloud). Only the program with windows adds an
// Announcer as an observer of its Game: the simulator and the headless table never build a line.
//
// Each line says who is meant by name ("さくら"), the human as "あなた", and every card in words
// (CardName). A line that a message box also shows is marked, so that a screen reader, which reads
// the box itself, does not hear it twice.
#pragma once

#include <string>
#include <string_view>

#include "engine/game_events.h"

namespace pelmora {

class Game;

// How a line reaches the player, as far as the sink needs to know.
enum class Heard {
    kEvent,        // something happened at the table; only the announcer tells it
    kShownInBox,   // a message box shows the same: a screen reader reads the box itself
    kDobonChance,  // the human may call Dobon on the card just played, in the pause that follows
    kAnswer,       // the answer to a key that asked for the state of the table
};

struct Announcement {
    std::string text;
    Heard heard = Heard::kEvent;

    bool operator==(const Announcement&) const = default;
};

// Where the lines go.
class AnnouncementSink {
public:
    virtual ~AnnouncementSink() = default;
    virtual void Say(const Announcement& line) = 0;
};

// The questions the keys at the table ask.
enum class TableQuestion {
    kTableCard,  // the card on the table, with the suit named after a J
    kHand,       // how many cards the human holds and their total
    kCounts,     // how many cards each opponent holds, and the deck
    kTurn,       // whose turn it is
    kRepeat,     // the last line told again
};

class Announcer final : public GameEvents {
public:
    // Reads the match through `game` (its const accessor) when a line needs more than the event.
    Announcer(const Game& game, AnnouncementSink& sink);

    // Answers a key's question through the sink (Heard::kAnswer).
    void Ask(TableQuestion question);

    void OnMatchBegin(const MatchStart& start) override;
    void OnDeal(const MatchData& match) override;
    void OnTurn(int seat, int pendingDraw) override;
    void OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) override;
    void OnSuitNamed(int suit) override;
    void OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) override;
    void OnPendingDrawTaken(int seat, int owed, const std::vector<Card>& cards) override;
    void OnRefill(const CardStack& deck) override;
    void OnRefused(Refusal what, const std::optional<Card>& card) override;
    void OnSpeech(int seat, int slot, std::string_view line, std::string_view shown) override;
    void OnDobon(int by, int on) override;
    void OnPenaltyDraw(int seat, const std::vector<Card>& cards) override;
    void OnScore(const RoundScore& score) override;
    void OnMatchEnd(const MatchResult& result) override;

private:
    // The seat as the lines name it: an opponent by its name (by its place at the table when it has
    // none), the human as "あなた".
    std::string SeatName(int seat) const;
    // The seat as the message boxes name it: the human by the player's name.
    const std::string& BoxName(int seat) const;
    void Say(std::string text, Heard heard = Heard::kEvent);

    const Game& game_;
    AnnouncementSink& sink_;
    std::string last_;  // the last line told (not an answer), for TableQuestion::kRepeat
    // The human may call Dobon on the opponent's card just played: told after that opponent's
    // speech line, the last thing said before the pause.
    bool dobonChance_ = false;
};

}  // namespace pelmora

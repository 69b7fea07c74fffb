// One match of Dobon for three computer opponents (seats 0, 1, 2) and the human (seat 3).
//
// The rules in brief: a card may be played when it has the suit of the card on the table (after a
// J, the suit named) or the same rank; a hand may call Dobon when its ranks add up to the rank of
// the card on the table. An ace gives its player another turn; after a 2 the next seat must take two
// cards unless it answers with a 2; an 8 reverses the direction; a 10 skips the next seat; a J lets
// its player name the suit. A round ends when a seat plays its last card or a Dobon is called; the
// cards left in the hands then count as penalty points, tripled for the seat called on, and the
// match ends once a cumulative total passes 500. The lowest total wins.
//
// Game holds the one match record and the values kept beside it, as private state: everyone else
// reads the match through Match() and changes it only through the operations below. It is given its
// collaborators: the windows it opens and closes, the table it draws on (while one is open), the
// message boxes, the random source, the pause after an opponent's turn and the data folders. The
// human's input enters through the Player* operations, the close request and the score sheet's close
// decision; the window, the tests and the simulator's bot all call them. What happens at the table
// is told to any number of observers (GameEvents).
//
// Where the members live:
//   engine/game.cpp        construction, the collaborators, the observers and loading a match
//   engine/rules.cpp       the table rules: drawing, playing, the next seat, naming a suit, dealing,
//                          a card's effect, showing the hands
//   engine/moves.cpp       the moves every seat makes, one function each: a card put on the table
//                          (with its effect, its events and the others' chance to call Dobon), a
//                          draw in a turn, a pending draw taken, a Dobon call
//   engine/round_flow.cpp  the round flow: the turn loop, the human's Player* operations, leaving
//                          the table and resuming a saved match
//   engine/scoring.cpp     scoring a round, the score sheet's close decision and the match end
//   engine/startup.cpp     the start-up screen's operations: what it lists, a new player, opening a
//                          player file, choosing the opponents, beginning a match and taking a new
//                          player back
//   opponents/opponent_turn.cpp  an opponent's turn (EnemyTurn), a free function using the moves
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/pause.h"
#include "engine/rules.h"
#include "engine/table_view.h"
#include "records/random.h"
#include "records/records.h"
#include "storage/files.h"

namespace pelmora {

class GameEvents;

// Who puts a card on the table, as far as the rules tell the seats apart.
enum class Mover {
    kHuman,           // a click on the human's card
    kOpponent,        // the card an opponent chose (nothing is pending then)
    kOpponentAnswer,  // an opponent's 2 that answers a pending draw
};

// What a card does once it is on the table.
enum class CardEffect {
    kNone,
    kPlayAgain,    // an ace: its player moves again
    kPendingDraw,  // a 2: the next seat owes cards
    kReverse,      // an 8
    kSkip,         // a 10
    kNameSuit,     // a J: its player names the suit
};
CardEffect EffectOf(const Card& card);

// What happened when a card was put on the table.
struct Played {
    CardEffect effect = CardEffect::kNone;
    std::optional<int> namedSuit;  // the suit an opponent named after its J
    // An opponent's card without effect: which of its three speech lines it says (0..2). Drawn
    // with the effect, before the others' Dobon rolls, as the rules draw it.
    int lineVariant = 0;
    int dobonCaller = -1;  // the opponent that called Dobon on the card, or -1
};

class Game {
public:
    Game(Windows& windows, Dialogs& dialogs, Random& random, Pause& pause, DataFolders folders,
         std::function<double()> clock = NowAsOleDate);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- The match and the values beside it.
    // The match record: empty when the process starts, filled by the start-up screen, dealt into by
    // StartRound, replaced whole by a loaded saved match, emptied by ResetMatch.
    const MatchData& Match() const { return match_; }
    // Replaces the match record whole (a saved match read back; a table set up by a test, a fuzz
    // target or a driver). `opponentFiles` names the opponents' files where they are known. No
    // Dobon call and no close request is pending afterwards.
    void LoadMatch(const MatchData& match, std::array<std::string, 3> opponentFiles = {});
    // The same, taking the record over: `match` is left moved from (a driver that seats match
    // after match fills it anew).
    void LoadMatch(MatchData&& match, std::array<std::string, 3> opponentFiles = {});
    // A call on the card just played waits for the pause to end (DobonBy made it).
    bool DobonCalled() const { return dobonCalled_; }
    int DobonBy() const { return dobonBy_; }
    // The table window was closed during the opponents' turns: the match is saved at the next check.
    bool QuitRequested() const { return quitRequested_; }
    // The ms of the pause after each opponent's turn; the table window's speed menu sets it.
    int TurnInterval() const { return turnInterval_; }
    void SetTurnInterval(int ms) { turnInterval_ = ms; }

    // --- The table it draws on: the one Windows::OpenTable returned, until the Game closes it. A
    // table that is open already (a test's, a driver's) is handed over here; null for none. Drawing
    // with none opens one.
    void SetTable(TableView* table);
    // False when the table shows no texts: the speech line, hand total and score sheet texts that
    // only it would show are then not built.
    bool WantsTexts() const { return texts_; }

    // --- Observers of what happens at the table, called in the order added. An observer must
    // outlive its membership; none may be added or removed from inside a hook.
    void AddObserver(GameEvents* observer);
    void RemoveObserver(GameEvents* observer);

    // --- Table rules.
    // Puts the old Top last on the discard pile, with its printed suit again after a J's named suit,
    // and the card at `index` of seat's hand on the table. Nothing else: no effect, no events.
    void PlayCard(int seat, int index);
    // Whether the human may play `card` now: it fits the card on the table, and a pending draw is
    // answered with a 2 only.
    bool CanPlay(const Card& card) const {
        return Fits(card, match_.Top) && (match_.PendingDraw == 0 || card.Rank == kTwo);
    }
    bool CanDobon(const CardStack& hand) const { return DobonFits(hand, match_.Top); }
    // The seat that moves after `seat`, consuming SkipNext and PlayAgain.
    int NextTurn(int seat);
    // Names the suit after a J: Top takes the suit and its colour; returns the suit's name.
    const std::string& SetSuit(int suit);
    // Shows every opponent's hand face up, as at the end of a round.
    void RevealOpponentHands();
    // Builds, shuffles and deals a round and shows it with the human to move.
    void StartRound();

    // --- The moves, one function each for every seat that makes them.
    // Puts the card at `index` of seat's hand on the table: plays it, applies its effect (an
    // opponent names a J's suit at once), draws it on the table, tells the observers, and lets the
    // opponents other than `seat` call Dobon on it (not on an answering 2). A call is announced and
    // left for the round flow to score. `strategy` is the opponent's strategy of the turn, for the
    // observers. A slot without a card does nothing.
    Played PutCard(int seat, int index, Mover mover, std::optional<int> strategy = std::nullopt);
    // Seat 0..3 draws the deck's first card into its hand in its turn; an empty deck is refilled
    // from the shuffled discard pile first. The observers are told the draw, then the refill. Refuses
    // (false, nothing changed) at 20 cards or with both piles empty.
    bool DrawInTurn(int seat, std::optional<int> strategy = std::nullopt);
    // Seat 0..3 takes the pending draw (draws refused at 20 cards are lost); nothing is owed after.
    // Returns the number that was owed.
    int TakePendingDraw(int seat);
    // Opponent `seat` takes strategy 0..4 for its turn: its rank order (Preference) is set from
    // it. Returns the places of the order it then holds.
    std::array<std::uint8_t, 16> ChoosePreference(int seat, int strategy);
    // The end of opponent `seat`'s turn that no Dobon call ended: its hand face down again, and the
    // speech line of `slot` in the speech label, as `shown` (the whole label text; empty when the
    // table shows no texts) and `spoken` (the same in words, for a screen reader).
    void EndOpponentTurn(int seat, int slot, std::string_view shown, std::string_view spoken);

    // --- Round flow.
    // Plays the opponents' turns until the human is to move or the round ends. After each opponent's
    // turn it waits TurnInterval ms on the Pause, during which the human may call Dobon or close the
    // table; a call is scored when the wait ends. A request to leave is served at each opponent's
    // turn and at the human's. A Turn that is no seat is taken as the human's turn.
    void RunTurns();
    // A click on the human's card at slot `index`: refused with a message when it does not fit;
    // otherwise played with its effect, the opponents may call Dobon on it, and the turn passes
    // (after a J, once a suit is named). A slot without a card does nothing.
    void PlayerPlay(int index);
    // The human's turn ends without a card played; the opponents move on.
    void PlayerPass();
    // "カード": draws one card (nothing at 20 cards) and passes.
    void PlayerDraw();
    // "ドボン" during the pause after an opponent's play: calls on that opponent's card when the
    // human's hand adds up to it, else says it cannot. Does nothing unless an opponent's turn is on.
    void PlayerDobon();
    // A suit button after the human's J: names suit 0..3 and passes the turn; any other value does
    // nothing.
    void PlayerChooseSuit(int suit);
    // Serves a pending close request: writes the saved match and then the player file, and closes
    // the table, which ends the program; true then. False when no request is pending, and when a
    // file cannot be written (text 901, once): the program does not end (the match would be lost),
    // the table stays and no request is left pending.
    bool CheckQuit();
    // The user closes the table window (close box, or "終わる" answered with OK). On the human's
    // turn the match is saved at once; during the opponents' turns the window is hidden, the pause
    // ends, and RunTurns completes the opponent's turn and saves at its next check.
    void RequestClose();
    // Continues a saved match that has been read into the match: opens the table and plays on from
    // the seat in Turn.
    void ResumeRound();

    // --- Scoring and match end.
    // Scores a round: loser is the seat called on and winner the caller, or kNoDobonLoser when a seat went
    // out. Every seat but a Dobon's caller first draws two cards per 2 it holds. Fills and shows the
    // score sheet, adds the totals and disables the table.
    void ScoreRound(int loser, int winner);
    // "閉じる" on the score sheet: the next round, or the match end once a total passes 500.
    void CloseScoreSheet();
    // Shows the final ranking, counts the human's place, clears the match and returns to the
    // start-up screen. No request to leave is pending afterwards.
    void EndMatch();
    // Writes the player file with no match in progress, then deletes the saved match (kept when the
    // player file could not be written), and empties the match.
    void ResetMatch();

    // --- The start-up screen. Each operation shows its own messages; the screen shows the step
    // that the result names.
    // What the start-up screen offers: the opponent files and the player files. Makes the player
    // folder when it is missing. Without the folder enemy no match can begin: text 1201 is shown
    // and opponentsFound is false.
    struct StartupChoices {
        bool opponentsFound = false;
        std::vector<std::string> opponents;  // file names in enemy, in no particular order
        std::vector<std::string> players;    // file names in dobondata, in no particular order
    };
    StartupChoices ListChoices();
    // Where Load of a player file leads.
    enum class OpenOutcome {
        Resumed,          // the match holds the saved match: ResumeRound plays it on
        ChooseOpponents,  // the match holds the player alone, for a new match: the opponent choice
        Failed,           // nothing chosen, or the player file cannot be read: the player list stays
    };
    // Load of the player file `name` (none: no player chosen, which is said). A player is the
    // player file's name: the match is saved and resumed under it, and it is the name the player
    // plays with, whatever name the file holds inside (a copied or renamed file is its own player).
    // When the file says a match is in progress (InProgress exactly -1), the saved match of that
    // name is read into the match. A player with no match in progress keeps its placings and
    // starts a new match: the match is emptied, then holds the player with its total, hand and
    // in-progress flag cleared. So does a player whose saved match cannot be read, after text
    // 906. An unreadable player file shows text 902 and "ファイルが壊れています" and leaves the
    // match as it was.
    OpenOutcome OpenPlayer(const std::optional<std::string>& name);
    // The name entry: refuses an empty name (a message), else creates the player file (texts 905
    // and 901 refuse) and puts the new player into the match. True when the opponent choice follows.
    bool NewPlayer(const std::string& name);
    // The opponent choice: the selected opponent files, top to bottom. Exactly three are read into
    // seats 0, 1, 2, each replaced whole; true when the confirmation follows. Any other number
    // shows text 907 and reads nothing. A file that cannot be read shows text 904 and ends the
    // program (false for a test double whose EndProcess returns).
    bool ChooseOpponents(const std::vector<std::string>& files);
    // "Ok!": closes the start-up screen and deals the first round of a new match.
    void BeginMatch();
    // "No!": deletes the player file that NewPlayer created since the start-up screen was last left
    // (by Load or a match begun), if there is one; any other player's file stays.
    void CancelNewPlayer();

    // --- Collaborators.
    Dialogs& Messages() { return dialogs_; }
    Random& Rng() { return random_; }
    const DataFolders& Folders() const { return folders_; }
    double Now() const { return clock_(); }

    // True while RunTurns is running (the opponents are moving or a pause waits).
    bool OpponentsMoving() const { return running_; }

private:
    Windows& windows_;
    TableView* table_ = nullptr;  // the open table; null while none is
    bool texts_ = false;          // the open table shows texts (asked once, when it is handed over)
    Dialogs& dialogs_;
    Random& random_;
    Pause& pause_;
    DataFolders folders_;
    std::function<double()> clock_;
    std::vector<GameEvents*> observers_;
    std::vector<GameEvents*> moveObservers_;  // those of observers_ that follow the moves

    MatchData match_;
    // The opponents' file names where this process seated them (ChooseOpponents, LoadMatch).
    std::array<std::string, 3> opponentFiles_;
    bool dobonCalled_ = false;   // a call on the card just played waits for the pause to end
    int dobonBy_ = 0;            // the seat that made that call
    bool quitRequested_ = false; // the table window was closed; save at the next check
    bool running_ = false;
    int turnInterval_ = 1000;
    // The player file NewPlayer created, which "No!" takes back; forgotten once it is taken back,
    // another player is opened or the match begins.
    std::optional<std::string> createdPlayer_;

    // The open table, opened first when there is none. (The engine draws only while a round is on
    // the table, so this opens nothing in play; the game's one kind of table lets the optimiser
    // call it directly.)
    TableView& View() { return table_ ? *table_ : OpenTable(); }
    TableView& OpenTable();
    // Calls `hook` on every observer, in the order added: for the outcomes (GameEvents::FollowsMoves).
    template <class Hook>
    void Raise(Hook&& hook) {
        for (GameEvents* observer : observers_) hook(*observer);
    }
    // Calls `hook` on every observer that follows the moves, in the order added.
    template <class Hook>
    void RaiseMove(Hook&& hook) {
        for (GameEvents* observer : moveObservers_) hook(*observer);
    }
    bool Observed() const { return !observers_.empty(); }
    bool MovesObserved() const { return !moveObservers_.empty(); }

    // DrawInTurn without any event yet: a move that draws tells the refills it made
    // (TellRefills) right after its own event, so that every event finds the hands as the events
    // so far have told them (a refill may come in the middle of a draw of several cards).
    bool DrawOne(int seat);
    void TellRefills();
    // The decks as refilled by DrawOne and not yet told (kept only while observed).
    std::vector<CardStack> refills_;

    // What loading a match resets beside the record.
    void Loaded(std::array<std::string, 3> opponentFiles);
    // Shows the text of a file failure, with the error icon that all of them carry.
    void Tell(FileError error);
    // Hands the turn on from the seat in Turn (NextTurn) and tells the observers.
    void AdvanceTurn();
    // Gives the turn to `seat` and tells the observers.
    void SetTurn(int seat);
    // Opponent `caller` calls Dobon on the card seat `on` has just played: the hands face up, its
    // Dobon line and who won off whom, the observers told. A call on an opponent's card waits for
    // the pause to end (DobonCalled); one on the human's card is scored at once by the caller.
    void CallDobon(int caller, int on);
    // The human's turn ends without a card played: clears the system message, redraws the hand and
    // hands the turn on.
    void PassTurn();
    // Writes the saved match and then the player file, and closes the table: true when both were
    // written. A failure is told once and the table comes back.
    bool SaveAndClose();
    // Opens and fills the table for a round: a newly dealt one (the start texts, the human's
    // buttons on, "ドボン" off) or a resumed one (empty speech line, buttons as the window has them).
    void ShowRound(bool newRound);
};

}  // namespace pelmora

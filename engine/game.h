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
// Game holds the one match record and the values kept beside it. It is given its collaborators: the
// table it draws on, the message boxes, the random source, the pause after an opponent's turn and
// the program folder. The human's input enters through the Player* operations, the close request
// and the score sheet's close decision; the window, the tests and the simulator's bot all call them.
//
// Where the members live:
//   engine/game.cpp        construction and the collaborators
//   engine/rules.cpp       the table rules: drawing, playing, the next seat, naming a suit, dealing,
//                          a card's effect, taking a pending draw, showing the hands
//   engine/round_flow.cpp  the round flow: the turn loop, the human's Player* operations, leaving
//                          the table and resuming a saved match
//   engine/scoring.cpp     scoring a round, the score sheet's close decision and the match end
//   engine/startup.cpp     the start-up screen's operations: a new player, opening a player file,
//                          choosing the opponents, beginning a match and taking a new player back
//   opponents/opponent_turn.cpp  an opponent's turn (EnemyTurn), a free function using the rules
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

class Game {
public:
    Game(TableView& view, Dialogs& dialogs, Random& random, Pause& pause, DataFolders folders,
         std::function<double()> clock = NowAsOleDate);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The match record: empty when the process starts, filled by the start-up screen, dealt into by
    // StartRound, replaced whole by a loaded saved match, emptied by ResetMatch.
    MatchData Match;

    // Values beside the match record, never saved.
    std::int16_t DobonCalled = kFalse;  // a call on the card just played waits for the pause to end
    std::int16_t DobonBy = 0;           // the seat that made that call
    std::int16_t QuitRequested = kFalse;  // the table window was closed; save at the next check

    // The ms of the pause after each opponent's turn; the table window's speed menu sets it.
    int TurnInterval() const { return turnInterval_; }
    void SetTurnInterval(int ms) { turnInterval_ = ms; }

    // --- Table rules.
    // Draws the deck's first card into the hand; refills an empty deck from the shuffled discard
    // pile first. Refuses (false, nothing changed) at 20 cards or with both piles empty.
    bool DrawCard(CardStack& hand);
    // Puts the old Top last on the discard pile, with its printed suit again after a J's named suit,
    // and the hand's card at index on the table.
    void PlayCard(CardStack& hand, int index);
    bool CanPlay(const Card& card) const { return Fits(card, Match.Top); }
    bool CanDobon(const CardStack& hand) const { return DobonFits(hand, Match.Top); }
    // The seat that moves after `seat`, consuming SkipNext and PlayAgain.
    int NextTurn(int seat);
    // Names the suit after a J: Top takes the suit and its colour; returns the suit's name.
    const std::string& SetSuit(int suit);
    // Seat 0..3 takes the pending draw (draws refused at 20 cards are lost); nothing is owed after.
    // Returns the number that was owed.
    int TakePendingDraw(int seat);
    // Shows every opponent's hand face up, as at the end of a round.
    void RevealOpponentHands();
    // The two messages of opponent `caller`'s Dobon call on the card of the seat named
    // `calledOnName`: its Dobon line, then who won off whom.
    void AnnounceDobonCall(int caller, const std::string& calledOnName);
    // Builds, shuffles and deals a round and shows it with the human to move.
    void StartRound();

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
    // When `flag` is set: clears it, writes the saved match and then the player file, and closes
    // the table, which ends the program; returns true then. When a file cannot be written (text 901,
    // once) the program does not end (the match would be lost): the table stays and false is
    // returned.
    bool CheckQuit(std::int16_t& flag);
    // The user closes the table window (close box, or "終わる" answered with OK). On the human's
    // turn the match is saved at once; during the opponents' turns the window is hidden, the pause
    // ends, and RunTurns completes the opponent's turn and saves at its next check.
    void RequestClose();
    // Continues a saved match that has been read into Match: opens the table and plays on from the
    // seat in Turn.
    void ResumeRound();

    // --- Scoring and match end.
    // Scores a round: loser is the seat called on and winner the caller, or loser 4 when a seat went
    // out. Every seat but a Dobon's caller first draws two cards per 2 it holds. Fills and shows the
    // score sheet, adds the totals and disables the table.
    void ScoreRound(int loser, int winner);
    // "閉じる" on the score sheet: the next round, or the match end once a total passes 500.
    void CloseScoreSheet();
    // Shows the final ranking, counts the human's place, clears the match and returns to the
    // start-up screen. No request to leave is pending afterwards.
    void EndMatch();
    // Writes the player file with no match in progress, then deletes the saved match (kept when the
    // player file could not be written), and empties Match.
    void ResetMatch();

    // --- The start-up screen. Each operation shows its own messages; the screen shows the step
    // that the result names.
    // Where Load of a player file leads.
    enum class OpenOutcome {
        Resumed,          // Match holds the saved match: ResumeRound plays it on
        ChooseOpponents,  // Match holds the player alone, for a new match: the opponent choice
        Failed,           // the player file cannot be read: the player list stays
    };
    // Load: reads the player file `name` and, when it says a match is in progress (InProgress
    // exactly -1), the saved match into Match. A player with no match in progress keeps its
    // placings and starts a new match: Match is emptied, then holds the player with its total, hand
    // and in-progress flag cleared. So does a player whose saved match cannot be read, after text
    // 906. An unreadable player file shows text 902 and "ファイルが壊れています" and leaves Match as
    // it was.
    OpenOutcome OpenPlayer(const std::string& name);
    // The name entry: refuses an empty name (a message), else creates the player file (texts 905
    // and 901 refuse) and puts the new player into Match. True when the opponent choice follows.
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

    // Collaborators, for the opponents' turn and the screens.
    TableView& View() { return view_; }
    Dialogs& Messages() { return dialogs_; }
    Random& Rng() { return random_; }
    const DataFolders& Folders() const { return folders_; }
    double Now() const { return clock_(); }

    // An observer of what happens at the table (the simulator's trace); null for none.
    void SetEvents(GameEvents* events) { events_ = events; }
    GameEvents* Events() const { return events_; }

    // True while RunTurns is running (the opponents are moving or a pause waits).
    bool OpponentsMoving() const { return running_; }

private:
    TableView& view_;
    Dialogs& dialogs_;
    Random& random_;
    Pause& pause_;
    DataFolders folders_;
    std::function<double()> clock_;
    GameEvents* events_ = nullptr;
    bool running_ = false;
    int turnInterval_ = 1000;
    // The player file NewPlayer created, which "No!" takes back; forgotten once it is taken back,
    // another player is opened or the match begins.
    std::optional<std::string> createdPlayer_;

    // Shows the text of a file failure, with the error icon that all of them carry.
    void Tell(FileError error);

    // The human's turn ends without a card played: clears the system message, redraws the hand and
    // hands the turn on.
    void PassTurn();
    // Opens and fills the table for a round: a newly dealt one (the start texts, the human's
    // buttons on, "ドボン" off) or a resumed one (empty speech line, buttons as the window has them).
    void ShowRound(bool newRound);
};

}  // namespace pelmora

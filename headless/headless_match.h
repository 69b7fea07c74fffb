// Whole matches with no window: a Game wired to the headless table, silent message boxes, the pause
// that lets the bot at the human's seat call Dobon, and that bot; and the drivers that play a whole
// match, or the rest of a round from a loaded saved match, through the human's operations.
#pragma once

#include <array>
#include <string>

#include "engine/game.h"
#include "records/random.h"
#include "records/records.h"
#include "storage/files.h"
#include "headless/headless_table.h"
#include "headless/human_seat_bot.h"

namespace pelmora::headless {

// The data folders of a headless game: none (DataFolders::None). The match end writes the player
// file and deletes the saved match; here the write fails at once (reported to the silent message
// boxes) and so nothing is deleted: a simulated match asks nothing of the file system, syncs nothing
// to disk and leaves nothing to clean up, whatever stops the run.
DataFolders NoDataFolders();

// The clock of a headless game: a fixed date, so that nothing depends on when a run happens.
inline constexpr double kHeadlessDate = 45000.0;

class HeadlessMatch {
public:
    explicit HeadlessMatch(Random& random, DataFolders folders = NoDataFolders());
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    HeadlessTable table;
    SilentDialogs dialogs;
    BotPause pause;
    Game game;
    HumanSeatBot bot;
    // Where SeatMatch seats a match before it is loaded.
    MatchData seating;
    // A driver returns at its next step once this is set (an observer has found a fault).
    bool stopRequested = false;
};

// Seats a new match: copies of the three opponent records at seats 0..2 (`opponentFiles`, where
// known, are only the names the observers are told they came from), a new player named after `human` (no points, no placings) at seat 3, and the bot
// with the steering values of `human`.
void SeatMatch(HeadlessMatch& h, const std::array<EnemyData, 3>& opponents, const EnemyData& human,
               const std::array<std::string, 3>& opponentFiles = {});

enum class Outcome {
    MatchEnded,   // the table is back at the start-up screen
    RoundScored,  // the score sheet is up (PlayResumedRound)
    Quit,         // the match was saved and the table closed
    Stuck,        // the human is to move but no click is taken (only a damaged match)
    TooLong,      // the step limit was reached
    Stopped,      // stopRequested was set
};

struct DriveResult {
    Outcome outcome = Outcome::Stopped;
    int rounds = 0;      // rounds scored
    long actions = 0;    // the bot's clicks
};

// More clicks than any match of real play needs: a match that goes on past it is stalled.
inline constexpr long kMaxActions = 200000;

// Plays the seated match from its first deal: BeginMatch, the bot's clicks on the human's turns
// (the opponents move inside them), "閉じる" on the score sheet after every round, until the
// match ends and the table returns to the start-up screen.
DriveResult PlayMatch(HeadlessMatch& h, long maxActions = kMaxActions);

// Continues the saved match that has been loaded into h.game: ResumeRound, then the bot's
// clicks until the round is scored. The bot keeps the steering values it was given.
DriveResult PlayResumedRound(HeadlessMatch& h, long maxActions = kMaxActions);

}  // namespace pelmora::headless

/*
 * Builds a Game on the headless table and plays it by the bot's clicks. SeatMatch puts a record
 * into `seating` and loads it; PlayMatch or PlayResumedRound then clears the table's flags, starts
 * or resumes play and hands control to Drive. Drive loops until a flag set by the table, the stop
 * request or the step limit ends it.
 */
#include "headless/headless_match.h"

namespace pelmora::headless {

namespace {

// Flags left by an earlier drive, such as startupShown after a match end or quit, would otherwise
// end the next drive before any click.
void ResetTable(HeadlessTable& table) {
    table.dobonEnabled = false;
    table.suitChoiceShown = false;
    table.scoreSheetShown = false;
    table.startupShown = false;
    table.quit = false;
}

// The bot's clicks until `done` says the drive is over; closes the score sheet when `closeSheets`.
template <class Done>
DriveResult Drive(HeadlessMatch& h, long maxActions, bool closeSheets, Done done) {
    DriveResult result;
    for (;;) {
        if (h.stopRequested) {
            result.outcome = Outcome::Stopped;
            return result;
        }
        if (h.table.quit) {
            result.outcome = Outcome::Quit;
            return result;
        }
        // The sheet is checked before `done`, so a sheet that is up when the drive would end is
        // still counted.
        if (h.table.scoreSheetShown) {
            ++result.rounds;
            if (!closeSheets) {
                result.outcome = Outcome::RoundScored;
                return result;
            }
            h.game.CloseScoreSheet();
            continue;
        }
        if (done()) {
            result.outcome = Outcome::MatchEnded;
            return result;
        }
        // The limit is checked after `done`: a match that ends on exactly maxActions clicks still
        // reports MatchEnded.
        if (result.actions >= maxActions) {
            result.outcome = Outcome::TooLong;
            return result;
        }
        if (!h.bot.Act()) {
            result.outcome = Outcome::Stuck;
            return result;
        }
        ++result.actions;
    }
}

}  // namespace

DataFolders NoDataFolders() { return DataFolders::None(); }

HeadlessMatch::HeadlessMatch(Random& random, DataFolders folders)
    : game(table, dialogs, random, pause, std::move(folders), [] { return kHeadlessDate; }), bot(game, table.Sight()) {
    game.SetTable(&table);
    pause.Attach(&bot);
}

void SeatMatch(HeadlessMatch& h, const std::array<EnemyData, 3>& opponents, const EnemyData& human,
               const std::array<std::string, 3>& opponentFiles) {
    // Seated in a record the table keeps, then moved in: the match is built once, never copied.
    MatchData& m = h.seating;
    for (std::size_t seat = 0; seat < opponents.size(); ++seat) m.Enemies[seat] = opponents[seat];
    static const PlayerData kBlank;
    // Blanking clears the points and placings a record seated earlier left in `seating`.
    m.Player = kBlank;
    m.Player.Name = human.Name;
    h.game.LoadMatch(std::move(m), opponentFiles);
    h.bot.SetPersonality(human);
}

DriveResult PlayMatch(HeadlessMatch& h, long maxActions) {
    ResetTable(h.table);
    h.game.BeginMatch();
    return Drive(h, maxActions, true, [&] { return h.table.startupShown; });
}

DriveResult PlayResumedRound(HeadlessMatch& h, long maxActions) {
    ResetTable(h.table);
    h.game.ResumeRound();
    // `done` is never true, so this drive ends at the first score sheet (RoundScored) or on quit,
    // stop, limit or a stuck bot.
    return Drive(h, maxActions, false, [] { return false; });
}

}  // namespace pelmora::headless

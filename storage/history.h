// The match history: every round and match a player plays, kept in one SQLite database in the data
// folder beside the four folders, and the figures, CSV export and reset built on it.
//
// It never stands in play's way. Nothing here throws. Each write is one transaction, so a kill at
// any moment loses at most the write under way and leaves a file that opens (write-ahead log,
// synchronous=NORMAL: a committed round survives the process's death; a power cut may take the
// last few back but never damages the file). A database that is damaged (not a database, failing
// its quick check, a schema that is not this program's) is renamed with a suffix and a new one
// started; the caller learns of it through TakeNotices(). A database that another process is
// writing is waited on for a moment (Options::busyTimeoutMs); when it stays busy the rows are kept
// in memory, in order, and written with the next write. A database that a newer version of the
// program made is left as it is, and nothing is recorded in it. The record files are never touched.
//
// A match's key is drawn when it begins, so its rounds can wait in memory before its row exists:
// the match's row is written with its first round, updated with every round, and completed at its
// end. One store may be used from several threads; its calls take turns.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/history_csv.h"
#include "storage/history_figures.h"
#include "storage/history_rows.h"

namespace pelmora {

// The schema version this program writes; older files are upgraded in order when opened.
inline constexpr int kHistorySchemaVersion = 2;

// What became of a write.
enum class HistoryWrite {
    Written,      // in the file
    Pending,      // kept in memory until the database can be written (busy, or cannot be opened now)
    NotRecorded,  // refused: an unknown match, arguments out of range, or a database of a newer version
};

// The state of the database file.
enum class HistoryState {
    Open,          // open and written
    Waiting,       // busy, or cannot be opened or written just now: rows wait in memory
    NewerVersion,  // made by a newer version of the program: left alone, nothing is recorded
};

// Something the user is to be told about.
struct HistoryNotice {
    enum class Kind {
        MovedAside,    // the database was damaged: it was renamed to `aside` and a new one started
        NewerVersion,  // the database belongs to a newer version; this run records nothing
        RowsDropped,   // rows waited in memory for too long and `rows` of them, the oldest, were given up
    };
    Kind kind = Kind::MovedAside;
    std::filesystem::path aside;
    std::string reason;  // MovedAside: what was found, one line
    std::size_t rows = 0;
};

// The figures of a player, or why there are none.
struct FiguresLookup {
    bool readable = false;                 // false: the history cannot be read now (see State())
    std::optional<PlayerFigures> figures;  // readable but empty: no record of the player (記録なし)
};

class HistoryStore {
public:
    struct Options {
        int busyTimeoutMs = 50;           // how long a write waits for another process's write
        int walCheckpointPages = 0;       // the log's size that starts a checkpoint; 0: SQLite's own
        std::size_t maxPending = 10'000;  // rows kept in memory at most; the oldest go first
    };

    // The database file of a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

    // Opens (creating or upgrading) the database at `file`. A damaged one is moved aside at once
    // (a notice); a busy one is tried again at the next write.
    explicit HistoryStore(std::filesystem::path file);
    HistoryStore(std::filesystem::path file, Options options);
    // Writes what waits, if the database lets it within the busy timeout.
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    HistoryState State() const;
    const std::filesystem::path& File() const;
    // The notices since the last call, oldest first.
    std::vector<HistoryNotice> TakeNotices();
    // Rows waiting in memory.
    std::size_t PendingCount() const;

    // A match begun in this process: the key its rounds and end are recorded under. Nothing is
    // written yet. Empty (and nothing recorded under it) when `player` is no plain file name.
    std::string BeginMatch(const std::string& player, const HistorySeats& seats, HistoryTime now);

    // A saved match resumed: the key of the latest unfinished match of `player` with these names
    // and these totals after its last round, whose opponents' files are then known again; when there
    // is none (or the database cannot be read now), a new match with the files unknown, begun `now`.
    std::string ResumeMatch(const std::string& player, const std::array<std::string, 4>& names,
                            const std::array<int, 4>& totals, HistoryTime now);

    // Records a round of the match `match`. NotRecorded when the match is unknown or the round is
    // not one the rules can give (seats out of range, a Dobon on the caller, a J multiplier below 1).
    HistoryWrite AppendRound(const std::string& match, const RoundResult& round);

    // Records the end of the match `match`; the key is then forgotten. NotRecorded when the match
    // is unknown or the places are not 1, 2, 3, 4 in some order.
    HistoryWrite EndMatch(const std::string& match, const HistoryMatchEnd& result);

    // Writes what waits in memory. Written when nothing waits any more.
    HistoryWrite Flush();

    // Writes made from BeginBatch on wait in memory (Pending) and go into the file together, in
    // one transaction, at EndBatch or at the next Flush; a batch that reaches Options::maxPending
    // rows is written at once. For a tool that records many matches in a row: a kill loses the
    // batch, where the game, which writes each round at once, loses at most that round.
    void BeginBatch();
    HistoryWrite EndBatch();

    // Deletes every row of `player` (waiting rows too). A match of theirs that goes on records its
    // later rounds afresh.
    HistoryWrite ResetPlayer(const std::string& player);

    // The figures of `player` from the rows in the file (what waits is written first, if it can be).
    FiguresLookup Figures(const std::string& player, int trendWindow = kDefaultTrendWindow);

    // The rows of `player` (every player's when nullopt), as the figures and the export see them;
    // nullopt when the history cannot be read now.
    std::optional<HistoryRows> Rows(const std::optional<std::string>& player);

    // Writes the rows of `player` (every player's when nullopt) as CSV (storage/history_csv.h) to
    // `target`, replacing it atomically. False with *error set to a one-line reason.
    bool ExportCsv(const std::filesystem::path& target, const std::optional<std::string>& player,
                   std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora

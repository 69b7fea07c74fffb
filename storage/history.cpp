/*
 * Keeps a record of played matches and their rounds in an SQLite file, and queues every write so
 * that a busy, full or damaged file loses nothing at once. Each public call takes the one mutex,
 * then either queues a PendingWrite or reads. Write and Flush hand the queue to WithFile, which
 * opens the file and runs the work in one transaction; opening means OpenOnce checks the file,
 * upgrades it through kSchemaSteps and prepares the write statements, and a damaged file is moved
 * aside and a new one started. A match lives only in the in-memory map, from BeginMatch or
 * ResumeMatch until EndMatch, and its row is inserted with its first round or with its end.
 * Failures and dropped writes reach the caller as notices through TakeNotices, and a file of a
 * newer schema stops all writing for the life of the store.
 */
#include "storage/history.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <random>
#include <span>
#include <unordered_map>
#include <utility>

#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora {

namespace fs = std::filesystem;

namespace {

// Joined to the data folder by FileIn.
constexpr const char* kFileName = "history.sqlite";
// The seat the recording player holds. The tallies kept in the matches rows count from it, as the
// version-2 step does with its literal 3.
constexpr int kPlayerSeat = 3;

// The schema, one step per version: step k turns version k into version k + 1. A new file takes
// every step. A step, once released, never changes: files of its version exist.
constexpr std::array<const char*, kHistorySchemaVersion> kSchemaSteps{
    // Version 1: matches and rounds with names, points and totals.
    R"(CREATE TABLE matches (
           seq INTEGER PRIMARY KEY,
           match_key TEXT NOT NULL UNIQUE,
           player TEXT NOT NULL,
           name0 TEXT NOT NULL, name1 TEXT NOT NULL, name2 TEXT NOT NULL, name3 TEXT NOT NULL,
           round_count INTEGER NOT NULL DEFAULT 0,
           total0 INTEGER NOT NULL DEFAULT 0, total1 INTEGER NOT NULL DEFAULT 0,
           total2 INTEGER NOT NULL DEFAULT 0, total3 INTEGER NOT NULL DEFAULT 0,
           place0 INTEGER, place1 INTEGER, place2 INTEGER, place3 INTEGER,
           started_at INTEGER NOT NULL,
           ended_at INTEGER);
       CREATE INDEX matches_by_player ON matches(player);
       CREATE TABLE rounds (
           id INTEGER PRIMARY KEY,
           match_key TEXT NOT NULL,
           round_no INTEGER NOT NULL,
           player TEXT NOT NULL,
           name0 TEXT NOT NULL, name1 TEXT NOT NULL, name2 TEXT NOT NULL, name3 TEXT NOT NULL,
           ending INTEGER NOT NULL,
           out_seat INTEGER, caller INTEGER, called_on INTEGER,
           points0 INTEGER NOT NULL, points1 INTEGER NOT NULL, points2 INTEGER NOT NULL, points3 INTEGER NOT NULL,
           total0 INTEGER NOT NULL, total1 INTEGER NOT NULL, total2 INTEGER NOT NULL, total3 INTEGER NOT NULL,
           scored_at INTEGER NOT NULL);
       CREATE INDEX rounds_by_player ON rounds(player);)",
    // Version 2: the opponents' files, a finished flag, the player's side of a match's rounds kept
    // with the match (counted from the rounds of version 1), and each hand's base points and J
    // multiplier (unknown in the rounds of version 1).
    R"(ALTER TABLE matches ADD COLUMN file0 TEXT NOT NULL DEFAULT '';
       ALTER TABLE matches ADD COLUMN file1 TEXT NOT NULL DEFAULT '';
       ALTER TABLE matches ADD COLUMN file2 TEXT NOT NULL DEFAULT '';
       ALTER TABLE matches ADD COLUMN finished INTEGER NOT NULL DEFAULT 0;
       UPDATE matches SET finished = 1 WHERE place0 IS NOT NULL;
       ALTER TABLE matches ADD COLUMN player_points INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN rounds_won_out INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_on_player0 INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_on_player1 INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_on_player2 INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_by_player0 INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_by_player1 INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE matches ADD COLUMN dobons_by_player2 INTEGER NOT NULL DEFAULT 0;
       UPDATE matches SET player_points = r.points, rounds_won_out = r.out,
                          dobons_on_player0 = r.on0, dobons_on_player1 = r.on1, dobons_on_player2 = r.on2,
                          dobons_by_player0 = r.by0, dobons_by_player1 = r.by1, dobons_by_player2 = r.by2
         FROM (SELECT match_key, sum(points3) AS points, sum(ending = 0 AND out_seat = 3) AS out,
                      sum(ending = 1 AND called_on = 3 AND caller = 0) AS on0,
                      sum(ending = 1 AND called_on = 3 AND caller = 1) AS on1,
                      sum(ending = 1 AND called_on = 3 AND caller = 2) AS on2,
                      sum(ending = 1 AND caller = 3 AND called_on = 0) AS by0,
                      sum(ending = 1 AND caller = 3 AND called_on = 1) AS by1,
                      sum(ending = 1 AND caller = 3 AND called_on = 2) AS by2
               FROM rounds GROUP BY match_key) AS r
         WHERE r.match_key = matches.match_key;
       ALTER TABLE rounds ADD COLUMN file0 TEXT NOT NULL DEFAULT '';
       ALTER TABLE rounds ADD COLUMN file1 TEXT NOT NULL DEFAULT '';
       ALTER TABLE rounds ADD COLUMN file2 TEXT NOT NULL DEFAULT '';
       ALTER TABLE rounds ADD COLUMN hand0 INTEGER;
       ALTER TABLE rounds ADD COLUMN hand1 INTEGER;
       ALTER TABLE rounds ADD COLUMN hand2 INTEGER;
       ALTER TABLE rounds ADD COLUMN hand3 INTEGER;
       ALTER TABLE rounds ADD COLUMN jmul0 INTEGER;
       ALTER TABLE rounds ADD COLUMN jmul1 INTEGER;
       ALTER TABLE rounds ADD COLUMN jmul2 INTEGER;
       ALTER TABLE rounds ADD COLUMN jmul3 INTEGER;)",
};

// The statements of the writes, prepared once per connection.
constexpr const char* kInsertMatch =
    "INSERT OR IGNORE INTO matches (match_key, player, name0, name1, name2, name3, file0, file1, file2, "
    "started_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// ?1 serves both as the key and in the subquery, so a round's number is the match's round_count
// plus one. The match row must therefore exist before this runs, and kCountRound must run after
// it. With no match row, the subquery yields NULL and the NOT NULL round_no makes the insert fail
// as a constraint.
constexpr const char* kInsertRound =
    "INSERT INTO rounds (match_key, round_no, player, name0, name1, name2, name3, file0, file1, file2, ending, "
    "out_seat, caller, called_on, hand0, hand1, hand2, hand3, jmul0, jmul1, jmul2, jmul3, points0, points1, "
    "points2, points3, total0, total1, total2, total3, scored_at) VALUES (?1, "
    "(SELECT round_count + 1 FROM matches WHERE match_key = ?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30)";
// Totals are replaced by the round's running totals, while the player's points, rounds won out and
// per-opponent dobon counts grow by 0 or 1 per round.
constexpr const char* kCountRound =
    "UPDATE matches SET round_count = round_count + 1, total0 = ?2, total1 = ?3, total2 = ?4, total3 = ?5, "
    "player_points = player_points + ?6, rounds_won_out = rounds_won_out + ?7, "
    "dobons_on_player0 = dobons_on_player0 + ?8, dobons_on_player1 = dobons_on_player1 + ?9, "
    "dobons_on_player2 = dobons_on_player2 + ?10, dobons_by_player0 = dobons_by_player0 + ?11, "
    "dobons_by_player1 = dobons_by_player1 + ?12, dobons_by_player2 = dobons_by_player2 + ?13 WHERE match_key = ?1";
// Overwrites the totals with the end's totals, sets the places and marks the match finished, which
// takes it out of kFindResumed's reach.
constexpr const char* kEndMatch =
    "UPDATE matches SET total0 = ?2, total1 = ?3, total2 = ?4, total3 = ?5, place0 = ?6, place1 = ?7, "
    "place2 = ?8, place3 = ?9, ended_at = ?10, finished = 1 WHERE match_key = ?1";
// Rounds are deleted before matches in Apply, though neither table references the other.
constexpr const char* kDeleteRounds = "DELETE FROM rounds WHERE player = ?1";
constexpr const char* kDeleteMatches = "DELETE FROM matches WHERE player = ?1";

// Reads.
constexpr const char* kFindResumed =
    "SELECT match_key, file0, file1, file2, started_at FROM matches WHERE player = ?1 AND finished = 0 AND "
    "name0 = ?2 AND name1 = ?3 AND name2 = ?4 AND name3 = ?5 AND total0 = ?6 AND total1 = ?7 AND total2 = ?8 "
    "AND total3 = ?9 ORDER BY seq DESC LIMIT 1";
// The column order here is the index order MatchRow reads; the two must change together.
constexpr const char* kMatchColumns =
    "SELECT match_key, player, name0, name1, name2, name3, file0, file1, file2, round_count, total0, total1, "
    "total2, total3, finished, place0, place1, place2, place3, started_at, ended_at, player_points, rounds_won_out, "
    "dobons_on_player0, dobons_on_player1, dobons_on_player2, dobons_by_player0, dobons_by_player1, "
    "dobons_by_player2 FROM matches";
// The column order here is the index order RoundRow reads; the two must change together.
constexpr const char* kRoundColumns =
    "SELECT match_key, round_no, player, name0, name1, name2, name3, file0, file1, file2, ending, out_seat, "
    "caller, called_on, hand0, hand1, hand2, hand3, jmul0, jmul1, jmul2, jmul3, points0, points1, points2, "
    "points3, total0, total1, total2, total3, scored_at FROM rounds";
// Lets a unique_ptr close a connection; sqlite3_close_v2 accepts null.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Lets a unique_ptr finalize a statement when it is reset or destroyed.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What a failed SQLite call means for the history.
enum class Trouble {
    None,
    Busy,       // another connection writes: wait for a later write
    Damaged,    // the file is no sound database of ours: move it aside
    Transient,  // cannot be opened or written just now (disk full, I/O, permissions): try again later
    Row,        // this row cannot be written (it breaks a constraint): give it up
};

// Extended result codes are switched on in OpenOnce, so only the low byte (the primary code) is
// compared; SQLITE_CORRUPT_VTAB, for instance, still counts as Damaged. Any code not listed, such
// as SQLITE_FULL or SQLITE_IOERR, is Transient.
Trouble Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return Trouble::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Trouble::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Trouble::Damaged;
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE: return Trouble::Row;
        default: return Trouble::Transient;
    }
}

// Binding and reading values, by 1-based parameter and 0-based column.
void Bind(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_STATIC means SQLite does not copy the text, so `text` must stay alive until the
    // statement has been stepped and its bindings cleared, as Run does.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void Bind(sqlite3_stmt* s, int index, std::int64_t value) { sqlite3_bind_int64(s, index, value); }
void Bind(sqlite3_stmt* s, int index, int value) { sqlite3_bind_int(s, index, value); }
// A negative seat is written as NULL, which Seat reads back as -1.
void BindSeat(sqlite3_stmt* s, int index, int seat) {
    if (seat < 0) sqlite3_bind_null(s, index);
    else sqlite3_bind_int(s, index, seat);
}

// A NULL column gives an empty string, and the length comes from sqlite3_column_bytes, so embedded
// zero bytes are kept.
std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}
int Int(sqlite3_stmt* s, int column) { return sqlite3_column_int(s, column); }
std::int64_t Int64(sqlite3_stmt* s, int column) { return sqlite3_column_int64(s, column); }
// Keeps NULL apart from 0 for nullable columns such as places, hands and multipliers.
std::optional<int> MaybeInt(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int(s, column);
}
int Seat(sqlite3_stmt* s, int column) { return MaybeInt(s, column).value_or(-1); }

// Runs a statement that returns no rows (or whose rows are not wanted) to its end and resets it.
int Run(sqlite3_stmt* s) {
    // Rows are stepped over and discarded. Resetting and clearing the bindings readies a
    // persistent statement for its next use and releases the borrowed text of the last bind.
    // SQLITE_DONE becomes SQLITE_OK, so callers compare against one value.
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// `out` takes the statement even on failure, when it is null, so an earlier statement held there
// is finalized either way.
int Prepare(sqlite3* db, const char* sql, Statement* out, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    out->reset(raw);
    return rc;
}

// The first column of the first row of `sql`, as text.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    // An empty result (no row) leaves `out` empty and still counts as success.
    Statement s;
    int rc = Prepare(db, sql, &s);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *out = Text(s.get(), 0);
        return SQLITE_OK;
    }
    out->clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The text is parsed with atoll, so an empty result reads as 0.
int QueryInt(sqlite3* db, const char* sql, std::int64_t* out) {
    std::string text;
    const int rc = QueryText(db, sql, &text);
    if (rc == SQLITE_OK) *out = std::atoll(text.c_str());
    return rc;
}

// sqlite3_exec runs every statement in the string in turn, which the multi-statement schema steps
// rely on; it stops at the first that fails.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The system's time as the suffix of a file moved aside: 20240501T123456Z.
std::string NowStamp() {
    // gmtime_r gives UTC, hence the trailing Z in the format.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// Appends to the whole file name rather than replacing an extension: history.sqlite with -wal
// gives history.sqlite-wal.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// symlink_status counts a dangling link as present. A status error gives not-found, so the call
// reads as false.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A match begun: what its row is written with.
struct MatchStart {
    std::string player;
    HistorySeats seats;
    // Copied into every PendingWrite of the match, so each write can insert the match row on its
    // own.
    HistoryTime started = 0;
};

// A write waiting to be made, in the order the calls came.
struct PendingWrite {
    // Writes apply in queue order within one transaction, so a Reset removes what queued writes
    // before it added.
    enum class Kind { Round, End, Reset } kind = Kind::Round;
    std::string key;
    // A Reset fills in only player here; the other members keep their defaults.
    MatchStart start;  // Round, End; for Reset only the player
    RoundResult round;
    HistoryMatchEnd end;
};

bool ValidSeat(int seat) { return seat >= 0 && seat <= 3; }

// A round must have a known ending with seats in 0..3, and for a dobon the caller and the seat
// called on must differ: caller 1 and calledOn 1 fails. Every multiplier must be at least 1 and
// every hand's points must be non-negative.
bool ValidRound(const RoundResult& r) {
    if (r.ending == RoundEnding::WentOut) {
        if (!ValidSeat(r.outSeat)) return false;
    } else if (r.ending == RoundEnding::Dobon) {
        if (!ValidSeat(r.caller) || !ValidSeat(r.calledOn) || r.caller == r.calledOn) return false;
    } else {
        return false;
    }
    for (int k = 0; k < 4; ++k)
        if (r.jMultipliers[k] < 1 || r.handPoints[k] < 0) return false;
    return true;
}

// Places must be a permutation of 1..4: {2, 1, 4, 3} sorts to {1, 2, 3, 4} and passes, while {1,
// 1, 3, 4} fails.
bool ValidPlaces(const std::array<int, 4>& places) {
    std::array<int, 4> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    return sorted == std::array<int, 4>{1, 2, 3, 4};
}

// What an attempt to open the file came to.
enum class Opening { Opened, Busy, Transient, Damaged, Newer };

}  // namespace

// Shares all state behind `mutex`. db is set only when the file is open, checked and every write
// statement has been prepared, so a non-null db means the statements are usable.
struct HistoryStore::Impl {
    Impl(fs::path f, Options o) : file(std::move(f)), options(o) {
        // Several sources are mixed into the seed, so two copies of the program started together
        // are unlikely to draw the same match keys.
        std::seed_seq seed{static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                           static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()),
                           EntropyFromDevice()};
        keys.seed(seed);
        std::lock_guard lock(mutex);
        // A failed open leaves the state Waiting rather than throwing; writes queue and the next
        // Flush tries again.
        Open();
    }

    ~Impl() {
        std::lock_guard lock(mutex);
        // Queued writes get one last chance to reach the file before the connection goes.
        Flush();
        Close();
    }

    static unsigned EntropyFromDevice() {
        try {
            // std::random_device may throw where no device exists; the seed then goes without it.
            return std::random_device()();
        } catch (...) {
            return 0;
        }
    }

    fs::path file;
    Options options;
    std::mutex mutex;
    Db db;
    Statement insertMatch, insertRound, countRound, endMatch, deleteRounds, deleteMatches;
    // Waiting until the first successful open or write, Open while writes succeed, and
    // NewerVersion for good once a newer file is seen.
    HistoryState state = HistoryState::Waiting;
    std::string damage;  // what the last failed call found, for a notice
    // Writes not yet committed, oldest first; they are cleared only after a commit succeeds.
    std::deque<PendingWrite> pending;
    // Gathered until TakeNotices hands them over and empties the list.
    std::vector<HistoryNotice> notices;
    // A key is erased by EndMatch; ResumeMatch skips a stored key that is still in here.
    std::unordered_map<std::string, MatchStart> matches;  // begun and not ended, by key
    std::mt19937_64 keys;
    // Set by BeginBatch and cleared by EndBatch; Write then defers flushing.
    bool batching = false;  // between BeginBatch and EndBatch

    // 64 random bits written as 16 zero-padded hex digits: 255 gives 00000000000000ff.
    std::string NewKey() {
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(keys()));
        return buffer;
    }

    // Statements are finalized before the connection, so sqlite3_close_v2 can close it at once
    // instead of leaving it waiting on live statements.
    void Close() {
        insertMatch.reset();
        insertRound.reset();
        countRound.reset();
        endMatch.reset();
        deleteRounds.reset();
        deleteMatches.reset();
        db.reset();
    }

    // Notes the failure `rc` of the connection, for the notice of a damaged file.
    Trouble Failed(int rc) {
        // sqlite3_errmsg gives the connection's detailed message; without a connection only the
        // code's generic text is available.
        damage = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return Classify(rc);
    }

    // One attempt to open, check, upgrade and prepare the file.
    Opening OpenOnce() {
        sqlite3* raw = nullptr;
        // SQLITE_OPEN_NOMUTEX leaves locking to `mutex`, which guards every use of the connection.
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        // sqlite3_open_v2 can hand back a connection even when it fails, and `handle` closes it on
        // every return path.
        Db handle(raw);
        const auto fail = [&](int code) {
            damage = handle ? sqlite3_errmsg(handle.get()) : sqlite3_errstr(code);
            // Row has no meaning for an open and falls to Transient.
            switch (Classify(code)) {
                case Trouble::Busy: return Opening::Busy;
                case Trouble::Damaged: return Opening::Damaged;
                default: return Opening::Transient;
            }
        };
        if (rc != SQLITE_OK) return fail(rc);
        // After this, result codes carry extended bits, which Classify and the SQLITE_ERROR checks
        // below mask off.
        sqlite3_extended_result_codes(raw, 1);
        // Lets a call wait this long for another connection's lock before it reports busy.
        sqlite3_busy_timeout(raw, options.busyTimeoutMs);

        // The version and the tables are read in one transaction: another copy of the program may
        // be making the file at this moment, and its tables and version come in one commit.
        std::int64_t version = 0;
        std::int64_t objects = 0;
        if ((rc = Exec(raw, "BEGIN")) != SQLITE_OK) return fail(rc);
        if ((rc = QueryInt(raw, "PRAGMA user_version", &version)) != SQLITE_OK ||
            (rc = QueryInt(raw, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) {
            Exec(raw, "ROLLBACK");
            return fail(rc);
        }
        Exec(raw, "COMMIT");
        // A file from a later program is never touched; the store stops writing instead.
        if (version > kHistorySchemaVersion) return Opening::Newer;
        if (version < 0) {
            damage = "schema version " + std::to_string(version);
            return Opening::Damaged;
        }
        // Version 0 with objects means someone else's database. An empty one (objects 0) is a new
        // file and takes every schema step.
        if (version == 0 && objects > 0) {
            damage = "tables of another program";
            return Opening::Damaged;
        }
        std::string check;
        if ((rc = QueryText(raw, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
        // quick_check reports one problem per line; only the first is kept for the notice.
        if (check != "ok") {
            damage = check.substr(0, check.find('\n'));
            return Opening::Damaged;
        }

        std::string mode;
        if ((rc = QueryText(raw, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc);
        // Where the log cannot be used (a file system without shared memory), the rollback journal
        // with a flush at every commit keeps the same promise.
        if ((rc = Exec(raw, mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL")) != SQLITE_OK)
            return fail(rc);
        // Zero or less leaves SQLite's own checkpoint threshold in place.
        if (options.walCheckpointPages > 0) sqlite3_wal_autocheckpoint(raw, options.walCheckpointPages);

        while (version < kHistorySchemaVersion) {
            // BEGIN IMMEDIATE takes the write lock before the version is read again, so two
            // programs cannot both apply the same step.
            if ((rc = Exec(raw, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
            // Another program may have upgraded the file while this one waited for the lock.
            if ((rc = QueryInt(raw, "PRAGMA user_version", &version)) != SQLITE_OK) {
                Exec(raw, "ROLLBACK");
                return fail(rc);
            }
            if (version > kHistorySchemaVersion) {
                Exec(raw, "ROLLBACK");
                return Opening::Newer;
            }
            if (version == kHistorySchemaVersion) {
                Exec(raw, "ROLLBACK");
                break;
            }
            // A step and its version bump commit together, so an interrupted upgrade leaves the
            // file wholly at the old version. For a version-1 file, kSchemaSteps[1] runs and the
            // version becomes 2.
            const std::string setVersion = "PRAGMA user_version = " + std::to_string(version + 1);
            if ((rc = Exec(raw, kSchemaSteps[static_cast<std::size_t>(version)])) != SQLITE_OK ||
                (rc = Exec(raw, setVersion.c_str())) != SQLITE_OK || (rc = Exec(raw, "COMMIT")) != SQLITE_OK) {
                const Opening o = fail(rc);
                Exec(raw, "ROLLBACK");
                // A step that does not apply means tables that are not this program's.
                return (rc & 0xff) == SQLITE_ERROR ? Opening::Damaged : o;
            }
            ++version;
        }

        // Statements that do not prepare name tables or columns this version does not have.
        const std::array<std::pair<const char*, Statement*>, 6> statements{{{kInsertMatch, &insertMatch},
                                                                            {kInsertRound, &insertRound},
                                                                            {kCountRound, &countRound},
                                                                            {kEndMatch, &endMatch},
                                                                            {kDeleteRounds, &deleteRounds},
                                                                            {kDeleteMatches, &deleteMatches}}};
        // Every statement is prepared persistent because it is reused for each write until Close.
        for (const auto& [sql, statement] : statements) {
            if ((rc = Prepare(raw, sql, statement, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK) {
                const Opening o = fail(rc);
                // Finalizes whatever was prepared before the failure; `handle` still owns the
                // connection and closes it on return.
                Close();
                return (rc & 0xff) == SQLITE_ERROR ? Opening::Damaged : o;
            }
        }
        // Only now does the store hold the connection, so db stays null after any failure above.
        db = std::move(handle);
        return Opening::Opened;
    }

    // Renames the damaged file, with its log or journal, out of the way. False when it cannot be.
    bool MoveAside() {
        // The connection must be closed before the file it uses is renamed.
        Close();
        const fs::path base = WithSuffix(file, ".damaged-" + NowStamp());
        fs::path aside = base;
        // A second file damaged in the same second gets -2, then -3, and so on, so none is
        // overwritten.
        for (int n = 2; Exists(aside); ++n) aside = WithSuffix(base, "-" + std::to_string(n));
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) return false;
        // The log and the journal belong to the damaged file; replayed onto a new one they would
        // damage it. The shared-memory index is rebuilt from the log.
        for (const char* suffix : {"-wal", "-journal"}) {
            const fs::path companion = WithSuffix(file, suffix);
            if (!Exists(companion)) continue;
            fs::rename(companion, WithSuffix(aside, suffix), ec);
            // A companion that cannot be renamed must at least be removed, or the next open would
            // replay it onto the new file.
            if (ec && !fs::remove(companion, ec)) return false;
        }
        // Any failure to remove the index is ignored, since the index is rebuilt from the log.
        fs::remove(WithSuffix(file, "-shm"), ec);
        HistoryNotice notice;
        notice.kind = HistoryNotice::Kind::MovedAside;
        notice.aside = aside;
        // The reason is whatever the last failed call recorded.
        notice.reason = damage;
        notices.push_back(std::move(notice));
        return true;
    }

    // Opens the file unless it is open; a damaged one is moved aside and a new one started.
    Opening Open() {
        // Two attempts allow one damaged file to be moved aside and a fresh file created in its
        // place. A second damaged result in a row ends as Transient.
        if (db) return Opening::Opened;
        // A newer file is not opened again, so there is no repeat notice for it.
        if (state == HistoryState::NewerVersion) return Opening::Newer;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Opening o = OpenOnce();
            switch (o) {
                case Opening::Opened: state = HistoryState::Open; return o;
                case Opening::Newer: BecomeNewer(); return o;
                case Opening::Busy:
                case Opening::Transient: state = HistoryState::Waiting; return o;
                case Opening::Damaged:
                    if (!MoveAside()) {
                        state = HistoryState::Waiting;
                        return Opening::Transient;
                    }
                    break;
            }
        }
        state = HistoryState::Waiting;
        return Opening::Transient;
    }

    // Queued writes are discarded because none of them can ever be written to this file.
    void BecomeNewer() {
        Close();
        state = HistoryState::NewerVersion;
        pending.clear();
        HistoryNotice notice;
        notice.kind = HistoryNotice::Kind::NewerVersion;
        notices.push_back(std::move(notice));
    }

    // Consecutive drops merge into one notice: two drops of 1 and 3 with nothing between them give
    // a single notice of 4 rows.
    void DroppedRows(std::size_t rows) {
        if (!notices.empty() && notices.back().kind == HistoryNotice::Kind::RowsDropped) {
            notices.back().rows += rows;
            return;
        }
        HistoryNotice notice;
        notice.kind = HistoryNotice::Kind::RowsDropped;
        notice.rows = rows;
        notices.push_back(std::move(notice));
    }

    void Enqueue(PendingWrite write) {
        // The oldest writes are given up to make room. With maxPending 3 and three queued, drop is
        // 3 - 3 + 1 = 1, so the new write fits. Zero means no limit.
        if (options.maxPending > 0 && pending.size() >= options.maxPending) {
            const std::size_t drop = pending.size() - options.maxPending + 1;
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(drop));
            DroppedRows(drop);
        }
        pending.push_back(std::move(write));
    }

    // Binds parameters 1 to 10 of kInsertMatch; names fill ?3 to ?6 and files ?7 to ?9.
    void BindMatch(const std::string& key, const MatchStart& m) {
        sqlite3_stmt* s = insertMatch.get();
        Bind(s, 1, key);
        Bind(s, 2, m.player);
        for (int k = 0; k < 4; ++k) Bind(s, 3 + k, m.seats.names[k]);
        for (int k = 0; k < 3; ++k) Bind(s, 7 + k, m.seats.files[k]);
        Bind(s, 10, m.started);
    }

    // Returns the first failing code and leaves the rest of that write undone; WritePending
    // decides what the code means.
    int Apply(const PendingWrite& w) {
        int rc = SQLITE_OK;
        switch (w.kind) {
            case PendingWrite::Kind::Round: {
                // INSERT OR IGNORE creates the match row with its first write; later writes hit
                // the unique match_key and change nothing.
                BindMatch(w.key, w.start);
                if ((rc = Run(insertMatch.get())) != SQLITE_OK) return rc;
                const RoundResult& r = w.round;
                sqlite3_stmt* s = insertRound.get();
                Bind(s, 1, w.key);
                Bind(s, 2, w.start.player);
                for (int k = 0; k < 4; ++k) Bind(s, 3 + k, w.start.seats.names[k]);
                for (int k = 0; k < 3; ++k) Bind(s, 7 + k, w.start.seats.files[k]);
                // ?1 was bound once for the key and the round-number subquery, so the remaining
                // values start at ?2.
                Bind(s, 10, static_cast<int>(r.ending));
                const bool out = r.ending == RoundEnding::WentOut;
                // Only the seats that fit the ending are stored; the rest become NULL.
                BindSeat(s, 11, out ? r.outSeat : -1);
                BindSeat(s, 12, out ? -1 : r.caller);
                BindSeat(s, 13, out ? -1 : r.calledOn);
                for (int k = 0; k < 4; ++k) {
                    Bind(s, 14 + k, r.handPoints[k]);
                    Bind(s, 18 + k, r.jMultipliers[k]);
                    Bind(s, 22 + k, r.points[k]);
                    Bind(s, 26 + k, r.totals[k]);
                }
                Bind(s, 30, r.time);
                if ((rc = Run(s)) != SQLITE_OK) return rc;
                s = countRound.get();
                Bind(s, 1, w.key);
                for (int k = 0; k < 4; ++k) Bind(s, 2 + k, r.totals[k]);
                Bind(s, 6, r.points[kPlayerSeat]);
                // A dobon with caller 0 and calledOn 3 binds ?8 to 1 and all other tally
                // parameters to 0. In every case points[3] is added to player_points.
                Bind(s, 7, out && r.outSeat == kPlayerSeat ? 1 : 0);
                for (int k = 0; k < 3; ++k) {
                    Bind(s, 8 + k, !out && r.caller == k && r.calledOn == kPlayerSeat ? 1 : 0);
                    Bind(s, 11 + k, !out && r.caller == kPlayerSeat && r.calledOn == k ? 1 : 0);
                }
                return Run(s);
            }
            case PendingWrite::Kind::End: {
                // A match ended before any round was written still gets its row.
                BindMatch(w.key, w.start);
                if ((rc = Run(insertMatch.get())) != SQLITE_OK) return rc;
                sqlite3_stmt* s = endMatch.get();
                Bind(s, 1, w.key);
                for (int k = 0; k < 4; ++k) {
                    Bind(s, 2 + k, w.end.totals[k]);
                    Bind(s, 6 + k, w.end.places[k]);
                }
                Bind(s, 10, w.end.time);
                return Run(s);
            }
            case PendingWrite::Kind::Reset:
                // A Reset removes every row of the player, including rows committed by earlier
                // writes in the same transaction.
                Bind(deleteRounds.get(), 1, w.start.player);
                if ((rc = Run(deleteRounds.get())) != SQLITE_OK) return rc;
                Bind(deleteMatches.get(), 1, w.start.player);
                return Run(deleteMatches.get());
        }
        return rc;
    }

    // Writes every waiting write in one transaction.
    Trouble WritePending() {
        // IMMEDIATE takes the write lock up front, so a busy file fails here rather than partway
        // through the queue.
        int rc = Exec(db.get(), "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return Failed(rc);
        std::size_t dropped = 0;
        for (const PendingWrite& w : pending) {
            rc = Apply(w);
            // Failed also records the message for a later moved-aside notice.
            const Trouble t = rc == SQLITE_OK ? Trouble::None : Failed(rc);
            if (t == Trouble::None) continue;
            if (t == Trouble::Row) {
                // A dropped write is counted once, whichever of its statements failed; for a
                // round, its match row may still stand.
                ++dropped;  // only this statement was undone; the rest of the transaction stands
                continue;
            }
            Exec(db.get(), "ROLLBACK");
            return t;
        }
        if ((rc = Exec(db.get(), "COMMIT")) != SQLITE_OK) {
            const Trouble t = Failed(rc);
            // A failed COMMIT may already have ended the transaction, so a rollback is issued only
            // while one is still open.
            if (!sqlite3_get_autocommit(db.get())) Exec(db.get(), "ROLLBACK");
            return t;
        }
        // The queue stays whole on every failure, so the next flush retries all of it.
        pending.clear();
        if (dropped > 0) DroppedRows(dropped);
        return Trouble::None;
    }

    // Runs `work` (which returns a Trouble) on the open file: a file found damaged is moved aside and
    // the work done again on a new one; a busy or failing file leaves the store waiting.
    template <class Work>
    Trouble WithFile(Work&& work) {
        // Two attempts, as in Open: a file found damaged during the work is moved aside, and the
        // work runs once more on a new file.
        for (int attempt = 0; attempt < 2; ++attempt) {
            switch (Open()) {
                case Opening::Opened: break;
                case Opening::Busy: return Trouble::Busy;
                case Opening::Newer:
                case Opening::Damaged:
                case Opening::Transient: return Trouble::Transient;
            }
            // `work` must be safe to run twice, since a second attempt repeats it from the start.
            const Trouble t = work();
            switch (t) {
                case Trouble::None: state = HistoryState::Open; return t;
                case Trouble::Damaged:
                    if (!MoveAside()) {
                        state = HistoryState::Waiting;
                        return Trouble::Transient;
                    }
                    continue;
                case Trouble::Busy:
                case Trouble::Row:
                case Trouble::Transient:
                    // The connection stays open: a full disk or a file made read-only fails the
                    // next write at once instead of checking the whole file again.
                    state = HistoryState::Waiting;
                    return t;
            }
        }
        return Trouble::Transient;
    }

    // An empty queue counts as written without opening the file.
    HistoryWrite Flush() {
        if (state == HistoryState::NewerVersion) return HistoryWrite::NotRecorded;
        if (pending.empty()) return HistoryWrite::Written;
        return WithFile([&] { return WritePending(); }) == Trouble::None ? HistoryWrite::Written
                                                                          : HistoryWrite::Pending;
    }

    HistoryWrite Write(PendingWrite write) {
        if (state == HistoryState::NewerVersion) return HistoryWrite::NotRecorded;
        Enqueue(std::move(write));
        // A batch waits for its end, unless it would soon give rows up.
        if (batching && (options.maxPending == 0 || pending.size() < options.maxPending)) return HistoryWrite::Pending;
        return Flush();
    }

    // Reads with `sql` (which may have the player as ?1) every row, handing each to `row`.
    template <class Row>
    int ReadRows(const std::string& sql, const std::optional<std::string>& player, Row&& row) {
        // Prepared per call rather than kept, since reads are rare and their SQL varies with the
        // player filter.
        Statement s;
        int rc = Prepare(db.get(), sql.c_str(), &s);
        if (rc != SQLITE_OK) return rc;
        // With no player, nothing is bound, and the SQL must then have no ?1.
        if (player) Bind(s.get(), 1, *player);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Places stored as NULL read as 0, and ended stays unset when the match has not ended.
    static HistoryMatch MatchRow(sqlite3_stmt* s) {
        HistoryMatch m;
        m.match = Text(s, 0);
        m.player = Text(s, 1);
        for (int k = 0; k < 4; ++k) m.seats.names[k] = Text(s, 2 + k);
        for (int k = 0; k < 3; ++k) m.seats.files[k] = Text(s, 6 + k);
        m.rounds = Int(s, 9);
        for (int k = 0; k < 4; ++k) m.totals[k] = Int(s, 10 + k);
        m.finished = Int(s, 14) != 0;
        for (int k = 0; k < 4; ++k) m.places[k] = MaybeInt(s, 15 + k).value_or(0);
        m.started = Int64(s, 19);
        if (sqlite3_column_type(s, 20) != SQLITE_NULL) m.ended = Int64(s, 20);
        m.playerPoints = Int(s, 21);
        m.roundsWonOut = Int(s, 22);
        for (int k = 0; k < 3; ++k) {
            m.dobonsOnPlayer[k] = Int(s, 23 + k);
            m.dobonsByPlayer[k] = Int(s, 26 + k);
        }
        return m;
    }

    static HistoryRound RoundRow(sqlite3_stmt* s) {
        HistoryRound r;
        r.match = Text(s, 0);
        r.number = Int(s, 1);
        r.player = Text(s, 2);
        for (int k = 0; k < 4; ++k) r.seats.names[k] = Text(s, 3 + k);
        for (int k = 0; k < 3; ++k) r.seats.files[k] = Text(s, 7 + k);
        // Any stored value other than Dobon's reads as WentOut.
        r.ending = Int(s, 10) == static_cast<int>(RoundEnding::Dobon) ? RoundEnding::Dobon : RoundEnding::WentOut;
        r.outSeat = Seat(s, 11);
        r.caller = Seat(s, 12);
        r.calledOn = Seat(s, 13);
        for (int k = 0; k < 4; ++k) {
            // Hands and multipliers are NULL in rounds written before version 2 and come back
            // empty.
            r.handPoints[k] = MaybeInt(s, 14 + k);
            r.jMultipliers[k] = MaybeInt(s, 18 + k);
            r.points[k] = Int(s, 22 + k);
            r.totals[k] = Int(s, 26 + k);
        }
        r.time = Int64(s, 30);
        return r;
    }

    static std::string Where(const std::optional<std::string>& player) {
        return player ? " WHERE player = ?1" : "";
    }
};

// The file's place within a data folder, fixed by kFileName.
fs::path HistoryStore::FileIn(const fs::path& dataFolder) { return dataFolder / kFileName; }

HistoryStore::HistoryStore(fs::path file) : HistoryStore(std::move(file), Options{}) {}

HistoryStore::HistoryStore(fs::path file, Options options)
    : impl_(std::make_unique<Impl>(std::move(file), options)) {}

HistoryStore::~HistoryStore() = default;

HistoryState HistoryStore::State() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state;
}

// The path is fixed at construction, so it is read without the lock.
const fs::path& HistoryStore::File() const { return impl_->file; }

std::vector<HistoryNotice> HistoryStore::TakeNotices() {
    std::lock_guard lock(impl_->mutex);
    // Leaves the list empty, so each notice is handed out only once.
    return std::exchange(impl_->notices, {});
}

std::size_t HistoryStore::PendingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pending.size();
}

std::string HistoryStore::BeginMatch(const std::string& player, const HistorySeats& seats, HistoryTime now) {
    // A rejected name gives an empty key, which AppendRound and EndMatch never find, so such a
    // match is never recorded.
    if (!IsPlainName(player)) return {};
    std::lock_guard lock(impl_->mutex);
    std::string key = impl_->NewKey();
    // Nothing is written yet; the match row appears with the match's first round or its end.
    impl_->matches[key] = MatchStart{player, seats, now};
    return key;
}

std::string HistoryStore::ResumeMatch(const std::string& player, const std::array<std::string, 4>& names,
                                      const std::array<int, 4>& totals, HistoryTime now) {
    if (!IsPlainName(player)) return {};
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    MatchStart start{player, HistorySeats{names, {}}, now};
    std::string key;
    // Queued writes are flushed first so the query sees matches whose rows are still only queued.
    d.Flush();
    d.WithFile([&] {
        Statement s;
        int rc = Prepare(d.db.get(), kFindResumed, &s);
        if (rc != SQLITE_OK) return d.Failed(rc);
        Bind(s.get(), 1, player);
        for (int k = 0; k < 4; ++k) {
            Bind(s.get(), 2 + k, names[k]);
            Bind(s.get(), 6 + k, totals[k]);
        }
        rc = sqlite3_step(s.get());
        // Only the latest unfinished match with the same player, names and totals is taken. If its
        // key is already being played here, a fresh key is used, so two live matches never share
        // one.
        if (rc == SQLITE_ROW && !d.matches.contains(Text(s.get(), 0))) {
            key = Text(s.get(), 0);
            // The opponents' files and the start time come from the stored row rather than from
            // the caller.
            for (int k = 0; k < 3; ++k) start.seats.files[k] = Text(s.get(), 1 + k);
            start.started = Int64(s.get(), 4);
            return Trouble::None;
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? Trouble::None : d.Failed(rc);
    });
    // A failed or empty lookup still gives a usable match under a new key.
    if (key.empty()) key = d.NewKey();
    d.matches[key] = std::move(start);
    return key;
}

HistoryWrite HistoryStore::AppendRound(const std::string& match, const RoundResult& round) {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->matches.find(match);
    // Rounds for an unknown or ended key, and rounds that fail ValidRound, are not queued.
    if (it == impl_->matches.end() || !ValidRound(round)) return HistoryWrite::NotRecorded;
    PendingWrite w;
    w.kind = PendingWrite::Kind::Round;
    w.key = match;
    w.start = it->second;
    w.round = round;
    return impl_->Write(std::move(w));
}

HistoryWrite HistoryStore::EndMatch(const std::string& match, const HistoryMatchEnd& result) {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->matches.find(match);
    if (it == impl_->matches.end() || !ValidPlaces(result.places)) return HistoryWrite::NotRecorded;
    PendingWrite w;
    w.kind = PendingWrite::Kind::End;
    w.key = match;
    // The match leaves the map, so any later round with this key is NotRecorded.
    w.start = std::move(it->second);
    w.end = result;
    impl_->matches.erase(it);
    return impl_->Write(std::move(w));
}

void HistoryStore::BeginBatch() {
    std::lock_guard lock(impl_->mutex);
    impl_->batching = true;
}

HistoryWrite HistoryStore::EndBatch() {
    std::lock_guard lock(impl_->mutex);
    // Writes queued during the batch are flushed now, in one transaction.
    impl_->batching = false;
    return impl_->Flush();
}

HistoryWrite HistoryStore::Flush() {
    std::lock_guard lock(impl_->mutex);
    return impl_->Flush();
}

HistoryWrite HistoryStore::ResetPlayer(const std::string& player) {
    std::lock_guard lock(impl_->mutex);
    auto& pending = impl_->pending;
    // Queued writes of the player would be deleted by the reset anyway, so they are removed before
    // it. Matches still in the map keep going, and their next write inserts their row again.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const PendingWrite& w) { return w.start.player == player; }),
                  pending.end());
    PendingWrite w;
    w.kind = PendingWrite::Kind::Reset;
    w.start.player = player;
    return impl_->Write(std::move(w));
}

FiguresLookup HistoryStore::Figures(const std::string& player, int trendWindow) {
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    // Flushing first makes the figures include writes still queued.
    d.Flush();
    std::vector<HistoryMatch> matches;
    const Trouble t = d.WithFile([&] {
        // Cleared inside the work because WithFile may run it a second time after moving a damaged
        // file aside.
        matches.clear();
        const int rc = d.ReadRows(std::string(kMatchColumns) + " WHERE player = ?1 ORDER BY seq", player,
                                  [&](sqlite3_stmt* s) { matches.push_back(Impl::MatchRow(s)); });
        return rc == SQLITE_OK ? Trouble::None : d.Failed(rc);
    });
    // A failed read gives a default FiguresLookup, which is distinct from the {true, ...} built on
    // success.
    if (t != Trouble::None) return {};
    return FiguresLookup{true, ComputeFigures(matches, trendWindow)};
}

std::optional<HistoryRows> HistoryStore::Rows(const std::optional<std::string>& player) {
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    d.Flush();
    HistoryRows rows;
    const Trouble t = d.WithFile([&] {
        // Reset inside the work for the same reason as in Figures: a second attempt must not
        // append to the first attempt's rows.
        rows = {};
        int rc = d.ReadRows(std::string(kMatchColumns) + Impl::Where(player) + " ORDER BY seq", player,
                            [&](sqlite3_stmt* s) { rows.matches.push_back(Impl::MatchRow(s)); });
        if (rc != SQLITE_OK) return d.Failed(rc);
        // Matches and rounds are read by separate statements, each in file order (seq, then id).
        rc = d.ReadRows(std::string(kRoundColumns) + Impl::Where(player) + " ORDER BY id", player,
                        [&](sqlite3_stmt* s) { rows.rounds.push_back(Impl::RoundRow(s)); });
        return rc == SQLITE_OK ? Trouble::None : d.Failed(rc);
    });
    if (t != Trouble::None) return std::nullopt;
    return rows;
}

bool HistoryStore::ExportCsv(const fs::path& target, const std::optional<std::string>& player, std::string* error) {
    // Rows takes the lock itself; the CSV is built and written after the lock has been released.
    const std::optional<HistoryRows> rows = Rows(player);
    if (!rows) {
        if (error) *error = "the history cannot be read now";
        return false;
    }
    const std::string text = HistoryCsv(*rows);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string reason;
    // The file is replaced through WriteFileAtomically, and its reason is passed on as the error
    // text.
    if (!WriteFileAtomically(target, std::span<const std::uint8_t>(bytes, text.size()), &reason)) {
        if (error) *error = reason;
        return false;
    }
    return true;
}

}  // namespace pelmora

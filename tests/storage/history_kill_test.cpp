// A process killed at a random moment while it records rounds: every round it was told was written
// is in the file afterwards, nothing half-written is, and the file opens as it is.
//
// A child process records matches of eight rounds through the store, each round's points naming
// it (1, 2, 3, ...), and after each write the store calls done it sends that number to the parent.
// Its SQLite writes every piece of a file after a short pause, so that a commit takes long enough
// for kills to land inside it. The parent kills it with SIGKILL after a random delay. Most trials
// go on with the same file, so they also kill the reopening of a file that a kill left (the log
// recovered, checkpoints, the next round); every fourth starts with no file, so the kill may land
// while it is being created.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "storage/history.h"
#include "storage/history_support.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::kHistoryT0;
using testing::RawDb;
using testing::Seats;
using testing::TempFolder;

constexpr std::int64_t kLastRound = 1'000'000;  // a child that is never killed stops here

// SQLite's own file system with a pause before every write of a file, made the default one.
namespace slow {

constexpr timespec kPause{0, 100'000};

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the real file's object, right after this one
};
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods* Methods(sqlite3_file* f) { return Real(f)->pMethods; }

int Close(sqlite3_file* f) { return Methods(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Methods(f)->xRead(Real(f), b, n, at); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    ::nanosleep(&kPause, nullptr);
    return Methods(f)->xWrite(Real(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Methods(f)->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Methods(f)->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int lock) { return Methods(f)->xLock(Real(f), lock); }
int Unlock(sqlite3_file* f, int lock) { return Methods(f)->xUnlock(Real(f), lock); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Methods(f)->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Methods(f)->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Methods(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int drop) { return Methods(f)->xShmUnmap(Real(f), drop); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Methods(f)->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Methods(f)->xUnfetch(Real(f), at, p); }

const sqlite3_io_methods kMethods{3,        Close,         Read,     Write,      Truncate,    Sync,
                                  FileSize, Lock,          Unlock,   CheckReservedLock,       FileControl,
                                  SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                  Fetch,    Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

void MakeDefault() {
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "pelmora-slow-writes";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace slow

// The child: records rounds first, first + 1, ... and reports each one written. Never returns.
[[noreturn]] void RecordUntilKilled(const fs::path& file, std::int64_t first, int report) {
    slow::MakeDefault();
    HistoryStore::Options options;
    options.walCheckpointPages = 4;  // checkpoints every few rounds, so kills land in them too
    HistoryStore store(file, options);
    const HistorySeats seats = Seats({"アカネ", "ゲンタ", "ソラ"}, {"akane", "genta", "sora"});
    std::array<int, 4> totals{};
    for (std::int64_t round = first; round < kLastRound;) {
        const std::string key = store.BeginMatch("taro", seats, kHistoryT0 + round);
        for (int k = 0; k < 8 && round < kLastRound; ++k, ++round) {
            RoundResult r = testing::WentOut(static_cast<int>(round % 3), static_cast<int>(round));
            for (int s = 0; s < 4; ++s) totals[s] += r.points[s];
            r.totals = totals;
            r.time = kHistoryT0 + round;
            if (store.AppendRound(key, r) != HistoryWrite::Written) ::_exit(3);
            if (::write(report, &round, sizeof round) != sizeof round) ::_exit(4);
        }
        if (store.EndMatch(key, {totals, {1, 2, 3, 4}, kHistoryT0 + round}) != HistoryWrite::Written) ::_exit(5);
    }
    ::_exit(0);
}

struct Trial {
    std::int64_t acknowledged = 0;  // the last round the child was told was written
    int status = 0;
};

Trial RunAndKill(const fs::path& file, std::int64_t first, long delayUs) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        ::close(fds[0]);
        RecordUntilKilled(file, first, fds[1]);
    }
    ::close(fds[1]);
    const timespec delay{delayUs / 1'000'000, (delayUs % 1'000'000) * 1000};
    ::nanosleep(&delay, nullptr);
    ::kill(pid, SIGKILL);
    Trial t;
    ::waitpid(pid, &t.status, 0);
    t.acknowledged = first - 1;
    std::int64_t round = 0;
    while (::read(fds[0], &round, sizeof round) == sizeof round) t.acknowledged = round;
    ::close(fds[0]);
    return t;
}

TEST(HistoryKill, AKillWhileWritingLosesNoRoundWrittenBefore) {
    TempFolder folder;
    std::mt19937_64 rng(20240501);
    std::int64_t kept = 0;  // rounds in the file before the trial
    for (int trial = 0; trial < 32; ++trial) {
        const bool fresh = trial % 4 == 0;
        const fs::path file = HistoryStore::FileIn(folder.path() / std::to_string(trial / 4));
        if (fresh) {
            fs::create_directories(file.parent_path());
            kept = 0;
        }
        // A new file is made within a few milliseconds of the fork; later kills land among the rounds.
        const long delayUs = static_cast<long>(rng() % (fresh ? 8'000 : 40'000));
        const Trial t = RunAndKill(file, kept + 1, delayUs);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(delayUs) + " us");
        ASSERT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGKILL)
            << "the child ended by itself with status " << t.status;

        if (!fs::exists(file)) {
            EXPECT_EQ(t.acknowledged, 0);  // killed before it made the file
            continue;
        }
        {
            RawDb raw(file);
            EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
            // A round and what its match counts of it are one transaction. (A file killed while
            // it was being created may have no tables yet, or the tables of an earlier version,
            // which the next opening upgrades.)
            if (raw.One("PRAGMA user_version") == std::to_string(kHistorySchemaVersion)) {
                EXPECT_EQ(raw.One("SELECT count(*) FROM matches m WHERE round_count != "
                                  "(SELECT count(*) FROM rounds r WHERE r.match_key = m.match_key) OR "
                                  "player_points != (SELECT ifnull(sum(points3), 0) FROM rounds r "
                                  "WHERE r.match_key = m.match_key)"),
                          "0");
            }
        }
        HistoryStore store(file);
        EXPECT_EQ(store.State(), HistoryState::Open);
        EXPECT_TRUE(store.TakeNotices().empty()) << "the file was taken for damaged";
        const auto rows = store.Rows("taro");
        ASSERT_TRUE(rows);
        // Rounds 1 .. n, none missing, none twice: every acknowledged one, and at most the one
        // being written when the kill came.
        const auto n = static_cast<std::int64_t>(rows->rounds.size());
        for (std::int64_t k = 0; k < n; ++k) ASSERT_EQ(rows->rounds[k].points[3], k + 1) << "round " << k + 1;
        EXPECT_GE(n, t.acknowledged);
        EXPECT_LE(n, t.acknowledged + 1);
        kept = n;
    }
}

}  // namespace
}  // namespace pelmora

// Faults of the file layer as a user meets them: a folder that cannot be created, files and folders
// that may not be written, a full disk, a process killed in the middle of a save. Each case checks
// the failure text the user sees and that no file that existed before is damaged or lost.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>

#include "storage/file_io.h"
#include "storage/files.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::Pile;
using testing::TempFolder;
using testing::TextOf;

constexpr uid_t kNobody = 65534;

PlayerData Player(const std::string& name, std::int16_t inProgress) {
    PlayerData p;
    p.Name = name;
    p.TotalPoints = 42;
    p.Placings = {2, 1, 0, 3};
    p.InProgress = inProgress;
    return p;
}

MatchData Match(const std::string& name, int turn) {
    MatchData m;
    m.Player = Player(name, kTrue);
    m.Player.Hand = Pile({"S3", "HQ", "D10"});
    m.Enemies[0].Name = "くまごろう";
    m.Enemies[0].Hand = Pile({"C7"});
    m.Deck = Pile({"D5", "H9"});
    m.Top = testing::C("SK");
    m.Turn = static_cast<std::int16_t>(turn);
    return m;
}

// Runs `body` in a child process and returns its exit status; a child that dies from a signal
// gives 128 + the signal. With `asNobody` the child drops root first, so that permissions bind.
int InChild(const std::function<int()>& body, bool asNobody = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asNobody && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

class FaultTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileWriterForTesting(nullptr); }

    // The player Bob with a saved match, as a quit leaves them.
    void SaveBob() {
        ASSERT_TRUE(CreatePlayer(folders, "Bob", 45000.0));
        match = Match("Bob", 1);
        ASSERT_TRUE(WritePlayer(folders, match.Player));
        ASSERT_TRUE(WriteGame(folders, match));
    }

    // Every file below the program folder with its bytes.
    std::map<std::string, Bytes> Files() const {
        std::map<std::string, Bytes> files;
        for (const auto& e : fs::recursive_directory_iterator(temp.path()))
            if (e.is_regular_file()) files[fs::relative(e.path(), temp.path()).string()] = *ReadFileBytes(e.path());
        return files;
    }

    TempFolder temp;
    DataFolders folders{temp.path()};
    MatchData match;
};

TEST_F(FaultTest, AFolderThatCannotBeCreatedFailsWith901) {
    std::ofstream(folders.Players()) << "not a folder";
    std::ofstream(folders.Games()) << "not a folder either";
    const auto before = Files();

    EXPECT_EQ(TextOf(CreatePlayer(folders, "Bob", 45000.0)), kTextCannotCreate);
    EXPECT_EQ(TextOf(WriteGame(folders, Match("Bob", 1))), kTextCannotCreate);
    EXPECT_EQ(Files(), before);
}

// Permissions bind only an unprivileged user: the save runs in a child that is not root.
TEST_F(FaultTest, ReadOnlyFilesAndFoldersKeepTheirContent) {
    SaveBob();
    // Everything writable but the player file itself and the folder of saved matches.
    fs::permissions(temp.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(folders.Players(), fs::perms::all, fs::perm_options::add);
    fs::permissions(folders.Players() / "Bob", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folders.Games(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    const auto before = Files();

    const int status = InChild(
        [&] {
            MatchData later = Match("Bob", 3);
            later.Player.TotalPoints = 99;
            const bool playerRefused = TextOf(WritePlayer(folders, later.Player)) == kTextCannotCreate;
            const bool matchRefused = TextOf(WriteGame(folders, later)) == kTextCannotCreate;
            return playerRefused && matchRefused ? 0 : 1;
        },
        /*asNobody=*/true);

    EXPECT_EQ(status, 0) << "both writes must fail with 901 each";
    fs::permissions(folders.Games(), fs::perms::owner_all);
    EXPECT_EQ(Files(), before);
}

// A full disk as the file layer sees it: the writer fails part-way with ENOSPC.
TEST_F(FaultTest, AFullDiskLeavesTheOldSaveWhole) {
    SaveBob();
    const auto before = Files();
    SetFileWriterForTesting([](int fd, std::span<const std::uint8_t> bytes) {
        return ::write(fd, bytes.data(), bytes.size() / 3) < 0 ? errno : ENOSPC;
    });

    EXPECT_EQ(TextOf(WritePlayer(folders, Match("Bob", 3).Player)), kTextCannotCreate);
    EXPECT_EQ(TextOf(WriteGame(folders, Match("Bob", 3))), kTextCannotCreate);
    EXPECT_EQ(Files(), before);
}

// The same on a real file system that is full: a small tmpfs, where the machine lets us mount one.
TEST_F(FaultTest, ATinyFileSystemThatFillsUpLeavesTheOldSaveWhole) {
    const fs::path mountPoint = temp.path() / "tiny";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    DataFolders tiny{mountPoint};
    ASSERT_TRUE(CreatePlayer(tiny, "Bob", 45000.0));
    const MatchData saved = Match("Bob", 1);
    ASSERT_TRUE(WriteGame(tiny, saved));
    const Bytes oldMatch = *ReadFileBytes(tiny.Games() / "Bob");
    // Fill what is left, so the next save cannot find room for its temporary file's data.
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

    MatchData later = Match("Bob", 3);
    later.Enemies[1].Description = std::string(8000, 'y');  // larger than any room left
    EXPECT_EQ(TextOf(WriteGame(tiny, later)), kTextCannotCreate);
    EXPECT_EQ(*ReadFileBytes(tiny.Games() / "Bob"), oldMatch);
    for (const auto& e : fs::directory_iterator(tiny.Games())) EXPECT_EQ(e.path().filename(), "Bob");
}

// The process dies in the middle of writing the saved match: the old save still reads back, and
// the next save goes through.
TEST_F(FaultTest, AProcessKilledMidSaveLeavesTheOldSave) {
    SaveBob();
    const auto before = Files();

    const int status = InChild([&] {
        SetFileWriterForTesting([](int fd, std::span<const std::uint8_t> bytes) {
            [[maybe_unused]] const auto written = ::write(fd, bytes.data(), bytes.size() / 2);
            ::raise(SIGKILL);
            return 0;
        });
        [[maybe_unused]] const Result<void> never = WriteGame(folders, Match("Bob", 3));
        return 0;
    });
    ASSERT_EQ(status, 128 + SIGKILL);

    for (const auto& [name, bytes] : before) EXPECT_EQ(Files().at(name), bytes) << name;
    // What the killed save left behind is a hidden temporary file, never the save itself.
    for (const auto& e : fs::directory_iterator(folders.Games()))
        EXPECT_TRUE(e.path().filename() == "Bob" || e.path().filename().string().front() == '.') << e.path();

    const Result<MatchData> reread = ReadGame(folders, "Bob");
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, Match("Bob", 1));
    EXPECT_TRUE(WriteGame(folders, Match("Bob", 3)));
}

// A folder whose new entry cannot be flushed to the disk: the write may be lost to a power cut, so
// it is reported as a failure (text 901), not as a success. A folder that may be written in but not
// read (-wx) cannot be opened to flush it; the rename itself goes through.
TEST_F(FaultTest, AFolderThatCannotBeFlushedIsAFailedWrite) {
    SaveBob();
    fs::permissions(temp.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(folders.Games(), fs::perms::owner_write | fs::perms::owner_exec | fs::perms::others_write |
                                         fs::perms::others_exec);

    const int status = InChild(
        [&] {
            std::string error;
            const Bytes bytes{1, 2, 3};
            const bool written = WriteFileAtomically(folders.Games() / "other", bytes, &error);
            const bool told = error.find("flush") != std::string::npos;
            const bool gameRefused = TextOf(WriteGame(folders, Match("Bob", 3))) == kTextCannotCreate;
            return !written && told && gameRefused ? 0 : 1;
        },
        /*asNobody=*/true);

    fs::permissions(folders.Games(), fs::perms::owner_all);
    EXPECT_EQ(status, 0) << "the failed flush must be reported, once with 901 for the saved match";
    for (const auto& e : fs::directory_iterator(folders.Games()))
        EXPECT_FALSE(IsTemporaryFileName(e.path().filename().string())) << e.path();
}

// A pipe where a record file should be would never end: it is refused as unreadable at once.
TEST_F(FaultTest, APipeInPlaceOfARecordFileIsRefused) {
    fs::create_directories(folders.Players());
    fs::create_directories(folders.Games());
    ASSERT_EQ(::mkfifo((folders.Players() / "Bob").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((folders.Games() / "Bob").c_str(), 0666), 0);

    EXPECT_EQ(TextOf(ReadPlayer(folders, "Bob")), kTextCannotRead);
    EXPECT_EQ(TextOf(ReadGame(folders, "Bob")), kTextNoGameData);
}

}  // namespace
}  // namespace pelmora

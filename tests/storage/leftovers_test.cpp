// What a killed write leaves behind and how a start clears it: the temporary file names a write
// uses, which of them a start may remove (only this program's own, of a writer that is gone, that
// no one holds), and folders made so that a power cut keeps them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>

#include "storage/file_io.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The id of a process that has ended and been reaped: no process of that id exists now.
int GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return static_cast<int>(pid);
}

// A process that lives until the object goes.
class LivingProcess {
public:
    LivingProcess() : pid_(::fork()) {
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~LivingProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    LivingProcess(const LivingProcess&) = delete;
    LivingProcess& operator=(const LivingProcess&) = delete;
    int pid() const { return static_cast<int>(pid_); }

private:
    pid_t pid_;
};

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void Put(const fs::path& path, const std::string& text = "x") { std::ofstream(path, std::ios::binary) << text; }

struct NameCase {
    const char* name;
    int writer;  // 0: not a temporary name
};

class TemporaryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryNameTest, IsRecognisedOnlyInItsExactForm) {
    const std::optional<int> writer = TemporaryFileWriter(GetParam().name);
    EXPECT_EQ(writer.value_or(0), GetParam().writer);
    EXPECT_EQ(IsTemporaryFileName(GetParam().name), GetParam().writer != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNameTest,
    ::testing::Values(NameCase{".pelmora-123-0.tmp", 123}, NameCase{".pelmora-7-4294967295.tmp", 7},
                      NameCase{".pelmora-2147483647-12.tmp", 2147483647}, NameCase{".pelmora-55-seed3.tmp", 55},
                      NameCase{"pelmora-123-0.tmp", 0}, NameCase{".pelmora-123-0.tmp~", 0},
                      NameCase{".pelmora-123-0.tmp.bak", 0}, NameCase{".pelmora-0123-0.tmp", 0},
                      NameCase{".pelmora-123-01.tmp", 0}, NameCase{".pelmora-0-0.tmp", 0},
                      NameCase{".pelmora-2147483648-0.tmp", 0}, NameCase{".pelmora-123.tmp", 0},
                      NameCase{".pelmora--0.tmp", 0}, NameCase{".pelmora-123-.tmp", 0},
                      NameCase{".pelmora-123-seed.tmp", 0}, NameCase{".pelmora-123-seedseed1.tmp", 0},
                      NameCase{".pelmora-123-0x1.tmp", 0}, NameCase{".pelmora-+12-0.tmp", 0},
                      NameCase{".pelmora-12-3-4.tmp", 0}, NameCase{".pelmora-12-12345678901.tmp", 0},
                      NameCase{".pelmora-foo.tmp", 0}, NameCase{"ミケ", 0}, NameCase{"", 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CreateTemporaryFileTest, NamesAFileOfThisProcessThatItHoldsLocked) {
    TempFolder temp;
    fs::path temporary;
    const int fd = CreateTemporaryFile(temp.path(), &temporary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(TemporaryFileWriter(temporary.filename().string()), ::getpid());
    const int other = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "a cleaning start sees the write in progress";
    ::close(fd);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the lock ends with the writer's descriptor";
    ::close(other);
}

// A folder holding every kind of entry a cleaning start may meet. Only the temporaries of a writer
// that is gone, as regular files that no one holds, are removed.
TEST(RemoveLeftoverTemporariesTest, RemovesOnlyTheWholeLeftoversOfGoneWriters) {
    TempFolder temp;
    const fs::path folder = temp.path();
    const std::string gone = std::to_string(GonePid());
    LivingProcess living;
    const std::string alive = std::to_string(living.pid());
    const std::string self = std::to_string(::getpid());

    const std::set<std::string> removed{".pelmora-" + gone + "-0.tmp", ".pelmora-" + gone + "-17.tmp",
                                        ".pelmora-" + gone + "-seed2.tmp"};
    for (const std::string& name : removed) Put(folder / name, "half a record");
    const std::set<std::string> kept{
        // Writers that still run: another process, and this one.
        ".pelmora-" + alive + "-0.tmp", ".pelmora-" + self + "-0.tmp",
        // Names that only look like ours.
        ".pelmora-" + gone + "-0.tmp.bak", ".pelmora-0" + gone + "-1.tmp", "pelmora-" + gone + "-0.tmp",
        ".pelmora-" + gone + ".tmp", ".pelmora-" + gone + "-x.tmp",
        // The user's files.
        "ミケ", "Bob", "league.txt", ".hidden"};
    for (const std::string& name : kept) Put(folder / name);
    // Ours by name but no regular file: a link (to a file that must survive), a folder, a pipe.
    Put(temp.path() / "target", "precious");
    fs::create_directory(folder / "sub");
    fs::create_symlink(temp.path() / "target", folder / (".pelmora-" + gone + "-3.tmp"));
    fs::create_directory(folder / (".pelmora-" + gone + "-4.tmp"));
    ASSERT_EQ(::mkfifo((folder / (".pelmora-" + gone + "-5.tmp")).c_str(), 0666), 0);
    // Ours and of a gone writer, but held locked by a process (a writer in another process id
    // namespace would be seen so).
    const fs::path held = folder / (".pelmora-" + gone + "-6.tmp");
    Put(held, "being written");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // One level down is not looked at.
    Put(folder / "sub" / (".pelmora-" + gone + "-0.tmp"));

    const std::set<std::string> before = Names(folder);
    EXPECT_EQ(RemoveLeftoverTemporaries(folder), static_cast<int>(removed.size()));
    ::close(holder);

    std::set<std::string> expected;
    for (const std::string& name : before)
        if (!removed.contains(name)) expected.insert(name);
    EXPECT_EQ(Names(folder), expected);
    EXPECT_EQ(*ReadFileBytes(temp.path() / "target"), Bytes({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    EXPECT_TRUE(fs::exists(folder / "sub" / (".pelmora-" + gone + "-0.tmp")));
    EXPECT_TRUE(fs::is_directory(folder / (".pelmora-" + gone + "-4.tmp")));
}

TEST(RemoveLeftoverTemporariesTest, AMissingFolderRemovesNothing) {
    EXPECT_EQ(RemoveLeftoverTemporaries("/nonexistent/pelmora"), 0);
}

struct FolderCase {
    const char* name;
    const char* blocker;  // a regular file at this path below the test folder, or empty
    const char* make;     // the folder to create below the test folder
    bool made;
};

class CreateFolderDurablyTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CreateFolderDurablyTest, MakesEveryMissingFolderOrSaysWhyNot) {
    const FolderCase& c = GetParam();
    TempFolder temp;
    if (*c.blocker) {
        fs::create_directories((temp.path() / c.blocker).parent_path());
        Put(temp.path() / c.blocker);
    }
    fs::create_directories(temp.path() / "present");
    std::string error;
    EXPECT_EQ(CreateFolderDurably(temp.path() / c.make, &error), c.made) << error;
    EXPECT_EQ(fs::is_directory(temp.path() / c.make), c.made);
    EXPECT_EQ(error.empty(), c.made) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateFolderDurablyTest,
                         ::testing::Values(FolderCase{"Nested", "", "a/b/c", true},
                                           FolderCase{"Existing", "", "present", true},
                                           FolderCase{"BelowExisting", "", "present/GameData", true},
                                           FolderCase{"FileInTheWay", "a", "a/b", false},
                                           FolderCase{"FileAtTheEnd", "a/b", "a/b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora

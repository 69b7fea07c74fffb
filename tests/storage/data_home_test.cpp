#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <vector>
#include <thread>

#include "storage/data_home.h"
#include "storage/file_io.h"
#include "storage/files.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Get(const fs::path& path) {
    const std::optional<Bytes> bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every regular file below `folder` by its path relative to it, with its contents.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Get(e.path());
    }
    return files;
}

// A program folder, the installation's bundled data and a home, all below one temporary folder.
class DataHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(program);
        Put(bundled / "enemy" / "ミケ", "bundled mike");
        Put(bundled / "enemy" / "ロボ太", "bundled robota");
        Put(bundled / "p" / "mike.bmp", "BM mike face");
    }
    DataHome Choose() { return ChooseDataHome(program, bundled, {home.string(), ""}); }
    fs::path User() const { return home / ".local" / "share" / "Pelmora"; }

    TempFolder temp;
    fs::path program = temp.path() / "bin";
    fs::path bundled = temp.path() / "share" / "pelmora";
    fs::path home = temp.path() / "home";
};

TEST_F(DataHomeTest, WritableProgramFolderWithEnemyIsUsedAsItIs) {
    fs::create_directories(program / "enemy");
    const DataHome chosen = Choose();
    EXPECT_EQ(chosen.folder, program);
    EXPECT_FALSE(chosen.installed);
    EXPECT_EQ(chosen.error, "");
    EXPECT_FALSE(fs::exists(home)) << "a portable start touches nothing in the home";
    EXPECT_EQ(Files(program / "enemy").size(), 0u) << "nothing is seeded into a portable folder";
}

TEST_F(DataHomeTest, ReadOnlyProgramFolderWithEnemyUsesTheUserFolder) {
    fs::create_directories(program / "enemy");
    fs::create_directories(home);
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0) {
        const DataHome chosen = Choose();
        fs::permissions(program, fs::perms::owner_all);
        EXPECT_TRUE(chosen.installed);
        EXPECT_EQ(chosen.folder, User());
        return;
    }
    // Root may write in any folder, so the choice is made by an ordinary user (nobody) in a child,
    // as the installed program runs: the program folder readable, the home its own.
    constexpr uid_t kNobody = 65534;
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
        const DataHome chosen = Choose();
        ::_exit(!chosen.installed ? 11 : chosen.folder != User() ? 12 : !chosen.error.empty() ? 13 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not become nobody, 11: portable, 12: another folder, 13: error";
    EXPECT_EQ(Get(User() / "enemy" / "ミケ"), "bundled mike");
}

TEST_F(DataHomeTest, InstalledProgramMakesAndSeedsTheUserFolder) {
    const DataHome chosen = Choose();
    ASSERT_EQ(chosen.error, "");
    EXPECT_TRUE(chosen.installed);
    EXPECT_EQ(chosen.folder, User());
    for (const char* sub : {"enemy", "p", "dobondata", "GameData"}) EXPECT_TRUE(fs::is_directory(User() / sub)) << sub;
    const std::string list = Get(User() / ".seeded");
    EXPECT_TRUE(list.starts_with("#")) << "the list says what it is";
    EXPECT_TRUE(list.ends_with("\nenemy/ミケ\nenemy/ロボ太\np/mike.bmp\n")) << list;
    EXPECT_EQ(Files(User()), (std::map<std::string, std::string>{{".seeded", list},
                                                                 {"enemy/ミケ", "bundled mike"},
                                                                 {"enemy/ロボ太", "bundled robota"},
                                                                 {"p/mike.bmp", "BM mike face"}}));
}

TEST_F(DataHomeTest, EachBundledFileIsSeededOncePerUser) {
    ASSERT_EQ(Choose().error, "");
    // The user rewrote ミケ in Tarvok (bytes a copy would damage: NUL, CR LF, code page 932), wrote an
    // opponent of their own, deleted ロボ太 and its face; then a newer package came with new bytes
    // for both and a new opponent.
    Put(bundled / "p" / "robota.bmp", "BM robota face");
    ASSERT_EQ(Choose().error, "");
    ASSERT_EQ(Get(User() / "p" / "robota.bmp"), "BM robota face") << "a face the package added later arrives";
    const std::string edited("\x83\x7e\x83\x50\0\r\nedited", 12);
    Put(User() / "enemy" / "ミケ", edited);
    Put(User() / "enemy" / "マイ", "user's own");
    Put(User() / "dobondata" / "たろう", "player file");
    fs::remove(User() / "enemy" / "ロボ太");
    fs::remove(User() / "p" / "robota.bmp");
    Put(bundled / "enemy" / "ミケ", "bundled mike, version 2");
    Put(bundled / "enemy" / "ロボ太", "bundled robota, version 2");
    Put(bundled / "enemy" / "ゲンさん", "bundled gensan");

    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(Choose().error, "");
        std::map<std::string, std::string> expected{{"enemy/ミケ", edited},
                                                    {"enemy/マイ", "user's own"},
                                                    {"enemy/ゲンさん", "bundled gensan"},
                                                    {"p/mike.bmp", "BM mike face"},
                                                    {"dobondata/たろう", "player file"}};
        expected[".seeded"] = Get(User() / ".seeded");
        EXPECT_EQ(Files(User()), expected) << "start " << start << ": the deleted files stay deleted";
    }
}

// What the user folder remembers as seeded, against what is there when the remembering begins: a
// folder seeded by a version that remembered nothing keeps the files it has and gets the ones it
// lacks; a name listed is never copied again, whether or not the file is there; a list that lists
// a name the package no longer ships keeps it.
struct RememberedCase {
    const char* name;
    const char* list;     // the list's bytes before the start; nullptr: no list
    bool mikeThere;       // enemy/ミケ in the user folder before the start
    bool mikeAfter;       // and after it
    bool robotaAfter;     // enemy/ロボ太 after the start (never there before)
};

class RememberedSeedingTest : public DataHomeTest, public ::testing::WithParamInterface<RememberedCase> {};

TEST_P(RememberedSeedingTest, DecidesWhatIsCopied) {
    const RememberedCase& c = GetParam();
    for (const char* sub : {"enemy", "p", "dobondata", "GameData"}) fs::create_directories(User() / sub);
    if (c.mikeThere) Put(User() / "enemy" / "ミケ", "user's mike");
    if (c.list) Put(User() / ".seeded", c.list);

    ASSERT_EQ(Choose().error, "");
    EXPECT_EQ(Get(User() / "enemy" / "ミケ"), !c.mikeAfter ? "<missing>" : c.mikeThere ? "user's mike" : "bundled mike");
    EXPECT_EQ(fs::exists(User() / "enemy" / "ロボ太"), c.robotaAfter);
    EXPECT_EQ(fs::exists(User() / "p" / "mike.bmp"), !c.list || !Has(c.list, "p/mike.bmp"));

    // Whatever was decided is remembered: a second start after everything was deleted copies nothing.
    for (const char* sub : {"enemy", "p"}) {
        fs::remove_all(User() / sub);
    }
    ASSERT_EQ(Choose().error, "");
    EXPECT_TRUE(Files(User() / "enemy").empty());
    EXPECT_TRUE(Files(User() / "p").empty());
    const std::string list = Get(User() / ".seeded");
    for (const char* kept : {"enemy/ミケ\n", "enemy/ロボ太\n", "p/mike.bmp\n"}) {
        EXPECT_TRUE(Has(list, kept)) << list;
    }
    if (c.list && Has(c.list, "enemy/ゲンさん")) {
        EXPECT_TRUE(Has(list, "enemy/ゲンさん\n")) << "a name no longer shipped stays listed: " << list;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedSeedingTest,
    ::testing::Values(RememberedCase{"NoListFileThere", nullptr, true, true, true},
                      RememberedCase{"NoListFileMissing", nullptr, false, true, true},
                      RememberedCase{"ListedAndDeleted", "enemy/ミケ\np/mike.bmp\n", false, false, true},
                      RememberedCase{"ListedAndThere", "enemy/ミケ\n", true, true, true},
                      RememberedCase{"NoFinalNewline", "enemy/ロボ太", false, true, false},
                      RememberedCase{"CommentsAndBlankLines", "# seeded\n\nenemy/ミケ\n\n", false, false, true},
                      RememberedCase{"NameNotShippedAnyMore", "enemy/ゲンさん\nenemy/ミケ\n", false, false, true},
                      RememberedCase{"OtherFolderSameName", "p/ミケ\n", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataHomeTest, MissingBundledDataStillMakesAnEmptyUserFolder) {
    fs::remove_all(bundled);
    const DataHome chosen = Choose();
    EXPECT_EQ(chosen.error, "");
    EXPECT_TRUE(fs::is_directory(User() / "enemy"));
    EXPECT_TRUE(Files(User()).empty());
}

TEST_F(DataHomeTest, SeedingSkipsTemporariesAndFoldersOfTheBundle) {
    Put(bundled / "enemy" / ".pelmora-99-0.tmp", "half");
    fs::create_directories(bundled / "enemy" / "sub");
    ASSERT_EQ(Choose().error, "");
    EXPECT_EQ(Files(User() / "enemy").size(), 2u);
    EXPECT_FALSE(fs::exists(User() / "enemy" / "sub"));
}

// A bundled file that cannot be read (an input/output error: /proc/self/mem at offset 0 fails
// even for root) in the opponents or in the faces: every other file is still copied, nothing of
// the bad one nor any temporary file appears, and the failure is reported for text 901.
class UnreadableBundledFileTest : public DataHomeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableBundledFileTest, IsReportedAndTheOthersAreCopied) {
    const fs::path bad = bundled / GetParam() / "bad";
    fs::create_symlink("/proc/self/mem", bad);
    if (ReadFileBytes(bad)) GTEST_SKIP() << "this system reads /proc/self/mem at offset 0";
    const DataHome chosen = Choose();
    EXPECT_TRUE(chosen.installed);
    EXPECT_NE(chosen.error.find("bad"), std::string::npos) << chosen.error;
    const std::string list = Get(User() / ".seeded");
    EXPECT_FALSE(Has(list, "bad")) << "a file not copied is tried again at the next start";
    EXPECT_EQ(Files(User()), (std::map<std::string, std::string>{{".seeded", list},
                                                                 {"enemy/ミケ", "bundled mike"},
                                                                 {"enemy/ロボ太", "bundled robota"},
                                                                 {"p/mike.bmp", "BM mike face"}}));
}

INSTANTIATE_TEST_SUITE_P(Folders, UnreadableBundledFileTest, ::testing::Values("enemy", "p"),
                         [](const auto& info) { return std::string(info.param); });

// The per-user folder cannot be made: the decision reports it (for text 901) and still names the
// folder, so the start-up screen goes on and finds no opponents.
struct UnusableCase {
    const char* name;
    bool fileInTheWay;  // XDG_DATA_HOME names a regular file
    bool noHome;        // neither variable gives an absolute folder
};

class UnusableUserFolderTest : public DataHomeTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableUserFolderTest, IsReportedNotFatal) {
    const UnusableCase& c = GetParam();
    DataHomeEnvironment environment{home.string(), ""};
    if (c.fileInTheWay) {
        Put(temp.path() / "data", "a file, not a folder");
        environment.xdgDataHome = (temp.path() / "data").string();
    }
    if (c.noHome) environment = {"", "relative/data"};
    const DataHome chosen = ChooseDataHome(program, bundled, environment);
    EXPECT_TRUE(chosen.installed);
    EXPECT_NE(chosen.error, "");
    EXPECT_FALSE(chosen.folder.empty());
    EXPECT_FALSE(fs::is_directory(chosen.folder / "enemy"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableUserFolderTest,
                         ::testing::Values(UnusableCase{"FileInTheWay", true, false}, UnusableCase{"NoHome", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FolderCase {
    const char* name;
    const char* home;
    const char* xdgDataHome;
    const char* expected;  // empty: none
};

class UserDataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserDataFolderTest, FollowsTheXdgRule) {
    const FolderCase& c = GetParam();
    const std::optional<fs::path> folder = UserDataFolder({c.home, c.xdgDataHome});
    EXPECT_EQ(folder.value_or(fs::path()).string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserDataFolderTest,
                         ::testing::Values(FolderCase{"Xdg", "/home/a", "/data", "/data/Pelmora"},
                                           FolderCase{"XdgUnset", "/home/a", "", "/home/a/.local/share/Pelmora"},
                                           FolderCase{"XdgRelativeIsIgnored", "/home/a", "data", "/home/a/.local/share/Pelmora"},
                                           FolderCase{"NoAbsoluteFolder", "home", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The id of a process that has ended and been reaped.
int GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return static_cast<int>(pid);
}

// The names a list of the folder shows: its regular files but the temporaries of a write, as the
// opponent and player lists of the start-up screen take them.
std::vector<std::string> Listed(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsListedFile(*it)) names.push_back(it->path().filename().string());
    }
    return names;
}

// The temporaries of writes in the data folder and its four folders.
std::vector<std::string> Temporaries(const fs::path& data) {
    std::vector<std::string> found;
    const auto add = [&](const fs::path& folder) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (IsTemporaryFileName(it->path().filename().string())) found.push_back(it->path().string());
    };
    add(data);
    for (const fs::path& folder : DataFolders(data).All()) add(folder);
    return found;
}

// A start removes what writes killed in an earlier run left in the data folder and its four folders,
// portable or installed, and nothing else: not the user's files, not a folder below them.
class StartRemovesLeftoversTest : public DataHomeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartRemovesLeftoversTest, InTheDataFolderAndItsFourFolders) {
    const bool portable = GetParam();
    if (portable) fs::create_directories(program / "enemy");
    else ASSERT_EQ(Choose().error, "");
    const fs::path data = portable ? program : User();
    const std::string gone = std::to_string(GonePid());
    for (const char* sub : {".", "enemy", "p", "dobondata", "GameData"}) {
        fs::create_directories(data / sub);
        Put(data / sub / (".pelmora-" + gone + "-0.tmp"), "half");
        Put(data / sub / (".pelmora-" + gone + "-seed1.tmp"), "half");
        Put(data / sub / ("keep-" + std::string(sub == std::string(".") ? "root" : sub)), "user's");
        Put(data / sub / (".pelmora-" + gone + "-0.tmp.keep"), "not ours");
    }
    Put(data / "enemy" / "deeper" / (".pelmora-" + gone + "-0.tmp"), "not a data folder");
    const std::map<std::string, std::string> before = Files(data);

    const DataHome chosen = Choose();
    EXPECT_EQ(chosen.folder, data);

    EXPECT_TRUE(Temporaries(data).empty());
    std::map<std::string, std::string> expected;
    for (const auto& [name, text] : before)
        if (!IsTemporaryFileName(fs::path(name).filename().string()) || name.starts_with("enemy/deeper/"))
            expected[name] = text;
    EXPECT_EQ(Files(data), expected);
}

INSTANTIATE_TEST_SUITE_P(Homes, StartRemovesLeftoversTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Portable" : "Installed"; });

// The list of what was seeded cannot be written (a full disk): the start says so, every file is
// copied all the same, and the next start writes the list without copying anything twice.
TEST_F(DataHomeTest, AListThatCannotBeWrittenIsReported) {
    SetFileWriterForTesting([call = 0](int fd, std::span<const std::uint8_t> bytes) mutable {
        return call++ == 3 ? ENOSPC : WriteAndSync(fd, bytes);  // after the three copies
    });
    const DataHome chosen = Choose();
    SetFileWriterForTesting(nullptr);
    EXPECT_NE(chosen.error.find(".seeded"), std::string::npos) << chosen.error;
    EXPECT_FALSE(fs::exists(User() / ".seeded"));
    EXPECT_EQ(Files(User() / "enemy").size(), 2u);
    EXPECT_TRUE(Temporaries(User()).empty());

    fs::remove(User() / "enemy" / "ミケ");  // before the list is written: comes back
    ASSERT_EQ(Choose().error, "");
    EXPECT_EQ(Get(User() / "enemy" / "ミケ"), "bundled mike");
    EXPECT_TRUE(Get(User() / ".seeded").ends_with("\nenemy/ミケ\nenemy/ロボ太\np/mike.bmp\n"));
}

// A list that is there but cannot be read could name files the user deleted: nothing is copied,
// and the start says so.
TEST_F(DataHomeTest, AListThatCannotBeReadSeedsNothing) {
    fs::create_directories(User() / ".seeded");
    const DataHome chosen = Choose();
    EXPECT_NE(chosen.error.find(".seeded"), std::string::npos) << chosen.error;
    EXPECT_TRUE(fs::is_directory(User() / "enemy"));
    EXPECT_TRUE(Files(User()).empty());
}

// A fault injected through the writer into the seeding of the per-user data, at the n-th file it
// copies: a full disk, or the process killed half-way through the file. Whatever the lists show is a
// whole copy; the killed copy's temporary is gone after the next start, and that start copies
// everything.
struct SeedFaultCase {
    const char* name;
    int failingCall;  // 0-based: the n-th file copied
    bool kill;        // SIGKILL half-way; else ENOSPC half-way
};

class SeedFaultTest : public DataHomeTest, public ::testing::WithParamInterface<SeedFaultCase> {
protected:
    void TearDown() override { SetFileWriterForTesting(nullptr); }
};

TEST_P(SeedFaultTest, LeavesNoHalfCopyListedAndTheNextStartMendsIt) {
    const SeedFaultCase& c = GetParam();
    for (int i = 0; i < 4; ++i) Put(bundled / "enemy" / ("e" + std::to_string(i)), std::string(5000 + i, 'a' + i));
    const auto inject = [&] {
        SetFileWriterForTesting([call = 0, &c](int fd, std::span<const std::uint8_t> bytes) mutable {
            if (call++ != c.failingCall) return WriteAndSync(fd, bytes);
            [[maybe_unused]] const auto written = ::write(fd, bytes.data(), bytes.size() / 2);
            if (c.kill) ::raise(SIGKILL);
            return ENOSPC;
        });
    };

    if (c.kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            inject();
            Choose();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(Temporaries(User()).size(), 1u) << "the killed copy's temporary";
    } else {
        inject();
        const DataHome chosen = Choose();
        EXPECT_NE(chosen.error, "") << "the copy that failed is reported";
        SetFileWriterForTesting(nullptr);
        EXPECT_TRUE(Temporaries(User()).empty());
    }
    int listed = 0;
    for (const char* sub : {"enemy", "p"}) {
        for (const std::string& name : Listed(User() / sub)) {
            ++listed;
            EXPECT_EQ(Get(User() / sub / name), Get(bundled / sub / name)) << sub << "/" << name;
        }
    }
    EXPECT_LT(listed, 7) << "the faulty copy is not listed";
    EXPECT_GE(listed, c.kill ? c.failingCall : 6) << "the copies before the fault stay (after it too, unless killed)";

    ASSERT_EQ(Choose().error, "");
    EXPECT_TRUE(Temporaries(User()).empty());
    for (const char* sub : {"enemy", "p"})
        for (const auto& e : fs::directory_iterator(bundled / sub))
            EXPECT_EQ(Get(User() / sub / e.path().filename()), Get(e.path())) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, SeedFaultTest,
                         ::testing::Values(SeedFaultCase{"FirstKilled", 0, true}, SeedFaultCase{"ThirdKilled", 2, true},
                                           SeedFaultCase{"FaceKilled", 6, true}, SeedFaultCase{"FirstFull", 0, false},
                                           SeedFaultCase{"FifthFull", 4, false}, SeedFaultCase{"FaceFull", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start killed while it seeds: every file a list would show is a whole copy, and the next start
// finishes the job.
TEST_F(DataHomeTest, KillDuringSeedingLeavesOnlyWholeFiles) {
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i) {
        Put(bundled / "enemy" / ("e" + std::to_string(i)), std::string(40000 + i, static_cast<char>('a' + i % 26)));
    }
    std::mt19937 rng(7);
    for (int trial = 0; trial < 4; ++trial) {
        fs::remove_all(home);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Choose();
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        if (fs::is_directory(User() / "enemy")) {
            for (const auto& e : fs::directory_iterator(User() / "enemy")) {
                const std::string name = e.path().filename().string();
                if (IsTemporaryFileName(name)) continue;
                EXPECT_EQ(Get(e.path()), Get(bundled / "enemy" / name)) << "trial " << trial << ": " << name;
            }
        }
        ASSERT_EQ(Choose().error, "");
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "e" + std::to_string(i);
            ASSERT_EQ(Get(User() / "enemy" / name), Get(bundled / "enemy" / name)) << "trial " << trial;
        }
    }
}

}  // namespace
}  // namespace pelmora

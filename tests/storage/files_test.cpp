/*
 * Tests the storage layer's record files from the outside: creating, reading and writing player
 * files, saved matches and enemy files, the atomic file writer and the whole-file reader, and the
 * text code and reason each failure carries. Each test gets a fresh temporary program folder, with
 * DataFolders rooted there. Put and Write plant raw bytes without going through the layer, so
 * tests can set up damaged or foreign files. Tree and Get then check what the layer left behind.
 * Tests that fail writes install a writer hook, which TearDown removes again. Parameterised suites
 * run one check over lists of bad names, broken saved matches and odd file names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>

#include "storage/file_io.h"
#include "storage/files.h"
#include "storage/record_bytes.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::KumaEnemy;
using testing::KumaFileBytes;
using testing::Pile;
using testing::TextOf;
using testing::TempFolder;

// A fixed time handed to CreatePlayer; the test only needs it to come back unchanged as
// LastPlayed.
constexpr double kNow = 45123.5;

class FilesTest : public ::testing::Test {
protected:
    // The writer hook outlives a test unless reset here, so a failing writer installed by one test
    // would break the writes of every later test.
    void TearDown() override { SetFileWriterForTesting(nullptr); }

    // Writes bytes directly, making parent folders as needed, so a test can plant content the
    // storage layer never wrote, such as truncated or hand-made records.
    void Put(const fs::path& path, const Bytes& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    // A missing or unreadable file gives empty bytes, so a comparison with expected content fails
    // instead of dereferencing an empty result.
    Bytes Get(const fs::path& path) { return ReadFileBytes(path).value_or(Bytes{}); }

    // Every entry below the program folder, as relative paths.
    std::set<std::string> Tree() {
        // Lists folders as well as files, so a stray temporary file or an unwanted new folder
        // shows up as a difference.
        std::set<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(temp.path())) {
            entries.insert(fs::relative(e.path(), temp.path()).string());
        }
        return entries;
    }

    // Both helpers dereference the encoder's result, so they assume the record given to them can
    // be encoded.
    void PutPlayer(const std::string& fileName, PlayerData player) { Put(folders.Players() / fileName, *EncodePlayer(player)); }
    void PutMatch(const std::string& fileName, const MatchData& match) { Put(folders.Games() / fileName, *EncodeMatch(match)); }

    // Hand and the other fields are left at their defaults; only the name and InProgress vary
    // between callers.
    static PlayerData Player(const std::string& name, std::int16_t inProgress) {
        PlayerData p;
        p.Name = name;
        p.TotalPoints = 77;
        p.Placings = {1, 0, 2, 0};
        p.InProgress = inProgress;
        return p;
    }

    // A match whose player has a game in progress, whose first enemy is the kuma record, and whose
    // turn is 1.
    static MatchData SavedMatch(const std::string& name) {
        MatchData m;
        m.Player = Player(name, kTrue);
        m.Player.Hand = Pile({"S3", "HQ"});
        m.Enemies[0] = KumaEnemy();
        m.Deck = Pile({"D5"});
        m.Turn = 1;
        return m;
    }

    TempFolder temp;
    DataFolders folders{temp.path()};
};

// The expected tree shows the player folder is named dobondata and that CreatePlayer makes only
// that folder and the one file.
TEST_F(FilesTest, CreatePlayerMakesTheFolderAndA969ByteFile) {
    const Result<PlayerData> player = CreatePlayer(folders, "Bob", kNow);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Name, "Bob");
    EXPECT_EQ(player->LastPlayed, kNow);
    EXPECT_EQ(player->InProgress, kFalse);
    const Bytes bytes = Get(folders.Players() / "Bob");
    EXPECT_EQ(bytes.size(), 969u);
    // Decoding the file gives the returned record, so the caller gets exactly what was stored.
    EXPECT_EQ(DecodePlayer(bytes), *player);
    EXPECT_EQ(Tree(), (std::set<std::string>{"dobondata", "dobondata/Bob"}));
    // A name of two kanji takes four bytes.
    ASSERT_TRUE(CreatePlayer(folders, "花子", kNow));
    // Going from the 3-byte name Bob to this 4-byte name adds one byte, 969 to 970, so the file
    // size follows the encoded length of the name.
    EXPECT_EQ(Get(folders.Players() / "花子").size(), 970u);
}

TEST_F(FilesTest, CreatePlayerRefusesAnExistingNameWith905AndLeavesTheFile) {
    // Any entry of that name blocks creation, whatever it holds, and the old bytes must survive
    // the refusal.
    const Bytes old = {1, 2, 3};  // any content: the name alone decides
    Put(folders.Players() / "Bob", old);
    EXPECT_EQ(TextOf(CreatePlayer(folders, "Bob", kNow)), kTextPlayerExists);
    EXPECT_EQ(Get(folders.Players() / "Bob"), old);
    // A folder or a dangling link of that name takes the name as well.
    fs::create_directory(folders.Players() / "Dir");
    // The link points into the program folder at a path that does not exist.
    fs::create_symlink(temp.path() / "nowhere", folders.Players() / "Link");
    EXPECT_EQ(TextOf(CreatePlayer(folders, "Dir", kNow)), kTextPlayerExists);
    EXPECT_EQ(TextOf(CreatePlayer(folders, "Link", kNow)), kTextPlayerExists);
    // Checks that CreatePlayer did not follow the dangling link and create its target.
    EXPECT_FALSE(fs::exists(temp.path() / "nowhere"));
}

// Names that cannot be plain file names, or hold text code page 932 lacks, create nothing at all
// and fail with text 901.
class BadNameTest : public FilesTest, public ::testing::WithParamInterface<std::string> {};

// The planted file x makes the traversal name "../x" point at something real, so the test shows
// that the refusal leaves an existing file outside the player folder untouched.
TEST_P(BadNameTest, CreatePlayerFailsWith901AndTouchesNoFile) {
    fs::create_directories(folders.Players());
    Put(temp.path() / "x", {9});
    const auto before = Tree();
    EXPECT_EQ(TextOf(CreatePlayer(folders, GetParam(), kNow)), kTextCannotCreate);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Get(temp.path() / "x"), Bytes{9});
}

// The embedded NUL needs the length-taking constructor, since a plain literal would stop at it.
// Test names use the index because several of these names are not valid identifiers.
INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values("", ".", "..", "../x", "a/b", std::string("a\0b", 3), "¥100",
                                           "よし〜", std::string(300, 'n')),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

TEST_F(FilesTest, ReadPlayerOfAMissingOrDamagedFileFailsWith902) {
    // Cut to 500 bytes, well short of the 969 a full record of this kind takes.
    Bytes damaged = *EncodePlayer(Player("Cut", kFalse));
    damaged.resize(500);
    Put(folders.Players() / "Cut", damaged);
    // A valid record one level above the player folder, so "../Outside" fails only because the
    // name is refused, not because the file is missing.
    Put(temp.path() / "Outside", *EncodePlayer(Player("Outside", kFalse)));

    for (const std::string name : {"Nobody", "Cut", "../Outside", ""}) {
        EXPECT_EQ(TextOf(ReadPlayer(folders, name)), kTextCannotRead) << name;
    }
}

TEST_F(FilesTest, WritePlayerThenReadPlayerGivesTheRecord) {
    fs::create_directories(folders.Players());
    // A non-ASCII name and a non-empty hand check that both survive the write and read back.
    PlayerData p = Player("太郎", kTrue);
    p.Hand = Pile({"SA", "C10"});
    EXPECT_TRUE(WritePlayer(folders, p));
    const Result<PlayerData> read = ReadPlayer(folders, "太郎");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, p);
}

// Unlike CreatePlayer and WriteGame, WritePlayer does not make the player folder, and the failed
// write leaves the program folder empty.
TEST_F(FilesTest, WritePlayerWithoutTheFolderFailsWith901AndCreatesNothing) {
    EXPECT_EQ(TextOf(WritePlayer(folders, Player("Bob", kFalse))), kTextCannotCreate);
    EXPECT_TRUE(Tree().empty());
}

TEST_F(FilesTest, ReadGameGivesTheSavedMatchOfTheName) {
    PutMatch("Bob", SavedMatch("Bob"));
    const Result<MatchData> read = ReadGame(folders, "Bob");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, SavedMatch("Bob"));
}

// A missing, damaged or unnamable saved match fails with text 906.
struct SavedCase {
    const char* what;
    std::string name;
    std::function<void(const fs::path& games, const MatchData& saved)> prepare;
    // Matched as a substring, so the full message can carry more, such as the system's error text.
    const char* reason;  // a part of the failure's reason
};

// Lets gtest print only the case's label on failure, since the std::function member cannot be
// printed.
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.what; }

class ReadGameFailureTest : public FilesTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(ReadGameFailureTest, FailsWith906AndSaysWhy) {
    fs::create_directories(folders.Games());
    // A valid saved match outside GameData, so the "../Outside" case can only fail on its name.
    Put(temp.path() / "Outside", *EncodeMatch(SavedMatch("Outside")));
    // Prepare gets the match saved under the case's own name and plants whatever broken state the
    // case needs.
    GetParam().prepare(folders.Games(), SavedMatch(GetParam().name));
    const Result<MatchData> read = ReadGame(folders, GetParam().name);
    ASSERT_EQ(TextOf(read), kTextNoGameData);
    EXPECT_THAT(read.error().reason, HasSubstr(GetParam().reason));
}

// Unlike Put, this makes no folders; the cases rely on GameData existing already.
void Write(const fs::path& path, Bytes bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadGameFailureTest,
    ::testing::Values(
        SavedCase{"missing", "Bob", [](const fs::path&, const MatchData&) {}, "GameData/Bob: No such file"},
        SavedCase{"cut short", "Bob",
                  [](const fs::path& games, const MatchData& saved) {
                      Bytes b = *EncodeMatch(saved);
                      // Dropping the last byte makes the reader run out while reading Turn, so
                      // Turn is the last field of a saved match.
                      b.resize(b.size() - 1);
                      Write(games / "Bob", b);
                  },
                  "GameData/Bob: Turn: the record ends early"},
        SavedCase{"turn 7", "Bob",
                  [](const fs::path& games, MatchData saved) {
                      saved.Turn = 7;
                      Write(games / "Bob", *EncodeMatch(saved));
                  },
                  "GameData/Bob: Turn: 7 is outside 0..3"},
        SavedCase{"a folder", "Bob", [](const fs::path& games, const MatchData&) { fs::create_directory(games / "Bob"); },
                  "GameData/Bob: not a regular file"},
        SavedCase{"name leads outside", "../Outside", [](const fs::path&, const MatchData&) {},
                  "\"../Outside\" is no plain file name"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST_F(FilesTest, WriteGameCreatesGameDataAndWritesTheWholeMatch) {
    const MatchData saved = SavedMatch("花子");
    EXPECT_TRUE(WriteGame(folders, saved));
    EXPECT_EQ(DecodeMatch(Get(folders.Games() / "花子")), saved);
}

TEST_F(FilesTest, WriteGameFailureIsReportedWith901) {
    // ".." is refused as a name, and the unencodable Serifu text fails too. Neither attempt leaves
    // a file called Bob behind.
    const MatchData badName = SavedMatch("..");
    EXPECT_EQ(TextOf(WriteGame(folders, badName)), kTextCannotCreate);
    MatchData unwritable = SavedMatch("Bob");
    unwritable.Enemies[2].Serifu[0] = "€";
    EXPECT_EQ(TextOf(WriteGame(folders, unwritable)), kTextCannotCreate);
    EXPECT_FALSE(fs::exists(folders.Games() / "Bob"));
}

TEST_F(FilesTest, ReadEnemyGivesTheRecordOrFailsWith904) {
    const Bytes kuma = KumaFileBytes();
    Put(folders.Enemy() / "kuma", kuma);
    // The first 1000 bytes of a valid enemy file, too short to decode.
    Put(folders.Enemy() / "cut", Bytes(kuma.begin(), kuma.begin() + 1000));
    const Result<EnemyData> read = ReadEnemy(folders, "kuma");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, KumaEnemy());
    for (const std::string name : {"missing", "cut", ".."}) {
        EXPECT_EQ(TextOf(ReadEnemy(folders, name)), kTextNoEnemy) << name;
    }
}

// Reads that have no use for the cards intern none of their marks, so hostile files read there
// leave the room of the long marks to the files a match reads; a file refused for want of that room
// is named, with the field.
TEST_F(FilesTest, HostileHandsReadWithoutCardsLeaveTheRoomOfTheMarks) {
    // Five card marks of about 60000 bytes each, put into both an enemy file and a player file.
    const Bytes hand = testing::HandBytes([](int k) { return std::string(60000, 'a') + std::to_string(k); }, 5);
    Put(folders.Enemy() / "hostile", testing::KumaFileWithHand(hand));
    Put(folders.Players() / "Bob", testing::PlayerFileWithHand("Bob", hand));
    // Filling the interned mark room for good runs in a child process, so other tests keep their
    // room. Exit codes 1 to 6 show which step failed.
    EXPECT_EXIT(
        {
            // Fill the room but for about one hostile hand's worth.
            std::size_t added = 0;
            while (CardMark::TryMake(std::string(50000, 'f') + std::to_string(added))) ++added;
            // Every read that discards the cards, over and over.
            for (int round = 0; round < 3; ++round) {
                // Three rounds show that repeated reads that discard cards use up no room; one
                // interning read would already fail.
                if (!ReadEnemyFileWithoutCards(folders.Enemy() / "hostile")) std::exit(1);
                if (!ReadPlayerWithoutCards(folders, "Bob")) std::exit(2);
            }
            // What is left still takes a long mark that a match's files bring.
            if (!CardMark::TryMake(std::string(1000, 'n'))) std::exit(3);
            // A whole read of the hostile file finds no room, and says which file and field.
            const Result<EnemyData> read = ReadEnemy(folders, "hostile");
            if (read || read.error().text != kTextNoEnemy) std::exit(4);
            const std::string& reason = read.error().reason;
            if (reason.find("enemy/hostile: Hand.Cards[") == std::string::npos) std::exit(5);
            if (reason.find("long card marks") == std::string::npos) std::exit(6);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FilesTest, EditorFilesRoundTripAndNameTheUnwritableField) {
    const fs::path path = temp.path() / "kuma";
    std::string error;
    // The editor's writer must produce the same bytes as the reference kuma file, and reading it
    // back must give the same record.
    EXPECT_TRUE(WriteEnemyFile(path, KumaEnemy(), &error)) << error;
    EXPECT_EQ(Get(path), KumaFileBytes());
    EXPECT_EQ(ReadEnemyFile(path, &error), KumaEnemy());

    EnemyData bad = KumaEnemy();
    bad.Serifu[4] = "ドボン〜";
    EXPECT_FALSE(WriteEnemyFile(temp.path() / "bad", bad, &error));
    // The error names the field by its index and the code point that cannot be encoded, and no
    // file is made.
    EXPECT_EQ(error, "Serifu[4]: text cannot be represented in code page 932 (U+301C)");
    EXPECT_FALSE(fs::exists(temp.path() / "bad"));

    EXPECT_FALSE(ReadEnemyFile(temp.path() / "none", &error));
    EXPECT_THAT(error, HasSubstr("none"));
    const Bytes kuma = KumaFileBytes();
    // Cut at 1030 bytes, the reader runs out inside FaceFile, and the error names that field.
    Put(temp.path() / "cut", Bytes(kuma.begin(), kuma.begin() + 1030));
    EXPECT_FALSE(ReadEnemyFile(temp.path() / "cut", &error));
    EXPECT_THAT(error, HasSubstr("FaceFile"));
}

// A writer that fails half-way, as on a full disk: the old file stays whole and no temporary file
// is left.
TEST_F(FilesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    PutPlayer("Bob", Player("Bob", kFalse));
    PutMatch("Bob", SavedMatch("Bob"));
    const Bytes oldPlayer = Get(folders.Players() / "Bob");
    const Bytes oldMatch = Get(folders.Games() / "Bob");
    const auto tree = Tree();

    int calls = 0;
    // Writes half the bytes for real and then reports ENOSPC, like a disk that fills part-way.
    SetFileWriterForTesting([&](int fd, std::span<const std::uint8_t> bytes) {
        ++calls;
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size() / 2), static_cast<ssize_t>(bytes.size() / 2));
        return ENOSPC;
    });
    PlayerData changed = Player("Bob", kTrue);
    EXPECT_EQ(TextOf(WritePlayer(folders, changed)), kTextCannotCreate);
    MatchData changedMatch = SavedMatch("Bob");
    changedMatch.Turn = 3;
    EXPECT_EQ(TextOf(WriteGame(folders, changedMatch)), kTextCannotCreate);

    // Two calls mean each save reached the writer once, with no retry.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Get(folders.Players() / "Bob"), oldPlayer);
    EXPECT_EQ(Get(folders.Games() / "Bob"), oldMatch);
    // An equal tree means the temporary files of both failed saves were removed.
    EXPECT_EQ(Tree(), tree);

    // With the real writer back, the same save succeeds, so the failed attempt left nothing in the
    // way.
    SetFileWriterForTesting(nullptr);
    EXPECT_TRUE(WritePlayer(folders, changed));
    EXPECT_EQ(*ReadPlayer(folders, "Bob"), changed);
}

TEST_F(FilesTest, AtomicWriteKeepsPermissionsAndRefusesAFolderInTheWay) {
    const fs::path file = temp.path() / "private";
    Put(file, {1});
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(file, Bytes{2, 3}, &error)) << error;
    EXPECT_EQ(Get(file), (Bytes{2, 3}));
    // Replacing the file keeps its 0600 mode and does not reset it to a default.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(temp.path() / "folder" / "inside");
    const auto tree = Tree();
    // A folder at the target path is refused, and the tree check shows its contents and the folder
    // itself are unchanged.
    EXPECT_FALSE(WriteFileAtomically(temp.path() / "folder", Bytes{1}, &error));
    EXPECT_THAT(error, HasSubstr("folder"));
    EXPECT_EQ(Tree(), tree);
}

TEST_F(FilesTest, ReadOnlyPlayerFileIsNotReplaced) {
    // Root can write a read-only file, so the check would prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    PutPlayer("Bob", Player("Bob", kFalse));
    const Bytes old = Get(folders.Players() / "Bob");
    fs::permissions(folders.Players() / "Bob", fs::perms::owner_read);
    EXPECT_EQ(TextOf(WritePlayer(folders, Player("Bob", kTrue))), kTextCannotCreate);
    EXPECT_EQ(Get(folders.Players() / "Bob"), old);
}

// A game that keeps no files (a headless match): every record file operation fails as it fails
// where the folders are missing, and none gets as far as writing.
TEST_F(FilesTest, NoDataFoldersFailEveryReadAndWriteWithTheirTexts) {
    int writes = 0;
    // Counts calls and reports success, so any write reaching the writer would show up in the
    // count.
    SetFileWriterForTesting([&](int, std::span<const std::uint8_t>) {
        ++writes;
        return 0;
    });
    // The None folders act like missing folders for every operation, each failing with its own
    // text.
    const DataFolders none = DataFolders::None();
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(folders.IsNone());
    EXPECT_EQ(TextOf(ReadPlayer(none, "Bob")), kTextCannotRead);
    EXPECT_EQ(TextOf(WritePlayer(none, Player("Bob", kFalse))), kTextCannotCreate);
    EXPECT_EQ(TextOf(CreatePlayer(none, "Bob", kNow)), kTextCannotCreate);
    EXPECT_EQ(TextOf(ReadEnemy(none, "kuma")), kTextNoEnemy);
    EXPECT_EQ(TextOf(ReadGame(none, "Bob")), kTextNoGameData);
    EXPECT_EQ(TextOf(WriteGame(none, SavedMatch("Bob"))), kTextCannotCreate);
    EXPECT_EQ(writes, 0);
}

// A file read whole or not at all: up to the limit it reads, past it the refusal names the limit.
TEST_F(FilesTest, ReadWholeFileTakesFilesUpToItsLimit) {
    const Bytes seven{1, 2, 3, 4, 5, 6, 7};
    Put(temp.path() / "seven", seven);
    std::string error;
    // Limits 7 and 100 both read the 7-byte file, so the limit includes its boundary; limit 6
    // fails.
    EXPECT_EQ(ReadWholeFile(temp.path() / "seven", 7, &error), seven);
    EXPECT_EQ(ReadWholeFile(temp.path() / "seven", 100, &error), seven);
    EXPECT_FALSE(ReadWholeFile(temp.path() / "seven", 6, &error));
    EXPECT_THAT(error, HasSubstr("seven: 7 bytes, more than 6"));
    EXPECT_FALSE(ReadWholeFile(temp.path() / "none", 6, &error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
    fs::create_directory(temp.path() / "folder");
    EXPECT_FALSE(ReadWholeFile(temp.path() / "folder", 6, &error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

// A player file may have any name a folder allows (one copied from Windows in code page 932, one
// made by hand): it is written under that name, with a name inside that the record can hold.
struct FileNameCase {
    const char* what;
    std::string fileName;
    std::string inside;
};
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.what; }

class RecordNameTest : public FilesTest, public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(RecordNameTest, APlayerOfAnyFileNameIsWrittenUnderItWithANameTheRecordHolds) {
    const std::string& fileName = GetParam().fileName;
    // Checks the conversion on its own before the writes use it.
    EXPECT_EQ(RecordNameOfFile(fileName), GetParam().inside);
    fs::create_directories(folders.Players());
    const PlayerData player = Player(fileName, kTrue);
    ASSERT_TRUE(WritePlayer(folders, player));
    ASSERT_TRUE(WriteGame(folders, SavedMatch(fileName)));
    // Both files are written under the raw file name and no other entries appear.
    EXPECT_EQ(Tree(), (std::set<std::string>{"dobondata", "dobondata/" + fileName, "GameData", "GameData/" + fileName}));

    PlayerData inside = player;
    inside.Name = GetParam().inside;
    // Only Name differs between the stored record and the one given to WritePlayer.
    EXPECT_EQ(DecodePlayer(Get(folders.Players() / fileName)), inside);
    MatchData saved = SavedMatch(fileName);
    saved.Player.Name = GetParam().inside;
    EXPECT_EQ(DecodeMatch(Get(folders.Games() / fileName)), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecordNameTest,
    ::testing::Values(FileNameCase{"ASCII", "Tomo", "Tomo"},
                      FileNameCase{"kana and kanji", "ミキ太郎", "ミキ太郎"},
                      FileNameCase{"code page 932 bytes", "\x83\x7e\x83\x4c", "ミキ"},
                      FileNameCase{"UTF-8 that code page 932 lacks", "안녕Tomo", "??Tomo"},
                      FileNameCase{"neither", "a\xff" "b\xe9", "a?b?"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

// A write that fails names the file and why, besides its text.
TEST_F(FilesTest, FailedWritesNameTheFileAndWhy) {
    Result<void> written = WritePlayer(folders, Player("Bob", kFalse));
    EXPECT_EQ(TextOf(written), kTextCannotCreate);
    // With no player folder, the reason carries the full path and the system's error text.
    EXPECT_THAT(written.error().reason, HasSubstr((folders.Players() / "Bob").string()));
    EXPECT_THAT(written.error().reason, HasSubstr("No such file or directory"));

    // A plain file where GameData should be makes WriteGame fail with the system's Not a directory
    // text.
    Put(folders.Games(), {1});  // a file where GameData should be
    written = WriteGame(folders, SavedMatch("Bob"));
    EXPECT_EQ(TextOf(written), kTextCannotCreate);
    EXPECT_THAT(written.error().reason, HasSubstr(folders.Games().string()));
    EXPECT_THAT(written.error().reason, HasSubstr("Not a directory"));

    const Result<PlayerData> created = CreatePlayer(folders, "よし〜", kNow);
    EXPECT_EQ(TextOf(created), kTextCannotCreate);
    EXPECT_THAT(created.error().reason, HasSubstr((folders.Players() / "よし〜").string()));
    // An unencodable name is reported with its path and the code point at fault.
    EXPECT_THAT(created.error().reason, HasSubstr("U+301C"));

    fs::create_directories(folders.Players());
    Put(folders.Players() / "Ann", {1});
    // An existing file blocks creation with text 905, and the reason names its path.
    const Result<PlayerData> taken = CreatePlayer(folders, "Ann", kNow);
    EXPECT_EQ(TextOf(taken), kTextPlayerExists);
    EXPECT_THAT(taken.error().reason, HasSubstr((folders.Players() / "Ann").string()));
}

TEST(PlainNameTest, AcceptsOnlyPlainNames) {
    EXPECT_TRUE(IsPlainName("Bob"));
    EXPECT_TRUE(IsPlainName("太郎"));
    EXPECT_TRUE(IsPlainName(".hidden"));
    // A backslash is an ordinary character in a file name here, so it is accepted, as is a leading
    // dot.
    EXPECT_TRUE(IsPlainName("a\\b"));
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("/"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(IsPlainName(name)) << name;
    }
}

}  // namespace
}  // namespace pelmora

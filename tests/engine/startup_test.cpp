// The start-up screen's operations without a window: a new player and taking it back, the choice
// of opponents, Load of a player file (a saved match, a finished player, a saved match that cannot
// be read, an unreadable player file) and the beginning of a match.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/game.h"
#include "engine/texts.h"
#include "storage/file_io.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::C;
using testing::GameRig;
using testing::Pile;

constexpr std::array<std::int16_t, 4> kPlacings{3, 1, 4, 1};

class StartupTest : public ::testing::Test {
public:
    StartupTest() {
        fs::create_directories(rig.folder.path() / "enemy");
        for (const char* name : {"Ako", "Bun", "Chie"}) WriteOpponent(name);
        rig.game.LoadMatch(MatchData{});  // as at the start of the program
    }

    void WriteOpponent(const std::string& name) {
        EnemyData enemy;
        enemy.Name = name;
        enemy.Carelessness = 100;
        ASSERT_TRUE(WriteEnemyFile(Folders().Enemy() / name, enemy));
    }

    // A player file as a finished match or a close leaves it.
    PlayerData WritePlayerFile(const std::string& fileName, std::int16_t inProgress) {
        PlayerData player;
        player.Name = fileName;
        player.LastPlayed = 44000.25;
        player.TotalPoints = 321;
        player.Placings = kPlacings;
        player.InProgress = inProgress;
        if (inProgress == kTrue) player.Hand = Pile({"S3", "HQ"});
        EXPECT_TRUE(WritePlayer(Folders(), player));
        return player;
    }

    // A saved match of `player`, the opponents on their turn.
    MatchData WriteSavedMatch(const PlayerData& player) {
        MatchData saved;
        testing::SeatPlayers(saved);
        saved.Player = player;
        saved.Enemies[1].Hand = Pile({"D4", "D5"});
        saved.Enemies[1].TotalPoints = 77;
        saved.Top = C("S5");
        saved.Deck = Pile({"C6", "C7"});
        saved.Turn = 1;
        EXPECT_TRUE(WriteGame(Folders(), saved));
        return saved;
    }

    const DataFolders& Folders() { return rig.game.Folders(); }
    bool PlayerFileExists(const std::string& name) { return fs::exists(Folders().Players() / name); }

    GameRig rig;
};

// --- A new player, and "No!".

TEST_F(StartupTest, NewPlayerCreatesTheFileAndPutsThePlayerIntoTheMatch) {
    rig.now = 45123.75;
    EXPECT_TRUE(rig.game.NewPlayer(" Taro"));  // taken exactly as typed
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.match().Player.Name, " Taro");
    EXPECT_EQ(rig.match().Player.LastPlayed, 45123.75);
    EXPECT_EQ(*ReadPlayer(Folders(), " Taro"), rig.match().Player);
}

TEST_F(StartupTest, NewPlayerRefusesAnEmptyNameAndATakenOne) {
    EXPECT_FALSE(rig.game.NewPlayer(""));
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, "名前を入力してください");
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::None);

    const PlayerData hana = WritePlayerFile("Hana", kFalse);
    rig.dialogs.messages.clear();
    EXPECT_FALSE(rig.game.NewPlayer("Hana"));
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, LoadText(kTextPlayerExists));
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(*ReadPlayer(Folders(), "Hana"), hana);
    EXPECT_EQ(rig.match(), MatchData{});

    // A taken name is not the created player: "No!" leaves its file.
    rig.game.CancelNewPlayer();
    EXPECT_TRUE(PlayerFileExists("Hana"));
}

TEST_F(StartupTest, NoTakesBackTheNewPlayerOnceAndOnlyIt) {
    ASSERT_TRUE(rig.game.NewPlayer("Taro"));
    rig.game.CancelNewPlayer();
    EXPECT_FALSE(PlayerFileExists("Taro"));

    // The name is free again. Once taken back, the player is forgotten: a file of the same name made
    // since (here by hand) is no longer the one "No!" created.
    ASSERT_TRUE(rig.game.NewPlayer("Taro"));
    rig.game.CancelNewPlayer();
    WritePlayerFile("Taro", kFalse);
    rig.game.CancelNewPlayer();
    EXPECT_TRUE(PlayerFileExists("Taro"));
}

// After these steps the start-up screen has been left, or another player opened: "No!" of a later
// visit deletes nothing.
struct LeaveCase {
    const char* what;
    std::function<void(StartupTest&, GameRig&)> step;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

class LeaveStartupTest : public StartupTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveStartupTest, ForgetsTheCreatedPlayer) {
    ASSERT_TRUE(rig.game.NewPlayer("Taro"));
    GetParam().step(*this, rig);
    rig.game.CancelNewPlayer();
    EXPECT_TRUE(PlayerFileExists("Taro"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LeaveStartupTest,
    ::testing::Values(
        LeaveCase{"match begun",
                  [](StartupTest&, GameRig& rig) {
                      ASSERT_TRUE(rig.game.ChooseOpponents({"Ako", "Bun", "Chie"}));
                      rig.game.BeginMatch();
                  }},
        LeaveCase{"another player loaded",
                  [](StartupTest& test, GameRig& rig) {
                      test.WritePlayerFile("Hana", kFalse);
                      ASSERT_EQ(rig.game.OpenPlayer("Hana"), Game::OpenOutcome::ChooseOpponents);
                  }},
        LeaveCase{"a failed load",
                  [](StartupTest&, GameRig& rig) {
                      ASSERT_EQ(rig.game.OpenPlayer("Nobody"), Game::OpenOutcome::Failed);
                  }}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

// --- The choice of opponents.

class WrongNumberTest : public StartupTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(WrongNumberTest, Shows907AndReadsNothing) {
    const MatchData before = rig.match();
    EXPECT_FALSE(rig.game.ChooseOpponents(GetParam()));
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, LoadText(kTextNeedThree));
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(rig.match(), before);
}

INSTANTIATE_TEST_SUITE_P(Counts, WrongNumberTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"Ako"},
                                           std::vector<std::string>{"Ako", "Bun"},
                                           std::vector<std::string>{"Ako", "Bun", "Chie", "Ako"}));

TEST_F(StartupTest, ThreeOpponentsTakeTheSeatsInOrderEachReplacedWhole) {
    rig.Set([](MatchData& m) {
        m.Enemies[0].TotalPoints = 99;
        m.Enemies[0].Hand = Pile({"SA"});
    });
    EXPECT_TRUE(rig.game.ChooseOpponents({"Chie", "Ako", "Chie"}));
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.match().Enemies[0], *ReadEnemy(Folders(), "Chie"));
    EXPECT_EQ(rig.match().Enemies[1].Name, "Ako");
    EXPECT_EQ(rig.match().Enemies[2].Name, "Chie");
}

TEST_F(StartupTest, AnUnreadableOpponentShows904ThenEndsTheProgram) {
    std::ofstream(Folders().Enemy() / "Cut") << "short";
    const MatchData before = rig.match();
    EXPECT_FALSE(rig.game.ChooseOpponents({"Ako", "Cut", "Bun"}));
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, LoadText(kTextNoEnemy));
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.dialogs.endProcessCalls, 1);
    EXPECT_EQ(rig.dialogs.messagesBeforeEnd, 1) << "the message comes first";
    EXPECT_EQ(rig.match().Enemies[0].Name, "Ako");
    EXPECT_EQ(rig.match().Enemies[1], before.Enemies[1]);
    EXPECT_EQ(rig.match().Enemies[2], before.Enemies[2]);
    EXPECT_FALSE(fs::exists(Folders().Games() / "Ako"));
}

// --- Load.

TEST_F(StartupTest, LoadOfAPlayerInAMatchReadsTheSavedMatchOfItsName) {
    PlayerData player = WritePlayerFile("Mio", kTrue);
    const MatchData saved = WriteSavedMatch(player);

    EXPECT_EQ(rig.game.OpenPlayer("Mio"), Game::OpenOutcome::Resumed);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.match(), saved);
    EXPECT_TRUE(rig.view.calls.empty()) << "ResumeRound opens the table, not Load";
}

// A player is its file's name: the files copied or renamed outside the program hold "Mio" inside,
// but they play and resume under their own name, and Mio's saved match is never read for them.
TEST_F(StartupTest, ACopiedOrRenamedPlayerFileIsItsOwnPlayer) {
    PlayerData player = WritePlayerFile("Mio", kTrue);
    const MatchData saved = WriteSavedMatch(player);
    fs::copy_file(Folders().Players() / "Mio", Folders().Players() / "copy");
    fs::copy_file(Folders().Games() / "Mio", Folders().Games() / "copy");
    fs::rename(Folders().Players() / "Mio", Folders().Players() / "renamed");

    EXPECT_EQ(rig.game.OpenPlayer("copy"), Game::OpenOutcome::Resumed);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    MatchData expected = saved;
    expected.Player.Name = "copy";
    EXPECT_EQ(rig.match(), expected);

    // The renamed file has no saved match of its own name.
    EXPECT_EQ(rig.game.OpenPlayer("renamed"), Game::OpenOutcome::ChooseOpponents);
    EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{LoadText(kTextNoGameData)});
    EXPECT_EQ(rig.match().Player.Name, "renamed");
    EXPECT_EQ(rig.match().Enemies, MatchData{}.Enemies) << "Mio's saved match is not read";
}

// A saved match copied from another player over a player's own resumes as that player's match,
// but the placings are the player's: a match never changes them before it ends, so the player
// file holds them, and another player's never replace them.
TEST_F(StartupTest, ASavedMatchOfAnotherPlayerKeepsThePlayersOwnPlacings) {
    PlayerData tomo = WritePlayerFile("Tomo", kTrue);
    tomo.Placings = {9, 8, 7, 6};
    const MatchData tomoMatch = WriteSavedMatch(tomo);
    const PlayerData hana = WritePlayerFile("Hana", kTrue);
    fs::copy_file(Folders().Games() / "Tomo", Folders().Games() / "Hana", fs::copy_options::overwrite_existing);

    EXPECT_EQ(rig.game.OpenPlayer("Hana"), Game::OpenOutcome::Resumed);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.match().Player.Name, "Hana");
    EXPECT_EQ(rig.match().Player.Placings, hana.Placings);
    EXPECT_EQ(rig.match().Enemies, tomoMatch.Enemies) << "the copied match is played";
}

// What a player who begins a new match holds: its name, placings and last time; nothing of a match.
void ExpectReadyForANewMatch(const MatchData& match, const PlayerData& file) {
    EXPECT_EQ(match.Player.Name, file.Name);
    EXPECT_EQ(match.Player.Placings, kPlacings);
    EXPECT_EQ(match.Player.LastPlayed, file.LastPlayed);
    EXPECT_EQ(match.Player.TotalPoints, 0);
    EXPECT_EQ(match.Player.Hand, CardStack{});
    EXPECT_EQ(match.Player.InProgress, kFalse);
    MatchData rest = match;
    rest.Player = PlayerData{};
    EXPECT_EQ(rest, MatchData{}) << "no opponent, pile or turn of an earlier match";
}

// A player with no match in progress: InProgress 0, and any value but exactly -1.
class FinishedPlayerTest : public StartupTest, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(FinishedPlayerTest, GoesOnToTheOpponentChoiceKeepingPlacings) {
    const PlayerData file = WritePlayerFile("Hana", GetParam());
    // A saved match that is there all the same is not read.
    WriteSavedMatch(WritePlayerFile("Other", kTrue));
    fs::rename(Folders().Games() / "Other", Folders().Games() / "Hana");
    rig.Set([](MatchData& m) { testing::SeatPlayers(m); });  // what an earlier match left

    EXPECT_EQ(rig.game.OpenPlayer("Hana"), Game::OpenOutcome::ChooseOpponents);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    ExpectReadyForANewMatch(rig.match(), file);
}

INSTANTIATE_TEST_SUITE_P(InProgress, FinishedPlayerTest, ::testing::Values(std::int16_t{0}, std::int16_t{1}));

// The lock-out a kill between the two writes of a close, a full disk or a lost file leaves: the
// player file says a match is in progress but the saved match cannot be read. Load tells the user
// (text 906) and goes on as for a finished player; "Ok!" then starts a new match.
struct LostMatchCase {
    const char* what;
    std::function<void(const fs::path& saved, const MatchData& match)> damage;
    bool folderInTheWay = false;  // the next close cannot write the saved match either
};

void PrintTo(const LostMatchCase& c, std::ostream* os) { *os << c.what; }

class LostMatchTest : public StartupTest, public ::testing::WithParamInterface<LostMatchCase> {};

TEST_P(LostMatchTest, LoadReachesTheOpponentChoiceAndANewMatch) {
    const PlayerData file = WritePlayerFile("Sora", kTrue);
    const MatchData saved = WriteSavedMatch(file);
    GetParam().damage(Folders().Games() / "Sora", saved);
    const std::vector<std::string> before = rig.view.calls;

    ASSERT_EQ(rig.game.OpenPlayer("Sora"), Game::OpenOutcome::ChooseOpponents);
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, LoadText(kTextNoGameData));
    EXPECT_EQ(rig.dialogs.messages[0].icon, MessageIcon::Error);
    ExpectReadyForANewMatch(rig.match(), file);

    // "決定" and "Ok!": a new match for the same player, placings kept.
    ASSERT_TRUE(rig.game.ChooseOpponents({"Ako", "Bun", "Chie"}));
    rig.game.BeginMatch();
    EXPECT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_LT(rig.view.Find("CloseStartup"), rig.view.Find("OpenTable"));
    const MatchData& m = rig.match();
    EXPECT_EQ(m.Player.Name, "Sora");
    EXPECT_EQ(m.Player.Placings, kPlacings);
    EXPECT_EQ(m.Player.TotalPoints, 0);
    EXPECT_EQ(m.Player.InProgress, kTrue);
    EXPECT_EQ(m.Player.LastPlayed, rig.now);
    EXPECT_EQ(m.Player.Hand.Size(), 5);
    EXPECT_EQ(m.Enemies[1].Name, "Bun");
    EXPECT_EQ(m.Enemies[1].TotalPoints, 0);
    EXPECT_EQ(m.Turn, kHumanSeat);

    // Leaving it writes a consistent pair, and the next Load resumes it.
    if (GetParam().folderInTheWay) fs::remove(Folders().Games() / "Sora");
    rig.game.RequestClose();
    ASSERT_TRUE(rig.view.quit);
    const MatchData closed = rig.match();
    rig.game.LoadMatch(MatchData{});
    rig.dialogs.messages.clear();
    EXPECT_EQ(rig.game.OpenPlayer("Sora"), Game::OpenOutcome::Resumed);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.match(), closed);
}

void Overwrite(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostMatchTest,
    ::testing::Values(
        LostMatchCase{"missing", [](const fs::path& saved, const MatchData&) { fs::remove(saved); }},
        LostMatchCase{"empty", [](const fs::path& saved, const MatchData&) { Overwrite(saved, {}); }},
        LostMatchCase{"cut short",
                      [](const fs::path& saved, const MatchData& match) {
                          Bytes bytes = *EncodeMatch(match);
                          bytes.resize(bytes.size() / 2);
                          Overwrite(saved, bytes);
                      }},
        LostMatchCase{"a string running past the end",
                      [](const fs::path& saved, const MatchData& match) {
                          Bytes bytes = *EncodeMatch(match);
                          bytes.resize(40);
                          bytes[0] = 0xff;
                          bytes[1] = 0x7f;
                          Overwrite(saved, bytes);
                      }},
        LostMatchCase{"a folder in its place",
                      [](const fs::path& saved, const MatchData&) {
                          fs::remove(saved);
                          fs::create_directory(saved);
                      },
                      true},
        LostMatchCase{"GameData missing",
                      [](const fs::path& saved, const MatchData&) { fs::remove_all(saved.parent_path()); }}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST_F(StartupTest, AnUnreadablePlayerFileFailsAndLeavesTheMatch) {
    std::ofstream(Folders().Players() / "Bad") << "xy";
    rig.Set([](MatchData& m) { testing::SeatPlayers(m); });
    const MatchData before = rig.match();
    for (const std::string name : {"Bad", "Nobody", "../Bad", ""}) {
        rig.dialogs.messages.clear();
        EXPECT_EQ(rig.game.OpenPlayer(name), Game::OpenOutcome::Failed) << name;
        EXPECT_EQ(rig.dialogs.Texts(), (std::vector<std::string>{LoadText(kTextCannotRead), "ファイルが壊れています"}));
        for (const auto& message : rig.dialogs.messages) EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(rig.match(), before);
    }
}

// A player file copied from Windows keeps its code page 932 name, which is no UTF-8. It is its own
// player all the same: it resumes, saves and resumes again under that name, the name inside is
// written as the name's text, and nothing of the player whose file it copied is touched.
TEST_F(StartupTest, APlayerFileNamedInCodePage932IsItsOwnPlayer) {
    const std::string copied = "\x83\x7e\x83\x4c";  // ミキ in code page 932
    const MatchData tomo = WriteSavedMatch(WritePlayerFile("Tomo", kTrue));
    fs::copy_file(Folders().Players() / "Tomo", Folders().Players() / copied);
    fs::copy_file(Folders().Games() / "Tomo", Folders().Games() / copied);
    const Bytes tomoPlayer = *ReadFileBytes(Folders().Players() / "Tomo");
    const Bytes tomoGame = *ReadFileBytes(Folders().Games() / "Tomo");

    ASSERT_EQ(rig.game.OpenPlayer(copied), Game::OpenOutcome::Resumed);
    rig.game.ResumeRound();
    rig.game.RequestClose();
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.messages[0].text << "\n" << rig.dialogs.messages[0].details;
    ASSERT_TRUE(rig.view.quit) << "the match was saved";
    const MatchData closed = rig.match();
    EXPECT_EQ(closed.Player.Name, copied);

    EXPECT_EQ(ReadPlayer(Folders(), copied)->Name, "ミキ");
    EXPECT_EQ(ReadGame(Folders(), copied)->Player.Name, "ミキ");
    EXPECT_EQ(*ReadFileBytes(Folders().Players() / "Tomo"), tomoPlayer);
    EXPECT_EQ(*ReadFileBytes(Folders().Games() / "Tomo"), tomoGame);

    rig.game.LoadMatch(MatchData{});
    ASSERT_EQ(rig.game.OpenPlayer(copied), Game::OpenOutcome::Resumed);
    EXPECT_EQ(rig.match(), closed);
    EXPECT_NE(rig.match(), tomo);
}

// Every refusal of a file the user gave: the box says what it has always said, its details name
// the file and why, and nothing in the data folder changes.
struct RefusalCase {
    const char* what;
    std::function<void(StartupTest&)> setUp;
    std::function<void(Game&)> act;
    std::vector<int> texts;  // the boxes shown, in order; the first names the file
    std::string file;        // below the data folder
    std::string why;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class RefusalTest : public StartupTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    // Every entry below the data folder, with the bytes of each file.
    std::map<std::string, Bytes> Snapshot() {
        std::map<std::string, Bytes> entries;
        for (const auto& e : fs::recursive_directory_iterator(rig.folder.path())) {
            const std::string name = fs::relative(e.path(), rig.folder.path()).string();
            entries[name] = e.is_regular_file() ? *ReadFileBytes(e.path()) : Bytes{};
        }
        return entries;
    }
    void Put(const std::string& name, const Bytes& bytes) {
        std::ofstream(rig.folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_P(RefusalTest, NamesTheFileAndWhyAndChangesNoFile) {
    GetParam().setUp(*this);
    const std::map<std::string, Bytes> before = Snapshot();

    GetParam().act(rig.game);

    std::vector<std::string> texts;
    for (int number : GetParam().texts) texts.push_back(LoadText(number));
    ASSERT_EQ(rig.dialogs.Texts(), texts);
    const std::string& details = rig.dialogs.messages[0].details;
    EXPECT_THAT(details, ::testing::HasSubstr((rig.folder.path() / GetParam().file).string()));
    EXPECT_THAT(details, ::testing::HasSubstr(GetParam().why));
    for (std::size_t k = 1; k < rig.dialogs.messages.size(); ++k) EXPECT_EQ(rig.dialogs.messages[k].details, "");
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        RefusalCase{"a damaged player file", [](StartupTest& t) { static_cast<RefusalTest&>(t).Put("dobondata/Bad", {}); },
                    [](Game& g) { g.OpenPlayer("Bad"); }, {kTextCannotRead, kTextFileBroken}, "dobondata/Bad",
                    "the record ends early"},
        RefusalCase{"a missing player file", [](StartupTest&) {}, [](Game& g) { g.OpenPlayer("Nobody"); },
                    {kTextCannotRead, kTextFileBroken}, "dobondata/Nobody", "No such file or directory"},
        RefusalCase{"a damaged saved match",
                    [](StartupTest& t) {
                        t.WritePlayerFile("Sora", kTrue);
                        static_cast<RefusalTest&>(t).Put("GameData/Sora", {});
                    },
                    [](Game& g) { g.OpenPlayer("Sora"); }, {kTextNoGameData}, "GameData/Sora", "the record ends early"},
        RefusalCase{"a damaged opponent file", [](StartupTest& t) { static_cast<RefusalTest&>(t).Put("enemy/Bad", {1}); },
                    [](Game& g) { g.ChooseOpponents({"Ako", "Bad", "Chie"}); }, {kTextNoEnemy}, "enemy/Bad",
                    "the record ends early"},
        RefusalCase{"a taken name", [](StartupTest& t) { t.WritePlayerFile("Hana", kFalse); },
                    [](Game& g) { g.NewPlayer("Hana"); }, {kTextPlayerExists}, "dobondata/Hana", "exists"},
        RefusalCase{"a name code page 932 lacks", [](StartupTest&) {}, [](Game& g) { g.NewPlayer("안녕"); },
                    {kTextCannotCreate}, "dobondata/안녕", "U+C548"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

}  // namespace
}  // namespace pelmora

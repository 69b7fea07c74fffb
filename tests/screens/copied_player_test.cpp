// A player file copied outside the game is a player of its own: loaded through the start-up window,
// played and closed, it writes its own files, and the player whose file it copied finds every byte
// of theirs as it was.
#include <filesystem>
#include <map>

#include <QListWidget>

#include "engine/texts.h"
#include "screens/controls.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens_rig.h"
#include "storage/file_io.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;
namespace fs = std::filesystem;

class CopiedPlayerTest : public QObject {
    Q_OBJECT

private:
    // Tomo in the middle of a match: the player file and the saved match.
    static MatchData WriteTomo(Rig& rig) {
        MatchData saved;
        pelmora::testing::SeatPlayers(saved);
        for (EnemyData& e : saved.Enemies) e.FaceFile.clear();
        saved.Player.Name = "Tomo";
        saved.Player.InProgress = kTrue;
        saved.Player.Placings = {4, 3, 2, 1};
        saved.Player.TotalPoints = 120;
        saved.Player.Hand = Pile({"S9", "C4", "HK"});
        saved.Enemies[0].Hand = Pile({"HQ", "DQ"});
        saved.Enemies[1].Hand = Pile({"HJ", "DK"});
        saved.Enemies[2].Hand = Pile({"H3", "D4"});
        saved.Top = C("S5");
        saved.Deck = Pile({"C6", "C7", "C8", "C9", "D6", "D7", "D8", "D9", "H6", "H7", "H8", "H9"});
        saved.Forward = kTrue;
        saved.Turn = kHumanSeat;
        if (!WritePlayer(rig.folders, saved.Player).ok() || !WriteGame(rig.folders, saved).ok()) qFatal("cannot write Tomo");
        return saved;
    }

    // Every file below the data folder with its bytes.
    static std::map<std::string, Bytes> Files(const Rig& rig) {
        std::map<std::string, Bytes> files;
        for (const auto& e : fs::recursive_directory_iterator(rig.folder.path())) {
            if (e.is_regular_file()) files[fs::relative(e.path(), rig.folder.path()).string()] = *ReadFileBytes(e.path());
        }
        return files;
    }

private slots:
    void copyIsLoadedPlayedAndClosedWithoutTouchingTheOriginal_data() {
        QTest::addColumn<bool>("withSavedMatch");  // the saved match was copied too
        QTest::newRow("the player file alone") << false;
        QTest::newRow("the player file and the saved match") << true;
    }
    void copyIsLoadedPlayedAndClosedWithoutTouchingTheOriginal() {
        QFETCH(bool, withSavedMatch);
        Rig rig;
        rig.WriteOpponents({"Ako", "Bun", "Chie"});
        WriteTomo(rig);
        fs::copy_file(rig.folders.Players() / "Tomo", rig.folders.Players() / "Tomo-backup");
        if (withSavedMatch) fs::copy_file(rig.folders.Games() / "Tomo", rig.folders.Games() / "Tomo-backup");
        const std::map<std::string, Bytes> before = Files(rig);

        // Load of the copy: its own saved match, or none (text 906) and a new match.
        rig.screens.ShowStartup();
        StartupWindow* w = rig.screens.Startup();
        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, QStringLiteral("Tomo-backup"));
        // The list's summary names the player as the list does, by its file.
        QVERIFY2(w->lblSetsumei->text().startsWith(QStringLiteral("Tomo-backup:\r\n")), qPrintable(w->lblSetsumei->text()));
        Click(w->cmdLoadPlyFile);
        if (!withSavedMatch) {
            QCOMPARE(rig.dialogs.Texts(), std::vector<std::string>{LoadText(kTextNoGameData)});
            for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
            Click(w->cmdSetEnemy);
            Click(w->CmdOk[0]);
        }
        TableWindow* t = rig.table();
        QVERIFY(t && t->isVisible());
        QCOMPARE(t->Controls().lblPlayerName->text(), QStringLiteral("Tomo-backup"));

        // A few turns: the human draws, the opponents move.
        for (int turn = 0; turn < 3 && t->Controls().cmdcard->isEnabled(); ++turn) Click(t->Controls().cmdcard);
        QVERIFY(rig.scriptedPause.waits.size() >= 3);
        const MatchData played = rig.game.Match();
        t->close();
        QCOMPARE(rig.quits, 1);

        // Tomo's files, and every other file that was there, byte for byte.
        const std::map<std::string, Bytes> after = Files(rig);
        for (const auto& [name, bytes] : before) {
            if (name.find("Tomo-backup") != std::string::npos) continue;
            QVERIFY2(after.count(name) && after.at(name) == bytes, name.c_str());
        }
        // The copy's own two files hold its own name and the match it played.
        const Result<PlayerData> copy = ReadPlayer(rig.folders, "Tomo-backup");
        QVERIFY(copy.ok());
        QCOMPARE(copy->Name, std::string("Tomo-backup"));
        QCOMPARE(copy->InProgress, kTrue);
        const Result<MatchData> saved = ReadGame(rig.folders, "Tomo-backup");
        QVERIFY(saved.ok());
        QVERIFY(*saved == played);
    }
};

PELMORA_SCREENS_TEST_MAIN(CopiedPlayerTest)
#include "copied_player_test.moc"

// The start-up window: a new player through to a dealt table, the opponent choice, taking back a
// new player, loading a saved match or a player whose match has ended, the player summary, and the
// screen without an enemy folder.
#include <fstream>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "engine/texts.h"
#include "screens/controls.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens_rig.h"
#include "widgets/text.h"
#include <QLocale>

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

// Each test gets a fresh Rig from init, with four opponent files written out of order, and cleanup
// destroys it, so no window, file or dialog record carries over from one test to the next.
class StartupWindowTest : public QObject {
    Q_OBJECT

private:
    // Destroying the rig settles pending deletions, so cleanup leaves no window behind.
    std::unique_ptr<Rig> rig;

    StartupWindow* Open() {
        rig->screens.ShowStartup();
        // Returns what the screens hold, which becomes null once the window has handed over to the
        // table.
        return rig->screens.Startup();
    }

    // The window shown and active, so that keys go where the focus is.
    StartupWindow* OpenActive() {
        StartupWindow* w = Open();
        w->activateWindow();
        // A window that never becomes active only warns; the focus checks that follow then fail
        // with a clearer message.
        if (!QTest::qWaitForWindowActive(w)) qWarning("the start-up window did not become active");
        return w;
    }

    // The widgets that Tab reaches from the focus, going round once and a bit.
    static QSet<QWidget*> TabRound() {
        QSet<QWidget*> reached;
        // Eight presses go round the small frames more than once; the set drops repeats, so two
        // buttons give exactly two entries.
        for (int i = 0; i < 8; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // Without a focus widget there is nothing for Tab to move, so the round stops early.
            if (!focus) break;
            reached.insert(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return reached;
    }

    // NEW, the name, and three opponents chosen: the confirmation is in front.
    StartupWindow* UpToConfirmation(const QString& name) {
        StartupWindow* w = Open();
        // NEW, then the name, then three opponents; the name must not already have a player file.
        Click(w->cmdLN[0]);
        QTest::keyClicks(w->txtYourName, name);
        Click(w->cmdName);
        for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        return w;
    }

    void WritePlayerFile(const std::string& name, std::int16_t inProgress, std::array<std::int16_t, 4> placings) {
        PlayerData player;
        player.Name = name;
        // The same value the rig's clock starts at, so summaries show a known time.
        player.LastPlayed = 45000.5;
        player.InProgress = inProgress;
        player.Placings = placings;
        QVERIFY(WritePlayer(rig->folders, player).ok());
    }

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        // Written out of sorted order, so the list's sorting shows.
        rig->WriteOpponents({"Chie", "Ako", "Dai", "Bun"});
    }
    void cleanup() { rig.reset(); }

    void controlsLieWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("banner") << "Picture1" << QRect(0, 0, 4575, 855);
        QTest::newRow("explanation") << "lblSetsumei" << QRect(60, 975, 2175, 2235);
        QTest::newRow("Load Or New") << "FraStart" << QRect(2280, 960, 2295, 2055);
        QTest::newRow("Type your name") << "fraWhatname" << QRect(2280, 1200, 2295, 1815);
        QTest::newRow("Choose your file") << "FraPlayer" << QRect(2280, 1185, 2265, 1800);
        QTest::newRow("Choose Enemy") << "FraEnemy" << QRect(2280, 1440, 2295, 1695);
        QTest::newRow("IsitOk?") << "FraisitOk" << QRect(2280, 1680, 2295, 1575);
        QTest::newRow("NEW") << "cmdLN(0)" << QRect(180, 585, 675, 270);
        QTest::newRow("name box") << "txtYourName" << QRect(300, 630, 1845, 270);
        QTest::newRow("opponent list") << "FilEnemy" << QRect(150, 255, 1995, 810);
        QTest::newRow("player list") << "FilPlayer" << QRect(75, 405, 2145, 990);
        QTest::newRow("No!") << "CmdOk(1)" << QRect(1245, 675, 840, 270);
    }
    void controlsLieWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        StartupWindow* w = Open();
        // Array controls are found by object names such as "cmdLN(0)".
        auto* control = w->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(PlaceOf(control), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    // Places in pixels as written out by hand, so a fault of the conversion shows too.
    void controlsLieAtTheirPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // 15 twips make a pixel: 180, 585, 675 and 270 twips give 12, 39, 45 and 18 pixels.
        QTest::newRow("NEW") << "cmdLN(0)" << QRect(12, 39, 45, 18);              // 180, 585, 675 x 270
        QTest::newRow("Choose Enemy") << "FraEnemy" << QRect(152, 96, 153, 113);  // 2280, 1440, 2295 x 1695
    }
    void controlsLieAtTheirPixels() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        StartupWindow* w = Open();
        auto* control = w->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(PlaceOf(control), pixels);
        // 4590 / 15 = 306 and 3270 / 15 = 218.
        QCOMPARE(w->size(), QSize(306, 218));  // 4590 x 3270
    }

    void freshWindowShowsOnlyLoadOrNewWithSortedLists() {
        std::filesystem::create_directories(rig->folders.Enemy() / "folder");
        // Neither this subfolder nor this temporary-named file may be listed, while the plain dot
        // file ".Eri" is.
        std::ofstream(rig->folders.Enemy() / ".pelmora-12-0.tmp") << "left by a save that was killed";
        std::ofstream(rig->folders.Enemy() / ".Eri") << "x";
        StartupWindow* w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Pelmora　スタートアップ"));
        QCOMPARE(w->size(), QSize(Px(4590), Px(3270)));
        QVERIFY(w->FraStart->isVisible());
        for (QWidget* f : {static_cast<QWidget*>(w->fraWhatname), static_cast<QWidget*>(w->FraPlayer),
                           static_cast<QWidget*>(w->FraEnemy), static_cast<QWidget*>(w->FraisitOk)}) {
            QVERIFY(!f->isVisible());
        }
        QStringList names;
        for (int i = 0; i < w->FilEnemy->count(); ++i) names << w->FilEnemy->item(i)->text();
        // ".Eri" sorts first, then the names written out of order in init.
        QCOMPARE(names, QStringList({".Eri", "Ako", "Bun", "Chie", "Dai"}));
        // Front to back: IsitOk?, Choose Enemy, Type your name, Choose your file, Load Or New.
        const QObjectList order = w->children();
        // A later child is stacked in front of an earlier one, so a larger index means nearer the
        // front.
        QVERIFY(order.indexOf(w->FraisitOk) > order.indexOf(w->FraEnemy));
        QVERIFY(order.indexOf(w->FraEnemy) > order.indexOf(w->fraWhatname));
        QVERIFY(order.indexOf(w->fraWhatname) > order.indexOf(w->FraPlayer));
        QVERIFY(order.indexOf(w->FraPlayer) > order.indexOf(w->FraStart));
    }

    void newPlayerChoosesThreeOpponentsAndGetsADealtTable() {
        StartupWindow* w = Open();
        Click(w->cmdLN[0]);
        QVERIFY(w->fraWhatname->isVisible());
        QTest::keyClicks(w->txtYourName, QStringLiteral(" Taro"));
        QTest::keyClick(w->txtYourName, Qt::Key_Return);  // Enter presses "名前を入力"
        // The leading blank is kept in the file name.
        QVERIFY(std::filesystem::exists(rig->folders.Players() / " Taro"));  // taken with its blank
        QVERIFY(w->FraEnemy->isVisible());
        // Clicked lowest first: the seats still follow the list from the top.
        for (const char* e : {"Dai", "Ako", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        QVERIFY(w->FraisitOk->isVisible());
        QCOMPARE(rig->game.Match().Enemies[0].Name, std::string("Ako"));
        QCOMPARE(rig->game.Match().Enemies[1].Name, std::string("Chie"));
        QCOMPARE(rig->game.Match().Enemies[2].Name, std::string("Dai"));

        Click(w->CmdOk[0]);
        QVERIFY(rig->screens.Startup() == nullptr);
        // The start-up window is hidden at once and deleted only once Settle runs the queued
        // deletion.
        QVERIFY(!w->isVisible());
        TableWindow* t = rig->table();
        QVERIFY(t && t->isVisible());
        QCOMPARE(t->Controls().lblE2name->text(), QStringLiteral("Chie"));
        QCOMPARE(t->Controls().lblPlayerName->text(), QStringLiteral(" Taro"));
        QCOMPARE(t->Controls().lblSerifu->text(), QStringLiteral("Pelmora Start!"));
        QCOMPARE(t->Controls().lblGokei->text(), QString::number(HandSum(rig->game.Match().Player.Hand)));
        QVERIFY(t->Controls().Command4[4]->isVisible() && !t->Controls().Command4[5]->isVisible());
        QCOMPARE(rig->dialogs.messages.size(), std::size_t{0});
        QPointer<StartupWindow> gone(w);
        Settle();
        QVERIFY(gone.isNull());
    }

    void emptyNameAndWrongNumberOfOpponentsAreRefused() {
        StartupWindow* w = Open();
        Click(w->cmdLN[0]);
        Click(w->cmdName);
        // The empty name is refused before any player file is written.
        QVERIFY(rig->dialogs.Shown("名前を入力してください", MessageIcon::None));
        QVERIFY(ListFolderFiles(rig->folders.Players()).empty());
        QTest::keyClicks(w->txtYourName, QStringLiteral("Taro"));
        Click(w->cmdName);
        // Two opponents are refused, and so is a second wrong count, each with its own message
        // after the one for the empty name.
        for (const char* e : {"Ako", "Bun"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        for (const char* e : {"Chie", "Dai"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        QCOMPARE(rig->dialogs.messages.size(), std::size_t{3});
        QCOMPARE(rig->dialogs.messages[1].text, LoadText(kTextNeedThree));
        QCOMPARE(rig->dialogs.messages[2].icon, MessageIcon::Warning);
        QVERIFY(!w->FraisitOk->isVisible());
        // Neither attempt seated anyone.
        QCOMPARE(rig->game.Match().Enemies[0].Name, std::string());
    }

    void noTakesBackOnlyThePlayerThatNewCreated() {
        WritePlayerFile("Hana", kFalse, {1, 0, 0, 2});
        StartupWindow* w = UpToConfirmation(QStringLiteral("Taro"));
        // Even if the name box (out of reach behind the front frames) named another player's file,
        // that file stays.
        w->txtYourName->setText(QStringLiteral("Hana"));
        Click(w->CmdOk[1]);
        QVERIFY(!std::filesystem::exists(rig->folders.Players() / "Taro"));
        QVERIFY(std::filesystem::exists(rig->folders.Players() / "Hana"));
        QVERIFY(w->FraStart->isVisible());
        for (QWidget* f : {static_cast<QWidget*>(w->fraWhatname), static_cast<QWidget*>(w->FraEnemy),
                           static_cast<QWidget*>(w->FraisitOk), static_cast<QWidget*>(w->FraPlayer)}) {
            QVERIFY(!f->isVisible());
        }
        // The name is free again.
        Click(w->cmdLN[0]);
        w->txtYourName->setText(QStringLiteral("Taro"));
        Click(w->cmdName);
        QVERIFY(w->FraEnemy->isVisible());
        QVERIFY(rig->dialogs.messages.empty());
    }

    void playerWhoseMatchEndedStartsANewMatchKeepingPlacings() {
        // No match in progress, so Load leads on to choosing opponents.
        WritePlayerFile("Hana", kFalse, {1, 0, 0, 2});
        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, QStringLiteral("Hana"));
        Click(w->cmdLoadPlyFile);
        QVERIFY(rig->dialogs.messages.empty());
        QVERIFY(w->FraEnemy->isVisible());
        for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        // "No!" here never deletes the existing player's file.
        Click(w->CmdOk[1]);
        QVERIFY(std::filesystem::exists(rig->folders.Players() / "Hana"));

        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, QStringLiteral("Hana"));
        Click(w->cmdLoadPlyFile);
        // Pressed without new clicks, since the opponents chosen before are still selected.
        Click(w->cmdSetEnemy);  // the selection of before is kept
        Click(w->CmdOk[0]);
        QVERIFY(rig->table() && rig->table()->isVisible());
        QCOMPARE(rig->table()->Controls().lblPlayerName->text(), QStringLiteral("Hana"));
        const PlayerData& player = rig->game.Match().Player;
        QCOMPARE(player.Placings, (std::array<std::int16_t, 4>{1, 0, 0, 2}));
        // Confirming marks the match as in progress and starts the totals at zero while the
        // placings stay.
        QCOMPARE(player.InProgress, kTrue);
        QCOMPARE(player.TotalPoints, std::int16_t{0});
    }

    void savedMatchIsResumedAtAnOpponentsTurn() {
        MatchData saved;
        pelmora::testing::SeatPlayers(saved);
        for (EnemyData& e : saved.Enemies) e.FaceFile.clear();
        saved.Player.Name = "Mio";
        saved.Player.InProgress = kTrue;
        saved.Player.Hand = Pile({"S9", "C4"});
        saved.Enemies[0].Hand = Pile({"HK", "DQ"});
        // With both of these hands unable to play on S5, seats 1 and 2 draw and the game reaches
        // the human without a card being played.
        saved.Enemies[1].Hand = Pile({"HQ", "DK"});   // nothing fits on S5: both draw
        saved.Enemies[2].Hand = Pile({"H3", "D4"});
        saved.Top = C("S5");
        saved.Deck = Pile({"C6", "C7", "C8", "C9"});
        saved.Forward = kTrue;
        // The saved turn starts at seat 1, so loading plays two opponents before handing over.
        saved.Turn = 1;
        QVERIFY(WritePlayer(rig->folders, saved.Player).ok());
        QVERIFY(WriteGame(rig->folders, saved).ok());

        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        QVERIFY(w->FraPlayer->isVisible());
        ClickEntry(w->FilPlayer, QStringLiteral("Mio"));
        // Choosing an entry shows its summary before anything is loaded.
        QVERIFY(w->lblSetsumei->text().startsWith(QStringLiteral("Mio:\r\n")));
        Click(w->cmdLoadPlyFile);

        QVERIFY(rig->screens.Startup() == nullptr);
        TableWindow* t = rig->table();
        QVERIFY(t && t->isVisible());
        // One scripted wait of 1000 per opponent move.
        QCOMPARE(rig->scriptedPause.waits, (std::vector<int>{1000, 1000}));  // seats 1 and 2 moved
        QCOMPARE(rig->game.Match().Turn, std::int16_t{3});
        QCOMPARE(t->Controls().lblSysmsg->text(), QStringLiteral("あなたの番です"));
        QVERIFY(t->Controls().Command2[2]->isVisible() && t->Controls().Command3[2]->isVisible());
        QVERIFY(!t->Controls().Command1[2]->isVisible());
        // Four cards in the deck less seat 1's draw.
        QCOMPARE(t->Controls().lblNokori->text(), QStringLiteral("3"));  // counted when seat 2 began
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("S5"));
        QVERIFY(t->Controls().Command4[0]->isEnabled() && t->Controls().cmdcard->isEnabled());
        QVERIFY(rig->dialogs.messages.empty());
    }

    void loadRefusals_data() {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        const QString broken = QStringLiteral("ファイルが壊れています");
        QTest::newRow("nothing selected") << false << QByteArray() << QStringList{"選択してください"};
        QTest::newRow("unreadable player file")
            << true << QByteArray("xy") << QStringList{QString::fromStdString(LoadText(kTextCannotRead)), broken};
    }
    void loadRefusals() {
        QFETCH(bool, select);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        // The empty row writes no file, so the list holds no entry to choose.
        if (!content.isEmpty()) {
            std::ofstream(rig->folders.Players() / "Sora", std::ios::binary) << content.toStdString();
        }
        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        if (select) ClickEntry(w->FilPlayer, QStringLiteral("Sora"));
        // Clears what opening the window showed, so only the messages of Load are compared.
        rig->dialogs.messages.clear();
        Click(w->cmdLoadPlyFile);
        QStringList shown;
        for (const std::string& t : rig->dialogs.Texts()) shown << QString::fromStdString(t);
        QCOMPARE(shown, messages);
        // A refused load leaves the player frame in front, opens no table and does not end the
        // program.
        QVERIFY(rig->screens.Startup() == w && w->FraPlayer->isVisible());
        QVERIFY(rig->table() == nullptr);
        QCOMPARE(rig->dialogs.endProcessCalls, 0);
    }

    // A player file that says a match is in progress while its saved match is missing or damaged
    // (a close killed between its two writes, a full disk, a lost file): text 906, then the player
    // plays a new match with its placings instead of being locked out.
    void savedMatchThatCannotBeReadStartsANewMatch_data() {
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("damaged") << QByteArray("not a saved match");
    }
    void savedMatchThatCannotBeReadStartsANewMatch() {
        QFETCH(QByteArray, saved);
        WritePlayerFile("Sora", kTrue, {2, 0, 1, 0});
        // The missing row writes no saved game at all.
        if (!saved.isEmpty()) std::ofstream(rig->folders.Games() / "Sora", std::ios::binary) << saved.toStdString();
        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, QStringLiteral("Sora"));
        Click(w->cmdLoadPlyFile);
        // Only the no-game-data text appears, shown as an error.
        QCOMPARE(rig->dialogs.Texts(), std::vector<std::string>{LoadText(kTextNoGameData)});
        QCOMPARE(rig->dialogs.messages[0].icon, MessageIcon::Error);
        QVERIFY(w->FraEnemy->isVisible() && w->FraEnemy->isEnabled());

        for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        QVERIFY(w->FraisitOk->isVisible());
        Click(w->CmdOk[0]);
        QVERIFY(rig->screens.Startup() == nullptr);
        QVERIFY(rig->table() && rig->table()->isVisible());
        QCOMPARE(rig->table()->Controls().lblPlayerName->text(), QStringLiteral("Sora"));
        const PlayerData& player = rig->game.Match().Player;
        QCOMPARE(player.Placings, (std::array<std::int16_t, 4>{2, 0, 1, 0}));
        QCOMPARE(player.TotalPoints, std::int16_t{0});
        // A fresh five-card hand is dealt for the new match.
        QCOMPARE(player.Hand.Size(), 5);
        QCOMPARE(rig->dialogs.messages.size(), std::size_t{1});
    }

    // An opponent file that cannot be read ends the program once the user has closed text 904;
    // nothing is saved.
    void unreadableOpponentEndsTheProgramAfterItsMessage() {
        // A file cut short to three bytes cannot be read as an opponent.
        std::ofstream(rig->folders.Enemy() / "Bun", std::ios::binary | std::ios::trunc) << "cut";
        StartupWindow* w = UpToConfirmation(QStringLiteral("Taro"));
        QCOMPARE(rig->dialogs.Texts(), std::vector<std::string>{LoadText(kTextNoEnemy)});
        QCOMPARE(rig->dialogs.messages[0].icon, MessageIcon::Error);
        QCOMPARE(rig->dialogs.endProcessCalls, 1);
        // The program is ended once, after exactly one message, so the user saw the text first.
        QCOMPARE(rig->dialogs.messagesBeforeEnd, 1);
        QVERIFY(!w->FraisitOk->isVisible());
        QVERIFY(rig->table() == nullptr);
        QVERIFY(ListFolderFiles(rig->folders.Games()).empty());
        // Ending goes through the dialogs, not through the screens' quitProgram.
        QCOMPARE(rig->quits, 0);
    }

    void summaryHasSevenLinesAndAnUnreadableFileItsOwnWording() {
        WritePlayerFile("ABC", kFalse, {0, 0, 0, 0});
        // A one-byte player file cannot be read.
        std::ofstream(rig->folders.Players() / "Bad", std::ios::binary) << "1";
        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, QStringLiteral("ABC"));
        // The time text comes from the same function, whose format is tested below.
        const QString when = StartupWindow::DateTimeText(45000.5);
        QCOMPARE(w->lblSetsumei->text(),
                 QStringLiteral("ABC:\r\n前回試合時刻: ") + when +
                     QStringLiteral("\r\nランキング\r\n一位:0\r\n二位:0\r\n三位:0\r\n四位:0"));
        ClickEntry(w->FilPlayer, QStringLiteral("Bad"));
        // An unreadable file puts the cannot-read text in the summary, with no dialog.
        QCOMPARE(w->lblSetsumei->text(), QString::fromStdString(LoadText(kTextCannotRead)));
        QVERIFY(rig->dialogs.messages.empty());
        QCOMPARE(rig->dialogs.endProcessCalls, 0);
        Click(w->cmdReturn);
        QVERIFY(!w->FraPlayer->isVisible());
        // Returning keeps the last summary text on screen.
        QCOMPARE(w->lblSetsumei->text(), QString::fromStdString(LoadText(kTextCannotRead)));
    }

    void lastPlayedIsShownAsADateAndTime_data() {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QString>("expected");
        // Day 0 is 1899/12/30 at midnight.
        QTest::newRow("the epoch") << 0.0 << QStringLiteral("1899/12/30 0:00:00");
        QTest::newRow("noon") << 45000.5 << QStringLiteral("2023/03/15 12:00:00");
        // 0.8125 of a day is 19.5 hours, hence 19:30.
        QTest::newRow("evening") << 45000.8125 << QStringLiteral("2023/03/15 19:30:00");
        // Before the epoch the whole part counts back a day and the fraction still counts forward:
        // -1.25 gives the 29th at 6:00.
        QTest::newRow("before the epoch") << -1.25 << QStringLiteral("1899/12/29 6:00:00");
        // A value with no date, NaN or one too large, gives an empty text.
        QTest::newRow("no number") << std::nan("") << QString();
        QTest::newRow("beyond any date") << 1e12 << QString();
    }
    void lastPlayedIsShownAsADateAndTime() {
        QFETCH(double, ole);
        QFETCH(QString, expected);
        // The Japanese form whatever the system's locale says.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString shown = StartupWindow::DateTimeText(ole);
        // The default is restored before comparing, so a failed compare leaves no changed locale
        // behind.
        QLocale::setDefault(before);
        QCOMPARE(shown, expected);
    }

    void missingEnemyFolderBlocksTheScreen() {
        std::filesystem::remove_all(rig->folders.Enemy());
        // The players folder goes too, to show that opening the window creates it again.
        std::filesystem::remove_all(rig->folders.Players());
        StartupWindow* w = Open();
        QCOMPARE(rig->dialogs.messages.size(), std::size_t{1});
        QVERIFY(rig->dialogs.Shown("enemyフォルダがありません。ゲームを開始できません。", MessageIcon::Error));
        QCOMPARE(w->lblSetsumei->text(), QStringLiteral("敵ファイルがみつからないのでゲームが開始できません。\r\n"
                                                        "終了して、enemyフォルダを確かめてください。"));
        // The explanation is stretched to the whole window's width.
        QCOMPARE(w->lblSetsumei->width(), w->width());
        QVERIFY(!w->FraStart->isVisible());
        QVERIFY(std::filesystem::is_directory(rig->folders.Players()));
        QCOMPARE(w->FilEnemy->count(), 0);
    }

    void onlyTheFrontFrameTakesKeys() {
        StartupWindow* w = OpenActive();
        // From the fresh window Tab reaches only NEW and Load.
        QCOMPARE(TabRound(), (QSet<QWidget*>{w->cmdLN[0], w->cmdLN[1]}));
        Click(w->cmdLN[0]);
        // As the default button, the name button is pressed by Return in the name box.
        QVERIFY(w->cmdName->isDefault());
        QTest::keyClicks(w->txtYourName, QStringLiteral("Taro"));
        QTest::keyClick(w->txtYourName, Qt::Key_Return);
        QVERIFY(w->FraEnemy->isVisible());

        // "Choose Enemy" in front: Tab goes round its controls alone.
        QVERIFY(w->FraEnemy->isEnabled());
        // The frames behind the one in front are disabled, and the name button stops being the
        // default.
        QVERIFY(!w->fraWhatname->isEnabled() && !w->FraStart->isEnabled());
        QVERIFY(!w->cmdName->isDefault());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->FilEnemy));
        QCOMPARE(TabRound(), (QSet<QWidget*>{w->FilEnemy, w->cmdSetEnemy}));
        // Keys sent to the covered controls do nothing: no second name, no second player file.
        QTest::keyClicks(w->txtYourName, QStringLiteral("Jiro"));
        QTest::keyClick(w->cmdName, Qt::Key_Space);
        QTest::keyClick(w->cmdLN[0], Qt::Key_Space);
        // Return in the list presses nothing.
        QTest::keyClick(w->FilEnemy, Qt::Key_Return);  // Enter in the list presses no button
        QCOMPARE(w->txtYourName->text(), QStringLiteral("Taro"));
        // Only the one player file exists, so none of the keys above created another.
        QCOMPARE(ListFolderFiles(rig->folders.Players()), std::vector<std::string>{"Taro"});
        QVERIFY(rig->dialogs.messages.empty());

        for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        QVERIFY(!w->FraEnemy->isEnabled());
        // With opponents confirmed, only the confirmation's buttons take Tab.
        QCOMPARE(TabRound(), (QSet<QWidget*>{w->CmdOk[0], w->CmdOk[1]}));
        // The disabled opponent button ignores Space, and no message appears.
        QTest::keyClick(w->cmdSetEnemy, Qt::Key_Space);
        QVERIFY(rig->dialogs.messages.empty());

        // "No!" hands the keys back to "Load Or New", where Enter presses the focused button.
        QTest::keyClick(w->CmdOk[1], Qt::Key_Space);
        QVERIFY(!w->FraisitOk->isVisible());
        QVERIFY(w->FraStart->isEnabled());
        // The focus goes back to NEW.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmdLN[0]));
        QCOMPARE(TabRound(), (QSet<QWidget*>{w->cmdLN[0], w->cmdLN[1]}));
        // Return presses NEW, bringing the name frame to the front with the focus in the name box.
        QTest::keyClick(w->cmdLN[0], Qt::Key_Return);
        QVERIFY(w->fraWhatname->isVisible() && w->fraWhatname->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtYourName));
        // The earlier "No!" removed Taro's file.
        QVERIFY(ListFolderFiles(rig->folders.Players()).empty());
    }

    void playerListTakesTheFocusWithoutAnEntryLookingChosen() {
        WritePlayerFile("Hana", kFalse, {0, 0, 0, 0});
        WritePlayerFile("Mio", kFalse, {0, 0, 0, 0});
        StartupWindow* w = OpenActive();
        Click(w->cmdLN[1]);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->FilPlayer));
        // The list has the focus yet no entry is current or selected, so none looks chosen before
        // the user picks one.
        QVERIFY(w->FilPlayer->currentItem() == nullptr);
        QVERIFY(w->FilPlayer->selectedItems().isEmpty());
        QVERIFY(!w->FraStart->isEnabled());
        QCOMPARE(TabRound(), (QSet<QWidget*>{w->FilPlayer, w->cmdReturn, w->cmdLoadPlyFile}));
        Click(w->cmdReturn);
        QVERIFY(w->FraStart->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmdLN[1]));
    }

    // The summary shows the list's current entry however it became current: by a click, by the
    // arrow keys or by Home and End. Load then opens the player whose summary is on screen.
    void summaryFollowsTheCurrentEntryChosenByKeys() {
        WritePlayerFile("Hana", kTrue, {1, 0, 0, 0});
        WritePlayerFile("Mio", kFalse, {0, 2, 0, 0});
        WritePlayerFile("Sora", kFalse, {0, 0, 3, 0});
        StartupWindow* w = OpenActive();
        // Tab moves from NEW to Load, and Space presses it.
        QTest::keyClick(w->cmdLN[0], Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // "Load"
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->FilPlayer));
        ClickEntry(w->FilPlayer, QStringLiteral("Hana"));
        QVERIFY(w->lblSetsumei->text().startsWith(QStringLiteral("Hana:")));
        // Down makes the next entry current and refreshes the summary, as a click would.
        QTest::keyClick(w->FilPlayer, Qt::Key_Down);
        QCOMPARE(w->FilPlayer->currentItem()->text(), QStringLiteral("Mio"));
        QVERIFY2(w->lblSetsumei->text().startsWith(QStringLiteral("Mio:")), qPrintable(w->lblSetsumei->text()));
        QTest::keyClick(w->FilPlayer, Qt::Key_End);
        QVERIFY(w->lblSetsumei->text().startsWith(QStringLiteral("Sora:")));
        // Sora's third place shows as 3 in the last lines.
        QVERIFY(w->lblSetsumei->text().endsWith(QStringLiteral("三位:3\r\n四位:0")));
        QTest::keyClick(w->FilPlayer, Qt::Key_Up);
        QVERIFY(w->lblSetsumei->text().startsWith(QStringLiteral("Mio:")));
        // Mio has no match in progress: Load goes on to a new match for the player on screen.
        Click(w->cmdLoadPlyFile);
        QVERIFY(w->FraEnemy->isVisible());
        QCOMPARE(rig->game.Match().Player.Name, std::string("Mio"));
    }

    // Names copied from Windows are code page 932 bytes, which are no UTF-8: an entry is used by
    // its file name's bytes, not by the text it shows.
    void fileNamesThatAreNotUtf8AreUsedByTheirBytes() {
        // These bytes are not valid UTF-8, so they work only as a raw file name.
        const std::string raw("\x83\x65");  // "テ" in code page 932
        EnemyData te;
        te.Name = "テ";
        QVERIFY(WriteEnemyFile(rig->folders.Enemy() / raw, te));
        WritePlayerFile("テ", kFalse, {2, 0, 0, 0});
        // The player file is renamed to the raw bytes, so it is found only by its bytes.
        std::filesystem::rename(rig->folders.Players() / "テ", rig->folders.Players() / raw);
        // The entry is clicked by the text the list shows for those bytes.
        const QString shown = widgets::FileNameText(raw);

        StartupWindow* w = Open();
        Click(w->cmdLN[1]);
        ClickEntry(w->FilPlayer, shown);
        QVERIFY2(w->lblSetsumei->text().startsWith(QStringLiteral("テ:\r\n")), qPrintable(w->lblSetsumei->text()));
        Click(w->cmdLoadPlyFile);
        QVERIFY(w->FraEnemy->isVisible());
        // The placings read back show that the file behind the entry was found.
        QCOMPARE(rig->game.Match().Player.Placings[0], std::int16_t{2});

        for (const QString& e : {QStringLiteral("Ako"), QStringLiteral("Bun"), shown}) ClickEntry(w->FilEnemy, e);
        Click(w->cmdSetEnemy);
        QVERIFY(rig->dialogs.messages.empty());
        QCOMPARE(rig->dialogs.endProcessCalls, 0);
        QVERIFY(w->FraisitOk->isVisible());
        QCOMPARE(rig->game.Match().Enemies[2].Name, std::string("テ"));  // listed after the ASCII names
    }

    void closingTheWindowEndsTheProgram() {
        StartupWindow* w = Open();
        w->close();
        // Closing the start-up window asks the program to end once.
        QCOMPARE(rig->quits, 1);
    }
};

PELMORA_SCREENS_TEST_MAIN(StartupWindowTest)
#include "startup_window_test.moc"

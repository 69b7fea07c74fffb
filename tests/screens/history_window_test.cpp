// The 戦績 window: every figure of a small handmade history in its place, the opponents' table by
// name and by file, the charts, "記録なし" beside the player file's placings, the export and the
// reset, and the two ways in (the table's menu, the start-up screen's player list).
#include <QAction>
#include <QContextMenuEvent>
#include <QTimer>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

#include "chronicle/chronicle.h"
#include "engine/texts.h"
#include "screens/controls.h"
#include "screens/history_window.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens_rig.h"
#include "storage/history.h"
#include "storage/history_csv.h"
#include "storage/history_support.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::Dobon;
using pelmora::testing::MatchPlan;
using pelmora::testing::Record;
using pelmora::testing::Seats;
using pelmora::testing::WentOut;

namespace {

// Answers the export's save dialog with a path set beforehand, or cancels.
class FakeSaveDialog final : public SaveFileDialog {
public:
    // What Save returns; left empty it stands for a cancelled dialog, so the export writes nothing
    // and shows no message.
    std::optional<std::filesystem::path> answer;
    QString proposed;
    // How many times the export opened the dialog; the cancelled-export check relies on it
    // reaching 1.
    int asked = 0;
    // Records the suggested file name in proposed and hands back the preset answer; the parent
    // widget, caption and filter are ignored.
    std::optional<std::filesystem::path> Save(QWidget*, const QString&, const QString&, const QString&,
                                              const QString& proposedName) override {
        ++asked;
        proposed = proposedName;
        return answer;
    }
};

// Fetches numbered text through LoadText as a QString, so checks compare against the same text the
// screens load.
QString T(int number) { return QString::fromStdString(LoadText(number)); }

// Reads the whole file in binary mode, so byte-for-byte comparisons also cover line endings.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init for each test, so every test starts from an empty data folder and a fresh
    // set of screens.
    std::unique_ptr<Rig> rig;
    std::unique_ptr<Chronicle> chronicle;
    // Kept as a member so the pointer given to SetSaveDialog stays valid while init overwrites its
    // state.
    FakeSaveDialog save;

    // The history store's file inside the rig's data root, shared by the Chronicle and
    // WriteHistory.
    std::filesystem::path HistoryFile() const { return HistoryStore::FileIn(rig->folders.Root()); }

    // Writes only a player file. Its placings, given first to fourth, differ on purpose from the
    // history's, so a check can tell which one a label shows.
    void WritePlayerFile(const std::string& name, std::array<std::int16_t, 4> placings) {
        PlayerData player;
        player.Name = name;
        // The same value the Chronicle's clock returns in init.
        player.LastPlayed = 45000.5;
        player.Placings = placings;
        QVERIFY(WritePlayer(rig->folders, player).ok());
    }

    // Taro's three matches, Hana's one. Taro: first in the first, fourth in the second, the third
    // left unfinished; Ako called Dobon on him once, he called Dobon on Bun once, he went out once.
    // The first match knows two opponents' files, the second all three, the third none (a resumed
    // match). Bun played the two finished ones from two different files.
    void WriteHistory() {
        // Each Record call adds one match; Flush must report Written, or the window would read an
        // empty history.
        HistoryStore store(HistoryFile());
        // Seats list the three opponents' names, then the files they played from (empty means
        // unknown), then the human. The placing array follows that seat order, so here Taro is
        // first and Ako second.
        Record(store, MatchPlan{"Taro", Seats({"Ako", "Bun", "Chie"}, {"Ako", "Bun", ""}, "Taro"),
                                {WentOut(3, 0), Dobon(0, 3, 40)}, std::array{2, 3, 4, 1}, {50, 60, 70, 40}});
        Record(store, MatchPlan{"Taro", Seats({"Ako", "Bun", "Dan"}, {"Ako", "Bun-2", "Dan"}, "Taro"),
                                {Dobon(3, 1, 30), WentOut(0, 25)}, std::array{1, 2, 3, 4}, {20, 30, 45, 55}});
        // No placings, so this match counts as unfinished. It adds one round and no files.
        Record(store, MatchPlan{"Taro", Seats({"Ako", "Bun", "Chie"}, {"", "", ""}, "Taro"), {WentOut(1, 10)},
                                std::nullopt, {}});
        // Hana's match is the only way to tell that figures, exports and resets are limited to one
        // player.
        Record(store, MatchPlan{"Hana", Seats({"Ako", "Bun", "Chie"}, {"Ako", "Bun", "Chie"}, "Hana"),
                                {WentOut(3, 0)}, std::array{2, 3, 4, 1}, {30, 40, 50, 0}});
        QCOMPARE(store.Flush(), HistoryWrite::Written);
    }

    // Goes through the screens object, the same path a menu uses. Calling it again reuses the
    // window already open.
    HistoryWindow* Show(const std::string& player) {
        rig->screens.ShowHistory(player);
        HistoryWindow* w = rig->screens.History();
        if (w == nullptr) qFatal("no 戦績 window");
        return w;
    }

    // An empty file name returns the opponent's top-level row; otherwise it returns the child row
    // captioned with that file. It returns nullptr when neither is found.
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& opponent, const QString& file) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            if (top->text(0) != opponent) continue;
            if (file.isEmpty()) return top;
            for (int k = 0; k < top->childCount(); ++k)
                if (top->child(k)->text(0) == file) return top->child(k);
        }
        return nullptr;
    }

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        // A fixed clock and the rig's fake dialogs keep the Chronicle's output predictable.
        chronicle = std::make_unique<Chronicle>(HistoryFile(), [] { return 45000.5; }, &rig->dialogs);
        rig->screens.SetChronicle(chronicle.get());
        rig->screens.SetSaveDialog(&save);
        // Clears the answer, the count and the proposed name that an earlier test may have left
        // behind.
        save = FakeSaveDialog{};
    }
    void cleanup() {
        // Deletes the history window while the screens object still exists. The rig then goes
        // before the Chronicle, so the screens never hold a pointer to a freed Chronicle.
        delete rig->screens.History();
        rig.reset();
        chronicle.reset();
    }

    void showsEachFigureOfTheHistory_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // Three matches, two of them finished. Percentages and averages use only the finished two.
        QTest::newRow("matches") << "lblMatches" << "3試合（うち最後まで遊んだのは2試合）";
        QTest::newRow("first places") << "lblPlace1" << "1回（50.0％）";
        QTest::newRow("second places") << "lblPlace2" << "0回（0.0％）";
        QTest::newRow("third places") << "lblPlace3" << "0回（0.0％）";
        QTest::newRow("fourth places") << "lblPlace4" << "1回（50.0％）";
        // The finished placings are 1 and 4, so (1+4)/2 gives 2.50. Each of first and fourth is 1
        // of 2, or 50.0%.
        QTest::newRow("average place") << "lblAveragePlace" << "2.50位";
        QTest::newRow("best total") << "lblBestTotal" << "40点";
        QTest::newRow("worst total") << "lblWorstTotal" << "55点";
        QTest::newRow("run of first places") << "lblFirstRun" << "1試合";
        // There are 2+2+1 rounds in the three matches, the unfinished one included.
        QTest::newRow("rounds") << "lblRounds" << "5";
        QTest::newRow("rounds gone out") << "lblRoundsOut" << "1";
        QTest::newRow("rounds won by Dobon") << "lblRoundsDobon" << "1";
        QTest::newRow("rounds lost to Dobon") << "lblRoundsDobonLost" << "1";
        QTest::newRow("points per round") << "lblRoundPoints" << "21.0点";
    }
    void showsEachFigureOfTheHistory() {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        WriteHistory();
        // The file says 3/1/0/2, while the history gives 1/0/0/1. The lblPlacings check only
        // passes when the file's numbers are shown.
        WritePlayerFile("Taro", {3, 1, 0, 2});
        HistoryWindow* w = Show("Taro");
        QVERIFY(w->isVisible());
        QVERIFY(w->figuresPanel->isVisible());
        QVERIFY(!w->lblNoRecord->isVisible());
        auto* value = w->findChild<QLabel*>(label);
        QVERIFY(value != nullptr);
        QCOMPARE(value->text(), shown);
        // The placings are the player file's, not the history's.
        QVERIFY(w->lblPlacings->text().endsWith(QStringLiteral("1位 3回　2位 1回　3位 0回　4位 2回")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Taroの戦績"));
    }

    void showsEachOpponentByNameAndByFile_data() {
        QTest::addColumn<QString>("opponent");
        QTest::addColumn<QString>("file");  // empty: the opponent's own line
        QTest::addColumn<QStringList>("columns");  // matches, their place, mine, Dobons on me, by me, my firsts
        // Ako played all three matches and placed 2 then 1 in the finished ones, giving 1.50.
        // Taro's own average across them is 2.50.
        QTest::newRow("Ako, all") << "Ako" << "" << QStringList{"3", "1.50位", "2.50位", "1", "0", "1"};
        // The file count is 2 because the third match knew no opponent files.
        QTest::newRow("Ako, its file") << "Ako" << "ファイル：Ako" << QStringList{"2", "1.50位", "2.50位", "1", "0", "1"};
        QTest::newRow("Bun, all") << "Bun" << "" << QStringList{"3", "2.50位", "2.50位", "0", "1", "1"};
        // Bun's first file appears only in the first match, where Bun placed 3rd and Taro 1st.
        QTest::newRow("Bun, first file") << "Bun" << "ファイル：Bun" << QStringList{"1", "3.00位", "1.00位", "0", "0", "1"};
        QTest::newRow("Bun, second file") << "Bun" << "ファイル：Bun-2"
                                          << QStringList{"1", "2.00位", "4.00位", "0", "1", "0"};
        // The first match left Chie's file blank, so Chie's row has no children. Only that
        // finished match counts for places, giving 4.00.
        QTest::newRow("Chie, no file known") << "Chie" << "" << QStringList{"2", "4.00位", "1.00位", "0", "0", "1"};
        QTest::newRow("Dan") << "Dan" << "ファイル：Dan" << QStringList{"1", "3.00位", "4.00位", "0", "0", "0"};
    }
    void showsEachOpponentByNameAndByFile() {
        QFETCH(QString, opponent);
        QFETCH(QString, file);
        QFETCH(QStringList, columns);
        WriteHistory();
        HistoryWindow* w = Show("Taro");
        // Four opponents are shown: Ako, Bun, Chie and Dan. Ako is expected to be the first row.
        QCOMPARE(w->lstOpponents->topLevelItemCount(), 4);
        QCOMPARE(w->lstOpponents->topLevelItem(0)->text(0), QStringLiteral("Ako"));
        QCOMPARE(Find(w->lstOpponents, QStringLiteral("Chie"), {})->childCount(), 0);
        const QTreeWidgetItem* row = Find(w->lstOpponents, opponent, file);
        QVERIFY(row != nullptr);
        QStringList shown;
        // Column 0 holds the name or file caption, so the six figures are read from columns 1 to
        // 6.
        for (int column = 1; column < 7; ++column) shown << row->text(column);
        QCOMPARE(shown, columns);
    }

    void chartsShowTheTrendAndThePlaces() {
        WriteHistory();
        HistoryWindow* w = Show("Taro");
        // The finished matches only: first, then fourth; the average of the window so far.
        QCOMPARE(w->trendSeries->points(), (QList<QPointF>{{1.0, 1.0}, {2.0, 2.5}}));
        QCOMPARE(w->chtTrend->chart()->title(), QStringLiteral("平均順位の移り変わり（直近10試合の平均）"));
        QList<qreal> bars;
        // One bar for each place, first to fourth, counting finished matches only.
        for (int k = 0; k < w->placeSet->count(); ++k) bars << w->placeSet->at(k);
        QCOMPARE(bars, (QList<qreal>{1, 0, 0, 1}));
    }

    void trendAveragesAMovingWindowAndKeepsTheLastMatch_data() {
        QTest::addColumn<QList<double>>("places");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("maxPoints");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("none") << QList<double>{} << 10 << 100 << QList<QPointF>{};
        QTest::newRow("fewer than the window") << QList<double>{1, 3, 2} << 10 << 100
                                               << QList<QPointF>{{1, 1}, {2, 2}, {3, 2}};
        // With a window of 2, match 3 averages 4 and 1 to give 2.5, and match 4 averages 1 and 1
        // to give 1.
        QTest::newRow("the window moves") << QList<double>{4, 4, 1, 1} << 2 << 100
                                          << QList<QPointF>{{1, 4}, {2, 4}, {3, 2.5}, {4, 1}};
        // Five points cut down to at most two. Counting back from the last, match 5 is kept and
        // then match 2 (three before it), so the last match stays on the chart.
        QTest::newRow("thinned, counted from the last") << QList<double>{1, 2, 3, 4, 1} << 1 << 2
                                                        << QList<QPointF>{{2, 2}, {5, 1}};
    }
    void trendAveragesAMovingWindowAndKeepsTheLastMatch() {
        QFETCH(QList<double>, places);
        QFETCH(int, window);
        QFETCH(int, maxPoints);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(TrendPoints(std::vector<double>(places.begin(), places.end()), window, maxPoints), points);
    }

    // Sora has a player file but no history rows. The window should show the file's placings and
    // disable the actions that need history.
    void aPlayerWithoutHistoryShowsNoRecordAndTheFilePlacings() {
        WriteHistory();
        WritePlayerFile("Sora", {1, 0, 0, 2});
        HistoryWindow* w = Show("Sora");
        QVERIFY(w->lblNoRecord->isVisible());
        QVERIFY(w->lblNoRecord->text().startsWith(QStringLiteral("記録なし")));
        QVERIFY(!w->figuresPanel->isVisible());
        QVERIFY(w->lblPlacings->text().endsWith(QStringLiteral("1位 1回　2位 0回　3位 0回　4位 2回")));
        QVERIFY(!w->cmdExport->isEnabled());
        QVERIFY(!w->cmdReset->isEnabled());
        // The same window, asked for another player, shows that player's.
        w = Show("Taro");
        QVERIFY(w->figuresPanel->isVisible());
        QCOMPARE(w->figures.matches->text(), QStringLiteral("3試合（うち最後まで遊んだのは2試合）"));
    }

    void exportWritesThePlayersRowsWhereTheDialogSays() {
        WriteHistory();
        HistoryWindow* w = Show("Taro");
        const std::filesystem::path target = rig->folder.path() / "戦績.csv";

        // The answer is still empty from init, so this export is cancelled. No file and no message
        // should follow.
        Click(w->cmdExport);  // cancelled
        QCOMPARE(save.asked, 1);
        QCOMPARE(save.proposed, QStringLiteral("Taroの戦績.csv"));
        QVERIFY(!std::filesystem::exists(target));
        QVERIFY(rig->dialogs.messages.empty());

        save.answer = target;
        Click(w->cmdExport);
        std::string error;
        const std::optional<HistoryRows> rows = ParseHistoryCsv(FileBytes(target), &error);
        QVERIFY2(rows.has_value(), error.c_str());
        // Only Taro's rows are exported: three matches and five rounds. Hana's match is left out.
        QCOMPARE(rows->matches.size(), std::size_t{3});
        QCOMPARE(rows->rounds.size(), std::size_t{5});
        for (const HistoryMatch& m : rows->matches) QCOMPARE(m.player, std::string("Taro"));
        QCOMPARE(rig->dialogs.messages.size(), std::size_t{1});
        QCOMPARE(rig->dialogs.messages[0].text,
                 LoadText(kTextHistoryExported, {ToUtf8(widgets::PathText(target))}));

        // A place that cannot be written is said, and nothing claims success.
        save.answer = rig->folder.path() / "missing" / "x.csv";
        Click(w->cmdExport);
        QVERIFY(rig->dialogs.Shown(LoadText(kTextHistoryExportFailed), MessageIcon::Warning));
    }

    void resetDeletesThePlayersHistoryOnlyAfterYes() {
        WriteHistory();
        WritePlayerFile("Taro", {3, 1, 0, 2});
        const std::string playerBytes = FileBytes(rig->folders.Players() / "Taro");
        HistoryWindow* w = Show("Taro");

        // The first question is answered No. The history must survive it and the panel stay
        // visible.
        rig->dialogs.answers = {false};
        Click(w->cmdReset);
        QCOMPARE(rig->dialogs.questions.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(rig->dialogs.questions[0]).startsWith(QStringLiteral("Taroの戦績をすべて消します")));
        QVERIFY(w->figuresPanel->isVisible());

        rig->dialogs.answers = {true};
        Click(w->cmdReset);
        QVERIFY(w->lblNoRecord->isVisible());
        QVERIFY(w->lblNoRecord->text().startsWith(QStringLiteral("記録なし")));
        // After the reset the placings still come from the player file, and the file's bytes are
        // unchanged.
        QVERIFY(w->lblPlacings->text().endsWith(QStringLiteral("1位 3回　2位 1回　3位 0回　4位 2回")));
        QCOMPARE(FileBytes(rig->folders.Players() / "Taro"), playerBytes);
        // Another player's history stays.
        QVERIFY(Show("Hana")->figuresPanel->isVisible());
    }

    void theTablesGameMenuEndsWithTheItemForThePlayerAtTheTable() {
        WriteHistory();
        rig->StartMatch();
        const TableControls& c = rig->table()->Controls();
        const QList<QAction*> items = c.menGame->actions();
        QVERIFY(items.size() >= 2);
        // The history item is the last entry in the Game menu.
        QCOMPARE(items.back(), c.menHistory);
        QCOMPARE(c.menHistory->text(), T(kTextHistoryMenuItem));
        // The given items keep their places: what is added comes after "終わる".
        const qsizetype quit = items.indexOf(c.menQuit);
        // Quit must sit before the history item, which shows the item was added after the existing
        // entries rather than in front of them.
        QVERIFY(quit >= 0 && quit < items.size() - 1);
        QCOMPARE(c.menQuit->text(), QStringLiteral("終わる"));
        c.menHistory->trigger();
        HistoryWindow* w = rig->screens.History();
        QVERIFY(w != nullptr && w->isVisible());
        // The window opens for the seated human, Taro, the player StartMatch seats.
        QCOMPARE(w->Player(), std::string("Taro"));
        QVERIFY(w->figuresPanel->isVisible());
    }

    void theStartupPlayerListOpensTheChosenPlayersHistory() {
        WriteHistory();
        WritePlayerFile("Hana", {0, 0, 0, 1});
        WritePlayerFile("Taro", {3, 1, 0, 2});
        rig->screens.ShowStartup();
        StartupWindow* s = rig->screens.Startup();
        // Switches the start-up window to the frame holding the player list.
        Click(s->cmdLN[1]);
        QVERIFY(s->FilPlayer->isVisible());

        // Nothing chosen: asked to choose, as 読み込む asks.
        s->actHistory->trigger();
        QVERIFY(rig->screens.History() == nullptr);
        QVERIFY(rig->dialogs.ShownText(kTextChoosePlayer));

        // The right button on the chosen entry: a menu with the item, which opens that player's.
        ClickEntry(s->FilPlayer, QStringLiteral("Hana"));
        QWidget* viewport = s->FilPlayer->viewport();
        const QPoint at = s->FilPlayer->visualItemRect(s->FilPlayer->currentItem()).center();
        bool offered = false;
        // This runs from the event loop after the right-click is delivered. By then the context
        // menu should be the active popup, and the lambda checks it offers the history action and
        // picks it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            offered = menu != nullptr && menu->actions().contains(s->actHistory);
            if (menu) {
                menu->setActiveAction(s->actHistory);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        // The event uses viewport coordinates, with the global position derived from them, so the
        // menu opens over the chosen entry.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &rightClick);
        QVERIFY(offered);
        QVERIFY(rig->screens.History() != nullptr);
        QCOMPARE(rig->screens.History()->Player(), std::string("Hana"));

        // The key, with the list focused.
        ClickEntry(s->FilPlayer, QStringLiteral("Taro"));
        s->activateWindow();
        s->FilPlayer->setFocus();
        // The Ctrl+R shortcut only reaches the list while the window is active, so the test waits
        // for that first.
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTest::keyClick(s->FilPlayer, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(rig->screens.History()->Player(), std::string("Taro"));
        // The start-up window itself has not changed its frame.
        QVERIFY(s->FraPlayer->isVisible());
    }

    // 遊び方 names both ways in as they are captioned.
    void theRulesNameTheWaysIn() {
        rig->StartMatch();
        const TableControls& c = rig->table()->Controls();
        const QString rules = T(kTextRules);
        // The rules text must quote the menu title and item caption exactly as the table shows
        // them. Renaming either one would break this check.
        QVERIFY(rules.contains(QStringLiteral("「%1」→「%2」").arg(c.menGame->title(), c.menHistory->text())));
        rig->screens.ShowStartup();
        const StartupWindow* s = rig->screens.Startup();
        // The shortcut named in the rules text is checked against the action's real shortcut.
        QCOMPARE(s->actHistory->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(rules.contains(QStringLiteral("右クリックして「%1」（またはCtrl＋R）").arg(s->actHistory->text())));
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"

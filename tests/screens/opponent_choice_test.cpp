// The opponent choice shows who an opponent is: a click on an entry of FilEnemy, or moving to it
// with the keys, puts its name, its description and its league result into lblSetsumei. The
// results are kept in a cache file in the data folder and computed again in the background when an
// opponent file is newer.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QListWidget>
#include <QGroupBox>
#include <QLineEdit>

#include "league/league_cache.h"
#include "storage/file_io.h"
#include "screens/opponent_strengths.h"
#include "screens/startup_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
namespace fs = std::filesystem;

class OpponentChoiceTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Rig> rig;
    std::unique_ptr<StartupWindow> w;

    fs::path Cache() const { return rig->folders.Root() / league::kLeagueCacheName; }

    void WriteOpponent(const std::string& name, const std::string& description, int carelessness) {
        EnemyData e;
        e.Name = name;
        e.Description = description;
        e.Carelessness = static_cast<std::int16_t>(carelessness);
        QVERIFY(WriteEnemyFile(rig->folders.Enemy() / name, e));
    }
    // A fresh start-up window at the opponent choice, with a small league.
    void OpenAtChoice(long long matchesPerSeat = 100) {
        w = std::make_unique<StartupWindow>(rig->game, rig->dialogs, rig->folders);
        w->strengths->SetMatchesPerSeat(matchesPerSeat);
        w->Load();
        w->show();
        Click(w->cmdLN[0]);
        QTest::keyClicks(w->txtYourName, QStringLiteral("Taro") + QString::number(++players_));
        Click(w->cmdName);
        QVERIFY(w->FraEnemy->isVisible());
    }
    void WaitForLeague() { QTRY_VERIFY_WITH_TIMEOUT(!w->strengths->Computing(), 60000); }
    QString Shown() const { return w->lblSetsumei->text(); }
    int players_ = 0;

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        WriteOpponent("Ako", "いつも先を読む", 0);
        WriteOpponent("Bun", "", 10);
        WriteOpponent("Chie", "うっかり者", 100);
        WriteOpponent("Dai", "大物ねらい", 5);
    }
    void cleanup() {
        w.reset();
        rig.reset();
    }

    void clickShowsNameDescriptionAndStrength() {
        OpenAtChoice();
        WaitForLeague();
        ClickEntry(w->FilEnemy, QStringLiteral("Chie"));
        QVERIFY2(Shown().startsWith(QStringLiteral("Chie\r\nうっかり者\r\n\r\n強さ: 平均順位 ")), qPrintable(Shown()));
        QVERIFY2(Shown().endsWith(QStringLiteral("体中 4位）")), qPrintable(Shown())) ;  // never calls Dobon: last

        // No description: the name, then the strength.
        ClickEntry(w->FilEnemy, QStringLiteral("Bun"));
        QVERIFY2(Shown().startsWith(QStringLiteral("Bun\r\n\r\n強さ: 平均順位 ")), qPrintable(Shown()));
        QVERIFY(Shown().contains(QStringLiteral("（4体中 ")));

        // The choice itself is as before: clicks select, three make the match.
        QCOMPARE(w->FilEnemy->selectedItems().size(), 2);
        ClickEntry(w->FilEnemy, QStringLiteral("Dai"));
        Click(w->cmdSetEnemy);
        QVERIFY(w->FraisitOk->isVisible());
        QCOMPARE(rig->game.Match().Enemies[0].Name, std::string("Bun"));
    }

    void movingWithTheKeysShowsTheEntry() {
        OpenAtChoice();
        WaitForLeague();
        w->FilEnemy->setFocus();
        w->FilEnemy->setCurrentRow(0);
        QTest::keyClick(w->FilEnemy, Qt::Key_Down);
        QVERIFY2(Shown().startsWith(QStringLiteral("Bun\r\n")), qPrintable(Shown()));
        QTest::keyClick(w->FilEnemy, Qt::Key_Down);
        QVERIFY2(Shown().startsWith(QStringLiteral("Chie\r\n")), qPrintable(Shown()));
    }

    // Until the league is in, the strength reads "計算中…"; the label fills in by itself when it
    // arrives.
    void resultArrivesWhileTheEntryIsShown() {
        OpenAtChoice(3000);  // long enough to be still running when the entry is shown
        QVERIFY(w->strengths->Computing());  // no cache yet
        w->FilEnemy->setCurrentRow(3);
        QCOMPARE(Shown(), QStringLiteral("Dai\r\n大物ねらい\r\n\r\n強さ: 計算中…"));
        WaitForLeague();
        QVERIFY2(Shown().startsWith(QStringLiteral("Dai\r\n大物ねらい\r\n\r\n強さ: 平均順位 ")), qPrintable(Shown()));
        QVERIFY(fs::exists(Cache()));
    }

    void cacheIsUsedUntilAnOpponentFileIsNewerOrTheFolderChanges() {
        OpenAtChoice();
        WaitForLeague();
        const auto cached = league::ReadCurrentLeagueCache(Cache(), rig->folders.Enemy());
        QVERIFY(cached);
        QCOMPARE(cached->size(), std::size_t{4});

        // A fresh window shows the cached result at once and plays no league.
        OpenAtChoice();
        QVERIFY(!w->strengths->Computing());
        ClickEntry(w->FilEnemy, QStringLiteral("Ako"));
        QVERIFY2(Shown().contains(QStringLiteral("強さ: 平均順位 ")), qPrintable(Shown()));

        // An opponent file changed after the cache was written: computed again, and until then its
        // old figure is not shown as its strength.
        fs::last_write_time(rig->folders.Enemy() / "Bun", fs::last_write_time(Cache()) + std::chrono::milliseconds(1));
        OpenAtChoice(1'000'000'000'000);  // cannot end before the window is closed below
        QVERIFY(w->strengths->Computing());
        ClickEntry(w->FilEnemy, QStringLiteral("Bun"));
        QCOMPARE(Shown(), QStringLiteral("Bun\r\n\r\n強さ: 計算中…"));
        ClickEntry(w->FilEnemy, QStringLiteral("Ako"));
        QCOMPARE(Shown(), QStringLiteral("Ako\r\nいつも先を読む\r\n\r\n強さ: 計算中…"));
        w.reset();  // cut short: no cache is written
        QVERIFY(!league::ReadCurrentLeagueCache(Cache(), rig->folders.Enemy()));
        OpenAtChoice();
        QVERIFY(w->strengths->Computing());
        WaitForLeague();

        // An opponent file put back to an older time is a change too.
        fs::last_write_time(rig->folders.Enemy() / "Chie", fs::last_write_time(Cache()) - std::chrono::hours(1));
        OpenAtChoice();
        QVERIFY(w->strengths->Computing());
        WaitForLeague();

        // A new opponent file: computed again, and ranked among five.
        OpenAtChoice();
        QVERIFY(!w->strengths->Computing());
        WriteOpponent("Emi", "あたらしい", 50);
        OpenAtChoice();
        QVERIFY(w->strengths->Computing());
        WaitForLeague();
        ClickEntry(w->FilEnemy, QStringLiteral("Emi"));
        QVERIFY2(Shown().contains(QStringLiteral("（5体中 ")), qPrintable(Shown()));
    }

    void unreadableFileIsSaidSoAndLeftOut() {
        std::ofstream(rig->folders.Enemy() / "Zzz", std::ios::binary) << "not an opponent";
        OpenAtChoice();
        WaitForLeague();
        ClickEntry(w->FilEnemy, QStringLiteral("Zzz"));
        QCOMPARE(Shown(), QStringLiteral("Zzz\r\nこのファイルは読めません。敵ファイルではないか、壊れています。"));
        ClickEntry(w->FilEnemy, QStringLiteral("Ako"));
        QVERIFY2(Shown().contains(QStringLiteral("（4体中 ")), qPrintable(Shown()));
        QCOMPARE(rig->dialogs.endProcessCalls, 0);
    }

    void tooFewOpponentsToRankIsSaid() {
        fs::remove(rig->folders.Enemy() / "Dai");
        OpenAtChoice();
        WaitForLeague();
        ClickEntry(w->FilEnemy, QStringLiteral("Ako"));
        QCOMPARE(Shown(), QStringLiteral("Ako\r\nいつも先を読む\r\n\r\n強さ: 比べる相手が足りないため、計算できません"));
    }

    // A cache whose figures cannot be true is not shown: the league is played again.
    void impossibleFiguresInTheCacheAreNotShown() {
        OpenAtChoice();
        WaitForLeague();
        const std::optional<Bytes> bytes = ReadFileBytes(Cache());
        QVERIFY(bytes);
        std::string text(bytes->begin(), bytes->end());
        const std::size_t tab = text.find('\t', text.find('\n'));  // after the first line's rank
        QVERIFY(tab != std::string::npos);
        text.replace(tab + 1, text.find('\t', tab + 1) - tab - 1, "nan");
        QVERIFY(WriteFileAtomically(Cache(), Bytes(text.begin(), text.end())));

        OpenAtChoice(3000);
        QVERIFY(w->strengths->Computing());
        for (int row = 0; row < w->FilEnemy->count(); ++row) {
            w->FilEnemy->setCurrentRow(row);
            QVERIFY2(Shown().endsWith(QStringLiteral("\r\n\r\n強さ: 計算中…")), qPrintable(Shown()));
        }
        WaitForLeague();
        w->FilEnemy->setCurrentRow(0);
        QVERIFY2(Shown().contains(QStringLiteral("強さ: 平均順位 ")), qPrintable(Shown()));
        QVERIFY(!Shown().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    // Only the opponent choice shows opponents: behind the confirmation the label keeps its text.
    void otherFramesInFrontLeaveTheLabelAlone() {
        OpenAtChoice();
        for (const char* e : {"Ako", "Bun", "Chie"}) ClickEntry(w->FilEnemy, QString::fromUtf8(e));
        Click(w->cmdSetEnemy);
        QVERIFY(w->FraisitOk->isVisible());
        const QString before = Shown();
        w->FilEnemy->setCurrentRow(3);
        WaitForLeague();
        QCOMPARE(Shown(), before);
    }
};

PELMORA_SCREENS_TEST_MAIN(OpponentChoiceTest)
#include "opponent_choice_test.moc"

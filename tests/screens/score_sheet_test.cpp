// The score sheet: its layout, the scroll of the round table, and "閉じる" into the next round or
// back to the start-up window at the end of a match.
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWindow>

#include "screens/controls.h"
#include "screens/score_sheet.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

class ScoreSheetTest : public QObject {
    Q_OBJECT

private:
    // The human goes out with S9 on S5; the opponents hold `e0` and two small hands.
    static void GoOut(Rig& rig, const CardStack& e0) {
        rig.StartMatch();
        rig.SetCards(Pile({"S9"}), C("S5"), e0, Pile({"H3"}), Pile({"D4", "C2"}), Pile({"C6", "C7"}));
        Click(rig.table()->Controls().Command4[0]);
    }

    // Whether `widget` is in plain view in `window`: every corner of the part of it that its
    // containers let show is the widget itself, not something lying in front of it.
    static bool InPlainView(QWidget* window, QWidget* widget) {
        QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        for (QWidget* box = widget->parentWidget(); box && box != window; box = box->parentWidget())
            shown &= QRect(box->mapTo(window, QPoint(0, 0)), box->size());
        shown &= window->rect();
        if (shown.isEmpty()) return false;
        for (const QPoint corner : {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight()})
            if (window->childAt(corner) != widget) return false;
        return true;
    }

private slots:
    void controlsLieWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Points") << "fraTensuu" << QRect(0, 0, 2985, 2040);
        QTest::newRow("round table") << "fraKonkai" << QRect(0, 15, 2985, 2025);
        QTest::newRow("name row 0") << "lblName(0)" << QRect(240, 480, 585, 240);
        QTest::newRow("base row 3") << "lblKihon(3)" << QRect(840, 1200, 585, 240);
        QTest::newRow("J row 1") << "lblJ(1)" << QRect(1440, 720, 375, 240);
        QTest::newRow("Dobon row 2") << "lbldobon(2)" << QRect(1920, 960, 375, 240);
        QTest::newRow("通算 box") << "Picture1" << QRect(2010, 1650, 885, 315);
        QTest::newRow("通算") << "Command1" << QRect(-15, -30, 840, 285);
        QTest::newRow("閉じる box") << "Picture11" << QRect(2070, 1575, 825, 375);
        QTest::newRow("閉じる") << "Command5" << QRect(-15, 0, 780, 315);
        QTest::newRow("line 2") << "Label1(2)" << QRect(120, 915, 2820, 315);
    }
    void controlsLieWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        ScoreSheet sheet(nullptr);
        auto* control = sheet.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(PlaceOf(control), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void placesInPixelsAsWrittenOut() {
        ScoreSheet sheet(nullptr);
        QCOMPARE(sheet.size(), QSize(200, 136));                           // 3000 x 2040 twips
        QCOMPARE(PlaceOf(sheet.lblName[0]), QRect(16, 32, 39, 16));         // 240, 480, 585 x 240
        QCOMPARE(PlaceOf(sheet.Command1), QRect(-1, -2, 56, 19));           // -15, -30, 840 x 285
    }

    void freshSheetCoversTheTotalsWithTheRoundTable() {
        ScoreSheet sheet(nullptr);
        QCOMPARE(sheet.windowTitle(), QStringLiteral("点数"));
        QVERIFY(!(sheet.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(sheet.fraTensuu->children().last(), static_cast<QObject*>(sheet.fraKonkai));
        for (QWidget* covered : {static_cast<QWidget*>(sheet.Picture11), static_cast<QWidget*>(sheet.Label1[3])}) {
            QVERIFY(sheet.fraKonkai->geometry().contains(covered->geometry()));
        }
        QCOMPARE(ColorValue(sheet.lblKihon[0]), Rgb(255, 192, 255));
        QCOMPARE(ColorValue(sheet.lblGokei[0]), Rgb(192, 192, 255));
        QCOMPARE(ColorValue(sheet.lbldobon[3]), Rgb(255, 255, 255));
        QVERIFY(!sheet.Timer1->isActive());
        QCOMPARE(sheet.Timer1->interval(), 10);
        sheet.close();  // no control box: the sheet is left only through "閉じる"
        sheet.show();
        sheet.close();
        QVERIFY(sheet.isVisible());
    }

    void tsusanScrollsTheTableAwayAndHidesItOnThe22ndTick() {
        ScoreSheet sheet(nullptr);
        sheet.show();
        Click(sheet.Command1);
        QVERIFY(sheet.Timer1->isActive());
        for (int tick = 1; tick <= 5; ++tick) sheet.ScrollStep();
        Click(sheet.Command1);  // pressing again changes nothing
        QCOMPARE(sheet.KonkaiTop(), 15 - 500);
        QVERIFY(sheet.Timer1->isActive());
        for (int tick = 6; tick <= 21; ++tick) sheet.ScrollStep();
        QCOMPARE(sheet.KonkaiTop(), 15 - 2100);
        QVERIFY(sheet.fraKonkai->isVisible());
        QCOMPARE(sheet.fraKonkai->y(), Px(15 - 2100));
        sheet.ScrollStep();
        QVERIFY(!sheet.fraKonkai->isVisible());
        QCOMPARE(sheet.fraKonkai->y(), 0);
        QVERIFY(!sheet.Timer1->isActive());
    }

    // "閉じる" takes a click as soon as the round table has slid off it, ticks before the scroll
    // ends; the focus stays off it until the end, so that no key reaches it early.
    void closeTakesClicksOnceInPlainView() {
        int closes = 0;
        ScoreSheet sheet([&closes] { ++closes; });
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        int firstInView = -1;
        for (int tick = 0; tick <= 22; ++tick) {
            if (tick > 0) sheet.ScrollStep();
            const bool inView = InPlainView(&sheet, sheet.Command5);
            QVERIFY2(sheet.Command5->isEnabled() == inView, qPrintable(QStringLiteral("tick %1").arg(tick)));
            if (tick < 22) QCOMPARE(sheet.Command5->focusPolicy(), Qt::NoFocus);
            if (inView && firstInView < 0) {
                firstInView = tick;
                Click(sheet.Command5);
                QCOMPARE(closes, 1);
            }
        }
        QVERIFY2(firstInView > 0 && firstInView < 22, qPrintable(QString::number(firstInView)));
        QCOMPARE(sheet.Command5->focusPolicy(), Qt::StrongFocus);
    }

    void theTimerScrollsByItself() {
        ScoreSheet sheet(nullptr);
        sheet.show();
        Click(sheet.Command1);
        QTRY_VERIFY(!sheet.fraKonkai->isVisible());
        QVERIFY(sheet.Command5->isVisible());
    }

    void closeStartsTheNextRoundOnAFreshSheet() {
        Rig rig;
        GoOut(rig, Pile({"HJ", "DJ", "C5"}));
        ScoreSheet* sheet = rig.screens.Sheet();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!rig.table()->isEnabled());
        // The sheet belongs to the table window, so a window manager keeps it above the table; it
        // still takes input while the table is disabled, and keeps no close box.
        QVERIFY(sheet->windowHandle() && rig.table()->windowHandle());
        QCOMPARE(sheet->windowHandle()->transientParent(), rig.table()->windowHandle());
        QVERIFY(sheet->isEnabled());
        QCOMPARE(sheet->windowType(), Qt::Tool);
        QVERIFY(!(sheet->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(rig.dialogs.Texts(), std::vector<std::string>({"Taroの勝利！", "Chie ２があるので２枚ひきます。"}));
        QCOMPARE(sheet->lblKihon[0]->text(), QStringLiteral("45"));
        QCOMPARE(sheet->lblJ[0]->text(), QStringLiteral("×4"));
        QCOMPARE(sheet->lblGokei[0]->text(), QStringLiteral("180"));
        QCOMPARE(sheet->lblGokei[3]->text(), QStringLiteral("0"));
        QCOMPARE(sheet->Label1[0]->text(), QStringLiteral("Ako:a15:180"));
        QCOMPARE(sheet->Label1[3]->text(), QStringLiteral("Taro:0"));
        // The round points' cell is as wide as its text.
        QVERIFY(sheet->lblGokei[3]->width() < sheet->lblGokei[0]->width());
        Click(sheet->Command1);
        QTRY_VERIFY(!sheet->fraKonkai->isVisible());
        Click(sheet->Command5);

        QVERIFY(rig.screens.Sheet() == nullptr);
        QVERIFY(rig.table()->isEnabled() && rig.table()->isVisible());
        QCOMPARE(rig.table()->Controls().lblSysmsg->text(), QStringLiteral("あなたの番です。"));
        QVERIFY(rig.table()->Controls().Command4[4]->isVisible());
        QCOMPARE(rig.game.Match().Enemies[0].TotalPoints, std::int16_t{180});
        QPointer<ScoreSheet> old(sheet);
        Settle();
        QVERIFY(old.isNull());

        // The next round's sheet starts with its round table in place again.
        rig.SetCards(Pile({"S9"}), C("S5"), Pile({"HK"}), Pile({"H3"}), Pile({"D4"}), Pile({"C6"}));
        Click(rig.table()->Controls().Command4[0]);
        QVERIFY(rig.screens.Sheet());
        QVERIFY(rig.screens.Sheet()->fraKonkai->isVisible());
        QCOMPARE(rig.screens.Sheet()->KonkaiTop(), 15);
    }

    // The keys follow what the sheet shows: Space on a fresh sheet presses "通算", never the
    // covered "閉じる"; "閉じる" takes the focus once the round table has gone, and only then does a
    // key lead on to the next round.
    void keysShowTheTotalsBeforeTheyCloseTheSheet() {
        Rig rig;
        GoOut(rig, Pile({"HK"}));
        ScoreSheet* sheet = rig.screens.Sheet();
        QVERIFY(sheet);
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->Command1));
        QCOMPARE(sheet->Command5->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(sheet->Command1, Qt::Key_Tab);  // Tab does not reach the covered button
        QVERIFY(QApplication::focusWidget() != sheet->Command5);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rig.screens.Sheet(), sheet);
        QVERIFY(sheet->Timer1->isActive());
        QTest::keyClick(sheet->Command5, Qt::Key_Space);  // still covered: nothing happens
        QCOMPARE(rig.screens.Sheet(), sheet);

        QTRY_VERIFY(!sheet->fraKonkai->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->Command5));
        QTest::keyClick(sheet->Command5, Qt::Key_Return);
        QVERIFY(rig.screens.Sheet() == nullptr);
        QVERIFY(rig.table()->isEnabled());
    }

    // Holding the key that presses "通算" shows the totals and nothing more: the repeats that come
    // once "閉じる" has the focus neither close the sheet nor play in the next round.
    void aHeldKeyShowsTheTotalsOnly_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void aHeldKeyShowsTheTotalsOnly() {
        QFETCH(int, key);
        Rig rig;
        GoOut(rig, Pile({"HK"}));
        QPointer<ScoreSheet> sheet(rig.screens.Sheet());
        QVERIFY(sheet);
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->Command1));
        QElapsedTimer held;
        held.start();
        int repeatsAfterTheScroll = 0;
        HoldKey(static_cast<Qt::Key>(key), Qt::NoModifier, [&](int) {
            if (!sheet || !sheet->fraKonkai->isVisible()) ++repeatsAfterTheScroll;
            return repeatsAfterTheScroll <= 5 && held.elapsed() < 10000;
        }, 10);
        QVERIFY(sheet);
        QCOMPARE(rig.screens.Sheet(), sheet.data());
        QVERIFY(!sheet->fraKonkai->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->Command5));
        QVERIFY(!rig.table()->isEnabled());
    }

    void matchEndGoesBackToAFreshStartupWindow() {
        Rig rig;
        rig.WriteOpponents({"Ako", "Bun", "Chie"});
        PlayerData taro;
        taro.Name = "Taro";
        QVERIFY(WritePlayer(rig.folders, taro).ok());
        rig.StartMatch();
        rig.Set([](MatchData& m) { m.Enemies[0].TotalPoints = 495; });
        rig.SetCards(Pile({"S9"}), C("S5"), Pile({"HK"}), Pile({"H3"}), Pile({"D4"}), Pile({"C6"}));
        Click(rig.table()->Controls().Command4[0]);
        QPointer<TableWindow> table(rig.table());
        Click(rig.screens.Sheet()->Command1);
        QTRY_VERIFY(rig.screens.Sheet()->Command5->isEnabled());
        Click(rig.screens.Sheet()->Command5);

        const std::vector<std::string> texts = rig.dialogs.Texts();
        QCOMPARE(texts.back(), std::string("タイトルに戻ります。続ける際はロードゲームしてください。"));
        QCOMPARE(texts[texts.size() - 2],
                 std::string("ゲーム終了\r\n優勝：Taro\r\n２位：Bun\r\n３位；Chie\r\n４位：Ako"));
        QVERIFY(rig.table() == nullptr && rig.screens.Sheet() == nullptr);
        StartupWindow* w = rig.screens.Startup();
        QVERIFY(w && w->isVisible());
        QVERIFY(w->FraStart->isVisible() && !w->FraPlayer->isVisible());
        QCOMPARE(w->lblSetsumei->text(), QString());
        QCOMPARE(w->FilEnemy->count(), 3);
        QCOMPARE(w->FilPlayer->count(), 1);
        QCOMPARE(rig.quits, 0);
        QVERIFY(!rig.game.QuitRequested());
        QCOMPARE(ReadPlayer(rig.folders, "Taro")->Placings[0], std::int16_t{1});
        Settle();
        QVERIFY(table.isNull());
    }
};

PELMORA_SCREENS_TEST_MAIN(ScoreSheetTest)
#include "score_sheet_test.moc"

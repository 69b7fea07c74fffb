// What a screen reader finds in the windows, and what a player who listens hears: the names of the
// hand's cards (with their place and whether they may be played), the suit buttons, the opponents'
// hands and the score sheet's rows; the lines told in order through the notification or through
// speech (never both); the pause held until "ドボンできます" has been said; and the focus kept off
// the cards while the opponents move.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>

#include "engine/texts.h"
#include "screens/score_sheet.h"
#include "screens/speech.h"
#include "screens/table_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

namespace {

// A voice that records what it is given and finishes each line at once, or when `finish` is called.
class RecordingVoice final : public Voice {
public:
    RecordingVoice(QStringList* said, bool* finishAtOnce, std::function<void()>* finish)
        : said_(said), finishAtOnce_(finishAtOnce), finish_(finish) {}
    void Start(const QString& text) override {
        said_->append(text);
        if (*finishAtOnce_) QTimer::singleShot(0, [done = onDone] { done(); });
        else *finish_ = [this] { onDone(); };
    }

private:
    QStringList* said_;
    bool* finishAtOnce_;
    std::function<void()>* finish_;
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Rig> rig;
    QStringList said;          // what the voice was given, in order
    bool finishAtOnce = true;  // the voice says each line at once
    std::function<void()> finish;  // else this ends the line being said

    TableWindow* Table() const { return rig->table(); }
    const TableControls& Controls() const { return Table()->Controls(); }

    // The human holds `hand` on `top`; the opponents hold cards that fit nothing played here.
    void Deal(const CardStack& hand, const char* top = "S5") {
        rig->SetCards(hand, C(top), Pile({"H3", "D4"}), Pile({"H6", "D7", "HQ"}), Pile({"HJ", "DK", "H7", "D8"}),
                      Pile({"H2", "D3", "H4", "D6", "HK", "DQ", "H10", "D10"}));
    }

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        said.clear();
        finishAtOnce = true;
        finish = nullptr;
        rig->screens.makeVoice = [this] { return std::make_unique<RecordingVoice>(&said, &finishAtOnce, &finish); };
        rig->StartMatch();
    }
    void cleanup() { rig.reset(); }

    // Every card of the pack, alone in the hand beside another, by its name, place and playability.
    void handCardNames_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("playable");
        static const char* const kSuits[] = {"スペード", "クローバ", "ハート", "ダイヤ"};
        static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        for (int suit = 0; suit < 4; ++suit) {
            for (int rank = 1; rank <= 13; ++rank) {
                const int number = suit * 13 + rank;
                if (number == 5) continue;  // S5 lies on the table
                // On S5 a spade or a 5 may be played.
                const bool fits = suit == 0 || rank == 5;
                QTest::addRow("%d", number) << number << QString::fromUtf8(kSuits[suit]) + "の" + kRanks[rank - 1]
                                            << QString::fromUtf8(fits ? "出せます" : "出せません");
            }
        }
    }
    void handCardNames() {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, playable);
        const Card other = number == 1 ? C("S2") : C("SA");
        CardStack hand;
        PushCard(hand, other);
        PushCard(hand, NewCard(number));
        Deal(hand);
        QCOMPARE(Controls().Command4[1]->accessibleName(), name + QStringLiteral("、2枚目、2枚中"));
        QCOMPARE(Controls().Command4[1]->accessibleDescription(), playable);
        QCOMPARE(Controls().cmdBa->accessibleName(), QStringLiteral("場のカード、スペードの5"));
    }

    void otherNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addRow("suit button 1") << "cmdColor(0)" << "スペード（黒）";
        QTest::addRow("suit button 2") << "cmdColor(1)" << "クローバ（緑）";
        QTest::addRow("suit button 3") << "cmdColor(2)" << "ハート（赤）";
        QTest::addRow("suit button 4") << "cmdColor(3)" << "ダイヤ（黄）";
        QTest::addRow("left hand") << "lblE1name" << "Ako、2枚";
        QTest::addRow("top hand") << "lblE2name" << "Bun、3枚";
        QTest::addRow("right hand") << "lblE3name" << "Chie、4枚";
        QTest::addRow("left face") << "PctFace(0)" << "Akoの顔";
        QTest::addRow("right turn marker") << "pctTeban(2)" << "Chieの番";
        QTest::addRow("hand total") << "lblGokei" << "手持ち合計、3";
    }
    void otherNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        Deal(Pile({"SA", "S2"}));
        auto* widget = Table()->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->accessibleName(), name);
    }

    // The score sheet's first cell reads its whole row.
    void scoreSheetRows_data() {
        QTest::addColumn<QString>("dobon");
        QTest::addColumn<QString>("row");
        QTest::addRow("plain") << "" << "さくら、基本点36、×1、点数36";
        QTest::addRow("called on") << "×3" << "さくら、基本点36、×1、ドボン×3、点数108";
    }
    void scoreSheetRows() {
        QFETCH(QString, dobon);
        QFETCH(QString, row);
        ScoreSheet sheet([] {});
        ScoreSheetTexts texts;
        texts.Name[1] = "さくら";
        texts.Kihon[1] = "36";
        texts.J[1] = "×1";
        texts.Dobon[1] = dobon.toStdString();
        texts.Gokei[1] = dobon.isEmpty() ? "36" : "108";
        sheet.Fill(texts);
        QCOMPARE(sheet.lblName[1]->accessibleName(), row);
    }

    // Without "読み上げ" each line becomes the notification; with it, the voice says every line in
    // order, the notification is left alone, and a message box's line is said too.
    void linesGoThroughOneChannel() {
        Deal(Pile({"H9", "S8", "C3"}));
        Table()->Controls().Command4[0]->click();  // H9 does not fit S5
        QTRY_COMPARE(Table()->Notification()->text(), QStringLiteral("そのカードは出せません"));
        QVERIFY(said.isEmpty());

        Table()->Controls().menSpeak->trigger();
        QVERIFY(rig->screens.Speaking());
        rig->scriptedPause.Then([] {});
        Table()->Controls().Command4[1]->click();  // S8: a reversal, then the opponents move
        Settle();
        QCOMPARE(Table()->Notification()->text(), QStringLiteral("そのカードは出せません"));
        // The voice takes the lines one after another, until the human's turn comes round again.
        QTRY_VERIFY2(!said.isEmpty() && said.back() == QStringLiteral("あなたの番です。"),
                     qPrintable(said.join(QLatin1Char('|'))));
        QCOMPARE(said[0], QStringLiteral("あなたはスペードの8を出しました。"));
        QCOMPARE(said[1], QStringLiteral("リバース。回る向きが逆になります。"));
        QVERIFY(said.size() > 3);
    }

    // The keys ask about the table; the answer is told like any line.
    void keysTellTheTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::addRow("T") << int(Qt::Key_T) << "場のカードはスペードの5です。";
        QTest::addRow("G") << int(Qt::Key_G) << "手札は2枚、合計3です。";
        QTest::addRow("N") << int(Qt::Key_N) << "Ako2枚、Bun3枚、Chie4枚。山札は8枚です。";
        QTest::addRow("B") << int(Qt::Key_B) << "あなたの番です。";
    }
    void keysTellTheTable() {
        QFETCH(int, key);
        QFETCH(QString, answer);
        Deal(Pile({"SA", "S2"}));
        Table()->show();
        Table()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Table()));
        QTest::keyClick(Table(), static_cast<Qt::Key>(key));
        QTRY_COMPARE(Table()->Notification()->text(), answer);
    }

    // With "読み上げ" on, the pause after an opponent's card that the human may call Dobon on lasts
    // until "ドボンできます" has been said, however short the interval, and then the whole interval
    // again, so the player has time to call; other lines do not hold it.
    void pauseWaitsForTheChanceToBeSaid_data() {
        QTest::addColumn<bool>("chance");
        QTest::addRow("chance") << true;
        QTest::addRow("other line") << false;
    }
    void pauseWaitsForTheChanceToBeSaid() {
        QFETCH(bool, chance);
        finishAtOnce = false;
        AnnouncementChannel channel([this] { return std::make_unique<RecordingVoice>(&said, &finishAtOnce, &finish); });
        channel.SetSpeaking(true);
        TurnPause pause;
        pause.holdWhile = [&] { return channel.HoldingPause(); };
        channel.onPauseReleased = [&] { pause.Release(); };
        channel.Say({"ドボンできます。", chance ? Heard::kDobonChance : Heard::kEvent});
        QCOMPARE(said, QStringList{QStringLiteral("ドボンできます。")});
        bool voiceDone = false;
        QElapsedTimer sinceSaid;
        QTimer::singleShot(200, [&] {
            voiceDone = true;
            sinceSaid.start();
            if (finish) finish();
        });
        constexpr int kInterval = 150;
        pause.Wait(kInterval);
        QCOMPARE(voiceDone, chance);
        // The whole interval again after the line (less the 5 % a coarse timer may fire early).
        if (chance) QVERIFY2(sinceSaid.elapsed() >= kInterval * 9 / 10, qPrintable(QString::number(sinceSaid.elapsed())));
        QTRY_VERIFY(voiceDone);
        QVERIFY(!channel.HoldingPause());
    }

    // While the opponents move the focus waits on the card on the table, not on a dead card.
    void focusLeavesTheHandWhileTheOpponentsMove() {
        Deal(Pile({"S8", "H9", "C3"}));
        Table()->show();
        Table()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Table()));
        QWidget* seen = nullptr;
        rig->scriptedPause.Then([&] { seen = QApplication::focusWidget(); });
        Table()->Controls().Command4[0]->setFocus();
        Table()->Controls().Command4[0]->click();
        QCOMPARE(seen, static_cast<QWidget*>(Table()->Controls().cmdBa));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

// What a screen reader finds in the windows, and what a player who listens hears: the names of the
// hand's cards (with their place and whether they may be played), the suit buttons, the opponents'
// hands and the score sheet's rows; the lines told in order through the notification or through
// speech (never both); the pause held until "ドボンできます" has been said; and the focus kept off
// the cards while the opponents move.
#include <utility>

#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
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

// What the test voice was given and how it behaves.
struct VoiceLog {
    QStringList said;               // the lines given to the voice, in order
    bool finishAtOnce = true;       // each line is said at once
    std::function<void()> finish;   // else this ends the line being said
    int failAt = -1;                // the voice fails on this line (counted from 0)
    int stops = 0;                  // how often the line being said was cut off
};

// A voice that records what it is given and finishes each line at once, or when `finish` is called.
class RecordingVoice final : public Voice {
public:
    explicit RecordingVoice(VoiceLog* log) : log_(log) {}
    void Start(const QString& text) override {
        const bool fails = log_->said.size() == log_->failAt;
        log_->said.append(text);
        if (fails) QTimer::singleShot(0, [failed = onFailed] { failed(); });
        else if (log_->finishAtOnce) QTimer::singleShot(0, [done = onDone] { done(); });
        else log_->finish = [this] { onDone(); };
    }
    void Stop() override {
        ++log_->stops;
        log_->finish = nullptr;
    }

private:
    VoiceLog* log_;
};

// A speech engine that begins and ends lines only when told to, or cannot speak at all.
class ScriptedEngine final : public EngineVoice {
public:
    explicit ScriptedEngine(int startLimitMs) : EngineVoice(startLimitMs) {}
    bool canSay = true;
    void Begin() { Began(); }
    void End() { Ended(); }
    void Error() { Broke(); }

protected:
    bool Say(const QString&) override { return canSay; }
    void Halt() override {}
};

// A shown window with the notification, and what it has shown.
struct ScreenReader {
    ScreenReader() : label(new NotificationLabel(&window)) {
        QObject::connect(label, &NotificationLabel::Shown, [this](const QString& text) { shown.append(text); });
        window.show();
    }
    QWidget window;
    NotificationLabel* label;
    QStringList shown;
};

// A speaking channel as the table wires it: notifications to a screen reader, and a turn pause
// held while it says the Dobon chance and released when that line is done.
struct SpeakingChannel {
    explicit SpeakingChannel(VoiceLog* voice) : channel([voice] { return std::make_unique<RecordingVoice>(voice); }) {
        channel.SetNotification(reader.label);
        pause.holdWhile = [this] { return channel.HoldingPause(); };
        channel.onPauseReleased = [this] { pause.Release(); };
        channel.SetSpeaking(true);
        channel.Say({"一", Heard::kEvent});
        channel.Say({"ドボンできます。", Heard::kDobonChance});
        channel.Say({"二", Heard::kEvent});
    }
    ScreenReader reader;
    AnnouncementChannel channel;
    TurnPause pause;
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Rig> rig;
    VoiceLog voice;
    QStringList& said = voice.said;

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
        voice = VoiceLog{};
        rig->screens.makeVoice = [this] { return std::make_unique<RecordingVoice>(&voice); };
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

    // Whether a card may be played is told by the game's own rule: a pending draw is answered with
    // a 2 only, though another card of the suit would fit the 2 on the table.
    void handCardsUnderAPendingDraw_data() {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QStringList>("described");
        QTest::addRow("no draw pending") << 0 << QStringList{"出せます", "出せません", "出せます"};
        QTest::addRow("draw pending") << 2 << QStringList{"出せません", "出せません", "出せます"};
    }
    void handCardsUnderAPendingDraw() {
        QFETCH(int, pending);
        QFETCH(QStringList, described);
        Deal(Pile({"S9", "HK", "C2"}), "S2");
        rig->Set([&](MatchData& m) { m.PendingDraw = static_cast<std::int16_t>(pending); });
        rig->game.RunTurns();
        QStringList shown;
        for (int slot = 0; slot < 3; ++slot) shown.append(Controls().Command4[slot]->accessibleDescription());
        QCOMPARE(shown, described);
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

    // The speech label keeps its caption; a screen reader hears the card by its name.
    void speechLabel_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::addRow("a card played") << "Ako:\r\nH12a4" << "Ako「ハートのQ、a4」";
        QTest::addRow("words already, after a card") << "Pelmora Start!" << "Pelmora Start!";
    }
    void speechLabel() {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        TableView& view = *Table();
        view.SetSerifu("Ako:\r\nH12a4", "Ako「ハートのQ、a4」");
        view.SetSerifu(caption.toStdString(), spoken.toStdString());
        auto* label = Table()->findChild<QLabel*>("lblSerifu");
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), spoken);
    }

    // Face down, an opponent's cards are left out of what a screen reader reads (the name label
    // says "Ako、2枚"); revealed at a round's end, each is read by its name.
    void opponentCards_data() {
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<QStringList>("names");
        QTest::addRow("face down") << false << QStringList{};
        QTest::addRow("revealed") << true << QStringList{"ハートの3", "ダイヤの4"};
    }
    void opponentCards() {
        QFETCH(bool, revealed);
        QFETCH(QStringList, names);
        Deal(Pile({"SA", "S2"}));
        if (revealed) Table()->RevealEnemyHand(0, Pile({"H3", "D4"}));
        Table()->show();
        QStringList read;
        for (QPushButton* card : Controls().Command1) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(card);
            QVERIFY(a);
            if (card->isVisible() && !a->state().invisible) read.append(a->text(QAccessible::Name));
        }
        QCOMPARE(read, names);
    }

    // The colour band beside each card is left out: the card's name says its suit.
    void colourBandsAreLeftOut() {
        Deal(Pile({"SA", "S2"}));
        Table()->RevealEnemyHand(0, Pile({"H3", "D4"}));
        Table()->show();
        int bands = 0;
        for (QWidget* band : Table()->findChildren<QWidget*>(QRegularExpression("^Picture[1-4]\\(\\d+\\)$"))) {
            if (!band->isVisible()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(band);
            QVERIFY(a);
            QVERIFY2(a->state().invisible, qPrintable(band->objectName()));
            ++bands;
        }
        QCOMPARE(bands, 2 + 2 + 3 + 4);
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

    // The score sheet reads each row once, from its first cell, and the totals only once the round
    // table has slid off them.
    void scoreSheetReadsOnce_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("read");
        const QStringList rows{"あなた、基本点0、×1、点数0", "Ako、基本点1、×1、点数1", "Bun、基本点2、×1、点数2",
                               "Chie、基本点3、×1、点数3"};
        const QStringList totals{"通算 あなた 0", "通算 Ako 1", "通算 Bun 2", "通算 Chie 3"};
        QTest::addRow("before the scroll") << 0 << rows;
        // The round table slides up: the lowest total shows first.
        QTest::addRow("lowest total uncovered") << 8 << QStringList{totals[3]} + rows;
        QTest::addRow("after the scroll") << 1000 << totals;
    }
    void scoreSheetReadsOnce() {
        QFETCH(int, steps);
        QFETCH(QStringList, read);
        ScoreSheet sheet([] {});
        ScoreSheetTexts texts;
        static const char* const kNames[] = {"あなた", "Ako", "Bun", "Chie"};
        for (std::size_t i = 0; i < 4; ++i) {
            texts.Name[i] = kNames[i];
            texts.Kihon[i] = texts.Gokei[i] = std::to_string(i);
            texts.J[i] = "×1";
            texts.Line[i] = "通算 " + texts.Name[i] + " " + texts.Gokei[i];
        }
        sheet.Fill(texts);
        sheet.show();
        for (int i = 0; i < steps && !sheet.fraKonkai->isHidden(); ++i) sheet.ScrollStep();
        QStringList heard;
        std::vector<QLabel*> labels(sheet.Label1.begin(), sheet.Label1.end());
        for (const auto* cells : {&sheet.lblName, &sheet.lblKihon, &sheet.lblJ, &sheet.lbldobon, &sheet.lblGokei})
            labels.insert(labels.end(), cells->begin(), cells->end());
        for (QLabel* label : labels) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
            if (label->isVisible() && !a->state().invisible && !a->text(QAccessible::Name).isEmpty())
                heard.append(a->text(QAccessible::Name));
        }
        QCOMPARE(heard, read);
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
    // again, so the player has time to call, also when the line ends just before the interval would
    // have; other lines do not hold it.
    void pauseWaitsForTheChanceToBeSaid_data() {
        QTest::addColumn<bool>("chance");
        QTest::addColumn<int>("saidAfter");  // ms until the voice has said the line
        QTest::addRow("chance said after the interval") << true << 200;
        QTest::addRow("chance said within the interval") << true << 100;
        QTest::addRow("other line") << false << 200;
    }
    void pauseWaitsForTheChanceToBeSaid() {
        QFETCH(bool, chance);
        QFETCH(int, saidAfter);
        voice.finishAtOnce = false;
        AnnouncementChannel channel([this] { return std::make_unique<RecordingVoice>(&voice); });
        channel.SetSpeaking(true);
        TurnPause pause;
        pause.holdWhile = [&] { return channel.HoldingPause(); };
        channel.onPauseReleased = [&] { pause.Release(); };
        channel.Say({"ドボンできます。", chance ? Heard::kDobonChance : Heard::kEvent});
        QCOMPARE(said, QStringList{QStringLiteral("ドボンできます。")});
        bool voiceDone = false;
        QElapsedTimer sinceSaid;
        QTimer::singleShot(saidAfter, [&] {
            voiceDone = true;
            sinceSaid.start();
            if (voice.finish) voice.finish();
        });
        constexpr int kInterval = 150;
        pause.Wait(kInterval);
        QCOMPARE(voiceDone, chance);
        // The whole interval again after the line (less the 5 % a coarse timer may fire early).
        if (chance) QVERIFY2(sinceSaid.elapsed() >= kInterval * 9 / 10, qPrintable(QString::number(sinceSaid.elapsed())));
        QTRY_VERIFY(voiceDone);
        QVERIFY(!channel.HoldingPause());
    }

    // Turning "読み上げ" off while a line is being said cuts it off, releases a pause that waited for
    // speech, and gives the lines still waiting, and every later one, to the screen reader, each once.
    void turningSpeechOffHandsTheLinesOver() {
        voice.finishAtOnce = false;
        SpeakingChannel rig(&voice);
        auto& [reader, channel, pause] = rig;
        channel.Say({"箱", Heard::kShownInBox});
        QTimer::singleShot(100, [&] {
            QVERIFY(channel.HoldingPause());
            channel.SetSpeaking(false);
        });
        QElapsedTimer waited;
        waited.start();
        pause.Wait(20);
        QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(voice.stops, 1);
        QVERIFY(!channel.HoldingPause());
        channel.Say({"三", Heard::kEvent});
        if (voice.finish) voice.finish();  // a late end of the line cut off changes nothing
        QTRY_COMPARE(reader.shown, (QStringList{"ドボンできます。", "二", "三"}));
        QCOMPARE(said, QStringList{"一"});
    }

    // A voice that fails (no speech service, or one that never begins a line) is dropped: the
    // player is told, and the line it failed on, those waiting and all later ones go to the screen
    // reader, each once; a pause held for the failed line is released. Turned on again, speech
    // tries a new voice (a service slow to start the first time may be ready now).
    void failingSpeechFallsBackToTheScreenReader_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("shown");
        const QString unavailable = QString::fromStdString(LoadText(kTextSpeechUnavailable));
        QTest::addRow("first line") << 0 << QStringList{"一"}
                                    << QStringList{unavailable, "一", "ドボンできます。", "二", "三"};
        QTest::addRow("the pause's line") << 1 << QStringList{"一", "ドボンできます。"}
                                          << QStringList{unavailable, "ドボンできます。", "二", "三"};
        QTest::addRow("after the pause's line") << 2 << QStringList{"一", "ドボンできます。", "二"}
                                                << QStringList{unavailable, "二", "三"};
    }
    void failingSpeechFallsBackToTheScreenReader() {
        QFETCH(int, failAt);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, shown);
        voice.failAt = failAt;
        int lost = 0;
        SpeakingChannel rig(&voice);
        auto& [reader, channel, pause] = rig;
        channel.onSpeechLost = [&] { ++lost; };
        QElapsedTimer waited;
        waited.start();
        pause.Wait(20);
        QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
        QTRY_VERIFY(!channel.Speaking());
        QCOMPARE(lost, 1);
        channel.Say({"三", Heard::kEvent});
        QTRY_COMPARE(reader.shown, shown);
        QCOMPARE(said, spoken);
        // Turned on again, a new voice says the next line; when it fails too, the player is told
        // once more and the screen reader has the line.
        channel.SetSpeaking(true);
        QVERIFY(channel.Speaking());
        channel.Say({"四", Heard::kEvent});
        QCOMPARE(said, spoken + QStringList{"四"});
        voice.failAt = static_cast<int>(said.size());
        channel.Say({"五", Heard::kEvent});
        QTRY_VERIFY(!channel.Speaking());
        QCOMPARE(lost, 2);
        QTRY_COMPARE(reader.shown.mid(shown.size()), (QStringList{shown.front(), "五"}));
    }

    // A speech engine fails the voice when it cannot take a line, reports an error, or does not
    // begin a line within the start limit; a line begun and ended is said.
    void engineVoiceTiming_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("said");
        QTest::addRow("cannot say") << "refuse" << false;
        QTest::addRow("error") << "error" << false;
        QTest::addRow("never begins") << "silent" << false;
        QTest::addRow("ready before it begins") << "late" << true;
        QTest::addRow("begins and ends") << "speak" << true;
    }
    void engineVoiceTiming() {
        QFETCH(QString, engine);
        QFETCH(bool, said);
        // A limit well above a loaded machine's event-loop delays, so the late line's short wait
        // never reaches it.
        constexpr int kLimit = 1000;
        ScriptedEngine voice(kLimit);
        voice.canSay = engine != "refuse";
        int done = 0;
        int failed = 0;
        voice.onDone = [&] { ++done; };
        voice.onFailed = [&] { ++failed; };
        QElapsedTimer started;
        started.start();
        voice.Start(QStringLiteral("一"));
        QCOMPARE(done + failed, 0);  // never from within Start
        if (engine == "error") voice.Error();
        if (engine == "late") {
            voice.End();  // the engine's Ready before it speaks is not the line's end
            QTest::qWait(kLimit / 10);
            voice.Begin();
            QTest::qWait(kLimit);  // begun: the start limit no longer applies
            QCOMPARE(done + failed, 0);
        }
        if (engine == "late" || engine == "speak") {
            voice.Begin();
            voice.End();
        }
        QTRY_COMPARE(done + failed, 1);
        QCOMPARE(done, said ? 1 : 0);
        if (engine == "silent") QVERIFY2(started.elapsed() >= kLimit * 9 / 10, qPrintable(QString::number(started.elapsed())));
        QTest::qWait(kLimit + 50);
        QCOMPARE(done + failed, 1);  // reported once
    }

    // Each line of a burst is shown to the screen reader on a notification of its own, which keeps
    // its text while a screen reader that falls behind may still read it, and is hidden after, so
    // that going through the window does not find it a second time.
    void notificationLinesKeepTheirOwnLabels() {
        InstallAccessibleRoles();
        ScreenReader reader;
        const QStringList lines{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        for (const QString& line : lines) reader.label->Notify(line);
        QTRY_COMPARE(reader.shown, lines);
        const auto showing = [&reader] {
            QStringList names;
            for (QLabel* label : reader.window.findChildren<QLabel*>()) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
                if (label->isVisible() && a->role() == QAccessible::Notification) names.append(a->text(QAccessible::Name));
            }
            names.sort();  // each shown label is put behind the others
            return names;
        };
        QStringList sorted = lines;
        sorted.sort();
        QCOMPARE(showing(), sorted);
        QTRY_VERIFY_WITH_TIMEOUT(showing().isEmpty(), 6000);
    }

    // The answer to a key goes after the line being said or shown, before the lines waiting, in
    // speech and in the screen reader's notifications alike; answers keep their own order.
    void answersGoBeforeWaitingLines_data() {
        QTest::addColumn<bool>("speaking");
        QTest::addRow("spoken") << true;
        QTest::addRow("screen reader") << false;
    }
    void answersGoBeforeWaitingLines() {
        QFETCH(bool, speaking);
        voice.finishAtOnce = false;
        ScreenReader reader;
        AnnouncementChannel channel([this] { return std::make_unique<RecordingVoice>(&voice); });
        channel.SetNotification(reader.label);
        channel.SetSpeaking(speaking);
        channel.Say({"一", Heard::kEvent});
        channel.Say({"二", Heard::kEvent});
        channel.Say({"三", Heard::kDobonChance});
        channel.Say({"答え1", Heard::kAnswer});
        channel.Say({"答え2", Heard::kAnswer});
        for (int line = 0; line < 5 && voice.finish; ++line) {
            auto finish = std::exchange(voice.finish, nullptr);
            finish();
        }
        const QStringList order{"一", "答え1", "答え2", "二", "三"};
        if (speaking) {
            QCOMPARE(said, order);
        } else {
            QTRY_COMPARE(reader.shown, order);
        }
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

// Tarvok's strength strip: it rates the form's settings against the opponents in enemy in the
// background, shows "計算中…" until the rating of the latest settings is in, drops what a newer
// change made stale, leaves the opponent's own file out, writes nothing, and says so when there are
// too few opponents to compare with.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "editor/strength_strip.h"
#include "storage/files.h"
#include "support/editor_doubles.h"
#include "support/fakes.h"
#include "widgets/application.h"
#include "widgets/text.h"

namespace fs = std::filesystem;
using pelmora::EnemyData;

namespace {

// Bar indexes: AimHigh, Lookahead, Timidity, Carelessness.
constexpr int kAimHigh = 0;
constexpr int kTimidity = 2;
constexpr int kCarelessness = 3;

const QRegularExpression kResult(QStringLiteral("^強さ: 平均順位 [1-4]\\.\\d\\d ±\\d\\.\\d\\d（(\\d+)体中 (\\d+)位）$"));

}  // namespace

class StrengthStripTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<pelmora::testing::TempFolder> temp_;
    tarvok::testing::ScriptedFileDialogs files_;
    tarvok::testing::RecordingMessages messages_;
    std::unique_ptr<tarvok::EditorWindow> w_;

    fs::path Enemy() const { return temp_->path() / "enemy"; }

    // Opponents that play well: they aim high now and then and always call Dobon.
    void WriteOpponents(int count) {
        for (int k = 0; k < count; ++k) {
            EnemyData e;
            e.Name = "敵" + std::to_string(k);
            e.AimHigh = static_cast<std::int16_t>(20 + 10 * k);
            e.Timidity = static_cast<std::int16_t>(5 * k);
            e.Carelessness = static_cast<std::int16_t>(k);
            QVERIFY(pelmora::WriteEnemyFile(Enemy() / e.Name, e));
        }
    }
    // Waits for the strip to show the rating of the latest settings.
    QString Settled() {
        QSignalSpy settled(w_->lblStrength, &tarvok::StrengthStrip::Settled);
        if (w_->lblStrength->Busy() && !settled.wait(60000)) return QStringLiteral("(no result)");
        return w_->lblStrength->text();
    }
    void NewWindow() {
        w_ = std::make_unique<tarvok::EditorWindow>(temp_->path(), files_, messages_);
        w_->lblStrength->SetMatchesPerSeat(60);
    }

private slots:
    void init() {
        temp_ = std::make_unique<pelmora::testing::TempFolder>();
        fs::create_directory(Enemy());
        files_ = tarvok::testing::ScriptedFileDialogs();
        messages_ = tarvok::testing::RecordingMessages();
    }
    void cleanup() {
        w_.reset();
        temp_.reset();
    }

    void ratesTheFormsSettingsAndChangesWhenABarMoves() {
        WriteOpponents(4);
        NewWindow();
        QCOMPARE(w_->lblStrength->text(), QStringLiteral("強さ: 計算中…"));
        const QString first = Settled();
        QRegularExpressionMatch match = kResult.match(first);
        QVERIFY2(match.hasMatch(), qPrintable(first));
        QCOMPARE(match.captured(1), QStringLiteral("5"));

        // The weakest settings: never calls Dobon, never aims high, always timid.
        w_->HScroll1[kCarelessness]->setValue(100);
        QCOMPARE(w_->lblStrength->text(), QStringLiteral("強さ: 計算中…"));
        w_->HScroll1[kAimHigh]->setValue(0);
        w_->HScroll1[kTimidity]->setValue(100);
        const QString weak = Settled();
        match = kResult.match(weak);
        QVERIFY2(match.hasMatch(), qPrintable(weak));
        QVERIFY(weak != first);
        QCOMPARE(match.captured(2), QStringLiteral("5"));  // last of five

        // Rating wrote nothing: enemy holds the four opponents alone, and the record is untouched.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Enemy())) names.insert(e.path().filename().string());
        QCOMPARE(names.size(), std::size_t{4});
        QCOMPARE(w_->Record().Carelessness, std::int16_t{0});
    }

    // A burst of changes gives one result, the same as rating the last settings alone: the runs of
    // the earlier settings were cancelled or never started.
    void burstOfChangesGivesOneResultOfTheLastSettings() {
        WriteOpponents(4);
        NewWindow();
        Settled();
        QSignalSpy settled(w_->lblStrength, &tarvok::StrengthStrip::Settled);
        for (int value = 5; value <= 100; value += 5) {
            w_->HScroll1[kCarelessness]->setValue(value);
            QTest::qWait(20);  // shorter than the settling time: the user is still dragging
            QCOMPARE(w_->lblStrength->text(), QStringLiteral("強さ: 計算中…"));
        }
        QVERIFY(settled.wait(60000));
        QTest::qWait(2 * tarvok::StrengthStrip::kSettleMilliseconds);
        QCOMPARE(settled.count(), 1);
        const QString burst = w_->lblStrength->text();

        NewWindow();
        w_->HScroll1[kCarelessness]->setValue(100);
        QCOMPARE(Settled(), burst);
    }

    void fewerThanThreeOtherOpponentsIsSaid_data() {
        QTest::addColumn<int>("opponents");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }
    void fewerThanThreeOtherOpponentsIsSaid() {
        QFETCH(int, opponents);
        WriteOpponents(opponents);
        NewWindow();
        QCOMPARE(Settled(), QStringLiteral("強さ: 比べる相手が足りないため、計算できません（ほかの敵が3体以上必要です）"));
    }

    // An opponent read from enemy is rated against the others, not against its own older self.
    void ownFileIsLeftOut() {
        WriteOpponents(4);
        NewWindow();
        Settled();
        files_.answers.push_back(pelmora::widgets::PathText(Enemy() / "敵0"));
        w_->Command2->click();
        QCOMPARE(w_->Text1[0]->text(), QStringLiteral("敵0"));
        const QString text = Settled();
        const QRegularExpressionMatch match = kResult.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(1), QStringLiteral("4"));
    }

    // "clear" starts a new opponent: the file read before is one of its rivals again, whether or not
    // a bar moved.
    void clearMakesTheFileReadBeforeARivalAgain_data() {
        QTest::addColumn<int>("aimHigh");  // of the file read
        QTest::newRow("bars move") << 80;
        QTest::newRow("bars already at 50") << 50;
    }
    void clearMakesTheFileReadBeforeARivalAgain() {
        QFETCH(int, aimHigh);
        WriteOpponents(4);
        EnemyData own;
        own.Name = "自分";
        own.AimHigh = own.Lookahead = own.Timidity = own.Carelessness = static_cast<std::int16_t>(aimHigh);
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / own.Name, own));
        NewWindow();
        files_.answers.push_back(pelmora::widgets::PathText(Enemy() / own.Name));
        w_->Command2->click();
        QRegularExpressionMatch match = kResult.match(Settled());
        QVERIFY2(match.hasMatch(), qPrintable(w_->lblStrength->text()));
        QCOMPARE(match.captured(1), QStringLiteral("5"));  // the four others and itself

        w_->Command3->click();
        QCOMPARE(w_->lblStrength->text(), QStringLiteral("強さ: 計算中…"));
        match = kResult.match(Settled());
        QVERIFY2(match.hasMatch(), qPrintable(w_->lblStrength->text()));
        QCOMPARE(match.captured(1), QStringLiteral("6"));  // its old file is a rival now
    }

    void strengthTextReadsAsTheWindowShowsIt() {
        QCOMPARE(tarvok::StrengthText(2.4149, 0.0351, 10, 4), QStringLiteral("強さ: 平均順位 2.41 ±0.04（10体中 4位）"));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(pelmora::widgets::ApplicationFont());
    StrengthStripTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "strength_strip_test.moc"

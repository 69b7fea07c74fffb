// The standard dialogs speak Japanese like the rest of the programs, whatever the system's locale:
// message-box buttons and the file dialog's buttons come from Qt's own Japanese translations.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "screens/screen_dialogs.h"
#include "widgets/application.h"

using namespace pelmora;

namespace {

// Looks for qtbase_ja.qm in Qt's translations folder; initTestCase requires
// UseJapaneseStandardDialogs to report exactly the same, so the switch and the installed files can
// never disagree.
bool TranslationsInstalled() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm"));
}

}  // namespace

class JapaneseDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // An English default is set first, so the Japanese texts checked below cannot come from
        // this locale; defaultLocaleIsJapanese then requires the call on the next line to have
        // moved the default to Japanese.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(widgets::UseJapaneseStandardDialogs(), TranslationsInstalled());
        // A skip in initTestCase skips every test of the class, so without the translations
        // nothing below runs.
        if (!TranslationsInstalled()) QSKIP("Qt's Japanese translations (qt6-translations-l10n) are not installed");
    }

    void questionBoxHasJapaneseButtons() {
        QStringList shown;
        // A zero-delay timer fires only once Confirm's modal loop is running, when the box is the
        // active modal widget; clicking Cancel ends that loop, so Confirm returns false. With no
        // box, shown stays empty and the comparison below fails.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = {box->button(QMessageBox::Ok)->text(), box->button(QMessageBox::Cancel)->text()};
            box->button(QMessageBox::Cancel)->click();
        });
        screens::QtDialogs dialogs;
        QVERIFY(!dialogs.Confirm("ゲームを終了しますか？"));
        // OK keeps its Latin text; only Cancel is translated.
        QCOMPARE(shown, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    }

    void fileDialogHasJapaneseButtons_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << int(QFileDialog::AcceptOpen) << QStringLiteral("開く(&O)");
        QTest::newRow("save") << int(QFileDialog::AcceptSave) << QStringLiteral("保存(&S)");
    }
    void fileDialogHasJapaneseButtons() {
        QFETCH(int, mode);
        QFETCH(QString, accept);
        QFileDialog dialog(nullptr, QStringLiteral("開く"), QDir::tempPath());
        // Without this option a native dialog may be used, whose buttons are no Qt widgets that
        // findChild could reach.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
        dialog.show();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons()) texts << b->text();
        // The translated caption carries its mnemonic, "(&O)" or "(&S)", so the whole text is
        // compared.
        QVERIFY(texts.contains(accept));
        QVERIFY(texts.contains(QStringLiteral("キャンセル")));
    }

    // Dates in the Japanese form follow from the default locale, whatever the system says.
    void defaultLocaleIsJapanese() { QCOMPARE(QLocale().language(), QLocale::Japanese); }
};

int main(int argc, char** argv) {
    // Runs without a display by default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    JapaneseDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "japanese_dialogs_test.moc"

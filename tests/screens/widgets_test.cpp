// What the two programs share: the twips conversion, the real message boxes of the game, and the
// face picture look-up in a program folder whose name is not UTF-8.
#include <filesystem>
#include <fstream>
#include <utility>

#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "screens/screen_dialogs.h"
#include "screens_rig.h"
#include "support/fakes.h"
#include "engine/texts.h"
#include "storage/data_home.h"
#include "widgets/application.h"
#include "widgets/face_picture.h"
#include "widgets/text.h"
#include "widgets/twips.h"

using namespace pelmora;
using namespace pelmora::screens;
namespace fs = std::filesystem;

namespace {

// What a message box showed before it was answered.
struct SeenBox {
    QString title, text, details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    bool enabled = false;
    bool seen = false;
    Qt::TextFormat format = Qt::AutoText;
};

// Answers the next modal message box with `button` and records what it showed.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            qWarning("no message box is open");
            return;
        }
        seen = {box->windowTitle(), box->text(), box->detailedText(), box->icon(), box->parentWidget(), box->isEnabled(), true,
                box->textFormat()};
        box->button(button)->click();
    });
}

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void twipsBecomeRoundedPixels_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("7 rounds down") << 7 << 0;
        QTest::newRow("8 rounds up") << 8 << 1;
        QTest::newRow("15") << 15 << 1;
        QTest::newRow("22") << 22 << 1;
        QTest::newRow("23") << 23 << 2;
        QTest::newRow("-15") << -15 << -1;
        QTest::newRow("-22") << -22 << -1;
        QTest::newRow("-23") << -23 << -2;
        QTest::newRow("start-up width") << 4590 << 306;
        QTest::newRow("table width") << 5715 << 381;
    }
    void twipsBecomeRoundedPixels() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(widgets::Px(twips), pixels);
        QCOMPARE(widgets::TwipsRect(twips, -twips, 2 * twips, 15), QRect(pixels, -pixels, widgets::Px(2 * twips), 1));
        QCOMPARE(widgets::TwipsSize(twips, 30), QSize(pixels, 2));
    }

    // The details, when there are any, are the box's detailed text; a file name that is no UTF-8
    // shows its stray bytes as \xNN.
    void messageBoxesShowTitleTextIconAndDetails_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("shownDetails");
        QTest::newRow("none") << MessageIcon::None << QMessageBox::NoIcon << QByteArray() << QString();
        QTest::newRow("warning") << MessageIcon::Warning << QMessageBox::Warning << QByteArray() << QString();
        QTest::newRow("error") << MessageIcon::Error << QMessageBox::Critical << QByteArray() << QString();
        QTest::newRow("error with details")
            << MessageIcon::Error << QMessageBox::Critical
            << QByteArray("cannot open /d/dobondata/ミキ: No such file or directory")
            << QStringLiteral("cannot open /d/dobondata/ミキ: No such file or directory");
        QTest::newRow("a name in code page 932")
            << MessageIcon::Error << QMessageBox::Critical << QByteArray("/d/dobondata/\x83\x7e\x83\x4c: the record ends early")
            << QStringLiteral("/d/dobondata/\\x83~\\x83L: the record ends early");
    }
    void messageBoxesShowTitleTextIconAndDetails() {
        QFETCH(MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QFETCH(QByteArray, details);
        QFETCH(QString, shownDetails);
        QtDialogs dialogs;
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        dialogs.Message("ファイルが壊れています", icon, details.toStdString());
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Pelmora"));
        QCOMPARE(seen.text, QStringLiteral("ファイルが壊れています"));
        QCOMPARE(seen.icon, shown);
        QCOMPARE(seen.details, shownDetails);
    }

    // A data folder that cannot be made: text 901 as given, and the folder and the system's reason.
    void dataFolderThatCannotBeMadeIsToldWithPathAndReason() {
        pelmora::testing::TempFolder temp;
        std::ofstream(temp.path() / "file") << "x";  // XDG_DATA_HOME names a file, not a folder
        fs::create_directories(temp.path() / "program");
        const DataHome home =
            ChooseDataHome(temp.path() / "program", temp.path() / "bundled", {temp.path().string(), (temp.path() / "file").string()});
        QVERIFY(!home.error.empty());
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        widgets::TellDataHomeFailure(home, QStringLiteral("Pelmora"));
        QVERIFY(seen.seen);
        QCOMPARE(seen.text, widgets::FromUtf8(LoadText(kTextCannotCreate)));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY2(seen.details.contains(widgets::PathText(temp.path() / "file" / "Pelmora")), qPrintable(seen.details));
        QVERIFY2(seen.details.contains(QStringLiteral("Not a directory")), qPrintable(seen.details));
    }

    // Names in messages come from files and the user (a player file's name, a chosen path): markup in
    // them is shown as the characters it is, never rendered (no picture fetched, no bold).
    void messagesAndQuestionsShowMarkupAsPlainText() {
        const std::string text = "<img src=\"/tmp/x.png\"><b>さくら</b>の戦績をすべて消します。";
        QtDialogs dialogs;
        SeenBox message;
        AnswerNextBox(message, QMessageBox::Ok);
        dialogs.Message(text, MessageIcon::None);
        QVERIFY(message.seen);
        QCOMPARE(message.format, Qt::PlainText);
        QCOMPARE(message.text, widgets::FromUtf8(text));
        SeenBox question;
        AnswerNextBox(question, QMessageBox::Cancel);
        QVERIFY(!dialogs.Confirm(text));
        QVERIFY(question.seen);
        QCOMPARE(question.format, Qt::PlainText);
    }

    void questionAnswersOkOrCancel() {
        QtDialogs dialogs;
        for (const auto& [button, answer] : {std::pair{QMessageBox::Ok, true}, std::pair{QMessageBox::Cancel, false}}) {
            SeenBox seen;
            AnswerNextBox(seen, button);
            QCOMPARE(dialogs.Confirm("ゲームを終了しますか？"), answer);
            QVERIFY(seen.seen);
            QCOMPARE(seen.title, QStringLiteral("Pelmora"));
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
        }
    }

    // A box belongs to the window the user works in; never to a disabled one, which would disable
    // the box as well and leave no way to close it.
    void messageBoxBelongsToTheActiveWindowUnlessItIsDisabled() {
        QWidget window;
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QtDialogs dialogs;
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        dialogs.Message("a", MessageIcon::None);
        QCOMPARE(seen.parent, &window);

        window.setEnabled(false);
        SeenBox second;
        AnswerNextBox(second, QMessageBox::Ok);
        dialogs.Message("b", MessageIcon::Error);
        QVERIFY(second.seen);
        QVERIFY(second.parent == nullptr);
        QVERIFY(second.enabled);
    }

    void facePictureIsReadByTheBytesOfItsPath_data() {
        QTest::addColumn<QString>("faceFile");
        QTest::addColumn<QSize>("size");  // empty: no picture
        QTest::newRow("picture in p") << "face.bmp" << QSize(40, 30);
        QTest::newRow("no name") << "" << QSize();
        QTest::newRow("no such file") << "none.bmp" << QSize();
        QTest::newRow("not a picture") << "text.bmp" << QSize();
        QTest::newRow("a folder") << "sub" << QSize();
        QTest::newRow("a path out of p") << "../face.bmp" << QSize();
    }
    void facePictureIsReadByTheBytesOfItsPath() {
        QFETCH(QString, faceFile);
        QFETCH(QSize, size);
        pelmora::testing::TempFolder temp;
        // A program folder named in code page 932, as a copy from Windows would be.
        const DataFolders folders(temp.path() / "\x83\x65");
        std::filesystem::create_directories(folders.Pictures() / "sub");
        QImage face(40, 30, QImage::Format_RGB32);
        face.fill(Qt::cyan);
        for (const auto& path : {folders.Pictures() / "face.bmp", folders.Root() / "face.bmp"}) {
            QByteArray bytes;  // Qt cannot name this folder: the picture is written by its path's bytes
            QBuffer buffer(&bytes);
            QVERIFY(face.save(&buffer, "BMP"));
            std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        }
        std::ofstream(folders.Pictures() / "text.bmp") << "no picture";
        const QPixmap picture = widgets::FacePicture(folders, faceFile.toStdString());
        QCOMPARE(picture.isNull() ? QSize() : picture.size(), size);
        if (!picture.isNull()) QCOMPARE(picture.toImage().pixelColor(0, 0), QColor(Qt::cyan));
    }
};

PELMORA_SCREENS_TEST_MAIN(WidgetsTest)
#include "widgets_test.moc"

// Tarvok: the editor of Pelmora's opponent files. It keeps them in the data folder that Pelmora
// reads, so an opponent saved here appears in the game's list.
#include <QApplication>
#include <QIcon>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "widgets/application.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The window class names the menu entry (StartupWMClass), however the program was started.
    QApplication::setApplicationName(QStringLiteral("Tarvok"));
    QApplication::setDesktopFileName(QStringLiteral("org.pelmora.Tarvok"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/tarvok.png")));
    pelmora::widgets::UseJapaneseStandardDialogs();
    pelmora::widgets::UseApplicationFont();
    tarvok::QtFileDialogs fileDialogs;
    tarvok::QtMessageBoxes messages;
    const pelmora::DataHome home = pelmora::widgets::StartDataHome();
    pelmora::widgets::TellDataHomeFailure(home, QString::fromUtf8(tarvok::kEditorTitle));
    tarvok::EditorWindow window(home.folder, fileDialogs, messages);
    window.show();
    return app.exec();
}

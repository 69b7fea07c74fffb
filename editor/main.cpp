// Tarvok: the editor of Pelmora's opponent files. Its data folders lie below its own folder.
#include <QApplication>
#include <QFile>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(tarvok::EditorFont());
    tarvok::QtFileDialogs fileDialogs;
    tarvok::QtMessageBoxes messages;
    tarvok::EditorWindow window(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                                fileDialogs, messages);
    window.show();
    return app.exec();
}

// Tarvok: the editor of Pelmora's opponent files. Its data folders lie below its own folder.
#include <QApplication>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "widgets/application.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    pelmora::widgets::UseApplicationFont();
    tarvok::QtFileDialogs fileDialogs;
    tarvok::QtMessageBoxes messages;
    tarvok::EditorWindow window(pelmora::widgets::ProgramFolder(), fileDialogs, messages);
    window.show();
    return app.exec();
}

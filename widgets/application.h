// What both programs set up and show the same way: their folder, their font, and message boxes.
#pragma once

#include <filesystem>
#include <string>

#include <QFont>
#include <QMessageBox>
#include <QString>

#include "engine/dialogs.h"
#include "storage/data_home.h"

class QWidget;

namespace pelmora::widgets {

// The folder that holds the running program, as the system names it (bytes, whatever encoding):
// the data folders lie below it. Qt's own applicationDirPath() loses a folder name that is not
// UTF-8, so the link /proc/self/exe is read first.
std::filesystem::path ProgramFolder();

// The data folder of this start (storage/data_home.h): the program's own folder when it holds its
// data, else the user's folder seeded from the installation's bundled data, which lies at the
// installation's share/pelmora as seen from the program's folder.
DataHome StartDataHome();

// When the data folder of this start could not be made or read (home.error): a box titled `title`
// with text 901 as the programs have always said it, and as its details the folder and the reason
// the system gave. Nothing when the start went well.
void TellDataHomeFailure(const DataHome& home, const QString& title);

// Loads Qt's own Japanese translations so that the standard dialogs (file dialogs, the buttons of
// message boxes) speak as the rest of the program does, and makes Japanese the default locale.
// Call before the first window. Returns false, leaving Qt's English, when the translations are not
// installed.
bool UseJapaneseStandardDialogs();

// The layouts were drawn for a 9-point font at 96 dpi: a 9-point Japanese font, so every caption
// shows and fits the size it is given.
QFont ApplicationFont();
// Makes ApplicationFont() the font of the whole application.
void UseApplicationFont();

// The Qt icon of a message box with the given icon.
QMessageBox::Icon MessageBoxIcon(MessageIcon icon);

// The window a message box belongs to: the active window when it takes input, else the one
// visible, enabled top-level window, else none. A disabled window is never chosen: a box parented
// to it would be disabled as well and could not be closed.
QWidget* DialogOwner();

// A modal message box with an OK button, titled `title`, over `owner` (may be null); returns when
// the user has closed it. Non-empty `details` are the box's detailed text, which the user opens
// with its "詳細" button.
void ShowMessageBox(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                    const QString& details = QString());

// Details given as bytes (a path the system names in any encoding, a reason after it) as text:
// UTF-8 where they are UTF-8, each other byte as \xNN, so a file name copied from Windows still
// shows which file it is.
QString DetailsText(const std::string& details);

}  // namespace pelmora::widgets

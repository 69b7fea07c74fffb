#include "screens/screen_dialogs.h"

#include <cstdlib>

#include <QMessageBox>

#include "widgets/application.h"
#include "widgets/text.h"

namespace pelmora::screens {

void QtDialogs::Message(const std::string& text, MessageIcon icon, const std::string& details) {
    widgets::ShowMessageBox(widgets::DialogOwner(), QString::fromLatin1(kProgramTitle), widgets::FromUtf8(text), icon,
                            widgets::DetailsText(details));
}

bool QtDialogs::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), widgets::FromUtf8(text),
                    QMessageBox::Ok | QMessageBox::Cancel, widgets::DialogOwner());
    box.setTextFormat(Qt::PlainText);  // names from files and the user are shown, never rendered
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

// The process ends as a failure: it stops because an opponent file could not be read.
void QtDialogs::EndProcess() { std::_Exit(1); }

}  // namespace pelmora::screens

#include "screens/screen_dialogs.h"

#include <cstdlib>

#include <QMessageBox>

#include "screens/twips.h"

namespace pelmora::screens {

void QtDialogs::Message(const std::string& text, MessageIcon icon) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), Q(text), QMessageBox::Ok);
    if (icon == MessageIcon::Warning) box.setIcon(QMessageBox::Warning);
    if (icon == MessageIcon::Error) box.setIcon(QMessageBox::Critical);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtDialogs::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), Q(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::EndProcess() { std::_Exit(0); }

}  // namespace pelmora::screens

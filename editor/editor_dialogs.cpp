#include "editor/editor_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace tarvok {

namespace {

std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
                                     const QString& filter, const QString& folder,
                                     const QString& proposedName) {
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen.front());
}

}  // namespace

std::optional<QString> QtFileDialogs::Open(QWidget* parent, const QString& title, const QString& filter,
                                           const QString& folder) {
    return RunFileDialog(parent, QFileDialog::AcceptOpen, title, filter, folder, QString());
}

std::optional<QString> QtFileDialogs::Save(QWidget* parent, const QString& title, const QString& filter,
                                           const QString& folder, const QString& proposedName) {
    return RunFileDialog(parent, QFileDialog::AcceptSave, title, filter, folder, proposedName);
}

void QtMessageBoxes::Show(QWidget* parent, const QString& text, pelmora::MessageIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    if (icon == pelmora::MessageIcon::Warning) boxIcon = QMessageBox::Warning;
    if (icon == pelmora::MessageIcon::Error) boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, QString::fromUtf8(kEditorTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace tarvok

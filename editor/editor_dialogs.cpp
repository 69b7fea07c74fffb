#include "editor/editor_dialogs.h"

#include <QDir>

#include "widgets/application.h"

namespace tarvok {

void PrepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter,
                       const QString& proposedName) {
    // Qt's own dialog: it speaks Japanese like the rest of the program, whatever language the
    // desktop's native dialog would follow, and shows the filter as set up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A filter shows its name alone; the patterns after it are what it matches.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
}

namespace {

std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
                                     const QString& filter, const QString& folder,
                                     const QString& proposedName) {
    QFileDialog dialog(parent, title, folder);
    PrepareFileDialog(dialog, mode, filter, proposedName);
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

void QtMessageBoxes::Show(QWidget* parent, const QString& text, pelmora::MessageIcon icon, const QString& details) {
    pelmora::widgets::ShowMessageBox(parent, QString::fromUtf8(kEditorTitle), text, icon, details);
}

}  // namespace tarvok

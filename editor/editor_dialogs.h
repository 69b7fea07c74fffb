// The editor's modal dialogs: the file dialog its three file buttons share and its message boxes.
// The window reaches them only through these interfaces, so tests answer the dialogs and record
// the messages; the program uses the Qt implementations below.
#pragma once

#include <optional>

#include <QFileDialog>
#include <QString>

#include "engine/dialogs.h"

class QWidget;

namespace tarvok {

// The program's title, used for the window and its message boxes.
inline constexpr const char* kEditorTitle = "Tarvok for Pelmora";

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An open dialog. `filter` is a Qt name filter whose patterns follow its shown name in a last
    // pair of parentheses ("ピクチャ (*.bmp;*.ico) (*.bmp *.ico)" shows "ピクチャ (*.bmp;*.ico)");
    // empty shows all files. Returns the full path of the chosen file, or nullopt when cancelled.
    virtual std::optional<QString> Open(QWidget* parent, const QString& title, const QString& filter,
                                        const QString& folder) = 0;
    // A save dialog that proposes `proposedName` in `folder`. Returns the full path, or nullopt.
    virtual std::optional<QString> Save(QWidget* parent, const QString& title, const QString& filter,
                                        const QString& folder, const QString& proposedName) = 0;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with an OK button and the program's title; returns when it has been closed.
    // `details`, when not empty, are the box's detailed text: for a file refused, the file and why.
    virtual void Show(QWidget* parent, const QString& text, pelmora::MessageIcon icon, const QString& details) = 0;
    // A box with no details.
    void Show(QWidget* parent, const QString& text, pelmora::MessageIcon icon) { Show(parent, text, icon, QString()); }
};

// Sets up a Qt file dialog as the Qt implementation below shows it: Qt's own dialog rather than
// the desktop's, open (an existing file) or save, the filter's name without its patterns, and the
// proposed name if any.
void PrepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter,
                       const QString& proposedName);

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> Open(QWidget* parent, const QString& title, const QString& filter,
                                const QString& folder) override;
    std::optional<QString> Save(QWidget* parent, const QString& title, const QString& filter,
                                const QString& folder, const QString& proposedName) override;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    using MessageBoxes::Show;
    void Show(QWidget* parent, const QString& text, pelmora::MessageIcon icon, const QString& details) override;
};

}  // namespace tarvok

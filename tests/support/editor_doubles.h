// Test doubles for Tarvok's dialogs: a file dialog answered from a script that records every call,
// and message boxes that record what they were told. The editor's tests and its strength strip's
// tests share them (the library tarvok_test_support).
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "editor/editor_dialogs.h"
#include "engine/dialogs.h"

namespace tarvok::testing {

// One file dialog as the window asked for it.
struct DialogCall {
    QString kind;  // "open" or "save"
    QString title;
    QString filter;
    QString folder;
    QString proposedName;  // empty for an open dialog
};

// Answers each dialog, open or save, with the next scripted path; nullopt, or nothing scripted, is
// a cancel.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<QString> Open(QWidget* parent, const QString& title, const QString& filter,
                                const QString& folder) override;
    std::optional<QString> Save(QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                                const QString& proposedName) override;

    std::deque<std::optional<QString>> answers;
    std::vector<DialogCall> calls;

private:
    std::optional<QString> Next();
};

// A message box the window showed: its text, its icon and its details.
struct ShownBox {
    QString text;
    pelmora::MessageIcon icon;
    QString details = {};
};

// Message boxes that nobody sees; each is kept in order.
class RecordingMessages final : public MessageBoxes {
public:
    using MessageBoxes::Show;
    void Show(QWidget*, const QString& text, pelmora::MessageIcon icon, const QString& details) override {
        shown.push_back({text, icon, details});
    }
    std::vector<ShownBox> shown;
};

}  // namespace tarvok::testing

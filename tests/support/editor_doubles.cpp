#include "support/editor_doubles.h"

namespace tarvok::testing {

std::optional<QString> ScriptedFileDialogs::Open(QWidget*, const QString& title, const QString& filter,
                                                 const QString& folder) {
    calls.push_back({QStringLiteral("open"), title, filter, folder, QString()});
    return Next();
}

std::optional<QString> ScriptedFileDialogs::Save(QWidget*, const QString& title, const QString& filter,
                                                 const QString& folder, const QString& proposedName) {
    calls.push_back({QStringLiteral("save"), title, filter, folder, proposedName});
    return Next();
}

std::optional<QString> ScriptedFileDialogs::Next() {
    if (answers.empty()) return std::nullopt;
    // The path is taken out of the optional: copying or moving a std::optional<QString> makes GCC 12
    // warn of a QString used uninitialized, which it is not.
    const bool chosen = answers.front().has_value();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (!chosen) return std::nullopt;
    return path;
}

}  // namespace tarvok::testing

// Conversions between the core's strings and Qt's. Texts of the records are UTF-8; file names are
// bytes, which need not be UTF-8 (a name copied from Windows may be code page 932), so a file name
// is kept as its bytes and only shown as text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

namespace pelmora::widgets {

// A UTF-8 text as a QString, and back.
QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);

// A file name or path, given as its bytes, as text to show. Bytes that are no valid text in the
// system's encoding show as replacement characters: never take such a text back as a file name.
QString FileNameText(const std::string& bytes);
QString PathText(const std::filesystem::path& path);

// A path that Qt gave as text (a file dialog's answer) as the path the system knows.
std::filesystem::path PathFromText(const QString& path);

}  // namespace pelmora::widgets

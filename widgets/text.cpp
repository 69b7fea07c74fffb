/*
 * Converts between UTF-8 strings, QString and file-system paths. File names pass through QFile's
 * encoding both ways, so a file name keeps its bytes and becomes text only to be shown.
 */
#include "widgets/text.h"

#include <QByteArray>
#include <QFile>

namespace pelmora::widgets {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToUtf8(const QString& text) { return text.toStdString(); }

QString FileNameText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QString PathText(const std::filesystem::path& path) { return FileNameText(path.native()); }

std::filesystem::path PathFromText(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace pelmora::widgets

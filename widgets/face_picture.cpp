#include "widgets/face_picture.h"

#include <optional>

namespace pelmora::widgets {

QPixmap FacePicture(const DataFolders& folders, const std::string& faceFile) {
    QPixmap picture;
    if (!IsPlainName(faceFile)) return picture;
    const std::optional<Bytes> bytes = ReadFileBytes(folders.Pictures() / faceFile);
    if (!bytes || bytes->empty()) return picture;
    // The format is told from the content (BMP and ICO both have their own header).
    if (!picture.loadFromData(bytes->data(), static_cast<uint>(bytes->size()))) return QPixmap();
    return picture;
}

}  // namespace pelmora::widgets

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

QPixmap SmoothForRatio(const QPixmap& picture, qreal ratio) {
    if (picture.isNull() || ratio <= 1.0 || picture.devicePixelRatio() != 1.0) return picture;
    QPixmap scaled = picture.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

}  // namespace pelmora::widgets

/*
 * Loads an opponent's face picture from the pictures folder and prepares pixmaps for dense
 * screens. FacePicture checks the name, reads the file's bytes and decodes them in memory, and
 * SmoothForRatio scales a loaded picture for a widget's device pixel ratio.
 */
#include "widgets/face_picture.h"

#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "storage/file_io.h"

namespace pelmora::widgets {

QPixmap FacePicture(const DataFolders& folders, const std::string& faceFile, std::string* why) {
    std::string reason;
    if (!why) why = &reason;
    const std::filesystem::path path = folders.Pictures() / faceFile;
    // A name that is not plain is refused before anything is read.
    if (!IsPlainName(faceFile)) {
        *why = "\"" + faceFile + "\" is no plain file name";
        return QPixmap();
    }
    const std::optional<Bytes> bytes = ReadFileBytes(path, why);
    if (!bytes) return QPixmap();
    // The format is told from the content (BMP and ICO both have their own header).
    QByteArray data(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull()) {
        *why = path.native() + ": " + reader.errorString().toStdString();
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

QPixmap SmoothForRatio(const QPixmap& picture, qreal ratio) {
    // A picture that already has a ratio of its own is returned unchanged.
    if (picture.isNull() || ratio <= 1.0 || picture.devicePixelRatio() != 1.0) return picture;
    // For example, a 48x48 picture at ratio 2 becomes 96x96 device pixels and still takes 48x48 in
    // the layout.
    QPixmap scaled = picture.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

}  // namespace pelmora::widgets

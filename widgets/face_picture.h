// The face picture of an opponent: the file its FaceFile names in the folder p. Both the game's
// table and the editor show faces through this one look-up.
#pragma once

#include <string>

#include <QPixmap>

#include "storage/files.h"

namespace pelmora::widgets {

// The picture in p named by faceFile; a null pixmap when the name is empty or no plain file name,
// when p has no such regular file, or when the file is not a picture, with *why (when given) naming
// the file and the reason. The file is read by its bytes, so a program folder whose name is not
// UTF-8 works too.
QPixmap FacePicture(const DataFolders& folders, const std::string& faceFile, std::string* why = nullptr);

// The picture for a widget that paints `ratio` device pixels to one pixel of the layout, for
// controls that draw a pixmap as it is (labels): above 1 it is scaled up smoothly, not in blocks,
// and keeps its size in the layout. At 1 the picture itself.
QPixmap SmoothForRatio(const QPixmap& picture, qreal ratio);

}  // namespace pelmora::widgets

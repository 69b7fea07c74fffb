// The face pictures of the bundled opponents, 36 x 36 pixels each (the face box of the table shows
// 40 x 40 and the turn marker covers its lower right corner).
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace pelmora_art {

inline constexpr int kFaceSize = 36;

struct Face {
    QString fileName;  // as named by the opponent's FaceFile
    QImage image;      // kFaceSize x kFaceSize, opaque
};

std::vector<Face> DrawFaces();

}  // namespace pelmora_art

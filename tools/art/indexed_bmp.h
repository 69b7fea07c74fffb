// Writes pictures as uncompressed 256-colour BMP files, the form every picture loader reads.
#pragma once

#include <QImage>
#include <QString>

namespace pelmora_art {

// Reduces an opaque image to at most 256 colours (median cut, no dithering: the pictures are flat
// cartoon colours whose only in-between shades are the anti-aliased edges) and writes it as an
// 8-bit BMP with a 256-entry palette. Returns false when the file cannot be written.
bool WriteIndexedBmp(const QImage& image, const QString& path);

}  // namespace pelmora_art

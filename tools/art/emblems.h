// The start-up banner and the two program icons.
#pragma once

#include <QImage>

namespace pelmora_art {

// 300 x 60, opaque. The lower strip stays light and quiet: the about panel writes its credit line
// there in the label's ordinary dark text, and the start-up screen cuts the banner at 57 pixels.
QImage DrawBanner();

// 32 x 32 with a transparent surround.
// The program icons, `size` pixels square.
QImage DrawGameIcon(int size = 32);    // Pelmora: two fanned cards on green felt
QImage DrawEditorIcon(int size = 32);  // Tarvok: an opponent's card and a pencil

}  // namespace pelmora_art

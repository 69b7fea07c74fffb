// Positions and sizes of the editor's controls are laid out in twips (1/1440 inch), drawn for
// 96 dots per inch: 15 twips to one device-independent pixel. Every conversion goes through here.
#pragma once

#include <QRect>
#include <QSize>

namespace tarvok {

inline constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels, rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips) {
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// A rectangle given as left, top, width, height in twips.
inline QRect Twips(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

inline QSize TwipsSize(int width, int height) {
    return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace tarvok

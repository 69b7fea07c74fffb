// Places and sizes of the controls of both programs are laid out in twips (1/1440 inch), drawn for
// 96 dots per inch: 15 twips to one device-independent pixel. Every conversion goes through here.
#pragma once

#include <QRect>
#include <QSize>

namespace pelmora::widgets {

inline constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels, rounded to the nearest pixel; negative values round the same
// way as positive ones (-22 twips is -1 pixel, -23 is -2).
constexpr int Px(int twips) {
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// A rectangle given as left, top, width, height in twips.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// A size given as width, height in twips.
constexpr QSize TwipsSize(int width, int height) { return QSize(Px(width), Px(height)); }

}  // namespace pelmora::widgets

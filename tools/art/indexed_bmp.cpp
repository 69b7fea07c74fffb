/*
 * Writes an image as an 8-bit palettized Windows BMP. WriteIndexedBmp flattens the image to RGB32,
 * counts the pixels of each colour, builds a palette of at most 256 entries with MedianCutPalette,
 * and maps every distinct colour to its closest entry with Nearest. It then writes file header,
 * info header, palette and bottom-up pixel rows in little-endian order through Put16 and Put32.
 * Images with 256 colours or fewer keep their colours exactly.
 */
#include "indexed_bmp.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace pelmora_art {
namespace {

constexpr int kPaletteSize = 256;

// One distinct colour of the image and how many pixels use it; the counts weight both the median
// cut and the mean.
struct Shade {
    std::array<int, 3> rgb;  // red, green, blue
    long count;              // pixels of this colour
};

// A box of the median cut: a run of shades that will share one palette entry.
struct Box {
    std::vector<Shade> shades;

    int Range(int channel) const {
        // Starting lo at 255 and hi at 0 lets any shade set both; a box of one shade has range 0.
        int lo = 255;
        int hi = 0;
        for (const Shade& s : shades) {
            lo = std::min(lo, s.rgb[channel]);
            hi = std::max(hi, s.rgb[channel]);
        }
        return hi - lo;
    }
    int WidestChannel() const {
        int best = 0;
        for (int c = 1; c < 3; ++c) {
            // Strict greater keeps the earlier channel on ties, so red wins over green and green
            // over blue.
            if (Range(c) > Range(best)) best = c;
        }
        return best;
    }
    QRgb Mean() const {
        double sum[3] = {0, 0, 0};
        double total = 0;
        for (const Shade& s : shades) {
            for (int c = 0; c < 3; ++c) sum[c] += double(s.rgb[c]) * double(s.count);
            total += double(s.count);
        }
        // Each channel is the pixel-weighted average, rounded half up: shades 10 with 3 pixels and
        // 20 with 1 pixel give 12.5, rounded to 13.
        auto channel = [&](int c) { return int(sum[c] / total + 0.5); };
        return qRgb(channel(0), channel(1), channel(2));
    }
};

std::vector<QRgb> MedianCutPalette(const std::map<QRgb, long>& histogram) {
    std::vector<QRgb> palette;
    // With 256 or fewer colours the palette is the histogram's own colours in key order, so every
    // pixel maps back exactly.
    if (int(histogram.size()) <= kPaletteSize) {
        for (const auto& [colour, count] : histogram) palette.push_back(colour);
        return palette;
    }
    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : histogram) {
        boxes[0].shades.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, count});
    }
    while (int(boxes.size()) < kPaletteSize) {
        // Split the box with the widest spread of colour that still holds more than one shade.
        int pick = -1;
        int pickRange = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].shades.size() < 2) continue;
            const int range = boxes[i].Range(boxes[i].WidestChannel());
            // Only ranges above 0 count, so a box whose shades all match in every channel is never
            // picked.
            if (range > pickRange) {
                pick = i;
                pickRange = range;
            }
        }
        // No box can be split further; the palette then has fewer than 256 entries.
        if (pick < 0) break;
        Box& box = boxes[pick];
        const int channel = box.WidestChannel();
        std::sort(box.shades.begin(), box.shades.end(),
                  [channel](const Shade& a, const Shade& b) { return a.rgb[channel] < b.rgb[channel]; });
        long total = 0;
        for (const Shade& s : box.shades) total += s.count;
        // Cut at the pixel-weighted median, keeping at least one shade on each side.
        long seen = 0;
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < box.shades.size(); ++i) {
            seen += box.shades[i].count;
            cut = i + 1;
            // For counts 5, 1, 1, 3 (total 10) the first shade already reaches half, so cut = 1
            // and the box splits into {5} and {1, 1, 3}; the loop stops one shade short of the
            // end, so the upper side is never empty.
            if (seen * 2 >= total) break;
        }
        Box upper;
        upper.shades.assign(box.shades.begin() + long(cut), box.shades.end());
        // The picked box keeps the lower run in place and the upper run is appended; `box` is not
        // used after push_back, which may move the vector's elements.
        box.shades.resize(cut);
        boxes.push_back(std::move(upper));
    }
    for (const Box& box : boxes) palette.push_back(box.Mean());
    return palette;
}

int Nearest(const std::vector<QRgb>& palette, QRgb colour) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < int(palette.size()); ++i) {
        const long dr = qRed(palette[i]) - qRed(colour);
        const long dg = qGreen(palette[i]) - qGreen(colour);
        const long db = qBlue(palette[i]) - qBlue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        // Squared RGB distance; on ties the earlier palette entry wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Low byte first, since BMP fields are little-endian.
void Put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteIndexedBmp(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();

    std::map<QRgb, long> histogram;
    for (int y = 0; y < height; ++y) {
        // Forcing alpha to 0xFF makes each key an opaque colour; the pixel loop below uses the
        // same mask, so its lookups find these keys.
        for (int x = 0; x < width; ++x) ++histogram[rgb.pixel(x, y) | 0xFF000000u];
    }
    const std::vector<QRgb> palette = MedianCutPalette(histogram);
    std::map<QRgb, int> index;
    // Nearest runs once per distinct colour rather than once per pixel.
    for (const auto& [colour, count] : histogram) index[colour] = Nearest(palette, colour);

    // Each row is padded to a multiple of 4 bytes: a width of 30 gives 32, while 36 stays 36.
    const std::uint32_t rowBytes = (std::uint32_t(width) + 3u) & ~3u;
    // A 14-byte file header, a 40-byte info header and 256 four-byte palette entries: 1078 bytes
    // before the pixels.
    const std::uint32_t headerBytes = 14 + 40 + 4 * kPaletteSize;
    const std::uint32_t pixelBytes = rowBytes * std::uint32_t(height);

    QByteArray out;
    out.append("BM");
    Put32(out, headerBytes + pixelBytes);  // file size
    Put32(out, 0);                         // reserved
    Put32(out, headerBytes);               // offset of the pixels
    Put32(out, 40);                        // BITMAPINFOHEADER
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));     // positive: rows stored bottom-up
    Put16(out, 1);                         // planes
    Put16(out, 8);                         // bits per pixel
    Put32(out, 0);                         // no compression
    Put32(out, pixelBytes);
    Put32(out, 3780);                      // 96 dots per inch, in dots per metre
    Put32(out, 3780);
    Put32(out, kPaletteSize);              // colours used
    Put32(out, 0);                         // all colours important
    for (int i = 0; i < kPaletteSize; ++i) {
        // Unused slots are filled with black, so the table always holds the 256 entries the header
        // declares.
        const QRgb c = i < int(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        // Each palette entry is stored as blue, green, red, then a zero byte.
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    // The last image row is written first, matching the positive height in the header.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) out.append(char(index[rgb.pixel(x, y) | 0xFF000000u]));
        for (std::uint32_t pad = std::uint32_t(width); pad < rowBytes; ++pad) out.append(char(0));
    }

    QFile file(path);
    // Truncating keeps a longer earlier file from leaving a tail after the new data.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Success needs every byte written and the flush to succeed.
    return file.write(out) == out.size() && file.flush();
}

}  // namespace pelmora_art

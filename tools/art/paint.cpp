/*
 * Rasterises pictures through Render, which gives callers a painter measured in final pixels over
 * a canvas kSupersample times larger and then shrinks the result with smooth filtering. The other
 * helpers set pens and brushes, or build card suit outlines as QPainterPaths that callers fill or
 * stroke on that painter. Each suit path takes a centre and a box size and works from h, half the
 * size, so every coordinate is a fraction of h away from the centre.
 */
#include "paint.h"

namespace pelmora_art {
namespace {
// This factor trades edge quality against canvas size: a 36 x 36 face is drawn on 288 x 288, and a
// 256 x 256 icon on 2048 x 2048.
constexpr int kSupersample = 8;
}

QImage Render(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage canvas(width * kSupersample, height * kSupersample, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with the canvas before scaled()
        // reads it.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // After this scale one unit is one output pixel, so drawing code uses the same numbers
        // whatever the supersample factor is.
        p.scale(kSupersample, kSupersample);
        draw(p);
    }
    // The result is returned with straight (non-premultiplied) alpha.
    return canvas.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QPen Line(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void NoLine(QPainter& p) { p.setPen(Qt::NoPen); }

void Ellipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, rx, ry);
}

void OutlinedEllipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& fill,
                     const QColor& outline, double width) {
    p.setPen(Line(outline, width));
    p.setBrush(fill);
    p.drawEllipse(centre, rx, ry);
}

// Starts at the bottom tip (c.y + h), curves up to the left lobe, dips to c.y - 0.45h between the
// lobes and mirrors back; with s = 20 the lobes reach x ± 10 and the dip sits 4.5 above the
// centre.
QPainterPath HeartPath(QPointF c, double s) {
    const double h = s / 2;
    QPainterPath path;
    path.moveTo(c.x(), c.y() + h);
    path.cubicTo(c.x() - h * 0.2, c.y() + h * 0.55, c.x() - h, c.y() + h * 0.15, c.x() - h, c.y() - h * 0.35);
    path.cubicTo(c.x() - h, c.y() - h * 0.95, c.x() - h * 0.1, c.y() - h * 1.0, c.x(), c.y() - h * 0.45);
    path.cubicTo(c.x() + h * 0.1, c.y() - h * 1.0, c.x() + h, c.y() - h * 0.95, c.x() + h, c.y() - h * 0.35);
    path.cubicTo(c.x() + h, c.y() + h * 0.15, c.x() + h * 0.2, c.y() + h * 0.55, c.x(), c.y() + h);
    path.closeSubpath();
    return path;
}

QPainterPath SpadePath(QPointF c, double s) {
    const double h = s / 2;
    QPainterPath path;
    path.moveTo(c.x(), c.y() - h);
    path.cubicTo(c.x() + h * 0.25, c.y() - h * 0.55, c.x() + h, c.y() - h * 0.2, c.x() + h, c.y() + h * 0.25);
    path.cubicTo(c.x() + h, c.y() + h * 0.75, c.x() + h * 0.2, c.y() + h * 0.8, c.x() + h * 0.08, c.y() + h * 0.4);
    path.lineTo(c.x() + h * 0.35, c.y() + h);
    path.lineTo(c.x() - h * 0.35, c.y() + h);
    path.lineTo(c.x() - h * 0.08, c.y() + h * 0.4);
    path.cubicTo(c.x() - h * 0.2, c.y() + h * 0.8, c.x() - h, c.y() + h * 0.75, c.x() - h, c.y() + h * 0.25);
    path.cubicTo(c.x() - h, c.y() - h * 0.2, c.x() - h * 0.25, c.y() - h * 0.55, c.x(), c.y() - h);
    path.closeSubpath();
    return path;
}

// Three circles of radius 0.42h at the top, left and right, a smaller one filling the middle gap,
// and a trapezoid stem; united() merges them into one outline, so a stroke does not trace the
// overlaps.
QPainterPath ClubPath(QPointF c, double s) {
    const double h = s / 2;
    const double r = h * 0.42;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QPointF(c.x(), c.y() - h * 0.5), r, r);
    path.addEllipse(QPointF(c.x() - h * 0.5, c.y() + h * 0.08), r, r);
    path.addEllipse(QPointF(c.x() + h * 0.5, c.y() + h * 0.08), r, r);
    path.addEllipse(c, r * 0.6, r * 0.6);
    QPainterPath stem;
    stem.moveTo(c.x() - h * 0.1, c.y());
    stem.lineTo(c.x() + h * 0.1, c.y());
    stem.lineTo(c.x() + h * 0.35, c.y() + h);
    stem.lineTo(c.x() - h * 0.35, c.y() + h);
    stem.closeSubpath();
    return path.united(stem);
}

// Each side reaches only 0.75h out against h up and down, and the control points lie inside the
// straight edges, so the sides bow inward.
QPainterPath DiamondPath(QPointF c, double s) {
    const double h = s / 2;
    QPainterPath path;
    path.moveTo(c.x(), c.y() - h);
    path.quadTo(c.x() + h * 0.35, c.y() - h * 0.35, c.x() + h * 0.75, c.y());
    path.quadTo(c.x() + h * 0.35, c.y() + h * 0.35, c.x(), c.y() + h);
    path.quadTo(c.x() - h * 0.35, c.y() + h * 0.35, c.x() - h * 0.75, c.y());
    path.quadTo(c.x() - h * 0.35, c.y() - h * 0.35, c.x(), c.y() - h);
    path.closeSubpath();
    return path;
}

}  // namespace pelmora_art

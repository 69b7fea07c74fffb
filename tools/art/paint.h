// Small drawing helpers shared by the faces, the banner and the icons. Every picture is drawn in
// its own pixel units on a canvas several times larger and then reduced, which gives smooth edges
// at the small sizes the game shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <functional>

namespace pelmora_art {

// Draws `draw` (in units of one final pixel) on a supersampled canvas and reduces it to
// width x height. The canvas starts transparent.
QImage Render(int width, int height, const std::function<void(QPainter&)>& draw);

// Shorthands: an outline pen of the given width, or no pen.
QPen Line(const QColor& colour, double width);
void NoLine(QPainter& p);

void Ellipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& fill);
void OutlinedEllipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& fill,
                     const QColor& outline, double width);

// Card suit shapes fitting a box of the given size centred on `centre`.
QPainterPath HeartPath(QPointF centre, double size);
QPainterPath SpadePath(QPointF centre, double size);
QPainterPath ClubPath(QPointF centre, double size);
QPainterPath DiamondPath(QPointF centre, double size);

}  // namespace pelmora_art

/*
 * Draws the ten bundled opponent faces as kFaceSize-square pictures, each by its own routine
 * painting onto a 36-unit square in painter's order: Background first, then shapes from back to
 * front, so later shapes cover earlier ones. Small helpers wrap the usual pen and brush setup:
 * Fill for outlined or pen-less shapes, Stroke for unfilled lines, Dot and ShinyEye for eyes,
 * Triangle and Arc for simple paths. DrawFaces pairs each routine with a file name, renders it
 * through Render from paint.h and returns the pictures in table order.
 */
#include "faces.h"

#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <functional>

#include "paint.h"

namespace pelmora_art {
namespace {

const QColor kInk(40, 28, 24);          // outlines
const QColor kSkin(246, 208, 170);
const QColor kBlush(240, 120, 130, 120);

void Background(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // This must be the first call of each face: it covers the whole square with no pen, hiding
    // anything drawn earlier.
    p.drawRect(QRectF(0, 0, kFaceSize, kFaceSize));
}

// A circle of radius r; the colour defaults to the outline ink, which most eyes use.
void Dot(QPainter& p, QPointF centre, double r, const QColor& colour = kInk) { Ellipse(p, centre, r, r, colour); }

// A dark pupil with a small highlight, for lively eyes.
void ShinyEye(QPainter& p, QPointF centre, double rx, double ry) {
    Ellipse(p, centre, rx, ry, kInk);
    // The highlight sits up and to the left of the pupil, and both its radii come from rx, so it
    // stays round even when the pupil is tall.
    Ellipse(p, centre + QPointF(-rx * 0.35, -ry * 0.4), rx * 0.38, rx * 0.38, Qt::white);
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    p.setPen(Line(colour, width));
    // Clearing the brush keeps a closed path from being filled with whatever brush the last call
    // left behind.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Fill(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& outline = kInk,
          double width = 0.9) {
    // A width of 0 or less draws no outline at all, as the penguin's merged face patch needs.
    if (width > 0) {
        p.setPen(Line(outline, width));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.addPolygon(QPolygonF({a, b, c}));
    // Closing the subpath draws the third side back to a, so the outline is a full triangle.
    path.closeSubpath();
    return path;
}

QPainterPath Arc(QPointF from, QPointF control, QPointF to) {
    // One quadratic curve from `from` to `to`, bent toward `control`; it is left open and is meant
    // for Stroke.
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

// Laid-back brown bear with sleepy half-closed eyes.
void Kuma(QPainter& p) {
    Background(p, QColor(168, 216, 138));
    const QColor fur(139, 90, 50);
    const QColor inner(222, 170, 110);
    // The ears are drawn before the head, so the head covers their lower halves.
    for (double x : {8.5, 27.5}) {
        OutlinedEllipse(p, {x, 9.5}, 5.2, 5.2, fur, kInk, 0.9);
        Ellipse(p, {x, 9.8}, 2.7, 2.7, inner);
    }
    OutlinedEllipse(p, {18, 21}, 14, 12.5, fur, kInk, 0.9);
    // The muzzle sits on the head's lower half and the nose on top of it; swapping the two would
    // hide the nose.
    Ellipse(p, {18, 26}, 6.8, 5, QColor(236, 200, 156));
    Ellipse(p, {18, 23.6}, 2.4, 1.7, kInk);
    Stroke(p, Arc({15.2, 27.2}, {16.6, 28.8}, {18, 27.2}), kInk, 0.8);
    Stroke(p, Arc({18, 27.2}, {19.4, 28.8}, {20.8, 27.2}), kInk, 0.8);
    // Drowsy eyes: the lower half of a dot under a flat lid.
    for (double x : {12.3, 23.7}) {
        QPainterPath eye;
        eye.moveTo(x - 2.1, 18.6);
        // Both control points lie 3 below the lid line at 18.6, so the curve bows down into a
        // half-dot and closeSubpath draws the flat lid.
        eye.cubicTo(x - 2.1, 21.6, x + 2.1, 21.6, x + 2.1, 18.6);
        eye.closeSubpath();
        Fill(p, eye, kInk, kInk, 0.5);
    }
    Ellipse(p, {8.6, 23.5}, 2.4, 1.5, kBlush);
    Ellipse(p, {27.4, 23.5}, 2.4, 1.5, kBlush);
}

// Calico cat: white face, an orange and a black patch, green slit eyes and whiskers.
void Mike(QPainter& p) {
    Background(p, QColor(246, 226, 140));
    const QColor white(255, 250, 240);
    const QColor orange(240, 150, 50);
    const QColor black(50, 45, 45);
    // Ears first, one orange and one black, so the head covers their bases.
    Fill(p, Triangle({5, 3}, {16, 10}, {7, 18}), orange);
    Fill(p, Triangle({31, 3}, {20, 10}, {29, 18}), black);
    QPainterPath head;
    head.addEllipse(QPointF(18, 21.5), 14, 12);
    Fill(p, head, white);
    p.save();
    // Clipping to the head keeps both patches inside its outline; the head is stroked again after
    // restore so the patches do not cover its edge.
    p.setClipPath(head);
    Ellipse(p, {9, 13}, 8.5, 7.5, orange);
    Ellipse(p, {29, 14}, 6.5, 6, black);
    p.restore();
    Stroke(p, head, kInk, 0.9);
    for (double x : {12.5, 23.5}) {
        Ellipse(p, {x, 20.5}, 2.5, 2.8, QColor(70, 170, 60));
        // A narrow, tall pupil, 0.75 by 2.4, inside the green iris gives the slit.
        Ellipse(p, {x, 20.5}, 0.75, 2.4, kInk);
    }
    Fill(p, Triangle({16.6, 24.2}, {19.4, 24.2}, {18, 25.8}), QColor(240, 130, 150), kInk, 0.5);
    Stroke(p, Arc({15.4, 27}, {16.7, 28.6}, {18, 26.6}), kInk, 0.75);
    Stroke(p, Arc({18, 26.6}, {19.3, 28.6}, {20.6, 27}), kInk, 0.75);
    p.setPen(Line(QColor(90, 80, 80), 0.6));
    p.drawLine(QPointF(10, 25), QPointF(2.5, 23.5));
    p.drawLine(QPointF(10, 26.8), QPointF(2.5, 27.8));
    p.drawLine(QPointF(26, 25), QPointF(33.5, 23.5));
    p.drawLine(QPointF(26, 26.8), QPointF(33.5, 27.8));
}

// Old card sharp: bald head, twisted headband, bushy grey brows and moustache, a toothpick.
void Gensan(QPainter& p) {
    Background(p, QColor(100, 135, 175));
    const QColor grey(150, 150, 155);
    // The ears go down before the head so it overlaps them.
    OutlinedEllipse(p, {6.8, 22}, 2.6, 3.2, kSkin, kInk, 0.8);
    OutlinedEllipse(p, {29.2, 22}, 2.6, 3.2, kSkin, kInk, 0.8);
    OutlinedEllipse(p, {18, 20.5}, 11.5, 13.5, kSkin, kInk, 0.9);
    Ellipse(p, {8.2, 18.5}, 2.2, 4.2, grey);
    Ellipse(p, {27.8, 18.5}, 2.2, 4.2, grey);
    Ellipse(p, {15, 9}, 3, 1.5, QColor(255, 235, 215));  // shine on the bald head
    // Twisted headband with its knot on the right.
    QPainterPath band;
    band.moveTo(6.8, 12.5);
    band.quadTo(18, 9.2, 29.2, 12.5);
    band.lineTo(29.6, 15.4);
    band.quadTo(18, 12.2, 6.4, 15.4);
    band.closeSubpath();
    Fill(p, band, Qt::white, kInk, 0.7);
    p.setPen(Line(QColor(200, 60, 60), 0.7));
    // Six stripes, at x = 9, 12.2, 15.4, 18.6, 21.8 and 25, each slanting up to the right.
    for (double x = 9; x < 28; x += 3.2) {
        // At x = 9 the sag is 0.006 × 81 ≈ 0.49, and at the middle x = 18 it is 0.
        const double sag = 0.006 * (x - 18) * (x - 18);  // follows the curve of the band
        p.drawLine(QPointF(x, 13.4 + sag), QPointF(x + 1.6, 11.2 + sag));
    }
    // Two white loops just past the band's right end form the knot.
    OutlinedEllipse(p, {31, 12.3}, 2.3, 1.6, Qt::white, kInk, 0.6);
    OutlinedEllipse(p, {31.5, 15.6}, 1.6, 2.1, Qt::white, kInk, 0.6);
    // Bushy brows over narrow, watchful eyes.
    p.setPen(Line(QColor(110, 110, 115), 2.0));
    p.drawLine(QPointF(10.8, 17.6), QPointF(15.8, 18.2));
    p.drawLine(QPointF(25.2, 17.6), QPointF(20.2, 18.2));
    Dot(p, {13.4, 20.8}, 1.1);
    Dot(p, {22.6, 20.8}, 1.1);
    Ellipse(p, {18, 23.6}, 2.1, 2.4, QColor(232, 170, 130));
    Ellipse(p, {15.2, 27.4}, 3.6, 1.5, grey);
    Ellipse(p, {20.8, 27.4}, 3.6, 1.5, grey);
    p.setPen(Line(QColor(200, 160, 90), 0.9));
    // The toothpick angles down and to the right from the corner of the moustache.
    p.drawLine(QPointF(21.5, 29.6), QPointF(28, 32));
}

// Cheerful schoolgirl with dark hair, bangs and a cherry-blossom hair clip.
void Sakura(QPainter& p) {
    Background(p, QColor(250, 190, 210));
    const QColor hair(80, 45, 35);
    QPainterPath back;
    // The hair block runs from y 6 to 38, past the bottom of the 36-unit square, so only its
    // rounded top corners show.
    back.addRoundedRect(QRectF(4, 6, 28, 32), 12, 12);
    Fill(p, back, hair);
    OutlinedEllipse(p, {18, 21.5}, 10.5, 11, kSkin, kInk, 0.8);
    QPainterPath bangs;
    // The bangs are two curves over the head, then a zigzag back from right to left whose points
    // hang between 13.2 and 16.5.
    bangs.moveTo(6.5, 19);
    bangs.quadTo(5.5, 5.5, 18, 5);
    bangs.quadTo(30.5, 5.5, 29.5, 19);
    bangs.lineTo(27.5, 14);
    bangs.lineTo(25, 16.5);
    bangs.lineTo(22.5, 13.5);
    bangs.lineTo(19.5, 16);
    bangs.lineTo(17, 13.2);
    bangs.lineTo(14, 16.2);
    bangs.lineTo(11.5, 13.6);
    bangs.lineTo(9, 16.5);
    bangs.closeSubpath();
    // Outline and fill share the hair colour, so the thin pen only softens the zigzag.
    Fill(p, bangs, hair, hair, 0.5);
    ShinyEye(p, {13.8, 21.3}, 1.9, 2.5);
    ShinyEye(p, {22.2, 21.3}, 1.9, 2.5);
    Ellipse(p, {10.8, 25}, 2.1, 1.3, kBlush);
    Ellipse(p, {25.2, 25}, 2.1, 1.3, kBlush);
    QPainterPath mouth;
    mouth.moveTo(15.6, 27);
    mouth.quadTo(18, 30.6, 20.4, 27);
    mouth.closeSubpath();
    Fill(p, mouth, QColor(220, 70, 90), kInk, 0.6);
    // Five-petal blossom.
    const QPointF clip(26.5, 9);
    for (int i = 0; i < 5; ++i) {
        // Petals come every 72 degrees starting at -90; with y growing downward that puts the
        // first petal straight above the clip's centre.
        const double a = (i * 72 - 90) * std::numbers::pi / 180;
        OutlinedEllipse(p, clip + QPointF(std::cos(a) * 2.2, std::sin(a) * 2.2), 1.7, 1.7,
                        QColor(255, 140, 180), QColor(200, 60, 110), 0.4);
    }
    // The yellow centre is drawn last so it overlaps all five petals.
    Dot(p, clip, 0.9, QColor(255, 220, 60));
}

// Robot: square metal head, antenna, glowing eyes and a speaker grille.
void Robota(QPainter& p) {
    Background(p, QColor(60, 140, 135));
    const QColor metal(196, 204, 214);
    const QColor dark(110, 118, 130);
    p.setPen(Line(kInk, 1.1));
    // The stalk is drawn before the head, which covers its lower end, and the red ball then hides
    // its top.
    p.drawLine(QPointF(18, 4), QPointF(18, 8));
    OutlinedEllipse(p, {18, 3.6}, 2.2, 2.2, QColor(235, 50, 50), kInk, 0.7);
    p.setPen(Line(kInk, 0.8));
    p.setBrush(dark);
    // The ear plates go down before the head, which then covers their inner edges.
    p.drawRoundedRect(QRectF(2.6, 15, 4, 9), 1.2, 1.2);
    p.drawRoundedRect(QRectF(29.4, 15, 4, 9), 1.2, 1.2);
    p.setPen(Line(kInk, 0.9));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(6, 8, 24, 24), 4, 4);
    // The four bolts sit 3 units in from each corner of the head, which spans 6 to 30.
    for (const QPointF bolt : {QPointF(9, 11), QPointF(27, 11), QPointF(9, 29), QPointF(27, 29)}) Dot(p, bolt, 0.8, dark);
    p.setPen(Line(kInk, 0.8));
    p.setBrush(QColor(90, 240, 255));
    p.drawRoundedRect(QRectF(10, 14, 6, 5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(20, 14, 6, 5), 1.5, 1.5);
    Ellipse(p, {12, 15.6}, 0.9, 0.9, Qt::white);
    Ellipse(p, {22, 15.6}, 0.9, 0.9, Qt::white);
    p.setPen(Line(kInk, 0.8));
    p.setBrush(QColor(60, 66, 78));
    p.drawRoundedRect(QRectF(11, 23, 14, 5), 1, 1);
    p.setPen(Line(QColor(170, 180, 190), 0.6));
    // Five grille bars, at x = 13.5, 16, 18.5, 21 and 23.5.
    for (double x = 13.5; x < 24; x += 2.5) p.drawLine(QPointF(x, 24), QPointF(x, 27));
}

// Rich young lady: golden ringlets, a tiara, haughty half-lidded eyes and red lips.
void Reika(QPainter& p) {
    Background(p, QColor(196, 168, 232));
    const QColor gold(246, 204, 70);
    const QColor goldLine(170, 120, 30);
    // The wide gold ellipse is the hair behind the face; the ringlets hang in three rows, at y 21,
    // 26 and 31, on both sides.
    OutlinedEllipse(p, {18, 17}, 14, 12.5, gold, goldLine, 0.8);
    for (double x : {5.2, 30.8}) {
        for (double y : {21.0, 26.0, 31.0}) OutlinedEllipse(p, {x, y}, 3.1, 2.8, gold, goldLine, 0.7);
    }
    // The face is drawn after the hair so the hair shows only around it.
    OutlinedEllipse(p, {18, 20.5}, 9.5, 10.5, kSkin, kInk, 0.8);
    QPainterPath bangs;
    bangs.moveTo(8.2, 19);
    bangs.quadTo(8, 8, 18, 8.2);
    bangs.quadTo(28, 8, 27.8, 19);
    bangs.quadTo(25, 12.5, 17, 13);
    bangs.quadTo(11, 13.5, 8.2, 19);
    bangs.closeSubpath();
    Fill(p, bangs, gold, goldLine, 0.6);
    // Tiara.
    QPainterPath tiara;
    tiara.moveTo(11.5, 8.5);
    tiara.lineTo(12.5, 4.5);
    tiara.lineTo(15, 7);
    tiara.lineTo(18, 2.5);
    tiara.lineTo(21, 7);
    tiara.lineTo(23.5, 4.5);
    tiara.lineTo(24.5, 8.5);
    // The curved base returns the five points of the crown to their start.
    tiara.quadTo(18, 7, 11.5, 8.5);
    tiara.closeSubpath();
    Fill(p, tiara, QColor(235, 235, 245), QColor(120, 120, 140), 0.6);
    Dot(p, {18, 6.3}, 1.1, QColor(230, 40, 110));
    // Half-lidded eyes: a heavy upper lash line over a blue iris.
    for (double side : {-1.0, 1.0}) {
        const double x = 18 + side * 4.2;
        Ellipse(p, {x, 20.4}, 1.5, 1.3, QColor(50, 90, 200));
        p.setPen(Line(kInk, 1.1));
        p.drawLine(QPointF(x - side * 2.3, 19.6), QPointF(x + side * 2.2, 19.2));
        p.drawLine(QPointF(x + side * 2.2, 19.2), QPointF(x + side * 3.0, 18.4));
    }
    Ellipse(p, {18, 26.3}, 2.0, 1.1, QColor(215, 35, 70));
    Ellipse(p, {12.3, 24}, 1.8, 1.1, kBlush);
    Ellipse(p, {23.7, 24}, 1.8, 1.1, kBlush);
}

// Nervous penguin: worried brows, orange beak and a bead of sweat.
void Penkichi(QPainter& p) {
    Background(p, QColor(190, 230, 248));
    const QColor navy(32, 40, 60);
    OutlinedEllipse(p, {18, 21}, 14.5, 15.5, navy, kInk, 0.8);
    QPainterPath face;
    // WindingFill makes the overlaps of the three ellipses part of the fill; simplified() then
    // merges them into one outline with no seams where they cross.
    face.setFillRule(Qt::WindingFill);
    face.addEllipse(QPointF(13.5, 20.5), 6, 7);
    face.addEllipse(QPointF(22.5, 20.5), 6, 7);
    face.addEllipse(QPointF(18, 26), 9.5, 7.5);
    // A width of 0 gives no pen, so the white patch has no outline against the navy body.
    Fill(p, face.simplified(), Qt::white, Qt::white, 0);
    ShinyEye(p, {13.8, 20.3}, 1.6, 1.9);
    ShinyEye(p, {22.2, 20.3}, 1.6, 1.9);
    p.setPen(Line(kInk, 0.9));
    p.drawLine(QPointF(10.5, 16.6), QPointF(15.3, 15.2));
    p.drawLine(QPointF(25.5, 16.6), QPointF(20.7, 15.2));
    QPainterPath beak;
    beak.moveTo(14.6, 24.4);
    beak.quadTo(18, 22.6, 21.4, 24.4);
    beak.quadTo(18, 27.8, 14.6, 24.4);
    beak.closeSubpath();
    Fill(p, beak, QColor(248, 160, 40), QColor(150, 80, 20), 0.6);
    Ellipse(p, {10.5, 25.5}, 1.8, 1.1, kBlush);
    Ellipse(p, {25.5, 25.5}, 1.8, 1.1, kBlush);
    QPainterPath drop;
    // The drop starts at its pointed top at (29.5, 6.5), rounds out below and ends back at the
    // tip.
    drop.moveTo(29.5, 6.5);
    drop.quadTo(32.6, 11, 31.2, 12.4);
    drop.quadTo(29.5, 13.8, 27.8, 12.4);
    drop.quadTo(26.4, 11, 29.5, 6.5);
    drop.closeSubpath();
    Fill(p, drop, QColor(130, 200, 255), Qt::white, 0.7);
}

// Ninja: dark hood, a slit for stern eyes, a metal brow plate and fluttering headband ends.
void Kagemaru(QPainter& p) {
    Background(p, QColor(181, 80, 60));
    const QColor hood(30, 30, 44);
    QPainterPath tail;
    // The headband ends are two open subpaths; filling closes each back to its own start, and both
    // are drawn before the hood so its edge covers their roots.
    tail.moveTo(28, 11);
    tail.quadTo(32, 8, 35.5, 7);
    tail.lineTo(35, 9.8);
    tail.quadTo(32, 11, 29, 13.4);
    tail.moveTo(28.5, 13);
    tail.quadTo(32, 14, 35.5, 16.5);
    tail.lineTo(34.6, 18.6);
    tail.quadTo(31.5, 16, 28, 15.6);
    Fill(p, tail, QColor(50, 60, 110), QColor(20, 20, 30), 0.5);
    OutlinedEllipse(p, {18, 20}, 13, 15, hood, kInk, 0.8);
    p.setPen(Line(QColor(12, 12, 20), 0.9));
    p.setBrush(QColor(50, 60, 110));
    // The headband crosses the hood from x 5.5 to 30.5, and the metal plate sits centred on it.
    p.drawRoundedRect(QRectF(5.5, 9, 25, 4.6), 1.5, 1.5);
    p.setBrush(QColor(205, 210, 222));
    p.drawRoundedRect(QRectF(12.5, 9.4, 11, 3.8), 0.8, 0.8);
    p.setPen(Line(QColor(90, 95, 110), 0.6));
    p.drawLine(QPointF(16.5, 11.3), QPointF(19.5, 11.3));
    p.setPen(Line(QColor(12, 12, 20), 0.6));
    p.setBrush(kSkin);
    // The skin strip is the opening in the hood; the eyes are drawn inside it.
    p.drawRoundedRect(QRectF(7.5, 16, 21, 6.5), 2.8, 2.8);
    // Stern eyes: whites with dark pupils under brows that slant down toward the nose.
    for (double side : {-1.0, 1.0}) {
        QPainterPath eye;
        // Each eye is a lens from near the nose at 18 ± 1.8 to the outer corner at 18 ± 7.2.
        eye.moveTo(18 + side * 1.8, 19.0);
        eye.quadTo(18 + side * 4.5, 17.2, 18 + side * 7.2, 18.6);
        eye.quadTo(18 + side * 4.5, 21.6, 18 + side * 1.8, 19.0);
        eye.closeSubpath();
        Fill(p, eye, Qt::white, kInk, 0.6);
        Dot(p, {18 + side * 4.3, 19.2}, 1.25);
        p.setPen(Line(kInk, 1.2));
        // The brow rises from 17.4 near the nose to 15.6 at the outer end, so it slants down
        // toward the nose.
        p.drawLine(QPointF(18 + side * 1.6, 17.4), QPointF(18 + side * 7.4, 15.6));
    }
}

// Grandma: white bun with a plum-blossom pin, round glasses, smiling closed eyes.
void Umebaa(QPainter& p) {
    Background(p, QColor(216, 144, 184));
    const QColor hair(236, 236, 242);
    const QColor hairLine(150, 150, 165);
    // The bun sits above the head and is drawn first so the back hair overlaps it.
    OutlinedEllipse(p, {18, 6.5}, 5, 4.2, hair, hairLine, 0.8);
    for (int i = 0; i < 5; ++i) {
        const double a = (i * 72 - 90) * std::numbers::pi / 180;
        // Five petals every 72 degrees around the pin at (24.5, 5.2), the first straight above it.
        Ellipse(p, QPointF(24.5, 5.2) + QPointF(std::cos(a) * 1.5, std::sin(a) * 1.5), 1.2, 1.2, QColor(220, 40, 80));
    }
    Dot(p, {24.5, 5.2}, 0.6, QColor(255, 220, 80));
    OutlinedEllipse(p, {18, 16.5}, 12.5, 9.5, hair, hairLine, 0.8);
    OutlinedEllipse(p, {18, 22}, 10.5, 10.5, kSkin, kInk, 0.8);
    QPainterPath fringe;
    fringe.moveTo(7.6, 20);
    fringe.quadTo(7, 11, 18, 11);
    fringe.quadTo(29, 11, 28.4, 20);
    fringe.quadTo(26, 14.5, 18, 14.6);
    fringe.quadTo(10, 14.5, 7.6, 20);
    fringe.closeSubpath();
    Fill(p, fringe, hair, hairLine, 0.6);
    // Combed strands toward the bun.
    for (double x : {11.0, 15.0, 21.0, 25.0}) Stroke(p, Arc({x, 13.6}, {(x + 18) / 2, 9.5}, {18, 9.6}), hairLine, 0.5);
    for (double x : {13.3, 22.7}) {
        // The closed eyes are upward arcs drawn before the lenses, so they show through the faint
        // white glass.
        Stroke(p, Arc({x - 1.8, 21.6}, {x, 19.4}, {x + 1.8, 21.6}), kInk, 0.9);
        OutlinedEllipse(p, {x, 21}, 3.5, 3.2, QColor(255, 255, 255, 40), QColor(120, 70, 30), 0.8);
    }
    p.setPen(Line(QColor(120, 70, 30), 0.8));
    // The bridge runs from 16.8 to 19.2, exactly where the lenses of radius 3.5 centred at 13.3
    // and 22.7 end.
    p.drawLine(QPointF(16.8, 20.6), QPointF(19.2, 20.6));
    Stroke(p, Arc({15, 27.4}, {18, 29.6}, {21, 27.4}), kInk, 0.9);
    Ellipse(p, {10.3, 25.6}, 2.0, 1.2, kBlush);
    Ellipse(p, {25.7, 25.6}, 2.0, 1.2, kBlush);
    // Short arcs under each cheek, mirrored on the right side.
    Stroke(p, Arc({9.2, 27.6}, {10.2, 28.8}, {11.4, 28.2}), QColor(200, 150, 120), 0.5);
    Stroke(p, Arc({26.8, 27.6}, {25.8, 28.8}, {24.6, 28.2}), QColor(200, 150, 120), 0.5);
}

// Trickster raccoon dog: dark eye mask, pale muzzle and a magic leaf on his head.
void Ponta(QPainter& p) {
    Background(p, QColor(240, 160, 96));
    const QColor fur(150, 112, 76);
    const QColor mask(70, 46, 30);
    // The ears take the mask colour with a light inner spot.
    for (double x : {8.5, 27.5}) {
        OutlinedEllipse(p, {x, 10}, 4.3, 4.3, mask, kInk, 0.8);
        Ellipse(p, {x, 10.4}, 2, 2, QColor(210, 170, 130));
    }
    OutlinedEllipse(p, {18, 21}, 14, 12.5, fur, kInk, 0.9);
    Ellipse(p, {18, 26}, 8.5, 6.2, QColor(244, 228, 204));
    for (double side : {-1.0, 1.0}) {
        p.save();
        // Each mask patch is turned about its eye's centre, 22 degrees one way on the left and the
        // other way on the right; restore comes before the eye dots so those stay upright.
        p.translate(18 + side * 5.6, 20);
        p.rotate(side * 22);
        Ellipse(p, {0, 0}, 4.8, 3.4, mask);
        p.restore();
        Dot(p, {18 + side * 5.4, 19.6}, 1.7, Qt::white);
        Dot(p, {18 + side * 5.4, 19.8}, 1.05);
    }
    Ellipse(p, {18, 24.2}, 2.2, 1.5, kInk);
    Stroke(p, Arc({14.6, 27.4}, {18, 30.6}, {21.4, 27.4}), kInk, 0.9);
    // The leaf, tilted, with its midrib.
    p.save();
    // The leaf is built level about its own centre and then tilted -30 degrees at (18, 7.5).
    p.translate(18, 7.5);
    p.rotate(-30);
    QPainterPath leaf;
    leaf.moveTo(-5.5, 0);
    leaf.quadTo(0, -3.6, 5.5, 0);
    leaf.quadTo(0, 3.6, -5.5, 0);
    leaf.closeSubpath();
    Fill(p, leaf, QColor(70, 170, 60), QColor(25, 80, 25), 0.7);
    p.setPen(Line(QColor(25, 80, 25), 0.5));
    p.drawLine(QPointF(-5.5, 0), QPointF(4, 0));
    // This short line past the leaf's left end is the stem.
    p.drawLine(QPointF(-7.5, 0.6), QPointF(-5.5, 0));
    p.restore();
}

}  // namespace

std::vector<Face> DrawFaces() {
    // Each name is paired with the routine that draws it; the result keeps this order.
    const std::pair<const char*, std::function<void(QPainter&)>> faces[] = {
        {"kuma.bmp", Kuma},       {"mike.bmp", Mike},         {"gensan.bmp", Gensan},
        {"sakura.bmp", Sakura},   {"robota.bmp", Robota},     {"reika.bmp", Reika},
        {"penkichi.bmp", Penkichi}, {"kagemaru.bmp", Kagemaru}, {"umebaa.bmp", Umebaa},
        {"ponta.bmp", Ponta},
    };
    std::vector<Face> result;
    for (const auto& [name, draw] : faces) {
        // The names are plain ASCII, so fromLatin1 keeps them unchanged.
        result.push_back({QString::fromLatin1(name), Render(kFaceSize, kFaceSize, draw)});
    }
    return result;
}

}  // namespace pelmora_art

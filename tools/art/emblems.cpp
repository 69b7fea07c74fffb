/*
 * Paints the program's start-up banner and its two icons with QPainter, each through Render from
 * paint.h, which gets the target size and a drawing function. DrawCard is shared by both: the
 * banner fans four ranked cards at its right, and the game icon draws two blank ones on a 32-unit
 * grid scaled to the size asked for. SuitPath and SuitColour turn a Suit into its shape and its
 * red or black ink. Each later shape covers what came before, so every routine lays its background
 * first.
 */
#include "emblems.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

#include "paint.h"

namespace pelmora_art {
namespace {

const QColor kCardRed(210, 30, 40);
const QColor kCardBlack(25, 25, 30);
const QColor kFeltLight(40, 130, 70);
const QColor kFeltDark(16, 76, 40);
const QColor kGold(240, 200, 90);

enum class Suit { Spade, Heart, Club, Diamond };

QPainterPath SuitPath(Suit suit, QPointF centre, double size) {
    switch (suit) {
        case Suit::Spade: return SpadePath(centre, size);
        case Suit::Heart: return HeartPath(centre, size);
        case Suit::Club: return ClubPath(centre, size);
        case Suit::Diamond: return DiamondPath(centre, size);
    }
    // Reached only for a value outside the four suits; the empty path then draws nothing.
    return {};
}

QColor SuitColour(Suit suit) { return suit == Suit::Heart || suit == Suit::Diamond ? kCardRed : kCardBlack; }

// A card standing with its centre at (cx, cy), turned by `angle` degrees, with a rank in the
// corner and a big pip in the middle.
void DrawCard(QPainter& p, double cx, double cy, double w, double h, double angle, const QString& rank, Suit suit) {
    // save and restore bracket the translate and rotate, so the caller's transform, pen, brush and
    // font come back unchanged after each card.
    p.save();
    p.translate(cx, cy);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the same rounded card shifted 0.8 down and right and drawn first, so the face
    // covers all of it but a thin dark rim; corners round at 12% of the width.
    p.drawRoundedRect(QRectF(-w / 2 + 0.8, -h / 2 + 0.8, w, h), w * 0.12, w * 0.12);
    p.setPen(Line(QColor(120, 120, 120), 0.5));
    p.setBrush(QColor(252, 250, 244));
    p.drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), w * 0.12, w * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(suit));
    // The pip sits 6% of the height below centre and is sized at 55% of the width.
    p.drawPath(SuitPath(suit, QPointF(0, h * 0.06), w * 0.55));
    if (!rank.isEmpty()) {
        QFont font("DejaVu Sans");
        font.setBold(true);
        // For the banner's 36-high cards this is int(9.36) = 9 pixels; max keeps the size at least
        // 1 for tiny cards.
        font.setPixelSize(std::max(1, int(h * 0.26)));
        p.setFont(font);
        p.setPen(SuitColour(suit));
        p.drawText(QRectF(-w / 2 + w * 0.08, -h / 2 + h * 0.03, w * 0.4, h * 0.3), Qt::AlignLeft | Qt::AlignTop, rank);
    }
    p.restore();
}

void DrawBannerContent(QPainter& p) {
    // Felt across the top, a cream strip below a thin gold rule.
    QLinearGradient felt(0, 0, 0, 44);
    felt.setColorAt(0, kFeltLight);
    felt.setColorAt(1, kFeltDark);
    p.setPen(Qt::NoPen);
    p.setBrush(felt);
    p.drawRect(QRectF(0, 0, 300, 44));
    p.setBrush(QColor(248, 243, 228));
    p.drawRect(QRectF(0, 44, 300, 16));
    p.setBrush(kGold);
    // The 1.2-high gold rule runs from 43.2 to 44.4, straddling the join of felt and cream at 44.
    p.drawRect(QRectF(0, 43.2, 300, 1.2));

    // Faint suit pips along the felt, behind the title.
    const Suit suits[] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};
    p.setBrush(QColor(255, 255, 255, 22));
    // With i from 0 to 11 the pips sit at x = 12, 29, ... 199, cycling the four suits and
    // alternating between y 36 for even i and y 8 for odd i.
    for (int i = 0; i < 12; ++i) {
        p.drawPath(SuitPath(suits[i % 4], QPointF(12 + i * 17.0, i % 2 ? 8 : 36), 7));
    }

    // The title, gold with a dark shadow.
    QFont font("DejaVu Serif");
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(33);
    QPainterPath title;
    // The text becomes a path so the same shape can be filled twice: once as a shadow, once in
    // gold with an outline.
    title.addText(QPointF(12, 35), font, QStringLiteral("Pelmora"));
    // The pen is still NoPen from the felt, so the shadow copy is a plain fill offset 1.4 down and
    // right.
    p.save();
    p.translate(1.4, 1.4);
    p.setBrush(QColor(0, 30, 10, 150));
    p.drawPath(title);
    p.restore();
    QLinearGradient gold(0, 10, 0, 36);
    gold.setColorAt(0, QColor(255, 240, 170));
    gold.setColorAt(1, QColor(220, 160, 50));
    p.setPen(Line(QColor(90, 60, 10), 0.8));
    p.setBrush(gold);
    p.drawPath(title);

    // The name of the game in Japanese, small beside the title.
    QFont gothic("IPAGothic");
    gothic.setBold(true);
    gothic.setPixelSize(13);
    p.setFont(gothic);
    p.setPen(QColor(255, 250, 230));
    p.drawText(QPointF(166, 35), QStringLiteral("ドボン"));

    // A fan of cards at the right, clear of the credit line.
    DrawCard(p, 236, 31, 25, 36, -22, "2", Suit::Club);
    DrawCard(p, 254, 28, 25, 36, -6, "A", Suit::Spade);
    DrawCard(p, 272, 29, 25, 36, 10, "J", Suit::Heart);
    DrawCard(p, 288, 33, 25, 36, 24, "8", Suit::Diamond);
}

void RoundedBase(QPainter& p, const QColor& light, const QColor& dark) {
    // The gradient's centre at (12, 10) lights the upper left and darkens toward the far corner;
    // the rectangle from 1 to 31 leaves a one-unit margin on the 32 grid.
    QRadialGradient glow(QPointF(12, 10), 26);
    glow.setColorAt(0, light);
    glow.setColorAt(1, dark);
    p.setPen(Line(QColor(0, 0, 0, 120), 0.8));
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
}

}  // namespace

QImage DrawBanner() {
    QImage banner = Render(300, 60, DrawBannerContent);
    // Converting to Format_RGB32 drops the alpha channel, giving the opaque banner the header
    // describes.
    return banner.convertToFormat(QImage::Format_RGB32);
}

// The icons are drawn on a 32-unit grid and scaled to the size asked for.
QImage DrawGameIcon(int size) {
    return Render(size, size, [size](QPainter& p) {
        // A size of 16 scales by 0.5, so every coordinate below stays on the 32-unit grid.
        p.scale(size / 32.0, size / 32.0);
        RoundedBase(p, kFeltLight.lighter(120), kFeltDark);
        // An empty rank skips the corner text, which would be only a few pixels high at this card
        // size.
        DrawCard(p, 11, 16.5, 12, 18, -16, QString(), Suit::Spade);
        DrawCard(p, 21, 16, 12, 18, 14, QString(), Suit::Heart);
    });
}

QImage DrawEditorIcon(int size) {
    return Render(size, size, [size](QPainter& p) {
        p.scale(size / 32.0, size / 32.0);
        RoundedBase(p, QColor(110, 150, 230), QColor(40, 60, 140));
        // The opponent's card: a sheet with a small face.
        p.setPen(Line(QColor(90, 90, 90), 0.6));
        p.setBrush(QColor(252, 250, 244));
        p.drawRoundedRect(QRectF(6, 4.5, 15, 21), 1.8, 1.8);
        OutlinedEllipse(p, {13.5, 12}, 4.6, 4.6, QColor(250, 200, 90), QColor(120, 80, 20), 0.6);
        Ellipse(p, {11.8, 11.4}, 0.8, 0.8, QColor(30, 30, 30));
        Ellipse(p, {15.2, 11.4}, 0.8, 0.8, QColor(30, 30, 30));
        p.setPen(Line(QColor(30, 30, 30), 0.7));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at 200 degrees and spans 140,
        // the lower part of the ellipse, so the mouth smiles.
        p.drawArc(QRectF(11.4, 11.4, 4.2, 3.4), 200 * 16, 140 * 16);
        p.setPen(Line(QColor(150, 150, 160), 1.0));
        p.drawLine(QPointF(9, 19.5), QPointF(18, 19.5));
        p.drawLine(QPointF(9, 22.2), QPointF(15, 22.2));
        // The pencil, lying across the lower right.
        p.save();
        // The pencil is laid along the x axis about (22, 20) and turned -45 degrees: body from -8
        // to 5, eraser to 7.6, and a wooden tip narrowing to -12.
        p.translate(22, 20);
        p.rotate(-45);
        p.setPen(Line(QColor(60, 40, 10), 0.6));
        p.setBrush(QColor(250, 200, 40));
        p.drawRect(QRectF(-8, -2, 13, 4));
        p.setBrush(QColor(240, 140, 150));
        p.drawRect(QRectF(5, -2, 2.6, 4));
        QPainterPath tip;
        tip.moveTo(-8, -2);
        tip.lineTo(-12, 0);
        tip.lineTo(-8, 2);
        tip.closeSubpath();
        p.setBrush(QColor(240, 215, 170));
        p.drawPath(tip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        QPainterPath lead;
        // The lead covers only the last 1.4 units of the tip, from -10.6 to -12.
        lead.moveTo(-10.6, -0.7);
        lead.lineTo(-12, 0);
        lead.lineTo(-10.6, 0.7);
        lead.closeSubpath();
        p.drawPath(lead);
        p.restore();
    });
}

}  // namespace pelmora_art

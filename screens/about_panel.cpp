#include "screens/about_panel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "screens/controls.h"

namespace pelmora::screens {

QPixmap BannerPicture() { return QPixmap(QStringLiteral(":/pictures/banner.bmp")); }

AboutPanel::AboutPanel() : banner_(BannerPicture()) {
    setObjectName(QStringLiteral("frmsplash"));
    // No border or title bar, and no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(Px(4500), Px(885));
    SetBackColor(this, kButtonFaceColor);

    lblSplash = MakeLabel(this, QStringLiteral("lblSplash"),
                          QStringLiteral("VaduVersion 2000 © 2026 Pelmora"), TwipsRect(60, 660, 3090, 210));
    lblSplash->setWordWrap(false);
    // The label paints no background of its own: the banner shows around and between its letters.
    lblSplash->setAutoFillBackground(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        widgets::PlaceOnScreen(this, area.center() - rect().center());
    }
}

void AboutPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Above scale 1 the small bitmap is scaled up: smoothly, not in blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!banner_.isNull()) painter.drawPixmap(0, 0, banner_);
}

void AboutPanel::mousePressEvent(QMouseEvent* event) {
    // A press on the credit line reaches the panel too (labels pass mouse presses on); only a
    // click beside it closes the panel.
    if (lblSplash->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    close();
}

}  // namespace pelmora::screens

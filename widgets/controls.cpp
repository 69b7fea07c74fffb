#include "widgets/controls.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace pelmora::widgets {

namespace {
constexpr int kOneLineHeight = 12;  // a 9-point line at 96 dpi, in pixels
}

QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, QRect place, bool bordered) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Labels tall enough for more than one line wrap at their width; one-line labels are cut off
    // at their edge instead of breaking a caption that is a pixel too wide.
    label->setWordWrap(place.height() > 2 * kOneLineHeight);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(0);  // a bordered label would otherwise push its text down and right
    label->setMargin(0);
    if (bordered) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    return label;
}

QPoint FitInArea(const QRect& frame, const QRect& area) {
    QPoint place = frame.topLeft();
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
    return place;
}

void PlaceOnScreen(QWidget* window, QPoint given) {
    // A window not shown yet learns its final size from its layout first (the table's menu bar).
    if (!window->isVisible() && window->layout()) window->layout()->activate();
    const QScreen* screen = QGuiApplication::screenAt(given);
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The frame as the window system draws it around the client area (unknown, so none, until the
    // window has been shown once).
    QRect frame = window->frameGeometry();
    frame.moveTopLeft(given);
    window->move(screen ? FitInArea(frame, screen->availableGeometry()) : given);
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(place);
    return button;
}

}  // namespace pelmora::widgets

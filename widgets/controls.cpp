#include "widgets/controls.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QWidget>

namespace pelmora::widgets {

namespace {
constexpr int kOneLineHeight = 12;  // a 9-point line at 96 dpi, in pixels

const QScreen* ScreenHolding(const QWidget* window, QPoint place) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen;
}

// A window manager adds its frame (title bar, borders) some time after the window is shown, so a
// window placed at show time was fitted without it and its bottom edge may lie below the screen.
// This watches a window until its frame is first known and then fits the framed window once more;
// later moves are the user's and are left alone.
class FrameFit final : public QObject {
public:
    explicit FrameFit(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    static void Watch(QWidget* window) {
        static const char* const kWatched = "pelmoraFrameFit";
        if (window->property(kWatched).toBool()) return;
        window->setProperty(kWatched, true);
        new FrameFit(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            // The frame arrives with the native window's first exposure, which only the native
            // window hears of: a frame that does not move the client area moves no widget.
            if (watched == window_.data() && window_->windowHandle()) window_->windowHandle()->installEventFilter(this);
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            if (window_->isVisible()) FitOnceFramed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void FitOnceFramed() {
        const QRect frame = window_->frameGeometry();
        if (frame == window_->geometry()) return;  // no frame yet
        window_->removeEventFilter(this);
        if (window_->windowHandle()) window_->windowHandle()->removeEventFilter(this);
        deleteLater();
        if (const QScreen* screen = ScreenHolding(window_, frame.topLeft())) {
            const QPoint fitted = FitInArea(frame, screen->availableGeometry());
            if (fitted != frame.topLeft()) window_->move(fitted);
        }
    }

    QPointer<QWidget> window_;
};

}  // namespace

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
    const QScreen* screen = ScreenHolding(window, given);
    // The frame as the window system draws it around the client area (unknown, so none, until the
    // window manager has framed the window; FrameFit fits it again then).
    QRect frame = window->frameGeometry();
    const bool framed = frame != window->geometry();
    frame.moveTopLeft(given);
    window->move(screen ? FitInArea(frame, screen->availableGeometry()) : given);
    if (!framed) FrameFit::Watch(window);
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(place);
    return button;
}

}  // namespace pelmora::widgets

/*
 * Converts 0x00BBGGRR colour values into Qt colours and applies them to buttons and widgets, and
 * implements the picture box, the captioned frame and the decoration line. SetFaceColor,
 * SetBackColor and FrameBox store the raw value in one dynamic property, and ColorValue reads it
 * back from there. FrameBox resolves that value through ColorOf on every repaint. Places and sizes
 * arrive in twips and are converted with the shared helpers.
 */
#include "screens/controls.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QGroupBox>
#include <QPainter>

namespace pelmora::screens {

namespace {
// The dynamic property that holds a widget's raw colour value. It is written by the two setters
// and FrameBox and read by ColorValue.
const char kColorProperty[] = "pelmoraColor";
}

QColor ColorOf(std::int32_t value, const QPalette& palette) {
    const auto bits = static_cast<std::uint32_t>(value);
    // The high bit marks a system colour and the low byte picks it. 0x8000000F has low byte 0x0F
    // and gives the Button role; any system index other than 0x04 or 0x05 also falls to Button.
    if (bits & 0x80000000u) {
        switch (bits & 0xFFu) {
            case 0x04: return palette.color(QPalette::Window);  // menu
            case 0x05: return palette.color(QPalette::Base);    // window
            case 0x0F:                                          // button face
            default: return palette.color(QPalette::Button);
        }
    }
    // Red is the low byte, green the next and blue the third; 0x000080FF gives red 255, green 128,
    // blue 0. The top byte is ignored.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

void SetFaceColor(QPushButton* button, std::int32_t value) {
    button->setProperty(kColorProperty, value);
    // The palette colour is resolved now and written into the style sheet, so a later palette
    // change does not reach this button until the call is repeated.
    const QColor face = ColorOf(value, QApplication::palette(button));
    // The whole style sheet is replaced, so each call overrides the colour set by an earlier one.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                         "border: 1px solid #707070; padding: 0px; }"
                                         // The card or suit in focus is the one a key plays.
                                         "QPushButton:focus { border: 2px solid #1e50c8; }"
                                         "QPushButton:pressed { border: 2px inset #707070; }"
                                         "QPushButton:disabled { color: #8a8a8a; }")
                              .arg(face.name()));
}

void SetBackColor(QWidget* widget, std::int32_t value) {
    widget->setProperty(kColorProperty, value);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorOf(value, QApplication::palette(widget)));
    widget->setPalette(palette);
    // Without auto-fill a child widget does not paint its palette's Window colour, and the colour
    // set above would not show.
    widget->setAutoFillBackground(true);
}

std::int32_t ColorValue(const QWidget* widget) {
    const QVariant v = widget->property(kColorProperty);
    // With no stored value this is the system button-face value, the same as FrameBox's default
    // background.
    return v.isValid() ? v.toInt() : static_cast<std::int32_t>(0x8000000Fu);
}

PictureBox::PictureBox(QWidget* parent, bool bordered) : QFrame(parent) {
    if (bordered) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

void PictureBox::Place(QWidget* child, int left, int top, int width, int height) {
    // Twip coordinates count from inside the border, so the child is shifted by the frame's width;
    // that width is zero for an unbordered box.
    const int inset = frameWidth();
    child->setGeometry(TwipsRect(left, top, width, height).translated(inset, inset));
}

void PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (!picture_.isNull()) {
        QPainter painter(this);
        // Above scale 1 faces and the banner are scaled up: smoothly, not in blocks.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect inner = contentsRect();
        // The clip keeps a picture larger than the client area from painting over the border.
        painter.setClipRect(inner);
        painter.drawPixmap(inner.topLeft(), picture_);
    }
    // The frame is painted after the picture, so the border lies on top of it.
    QFrame::paintEvent(event);
}

FrameBox::FrameBox(const QString& caption, QWidget* parent, std::int32_t background)
    : QGroupBox(caption, parent) {
    setProperty(kColorProperty, background);
    // The caption sits in the top border line.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #9a9a9a; margin-top: 7px; padding: 0px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; "
                                 "left: 6px; top: 0px; padding: 0px 2px; }"));
}

void FrameBox::paintEvent(QPaintEvent* event) {
    // The whole frame, the strip beside its caption included, covers whatever lies behind it.
    {
        QPainter painter(this);
        // The fill is painted first so that the border and caption drawn by the base class land on
        // top. The painter is scoped so that it ends before the base class starts its own.
        painter.fillRect(rect(), ColorOf(ColorValue(this), QApplication::palette(this)));
    }
    QGroupBox::paintEvent(event);
}

QFrame* MakeLine(QWidget* parent, const QString& objectName, int x1, int y1, int x2, int y2) {
    auto* line = new QFrame(parent);
    line->setObjectName(objectName);
    const int left = Px(std::min(x1, x2));
    const int top = Px(std::min(y1, y2));
    // The extra pixel keeps a line with equal ends visible: (0, 100)–(1500, 100) gives a height of
    // Px(0) + 1 = 1 pixel and a width of Px(1500) + 1.
    line->setGeometry(left, top, Px(std::abs(x2 - x1)) + 1, Px(std::abs(y2 - y1)) + 1);
    QPalette palette = line->palette();
    // The line is filled in the palette's text colour rather than its background.
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

}  // namespace pelmora::screens

// Colours and the composite controls of the game's windows.
//
// Every place and size of a control is written in twips, as the layouts were drawn, and converted
// by the shared helper (widgets/twips.h). Colours are 0x00BBGGRR values; the high-bit values stand
// for the system's button-face, menu and window colours, taken from the widget's palette.
#pragma once

#include <cstdint>

#include "records/card.h"
#include "widgets/controls.h"
#include "widgets/text.h"
#include "widgets/twips.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>

namespace pelmora::screens {

// The shared helpers, used throughout the windows.
using widgets::FromUtf8;
using widgets::Indexed;
using widgets::MakeButton;
using widgets::MakeLabel;
using widgets::Px;
using widgets::ToUtf8;
using widgets::TwipsRect;

// The colour a 0x00BBGGRR value stands for: the system values 0x8000000F (button face), 0x80000004
// (menu) and 0x80000005 (window) map to the palette roles Button, Window and Base.
QColor ColorOf(std::int32_t value, const QPalette& palette);

// A coloured button: its face is painted exactly in the colour given, its caption over it. A style
// sheet with a background and a border is used because the default style would paint the palette
// colour as a lighter gradient.
void SetFaceColor(QPushButton* button, std::int32_t value);
// The background of a picture box, label or panel, filled in the colour given.
void SetBackColor(QWidget* widget, std::int32_t value);
// The colour value last set on a widget by SetFaceColor or SetBackColor (0x8000000F if none).
std::int32_t ColorValue(const QWidget* widget);

// A picture box: an optionally bordered panel whose children are placed relative to its inner
// (client) area, and which can show a picture unscaled from its client area's top-left corner,
// cut off at its edges.
class PictureBox : public QFrame {
public:
    explicit PictureBox(QWidget* parent, bool bordered = true);
    // Places a child inside the client area, in twips.
    void Place(QWidget* child, int left, int top, int width, int height);
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A frame: a caption in its top border, and filled in the colour given so that it covers what
// lies behind it. Its children are placed relative to its outer corner.
class FrameBox : public QGroupBox {
public:
    FrameBox(const QString& caption, QWidget* parent, std::int32_t background = kButtonFaceColor);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A decoration line from (x1, y1) to (x2, y2) in twips; horizontal or vertical.
QFrame* MakeLine(QWidget* parent, const QString& objectName, int x1, int y1, int x2, int y2);

}  // namespace pelmora::screens

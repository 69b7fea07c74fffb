// Plain controls as both programs' layouts draw them, and the names of arrays of like controls.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace pelmora::widgets {

// The object name of member i of a control array: "Command4(3)".
QString Indexed(const char* name, int i);

// A label at `place` (pixels): its text from the top-left corner as plain text, wrapping at the
// label's width when it is tall enough for more than one line; optionally with a sunken border.
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, QRect place,
                  bool bordered = false);

// Where a window whose frame is `frame` (its given place and size) lies on a screen whose available
// area is `area`: its given place when it fits, otherwise moved just enough to lie inside the area;
// a window larger than the area keeps its top-left corner (and title bar) on the screen.
QPoint FitInArea(const QRect& frame, const QRect& area);

// Puts a top-level window at its given place (its frame's top-left corner, in pixels) on the screen
// that holds that place, moved just enough to fit that screen's available area. A window not yet
// framed by the window manager is fitted again, once, when its frame becomes known.
void PlaceOnScreen(QWidget* window, QPoint given);

// A command button at `place` (pixels) with its caption.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, QRect place);

}  // namespace pelmora::widgets

// Plain controls as both programs' layouts draw them, and the names of arrays of like controls.
#pragma once

#include <QLabel>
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

// A command button at `place` (pixels) with its caption.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, QRect place);

}  // namespace pelmora::widgets

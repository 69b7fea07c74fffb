// What the accessibility layer needs beyond Qt's own, shared by Pelmora's windows and Tarvok: roles
// for plain top-level windows and for a notification label, widgets left out of what a screen
// reader reads, and the label through which a screen reader is told what happens.
#pragma once

#include <deque>

#include <QLabel>
#include <QString>
#include <QTimer>

namespace pelmora::widgets {

// Makes the roles below known to the accessibility layer; call once before the windows are made.
// The label of class NotificationLabel gets the notification role, and a top-level plain widget the
// window role (it would be reported as a "filler" otherwise).
void InstallAccessibleRoles();

// Leaves a button, label or frame out of what a screen reader reads (reported as not showing), or
// puts it back, read by its accessible name (a label by its text). For an opponent's face-down
// card, a cell its row's first cell already reads, a total still covered, a card's colour band.
inline constexpr char kLeftOutProperty[] = "pelmoraLeftOut";
void SetLeftOut(QWidget* widget, bool leftOut);

// The hidden label a screen reader reads as a notification each time it is shown, hidden again a
// moment later. Lines that come together are shown a moment apart: a screen reader reads the
// label's text when it learns that the label was shown, and would otherwise find the last of them
// each time.
class NotificationLabel final : public QLabel {
    Q_OBJECT
public:
    explicit NotificationLabel(QWidget* parent);
    // Shows `text` as a new notification, once those before it have been shown; `first` puts it
    // ahead of the lines waiting (after those put first before it).
    void Notify(const QString& text, bool first = false);

signals:
    // A line has been shown to the screen reader.
    void Shown(const QString& text);

private:
    void ShowNext();

    std::deque<QString> waiting_;
    std::size_t firsts_ = 0;  // the lines at the front of waiting_ that were put first
    QTimer gap_;
};

}  // namespace pelmora::widgets

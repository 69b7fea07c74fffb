// What the accessibility layer needs beyond Qt's own, shared by Pelmora's windows and Tarvok: roles
// for plain top-level windows and for a notification label, widgets left out of what a screen
// reader reads, and the label through which a screen reader is told what happens.
#pragma once

#include <array>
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

// Sets a widget's accessible name or description only when it changes: Qt tells the screen reader
// of every call, and a burst of such events makes a screen reader fall behind and drop lines.
void SetAccessibleName(QWidget* widget, const QString& name);
void SetAccessibleDescription(QWidget* widget, const QString& description);

// Lines for a screen reader, read as notifications. Each line is shown on a hidden one-pixel label
// of its own, taken in turn from a ring of them, and hidden again a few seconds later: a screen
// reader reads a label's text when it gets round to the event that the label was shown, which may
// be well after, and takes a second show of the same label for a repeat. Lines that come together
// are shown a moment apart. The label itself is never shown; its text is the last line shown.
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

    struct Line {
        QLabel* label;
        QTimer* hold;  // hides the label once a screen reader has had time to read it
    };
    std::array<Line, 16> lines_{};
    std::size_t next_ = 0;  // the line of the ring to show next
    std::deque<QString> waiting_;
    std::size_t firsts_ = 0;  // the lines at the front of waiting_ that were put first
    QTimer gap_;
};

}  // namespace pelmora::widgets

// How the announcer's lines reach a player who cannot see the table, in one of two ways:
//
// - for a screen reader: a notification on the table window. Qt 6.4 has no call that makes a screen
//   reader speak, and its accessibility bridge loses the text of name and description changes; a
//   widget with the notification role that is shown again after each new text is read every time.
//   Lines that a message box shows as well are left to the box, which the screen reader reads.
// - "読み上げ": the program speaks every line itself through the desktop's speech service, one after
//   another (QTextToSpeech cuts off what it is saying when given a new text, so the lines wait in a
//   queue of our own), and gives none to the screen reader.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "engine/announcer.h"

class QTextToSpeech;

namespace pelmora::screens {

// Makes the roles below known to the accessibility layer; call once before the windows are made.
// The label of class NotificationLabel gets the notification role, and a top-level plain widget the
// window role (it would be reported as a "filler" otherwise).
void InstallAccessibleRoles();

// The hidden label a screen reader reads as a notification each time it is shown. Lines that come
// together are shown a moment apart: a screen reader reads the label's text when it learns that
// the label was shown, and would otherwise find the last of them each time.
class NotificationLabel final : public QLabel {
    Q_OBJECT
public:
    explicit NotificationLabel(QWidget* parent);
    // Shows `text` as a new notification, once those before it have been shown.
    void Notify(const QString& text);

private:
    void ShowNext();

    std::deque<QString> waiting_;
    QTimer gap_;
};

// A voice that says one text at a time.
class Voice {
public:
    virtual ~Voice() = default;
    // Starts saying `text`; onDone is called once it has been said (or could not be).
    virtual void Start(const QString& text) = 0;
    std::function<void()> onDone;
};

// The desktop's speech service (QTextToSpeech). The engine is made at the first line: starting the
// speech service may take seconds. A line that reports no end within a time that its length allows
// counts as said, so a missing or stuck speech service never stops the queue.
class DesktopVoice final : public Voice {
public:
    DesktopVoice();
    ~DesktopVoice() override;
    void Start(const QString& text) override;

private:
    void Finish();

    QTextToSpeech* speech_ = nullptr;
    QTimer watchdog_;
    bool saying_ = false;
    bool spoke_ = false;  // the engine has reported Speaking for the line being said
};

// Lines said one after another.
class SpeechQueue {
public:
    explicit SpeechQueue(std::unique_ptr<Voice> voice);
    ~SpeechQueue();
    // Queues a line; `holdsPause` marks one the pause after an opponent's turn waits for.
    void Add(const QString& text, bool holdsPause);
    // A line that holds the pause is waiting or being said.
    bool HoldingPause() const { return holding_ > 0; }
    bool Idle() const { return !saying_ && lines_.empty(); }
    // Called each time a line that held the pause has been said.
    std::function<void()> onPauseReleased;

private:
    struct Line {
        QString text;
        bool holdsPause = false;
    };
    void Next();

    std::unique_ptr<Voice> voice_;
    std::deque<Line> lines_;
    bool saying_ = false;
    bool currentHolds_ = false;
    int holding_ = 0;
};

// The announcer's sink in the program with windows: a notification for a screen reader, or speech.
class AnnouncementChannel final : public AnnouncementSink {
public:
    // `voice` makes the voice when speaking is first turned on.
    explicit AnnouncementChannel(std::function<std::unique_ptr<Voice>()> voice);
    ~AnnouncementChannel() override;

    // The notification of the open table window (null when none is open).
    void SetNotification(NotificationLabel* label);
    void SetSpeaking(bool on);
    bool Speaking() const { return speaking_; }
    // Speech holds the pause after an opponent's turn: "ドボンできます" is still to be said.
    bool HoldingPause() const { return queue_ && speaking_ && queue_->HoldingPause(); }
    std::function<void()> onPauseReleased;

    void Say(const Announcement& line) override;

private:
    std::function<std::unique_ptr<Voice>()> makeVoice_;
    std::unique_ptr<SpeechQueue> queue_;
    QPointer<NotificationLabel> label_;
    std::vector<QString> unheard_;
    bool speaking_ = false;
};

}  // namespace pelmora::screens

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
#include <optional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "engine/announcer.h"
#include "widgets/accessible.h"

class QTextToSpeech;

namespace pelmora::screens {

using widgets::InstallAccessibleRoles;
using widgets::NotificationLabel;
using widgets::SetAccessibleDescription;
using widgets::SetAccessibleName;
using widgets::SetLeftOut;

// A voice that says one text at a time.
class Voice {
public:
    virtual ~Voice() = default;
    // Starts saying `text`; onDone is called once it has been said, or onFailed if the voice
    // cannot speak. Neither is called from within Start.
    virtual void Start(const QString& text) = 0;
    // Stops the line being said at once; neither onDone nor onFailed follows for it.
    virtual void Stop() = 0;
    std::function<void()> onDone;
    // The voice cannot speak: the line being started was not heard, and no later one would be.
    std::function<void()> onFailed;
};

// How long a speech engine may take to begin a line before it counts as unable to speak.
inline constexpr int kSpeechStartLimitMs = 1500;

// A voice on a speech engine that reports when each line begins and ends. A line not begun within
// the start limit, or an engine in error, fails the voice; a line begun whose end is never reported
// counts as said after a time its length allows, so a stuck engine never stops the queue.
class EngineVoice : public Voice {
public:
    explicit EngineVoice(int startLimitMs = kSpeechStartLimitMs);
    ~EngineVoice() override;
    void Start(const QString& text) final;
    void Stop() final;

protected:
    // Gives the engine the line; false when it cannot speak at all.
    virtual bool Say(const QString& text) = 0;
    virtual void Halt() = 0;
    // What the engine reports of the line being said.
    void Began();
    void Ended();
    void Broke();

private:
    void Finish();
    void Fail();

    QTimer watchdog_;
    int startLimitMs_;
    qsizetype length_ = 0;  // of the line being said
    bool saying_ = false;
    bool begun_ = false;
    bool broken_ = false;
};

// The desktop's speech service (QTextToSpeech). The engine is made at the first line: starting the
// speech service may take seconds, and a player who never turns on 読み上げ never starts it.
class DesktopVoice final : public EngineVoice {
public:
    DesktopVoice() = default;
    ~DesktopVoice() override;

protected:
    bool Say(const QString& text) override;
    void Halt() override;

private:
    QTextToSpeech* speech_ = nullptr;
};

// Lines said one after another. Answers to the keys that ask about the table go before the lines
// still waiting (after the one being said), so the player does not wait for old news.
class SpeechQueue {
public:
    struct Line {
        QString text;
        Heard heard = Heard::kEvent;
    };

    explicit SpeechQueue(std::unique_ptr<Voice> voice);
    ~SpeechQueue();
    void Add(Line line);
    // A line that holds the pause after an opponent's turn ("ドボンできます") is waiting or being said.
    bool HoldingPause() const;
    // Stops the voice and gives back the lines not yet begun; the line being said is cut off.
    std::vector<Line> StopAll();
    // Called each time a line that held the pause has been said, or will not be.
    std::function<void()> onPauseReleased;
    // The voice cannot speak: the lines it did not say, the one it was given first. The queue is
    // empty after it and takes no more lines.
    std::function<void(std::vector<Line>)> onFailed;

private:
    void Next();

    std::unique_ptr<Voice> voice_;
    std::deque<Line> lines_;
    std::optional<Line> current_;
    bool failed_ = false;
};

// The announcer's sink in the program with windows: a notification for a screen reader, or speech.
// Speech that fails (no speech service, or one that never begins a line) is turned off; the lines it
// did not say, and all that follow, go to the screen reader until the player turns it on again, which
// tries a new voice.
class AnnouncementChannel final : public AnnouncementSink {
public:
    // `voice` makes the voice when speaking is first turned on, and again after a voice failed.
    explicit AnnouncementChannel(std::function<std::unique_ptr<Voice>()> voice);
    ~AnnouncementChannel() override;

    // The notification of the open table window (null when none is open).
    void SetNotification(NotificationLabel* label);
    // Turning speech off cuts off the line being said; the lines still waiting go to the screen reader.
    void SetSpeaking(bool on);
    bool Speaking() const { return speaking_; }
    // Speech holds the pause after an opponent's turn: "ドボンできます" is still to be said.
    bool HoldingPause() const { return queue_ && speaking_ && queue_->HoldingPause(); }
    std::function<void()> onPauseReleased;
    // Speech was turned off because it failed.
    std::function<void()> onSpeechLost;

    void Say(const Announcement& line) override;

private:
    // Gives a line to the screen reader.
    void Notify(const QString& text, Heard heard);
    void SpeechFailed(std::vector<SpeechQueue::Line> unsaid);

    std::function<std::unique_ptr<Voice>()> makeVoice_;
    std::unique_ptr<SpeechQueue> queue_;
    QPointer<NotificationLabel> label_;
    std::vector<QString> unheard_;
    bool speaking_ = false;
    bool speechFailed_ = false;
};

}  // namespace pelmora::screens

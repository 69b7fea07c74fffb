#include "screens/speech.h"

#include <algorithm>
#include <iterator>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextToSpeech>

#include "engine/texts.h"
#include "widgets/text.h"

namespace pelmora::screens {

namespace {

// A widget read with a role of our choice; a label keeps its text as its name.
class RoleWidget final : public QAccessibleWidget {
public:
    RoleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            if (!name.isEmpty()) return name;
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(t);
    }
};

// A widget that may be left out of what a screen reader reads (an opponent's face-down card, a
// cell the row's first cell already reads, a total still covered): reported as not showing while
// left out, and read by its accessible name (a label by its text) otherwise.
class LeftOutWidget final : public QAccessibleWidget {
public:
    LeftOutWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (LeftOut()) return QString();
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
            return QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (LeftOut()) {
            s.invisible = true;
            s.offscreen = true;
            s.focusable = false;
        }
        return s;
    }

private:
    bool LeftOut() const { return widget()->property(kLeftOutProperty).toBool(); }
};

QAccessibleInterface* RoleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (widget->property(kLeftOutProperty).isValid()) {
        if (className == QLatin1String("QPushButton")) return new LeftOutWidget(widget, QAccessible::Button);
        if (className == QLatin1String("QLabel")) return new LeftOutWidget(widget, QAccessible::StaticText);
    }
    if (className == QLatin1String("pelmora::screens::NotificationLabel"))
        return new RoleWidget(widget, QAccessible::Notification);
    // Only a widget of the plain class itself, made a window: its subclasses have interfaces of
    // their own.
    if (className == QLatin1String("QWidget") && widget->isWindow()) return new RoleWidget(widget, QAccessible::Window);
    return nullptr;
}

// The time between two notifications: longer than a screen reader takes to read the label.
constexpr int kNotificationGapMs = 250;

// How long a line of `chars` characters may take before it counts as said: generous for slow speech.
int LineAllowance(qsizetype chars) { return 4000 + 300 * static_cast<int>(std::min<qsizetype>(chars, 1000)); }

}  // namespace

void SetLeftOut(QWidget* widget, bool leftOut) {
    const QVariant before = widget->property(kLeftOutProperty);
    widget->setProperty(kLeftOutProperty, leftOut);
    if (!before.isValid()) {
        // Qt makes a widget's accessible interface at its first change (a button's text, even
        // before any screen reader asks) and keeps it: one made before the mark is made again.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
        return;
    }
    if (before.toBool() == leftOut) return;
    // The screen reader learns that the widget came into or went from its view.
    QAccessible::State changed;
    changed.invisible = true;
    changed.offscreen = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(RoleFactory);
}

NotificationLabel::NotificationLabel(QWidget* parent) : QLabel(parent) {
    // Nothing to see: one pixel, behind everything.
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    gap_.setSingleShot(true);
    gap_.setInterval(kNotificationGapMs);
    connect(&gap_, &QTimer::timeout, this, [this] { ShowNext(); });
}

void NotificationLabel::Notify(const QString& text) {
    waiting_.push_back(text);
    if (!gap_.isActive()) ShowNext();
}

void NotificationLabel::ShowNext() {
    if (waiting_.empty()) return;
    // A label in a window not shown yet would show with it, unnoticed: the lines wait for it.
    if (!window()->isVisible()) {
        gap_.start();
        return;
    }
    hide();
    setText(waiting_.front());
    waiting_.pop_front();
    show();
    lower();
    gap_.start();
    emit Shown(text());
}

EngineVoice::EngineVoice(int startLimitMs) : startLimitMs_(startLimitMs) {
    watchdog_.setSingleShot(true);
    // Not begun in time: the engine cannot speak. Begun but its end never reported: counts as said.
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
        if (begun_) Finish();
        else Fail();
    });
}

EngineVoice::~EngineVoice() = default;

void EngineVoice::Start(const QString& text) {
    saying_ = true;
    begun_ = false;
    length_ = text.size();
    // A failure is reported from the event loop, never from within Start.
    if (broken_ || !Say(text)) {
        broken_ = true;
        watchdog_.start(0);
        return;
    }
    watchdog_.start(startLimitMs_);
}

void EngineVoice::Stop() {
    if (!saying_) return;
    saying_ = false;
    watchdog_.stop();
    Halt();
}

void EngineVoice::Began() {
    if (!saying_ || begun_ || broken_) return;
    begun_ = true;
    watchdog_.start(LineAllowance(length_));
}

void EngineVoice::Ended() {
    // The engine also reports being ready after a start that never spoke: only the end of a line
    // that has begun counts.
    if (begun_) Finish();
}

void EngineVoice::Broke() {
    broken_ = true;
    if (saying_) watchdog_.start(0);
}

void EngineVoice::Finish() {
    if (!saying_) return;
    saying_ = false;
    watchdog_.stop();
    if (onDone) onDone();
}

void EngineVoice::Fail() {
    if (!saying_) return;
    saying_ = false;
    broken_ = true;
    Halt();
    if (onFailed) onFailed();
}

DesktopVoice::~DesktopVoice() { delete speech_; }

bool DesktopVoice::Say(const QString& text) {
    if (!speech_) {
        speech_ = new QTextToSpeech();
        // Every line is Japanese, whatever the desktop's own language.
        speech_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        QObject::connect(speech_, &QTextToSpeech::stateChanged, speech_, [this](QTextToSpeech::State state) {
            switch (state) {
            case QTextToSpeech::Speaking: Began(); break;
            case QTextToSpeech::Ready: Ended(); break;
            case QTextToSpeech::Error: Broke(); break;
            default: break;
            }
        });
    }
    if (speech_->state() == QTextToSpeech::Error) return false;
    speech_->say(text);
    return true;
}

void DesktopVoice::Halt() {
    if (speech_) speech_->stop();
}

SpeechQueue::SpeechQueue(std::unique_ptr<Voice> voice) : voice_(std::move(voice)) {
    voice_->onDone = [this] {
        const bool released = current_ && current_->heard == Heard::kDobonChance;
        current_.reset();
        Next();
        if (released && onPauseReleased) onPauseReleased();
    };
    voice_->onFailed = [this] {
        failed_ = true;
        std::vector<Line> unsaid = StopAll();
        if (onFailed) onFailed(std::move(unsaid));
    };
}

SpeechQueue::~SpeechQueue() {
    voice_->onDone = nullptr;
    voice_->onFailed = nullptr;
}

void SpeechQueue::Add(Line line) {
    if (line.heard == Heard::kAnswer) {
        // After the answers already waiting, before everything else.
        auto place = std::find_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.heard != Heard::kAnswer; });
        lines_.insert(place, std::move(line));
    } else {
        lines_.push_back(std::move(line));
    }
    Next();
}

bool SpeechQueue::HoldingPause() const {
    const auto holds = [](const Line& line) { return line.heard == Heard::kDobonChance; };
    return (current_ && holds(*current_)) || std::any_of(lines_.begin(), lines_.end(), holds);
}

std::vector<SpeechQueue::Line> SpeechQueue::StopAll() {
    const bool held = HoldingPause();
    std::vector<Line> unsaid;
    // A line the voice failed to say was not heard; one cut off by the player was.
    if (current_ && failed_) unsaid.push_back(std::move(*current_));
    current_.reset();
    voice_->Stop();
    unsaid.insert(unsaid.end(), std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    lines_.clear();
    if (held && onPauseReleased) onPauseReleased();
    return unsaid;
}

void SpeechQueue::Next() {
    if (failed_ || current_ || lines_.empty()) return;
    current_ = std::move(lines_.front());
    lines_.pop_front();
    voice_->Start(current_->text);
}

AnnouncementChannel::AnnouncementChannel(std::function<std::unique_ptr<Voice>()> voice) : makeVoice_(std::move(voice)) {}

AnnouncementChannel::~AnnouncementChannel() = default;

void AnnouncementChannel::SetSpeaking(bool on) {
    if (on == speaking_) return;
    if (on && speechFailed_) {
        // Speech failed earlier in this run: the player is told again that it cannot be used.
        Notify(widgets::FromUtf8(LoadText(kTextSpeechUnavailable)), Heard::kEvent);
        return;
    }
    speaking_ = on;
    if (on && !queue_) {
        queue_ = std::make_unique<SpeechQueue>(makeVoice_());
        queue_->onPauseReleased = [this] {
            if (onPauseReleased) onPauseReleased();
        };
        queue_->onFailed = [this](std::vector<SpeechQueue::Line> unsaid) { SpeechFailed(std::move(unsaid)); };
    }
    if (!on && queue_) {
        // speaking_ is already off, so a pause released here no longer waits for speech.
        for (SpeechQueue::Line& line : queue_->StopAll()) Notify(line.text, line.heard);
    }
}

void AnnouncementChannel::SpeechFailed(std::vector<SpeechQueue::Line> unsaid) {
    speaking_ = false;
    speechFailed_ = true;
    Notify(widgets::FromUtf8(LoadText(kTextSpeechUnavailable)), Heard::kEvent);
    for (SpeechQueue::Line& line : unsaid) Notify(line.text, line.heard);
    // The pause that waited for speech has its interval again, now that the line is with the
    // screen reader.
    if (onPauseReleased) onPauseReleased();
    if (onSpeechLost) onSpeechLost();
}

void AnnouncementChannel::Say(const Announcement& line) {
    const QString text = widgets::FromUtf8(line.text);
    if (speaking_) {
        queue_->Add({text, line.heard});
        return;
    }
    Notify(text, line.heard);
}

void AnnouncementChannel::Notify(const QString& text, Heard heard) {
    // A screen reader reads the message boxes themselves.
    if (heard == Heard::kShownInBox) return;
    if (label_) {
        label_->Notify(text);
    } else {
        unheard_.push_back(text);  // told before the table window was made: told once it is
    }
}

void AnnouncementChannel::SetNotification(NotificationLabel* label) {
    label_ = label;
    if (!label_) return;
    for (const QString& text : unheard_) label_->Notify(text);
    unheard_.clear();
}

}  // namespace pelmora::screens

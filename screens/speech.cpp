#include "screens/speech.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextToSpeech>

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

QAccessibleInterface* RoleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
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
}

DesktopVoice::DesktopVoice() {
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { Finish(); });
}

DesktopVoice::~DesktopVoice() { delete speech_; }

void DesktopVoice::Start(const QString& text) {
    if (!speech_) {
        speech_ = new QTextToSpeech();
        // Every line is Japanese, whatever the desktop's own language.
        speech_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        QObject::connect(speech_, &QTextToSpeech::stateChanged, speech_, [this](QTextToSpeech::State state) {
            if (!saying_) return;
            if (state == QTextToSpeech::Speaking) spoke_ = true;
            // Ready also follows a start that never spoke; only the end of speech counts.
            else if ((state == QTextToSpeech::Ready && spoke_) || state == QTextToSpeech::Error) Finish();
        });
    }
    saying_ = true;
    spoke_ = false;
    watchdog_.start(LineAllowance(text.size()));
    speech_->say(text);
}

void DesktopVoice::Finish() {
    if (!saying_) return;
    saying_ = false;
    watchdog_.stop();
    if (onDone) onDone();
}

SpeechQueue::SpeechQueue(std::unique_ptr<Voice> voice) : voice_(std::move(voice)) {
    voice_->onDone = [this] {
        saying_ = false;
        const bool released = currentHolds_;
        if (currentHolds_) --holding_;
        currentHolds_ = false;
        Next();
        if (released && onPauseReleased) onPauseReleased();
    };
}

SpeechQueue::~SpeechQueue() { voice_->onDone = nullptr; }

void SpeechQueue::Add(const QString& text, bool holdsPause) {
    lines_.push_back(Line{text, holdsPause});
    if (holdsPause) ++holding_;
    Next();
}

void SpeechQueue::Next() {
    if (saying_ || lines_.empty()) return;
    Line line = std::move(lines_.front());
    lines_.pop_front();
    saying_ = true;
    currentHolds_ = line.holdsPause;
    voice_->Start(line.text);
}

AnnouncementChannel::AnnouncementChannel(std::function<std::unique_ptr<Voice>()> voice) : makeVoice_(std::move(voice)) {}

AnnouncementChannel::~AnnouncementChannel() = default;

void AnnouncementChannel::SetSpeaking(bool on) {
    speaking_ = on;
    if (on && !queue_) {
        queue_ = std::make_unique<SpeechQueue>(makeVoice_());
        queue_->onPauseReleased = [this] {
            if (onPauseReleased) onPauseReleased();
        };
    }
}

void AnnouncementChannel::Say(const Announcement& line) {
    const QString text = widgets::FromUtf8(line.text);
    if (speaking_) {
        queue_->Add(text, line.heard == Heard::kDobonChance);
        return;
    }
    // A screen reader reads the message boxes themselves.
    if (line.heard == Heard::kShownInBox) return;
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

#include "screens/speech.h"

#include <algorithm>
#include <iterator>

#include <QTextToSpeech>

#include "engine/texts.h"
#include "widgets/text.h"

namespace pelmora::screens {

namespace {

// How long a line of `chars` characters may take before it counts as said: generous for slow speech.
int LineAllowance(qsizetype chars) { return 4000 + 300 * static_cast<int>(std::min<qsizetype>(chars, 1000)); }

}  // namespace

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
        // Speech failed earlier in this run (a service slow to start, or none): a new voice is
        // tried, and the player told again if that fails too.
        speechFailed_ = false;
        queue_.reset();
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
        label_->Notify(text, heard == Heard::kAnswer);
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

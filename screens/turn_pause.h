// The pause after an opponent's turn: a nested event loop that the turn timer ends, so the user's
// events (a Dobon call, the speed menu, the about panel, a close request) are handled while the CPU
// stays idle.
#pragma once

#include <functional>

#include <QPointer>
#include <QTimer>

#include "engine/pause.h"

class QEventLoop;

namespace pelmora::screens {

class TurnPause final : public Pause {
public:
    TurnPause();
    ~TurnPause() override;

    // The one-shot timer that measures the pause: the table window's timTurn while it exists, else
    // a timer of the pause's own.
    void UseTimer(QTimer* timer) { timer_ = timer; }

    void Wait(int milliseconds) override;
    void Cancel() override;

    // Called when a wait returns because the application is quitting (neither the interval ran
    // out nor Cancel ended it): the program treats it as a close request, so the match is saved.
    std::function<void()> onQuitting;

    bool Waiting() const { return loop_ != nullptr; }

    // While this says so, a pause whose interval has run out goes on (speech is still telling the
    // player that Dobon may be called); Release, once the condition has cleared, gives the pause its
    // whole interval again from that moment, so the player has the time to act on what was said.
    std::function<bool()> holdWhile;
    void Release();

private:
    QPointer<QTimer> timer_;
    QTimer own_;
    QEventLoop* loop_ = nullptr;
    QPointer<QTimer> active_;  // the timer of the wait in progress
    bool cancelled_ = false;
    bool held_ = false;  // the interval has run out and the pause is held
};

}  // namespace pelmora::screens

#include "screens/turn_pause.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace pelmora::screens {

TurnPause::TurnPause() { own_.setSingleShot(true); }

TurnPause::~TurnPause() = default;

void TurnPause::Wait(int milliseconds) {
    if (loop_) return;  // never nested: a pause waits for one interval at a time
    QTimer* timer = timer_ ? timer_.data() : &own_;
    timer->setSingleShot(true);
    timer->setInterval(milliseconds < 0 ? 0 : milliseconds);

    QEventLoop loop;
    bool timedOut = false;
    const auto connection = QObject::connect(timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        if (holdWhile && holdWhile()) {
            held_ = true;
            return;
        }
        loop.quit();
    });
    const auto gone = QObject::connect(timer, &QObject::destroyed, &loop, [&] {
        cancelled_ = true;
        loop.quit();
    });
    loop_ = &loop;
    active_ = timer;
    cancelled_ = false;
    held_ = false;
    timer->start();
    loop.exec();
    loop_ = nullptr;
    active_ = nullptr;
    held_ = false;
    QObject::disconnect(connection);
    QObject::disconnect(gone);
    if (timer_ || timer == &own_) timer->stop();

    // A nested loop also returns when the application quits; the game must then not go on as if
    // the pause had passed.
    const bool quitting = (!timedOut && !cancelled_) || QCoreApplication::closingDown();
    if (quitting && onQuitting) onQuitting();
}

void TurnPause::Release() {
    if (!loop_ || (holdWhile && holdWhile()) || !active_) return;
    // The interval starts again from here, whether it had run out or not: the line that held the
    // pause may have been said long after the interval ran out, or just before it would have, and
    // the player needs the whole of it to act on what was said.
    held_ = false;
    active_->start();
}

void TurnPause::Cancel() {
    if (!loop_) return;
    cancelled_ = true;
    loop_->quit();
}

}  // namespace pelmora::screens

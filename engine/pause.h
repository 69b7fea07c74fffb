// The wait after each opponent's turn: returns after the given milliseconds while the user's events
// are handled (a Dobon call, the speed menu, a close request). The table window waits in a nested
// event loop ended by a single-shot timer; tests return at once or first run a scripted action.
#pragma once

namespace pelmora {

class Pause {
public:
    virtual ~Pause() = default;
    virtual void Wait(int milliseconds) = 0;
    // Ends a running wait early (the table window has been closed). No effect when none runs.
    virtual void Cancel() {}
};

}  // namespace pelmora

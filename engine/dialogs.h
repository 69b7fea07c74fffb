// Modal message boxes, the one question the table asks, and the abrupt end of the process, as the
// game needs them. The program shows Qt message boxes titled "Pelmora"; tests record what would be
// shown and answer the question from a script.
#pragma once

#include <string>

namespace pelmora {

enum class MessageIcon { None, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with an OK button; returns when the user has closed it.
    virtual void Message(const std::string& text, MessageIcon icon) = 0;
    // A modal question with OK and Cancel, no icon; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    // Ends the process at once, without closing handlers or saving: follows an unreadable
    // opponent file. A test double records the call and returns.
    virtual void EndProcess() = 0;
};

}  // namespace pelmora

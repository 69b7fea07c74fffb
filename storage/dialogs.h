// Modal message boxes and the abrupt end of the process, as the game and its files need them.
// The programs show Qt message boxes titled "Pelmora"; tests record what would be shown.
#pragma once

#include <string>

namespace pelmora {

enum class MessageIcon { None, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with an OK button; returns when the user has closed it.
    virtual void Message(const std::string& text, MessageIcon icon) = 0;
    // Ends the process at once, without closing handlers or saving: follows an unreadable
    // opponent file. A test double records the call and returns.
    virtual void EndProcess() = 0;
};

}  // namespace pelmora

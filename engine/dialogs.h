// Modal message boxes, the one question the table asks, and the abrupt end of the process, as the
// game needs them. The program shows Qt message boxes titled "Pelmora"; tests record what would be
// shown and answer the question from a script.
#pragma once

#include <string>

#include "storage/result.h"

namespace pelmora {

enum class MessageIcon { None, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with an OK button; returns when the user has closed it. `details`, when not
    // empty, is what the box shows on request below its text: for a file refused, the file and the
    // reason (FileDetails). The text itself stays as the game words it.
    virtual void Message(const std::string& text, MessageIcon icon, const std::string& details) = 0;
    // A box with no details.
    void Message(const std::string& text, MessageIcon icon) { Message(text, icon, std::string()); }
    // A modal question with OK and Cancel, no icon; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    // Ends the process at once, without closing handlers or saving: follows an unreadable
    // opponent file. A test double records the call and returns.
    virtual void EndProcess() = 0;
};

// The details of a message about a failed file: the file and why, as storage gave them.
inline std::string FileDetails(const FileError& error) { return error.reason; }

}  // namespace pelmora

// The message boxes of the game's windows. Besides the engine's boxes with an OK button, the table
// asks one question with OK and Cancel. The program shows Qt message boxes; tests answer them with
// a double.
#pragma once

#include <string>

#include "storage/dialogs.h"

namespace pelmora::screens {

inline constexpr char kProgramTitle[] = "Pelmora";

class ScreenDialogs : public Dialogs {
public:
    // A modal question with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
};

// Modal QMessageBox titled "Pelmora", over the window the user works in. EndProcess ends the process
// at once with a failure status.
class QtDialogs final : public ScreenDialogs {
public:
    void Message(const std::string& text, MessageIcon icon) override;
    bool Confirm(const std::string& text) override;
    void EndProcess() override;
};

}  // namespace pelmora::screens

// The message boxes of the game's windows, as Qt shows them.
#pragma once

#include <string>

#include "engine/dialogs.h"

namespace pelmora::screens {

inline constexpr char kProgramTitle[] = "Pelmora";

// Modal QMessageBox titled "Pelmora", over the window the user works in. EndProcess ends the process
// at once with a failure status.
class QtDialogs final : public Dialogs {
public:
    using Dialogs::Message;
    void Message(const std::string& text, MessageIcon icon, const std::string& details) override;
    bool Confirm(const std::string& text) override;
    void EndProcess() override;
};

}  // namespace pelmora::screens

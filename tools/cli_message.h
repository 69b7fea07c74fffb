// The one-line failure message of the command-line tools.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

namespace pelmora {

// Writes "program: message" as one line on standard error and returns the failure status 1. Line
// breaks inside the message (from a file name, say) become blanks, and bytes that are no UTF-8
// (quoted from a damaged input) are written as \xNN.
inline int FailLine(std::string_view program, const std::string& message) {
    std::string line;
    for (std::size_t i = 0; i < message.size();) {
        const auto c = static_cast<unsigned char>(message[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= message.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(message[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            line += "\\x";
            line += kHex[c >> 4];
            line += kHex[c & 0xF];
            ++i;
        } else if (c == '\n' || c == '\r') {
            line += ' ';
            ++i;
        } else {
            line.append(message, i, length);
            i += length;
        }
    }
    std::cerr << program << ": " << line << '\n';
    return 1;
}

}  // namespace pelmora

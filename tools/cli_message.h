// What the command-line tools print of outside text, and their one-line failure message.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

namespace pelmora {

// `text` made safe to print on a terminal in one line: line breaks and tabs become blanks; other
// control characters (which a terminal would act on, such as an escape sequence hidden in an
// opponent's name) and bytes that are no UTF-8 (from a damaged input) are written as \xNN.
inline std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    const auto escape = [&](std::size_t from, std::size_t count) {
        for (std::size_t k = from; k < from + count; ++k) {
            const auto byte = static_cast<unsigned char>(text[k]);
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            escape(i, 1);
            ++i;
            continue;
        }
        // U+0080..U+009F, the C1 controls, are 0xC2 0x80..0x9F.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c == '\n' || c == '\r' || c == '\t') {
            line += ' ';
        } else if (c < 0x20 || c == 0x7F || c1) {
            escape(i, length);
        } else {
            line.append(text, i, length);
        }
        i += length;
    }
    return line;
}

// Writes "program: message" as one line on standard error, made printable as above, and returns the
// failure status 1.
inline int FailLine(std::string_view program, const std::string& message) {
    std::cerr << program << ": " << PrintableText(message) << '\n';
    return 1;
}

}  // namespace pelmora

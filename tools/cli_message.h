// What the command-line tools print of outside text, and their one-line failure message.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

#include "storage/utf8.h"

namespace pelmora {

// `text` made safe to print on a terminal in one line: line breaks and tabs become blanks; other
// control characters (which a terminal would act on, such as an escape sequence hidden in an
// opponent's name) and bytes that are no UTF-8 (from a damaged input) are written as \xNN.
inline std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    const auto escape = [&](std::string_view bytes) {
        for (const char b : bytes) {
            const auto byte = static_cast<unsigned char>(b);
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            escape(text.substr(i, 1));
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0080..U+009F, the C1 controls, are 0xC2 0x80..0x9F.
        const bool c1 = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c == '\n' || c == '\r' || c == '\t') {
            line += ' ';
        } else if (c < 0x20 || c == 0x7F || c1) {
            escape(text.substr(i, length));
        } else {
            line.append(text, i, length);
        }
        i += length;
    }
    return line;
}

// JSON text (valid UTF-8, as the JSON writer makes it) with the control characters it leaves as
// they are, DEL and U+0080..U+009F, written as \u escapes: they can only stand inside strings, and
// read back as the same characters.
inline std::string PrintableJson(std::string_view json) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        unsigned char control = 0;
        if (c == 0x7F) {
            control = c;
        } else if (c == 0xC2 && i + 1 < json.size() && (static_cast<unsigned char>(json[i + 1]) & 0xE0) == 0x80) {
            control = static_cast<unsigned char>(json[++i]);  // 0x80..0x9F
        }
        if (control == 0) {
            out += json[i];
            continue;
        }
        out += "\\u00";
        out += kHex[control >> 4];
        out += kHex[control & 0xF];
    }
    return out;
}

// Writes "program: message" as one line on standard error, made printable as above, and returns the
// failure status 1.
inline int FailLine(std::string_view program, const std::string& message) {
    std::cerr << program << ": " << PrintableText(message) << '\n';
    return 1;
}

}  // namespace pelmora

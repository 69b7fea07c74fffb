// Conversion between UTF-8 (in memory) and code page 932, Windows-31J (on disk), by glibc iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// UTF-8 to code page 932; nullopt when the text holds a character code page 932 cannot represent
// (or is not valid UTF-8). Text is never written as something else.
std::optional<std::string> ToCp932(std::string_view utf8);

// Why ToCp932 refuses the text, for messages: the first character code page 932 cannot hold
// ("U+301C") or "not valid UTF-8"; empty when the text converts.
std::string Cp932Refusal(std::string_view utf8);

// Code page 932 to UTF-8; nullopt for bytes that are no valid code page 932 text.
std::optional<std::string> FromCp932(std::string_view cp932);

}  // namespace pelmora

#include "storage/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "storage/utf8.h"

namespace pelmora {
namespace {

// One iconv conversion descriptor, opened once per thread and direction. Code page 932 carries no
// shift state, but the descriptor is still reset before every conversion and flushed after it, so a
// failed conversion can never leak state into the next one.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Open()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The converted text; nullopt when the input holds a sequence the conversion cannot take or
    // ends inside a character. Never substitutes: the descriptor is opened without //TRANSLIT or
    // //IGNORE, and a conversion that reports irreversible steps is refused.
    std::optional<std::string> Convert(std::string_view in) {
        if (!Open()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);

        std::string out(in.size() * 2 + 8, '\0');
        std::size_t used = 0;
        char* inPtr = const_cast<char*>(in.data());  // iconv's interface is not const-correct
        std::size_t inLeft = in.size();
        bool flushing = false;
        for (;;) {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t result = flushing ? iconv(cd_, nullptr, nullptr, &outPtr, &outLeft)
                                                : iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            used = static_cast<std::size_t>(outPtr - out.data());
            if (result == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) {
                    out.resize(out.size() * 2);
                    continue;
                }
                return std::nullopt;  // EILSEQ: not convertible; EINVAL: ends inside a character
            }
            if (result != 0) return std::nullopt;  // irreversible (substituted) conversions
            if (flushing) break;
            flushing = true;
        }
        out.resize(used);
        return out;
    }

private:
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// "CP932" is glibc's Windows-31J table; "SHIFT_JIS" is a different one and must not be used.
Converter& ToCp932Converter() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& FromCp932Converter() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

// The code point of one well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

}  // namespace

std::optional<std::string> ToCp932(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    auto encoded = ToCp932Converter().Convert(utf8);
    if (!encoded) return std::nullopt;
    // glibc maps a few characters one way only (U+00A5 to 0x5C, U+301C to 0x8160, ...): they would
    // read back as other characters. Only text that reads back exactly as it was is representable.
    const auto back = FromCp932Converter().Convert(*encoded);
    if (!back || *back != utf8) return std::nullopt;
    return encoded;
}

std::optional<std::string> FromCp932(std::string_view cp932) {
    if (cp932.empty()) return std::string();
    return FromCp932Converter().Convert(cp932);
}

std::string Cp932Refusal(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = Utf8SequenceLength(utf8.substr(at));
        if (length == 0) return "not valid UTF-8";
        const std::string_view character = utf8.substr(at, length);
        if (!ToCp932(character)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(CodePoint(character)));
            return buffer;
        }
        at += length;
    }
    return {};
}

}  // namespace pelmora

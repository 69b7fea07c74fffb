// A card's mark as printed on it: its suit ("S", "C", "H", "D") or its rank ("A", "2".."10", "J",
// "Q", "K"). A record file may hold any text there, so a mark holds any text; but it is kept in
// eight bytes, so that a card is a plain value that piles copy as bytes.
//
// A text of up to seven bytes (every mark of a real pack) lies in the handle itself. A longer one,
// which only a damaged or hand-made file holds, is interned: kept once for the whole process and
// pointed at by the handle. Either way two marks are equal exactly when their texts are, and one
// comparison of the handles says so.
//
// The interned texts are never freed, so their room is bounded: once kLongMarkBudget bytes are
// interned, a further new long text is refused (TryMake gives nothing, the constructor throws
// MarkTableFull), and a reader turns that into an error that names the file and the field. A
// process that reads the game's own files never gets near it; a fuzzer that feeds it endless new
// texts is stopped there. Reads that have no use for the cards (a list's summary, the league's scan
// of a folder) intern nothing at all (storage/record_codec.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmora {

static_assert(std::endian::native == std::endian::little, "a mark's inline text follows its tag byte in memory");

// The bytes of long marks the process keeps at most, counting each text and its bookkeeping.
inline constexpr std::size_t kLongMarkBudget = std::size_t{64} << 20;

// Thrown by CardMark's constructors when a new long text would pass kLongMarkBudget.
struct MarkTableFull : std::length_error {
    MarkTableFull()
        : std::length_error("this process keeps no more new long card marks: 64 MiB of them, read from other "
                            "files, are kept already") {}
};
static_assert(kLongMarkBudget == std::size_t{64} << 20, "MarkTableFull names the budget");

class CardMark {
public:
    // The longest text held in the handle itself.
    static constexpr std::size_t kInline = 7;

    constexpr CardMark() = default;
    // Any text; throws MarkTableFull when it would have to be interned and there is no room left.
    CardMark(std::string_view text) : bits_(Inline(text) ? Pack(text) : Intern(text)) {}  // NOLINT: implicit
    CardMark(const char* text) : CardMark(std::string_view(text)) {}                        // NOLINT: implicit
    CardMark(const std::string& text) : CardMark(std::string_view(text)) {}                 // NOLINT: implicit

    // A text of at most kInline bytes, built at compile time.
    static constexpr CardMark Short(std::string_view text) {
        CardMark mark;
        mark.bits_ = Pack(text.substr(0, kInline));
        return mark;
    }
    // Any text; nothing when it would have to be interned and there is no room left.
    static std::optional<CardMark> TryMake(std::string_view text);

    std::string_view View() const {
        if (IsInline()) return {reinterpret_cast<const char*>(&bits_) + 1, static_cast<std::size_t>((bits_ & 0xFF) >> 1)};
        return *reinterpret_cast<const std::string*>(static_cast<std::uintptr_t>(bits_));
    }
    std::string Text() const { return std::string(View()); }
    std::size_t size() const { return View().size(); }
    bool empty() const { return bits_ == 0; }

    friend constexpr bool operator==(CardMark a, CardMark b) { return a.bits_ == b.bits_; }
    friend bool operator==(CardMark a, std::string_view b) { return a.View() == b; }
    friend bool operator==(CardMark a, const char* b) { return a.View() == std::string_view(b); }
    friend bool operator==(CardMark a, const std::string& b) { return a.View() == std::string_view(b); }

private:
    // The empty text is all zero bits. An inline text has a tag byte, its length times two plus
    // one, then its bytes; a long text is the address of its interned copy, which is even.
    static constexpr bool Inline(std::string_view text) { return text.size() <= kInline; }
    static constexpr std::uint64_t Pack(std::string_view text) {
        if (text.empty()) return 0;
        std::uint64_t bits = (static_cast<std::uint64_t>(text.size()) << 1) | 1;
        for (std::size_t i = 0; i < text.size(); ++i)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
        return bits;
    }
    static std::uint64_t Intern(std::string_view text);
    static std::optional<std::uint64_t> TryIntern(std::string_view text);
    bool IsInline() const { return (bits_ & 1) != 0 || bits_ == 0; }

    std::uint64_t bits_ = 0;
};

static_assert(sizeof(CardMark) == 8);

inline std::string operator+(const std::string& a, CardMark b) { return a + std::string(b.View()); }
inline std::string operator+(std::string&& a, CardMark b) { return std::move(a.append(b.View())); }
inline std::string operator+(CardMark a, const std::string& b) { return a.Text() + b; }
inline std::string operator+(CardMark a, const char* b) { return a.Text() + b; }
inline std::string operator+(const char* a, CardMark b) { return std::string(a).append(b.View()); }
inline std::string operator+(CardMark a, CardMark b) { return a.Text().append(b.View()); }

inline std::ostream& operator<<(std::ostream& out, CardMark mark) { return out << mark.View(); }

}  // namespace pelmora

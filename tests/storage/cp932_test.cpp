#include <gtest/gtest.h>

#include <string>

#include "storage/cp932.h"
#include "storage/record_bytes.h"

namespace pelmora {
namespace {

struct Pair {
    const char* what;
    std::string utf8;
    std::string cp932;
};

void PrintTo(const Pair& c, std::ostream* os) { *os << c.what; }

class Cp932PairTest : public ::testing::TestWithParam<Pair> {};

TEST_P(Cp932PairTest, ConvertsBothWays) {
    const Pair& p = GetParam();
    EXPECT_EQ(ToCp932(p.utf8), p.cp932);
    EXPECT_EQ(FromCp932(p.cp932), p.utf8);
    EXPECT_EQ(Cp932Refusal(p.utf8), "");
}

// Windows-31J as Windows reads it: the backslash and tilde stay ASCII, 0x815C is U+2015, 0x8160
// the full-width tilde, and the NEC and IBM extensions are present.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp932PairTest,
    ::testing::Values(Pair{"empty", "", ""},
                      Pair{"ascii", "kuma.bmp", "kuma.bmp"},
                      Pair{"katakana", "クマ", "\x83\x4E\x83\x7D"},
                      Pair{"hiragana", "よし", "\x82\xE6\x82\xB5"},
                      Pair{"half-width katakana", "ｱｲ", "\xB1\xB2"},
                      Pair{"backslash and tilde", "\\~", "\x5C\x7E"},
                      Pair{"horizontal bar", "\u2015", "\x81\x5C"},
                      Pair{"full-width tilde", "\uFF5E", "\x81\x60"},
                      Pair{"full-width minus", "\uFF0D", "\x81\x7C"},
                      Pair{"ideographic space", "\u3000", "\x81\x40"},
                      Pair{"NEC circled one", "\u2460", "\x87\x40"},
                      Pair{"IBM extension", "\u7E8A", "\xFA\x5C"},
                      Pair{"control codes and NUL", std::string("\0\x01\x7F", 3), std::string("\0\x01\x7F", 3)}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

struct Refused {
    const char* what;
    std::string utf8;
    const char* reason;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.what; }

class Cp932RefusalTest : public ::testing::TestWithParam<Refused> {};

// Characters that glibc maps one way only would come back as other characters; they are refused
// like characters the code page lacks.
TEST_P(Cp932RefusalTest, RefusesAndNamesTheCharacter) {
    const Refused& r = GetParam();
    EXPECT_EQ(ToCp932(r.utf8), std::nullopt);
    EXPECT_EQ(Cp932Refusal(r.utf8), r.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp932RefusalTest,
    ::testing::Values(Refused{"euro", "1\u20AC", "U+20AC"},
                      Refused{"yen sign would read back as backslash", "\u00A5", "U+00A5"},
                      Refused{"wave dash would read back as full-width tilde", "よし\u301C", "U+301C"},
                      Refused{"em dash would read back as horizontal bar", "\u2014", "U+2014"},
                      Refused{"minus sign", "\u2212", "U+2212"},
                      Refused{"emoji", "\U0001F600", "U+1F600"},
                      Refused{"invalid byte", "a\xFF", "not valid UTF-8"},
                      Refused{"cut sequence", "\xE3\x81", "not valid UTF-8"},
                      Refused{"surrogate", "\xED\xA0\x80", "not valid UTF-8"},
                      Refused{"overlong form", "\xE0\x81\x81", "not valid UTF-8"},
                      Refused{"past the last code point", "\xF4\x90\x80\x80", "not valid UTF-8"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST(Cp932Test, RefusesBytesThatAreNoCodePage932Text) {
    for (const std::string bytes : {"\x80", "\xA0", "\xFD", "\x83", "a\x81\x20", "\x81\x7F"}) {
        EXPECT_EQ(FromCp932(bytes), std::nullopt) << bytes;
    }
    // A refused conversion leaves nothing behind for the next one.
    EXPECT_EQ(FromCp932("\x83\x4E"), "ク");
    EXPECT_EQ(ToCp932("マ"), "\x83\x7D");
}

// Everything the readers accept must be writable again, to the same text: a record read from a
// file can always be saved. Codes that share a character (NEC and IBM duplicates) are written in
// the form Windows writes.
TEST(Cp932Test, EveryReadableCodeWritesBackToTheSameText) {
    int readable = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = -1; trail < 256; ++trail) {
            std::string code(1, static_cast<char>(lead));
            if (trail >= 0) code += static_cast<char>(trail);
            const auto text = FromCp932(code);
            if (!text) continue;
            ++readable;
            const auto written = ToCp932(*text);
            ASSERT_TRUE(written) << "code " << lead << " " << trail;
            EXPECT_EQ(FromCp932(*written), text);
        }
    }
    EXPECT_GT(readable, 7000);
}

// Half-width katakana grow from one byte to three in UTF-8, past any first guess of the size.
TEST(Cp932Test, LongTextsConvertWhole) {
    const std::string cp932(5000, '\xB1');
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "ｱ";
    EXPECT_EQ(FromCp932(cp932), utf8);
    EXPECT_EQ(ToCp932(utf8), cp932);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// Code page 932 holds a few characters twice (NEC row 13 and the NEC-selected IBM extensions
// repeat signs of the standard rows). Both codes read as the same character, which is written back
// in the standard code, as Windows writes it: a file holding the duplicate does not round-trip byte
// for byte through its text.
TEST(Cp932DuplicatesTest, ReadBothCodesWriteTheStandardOne) {
    EXPECT_EQ(FromCp932("\x87\x90"), std::optional<std::string>("≒"));
    EXPECT_EQ(FromCp932("\x81\xE0"), std::optional<std::string>("≒"));
    EXPECT_EQ(ToCp932("≒"), std::optional<std::string>("\x81\xE0"));
}

}  // namespace
}  // namespace pelmora

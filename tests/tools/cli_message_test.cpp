// What the command-line tools print of outside text: one line, no control character a terminal
// would act on, and no byte that is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"
#include "tools/cli_message.h"

namespace pelmora {
namespace {

// One case: a name for the test, the text handed to PrintableText and the exact text it must
// return.
struct PrintableCase {
    const char* name;
    std::string text;
    std::string printed;
};

// Makes a failing case print its name rather than the struct's bytes, which would hold the very
// control characters under test.
void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class PrintableTextTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, ControlsAndForeignBytesAreEscapedAndTheRestKept) {
    EXPECT_EQ(PrintableText(GetParam().text), GetParam().printed);
}

// Each of CR, LF and tab becomes one blank, as "a\r\nb\tc" gives "a  b c"; any other control and
// any byte of a broken or not allowed UTF-8 sequence is printed as \xNN, one escape per byte,
// while valid characters are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    ::testing::Values(PrintableCase{"japanese and ascii kept", "くまごろう (kuma-2)", "くまごろう (kuma-2)"},
                      PrintableCase{"line breaks and tab become blanks", "a\r\nb\tc", "a  b c"},
                      PrintableCase{"escape sequence", "\x1B[2Jx", "\\x1B[2Jx"},
                      PrintableCase{"bell and nul", std::string("a\x07" "b\0c", 5), "a\\x07b\\x00c"},
                      PrintableCase{"delete", "a\x7F", "a\\x7F"},
                      PrintableCase{"C1 control introducer", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J"},
                      PrintableCase{"no-break space kept", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
                      PrintableCase{"code page 932 bytes", "\x82\xA0z", "\\x82\\xA0z"},
                      PrintableCase{"sequence cut short at the end", "a\xE3\x81", "a\\xE3\\x81"},
                      PrintableCase{"sequence cut short in the middle", "\xE3\x81z", "\\xE3\\x81z"},
                      PrintableCase{"four-byte character kept", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
                      PrintableCase{"last C1 control", "\xC2\x9F", "\\xC2\\x9F"},
                      PrintableCase{"overlong escape", "\xC0\x9B", "\\xC0\\x9B"},
                      PrintableCase{"overlong C1 control", "\xE0\x82\x9B", "\\xE0\\x82\\x9B"},
                      PrintableCase{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      PrintableCase{"past the last code point", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

// JSON keeps its meaning: only DEL and the C1 controls, which the JSON writer leaves raw, change.
TEST(PrintableJsonTest, EscapesDeleteAndC1ControlsAndNothingElse) {
    EXPECT_EQ(PrintableJson("{\"n\":\"a\x7F\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0\xE3\x81\x82\\u001b\"}"),
              "{\"n\":\"a\\u007f\\u0080\\u009b\\u009f\xC2\xA0\xE3\x81\x82\\u001b\"}");
}

}  // namespace
}  // namespace pelmora

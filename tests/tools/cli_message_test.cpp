// What the command-line tools print of outside text: one line, no control character a terminal
// would act on, and no byte that is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "tools/cli_message.h"

namespace pelmora {
namespace {

struct PrintableCase {
    const char* name;
    std::string text;
    std::string printed;
};

void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class PrintableTextTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, ControlsAndForeignBytesAreEscapedAndTheRestKept) {
    EXPECT_EQ(PrintableText(GetParam().text), GetParam().printed);
}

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
                      PrintableCase{"sequence cut short at the end", "a\xE3\x81", "a\\xE3\\x81"}),
    [](const ::testing::TestParamInfo<PrintableCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ' || c == '-') c = '_';
        return name;
    });

}  // namespace
}  // namespace pelmora

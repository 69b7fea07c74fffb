// The table of texts: its look-up and the filling in of %1, %2, ... that the announcements use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/texts.h"

namespace pelmora {
namespace {

TEST(TextsTest, ANumberGivesItsTextAndAnUnknownOneNothing) {
    EXPECT_EQ(LoadText(kTextNoGameData), "ゲームデータがありません。");
    EXPECT_EQ(LoadText(kTextFileBroken), "ファイルが壊れています");
    EXPECT_EQ(LoadText(0), "");
    EXPECT_EQ(LoadText(902 + 1), "");
    EXPECT_EQ(LoadText(4242, {"x"}), "");
}

// Names come from the user and from opponent files: whatever they hold is shown as it is.
struct FillCase {
    int number;
    std::vector<std::string> arguments;
    std::string expected;
};

// LoadText with the case's arguments as the list the callers write.
std::string Filled(const FillCase& c) {
    const std::vector<std::string>& a = c.arguments;
    switch (a.size()) {
        case 1: return LoadText(c.number, {a[0]});
        case 2: return LoadText(c.number, {a[0], a[1]});
        case 4: return LoadText(c.number, {a[0], a[1], a[2], a[3]});
        default: ADD_FAILURE() << "no case with " << a.size() << " arguments"; return {};
    }
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, FillsEachPlaceOnceInOnePass) { EXPECT_EQ(Filled(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{kTextPlayerCalls, {"太郎", "Ako"}, "太郎がAkoにドボン上がり！"},
        // A name that holds a place of the pattern is not filled in again.
        FillCase{kTextPlayerCalls, {"%2", "Ako"}, "%2がAkoにドボン上がり！"},
        FillCase{kTextOpponentCalls, {"Ako", "%1%1"}, "Akoが%1%1にドボン上がり!"},
        FillCase{kTextDobonSpeech, {"Ako", "100%だ"}, "Ako:100%だ"},
        // The places are filled in by their numbers, wherever they stand.
        FillCase{kTextMatchEnd, {"A", "B", "C", "D"}, "ゲーム終了\r\n優勝：A\r\n２位：B\r\n３位；C\r\n４位：D"},
        // A place without an argument stays as it is written.
        FillCase{kTextMatchEnd, {"A"}, "ゲーム終了\r\n優勝：A\r\n２位：%2\r\n３位；%3\r\n４位：%4"},
        FillCase{kTextJMultiplier, {"16"}, "×16"},
        FillCase{kTextOpponentWins, {""}, "の勝利!"}));

}  // namespace
}  // namespace pelmora

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "storage/record_bytes.h"
#include "records_json/record_json.h"

namespace pelmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::JapaneseMatch;
using testing::KumaEnemy;
using testing::KumaFileBytes;

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The keys are exactly the field names, in field order, at every level.
TEST(RecordJsonTest, KeysAreTheFieldNamesInFieldOrder) {
    const Json match = *ToJson(JapaneseMatch());
    EXPECT_THAT(Keys(match), ElementsAre("Enemies", "Player", "Deck", "Discard", "PendingDraw", "Forward", "SkipNext",
                                         "PlayAgain", "Top", "Turn"));
    EXPECT_THAT(Keys(match["Enemies"][2]),
                ElementsAre("Name", "Description", "Hand", "Preference", "TotalPoints", "Serifu", "Lookahead",
                            "AimHigh", "Timidity", "Carelessness", "FaceFile"));
    EXPECT_THAT(Keys(match["Player"]),
                ElementsAre("Name", "TotalPoints", "Hand", "LastPlayed", "Placings", "InProgress", "Extra"));
    EXPECT_THAT(Keys(match["Deck"]), ElementsAre("Cards", "Count"));
    EXPECT_THAT(Keys(match["Top"]), ElementsAre("Number", "Rank", "SuitMark", "Suit", "RankMark", "SuitColor", "FaceColor"));
    EXPECT_EQ(match["Deck"]["Cards"].size(), 52u);
    EXPECT_EQ(match["Enemies"][0]["Preference"][0], 13);  // position 1 first
    EXPECT_EQ(match["Enemies"][0]["Serifu"][3], "台詞3ｾﾘﾌ～");
    EXPECT_EQ(match["Player"]["InProgress"], -1);
    EXPECT_EQ(match["Top"]["FaceColor"], 12624839);
    EXPECT_EQ(match["Player"]["Hand"]["Cards"][0]["FaceColor"], kButtonFaceColor);  // negative, as stored
}

TEST(RecordJsonTest, RecordsComeBackFromTheirJson) {
    const MatchData match = JapaneseMatch();
    EXPECT_EQ(MatchFromJson(*ToJson(match)), match);
    EXPECT_EQ(EnemyFromJson(*ToJson(KumaEnemy())), KumaEnemy());
}

// The date is printed so that it reads back as the very same double: through the whole tool path
// for a few telling values, and as the printed number for many random ones.
TEST(RecordJsonTest, DatesSurviveTheTextExactly) {
    for (const double date : {-0.0, 5e-324, std::numeric_limits<double>::max(), 0.1, 45123.123456789,
                              std::nextafter(45123.5, 0.0)}) {
        PlayerData player;
        player.LastPlayed = date;
        const auto bytes = EncodePlayer(player);
        const auto text = RecordFileToJson(RecordKind::Player, *bytes);
        ASSERT_TRUE(text);
        EXPECT_EQ(JsonToRecordFile(RecordKind::Player, *text), *bytes) << *text;
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const double date = std::bit_cast<double>(random());
        if (!std::isfinite(date)) continue;
        const std::string printed = Json(date).dump();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ParseJson(printed)->get<double>()), std::bit_cast<std::uint64_t>(date))
            << printed;
    }
}

TEST(RecordJsonTest, DatesJsonCannotHoldAreRefused) {
    MatchData match;
    match.Player.LastPlayed = std::numeric_limits<double>::quiet_NaN();
    std::string error;
    EXPECT_FALSE(ToJson(match, &error));
    EXPECT_EQ(error, "Player.LastPlayed: NaN cannot be written as a JSON number");
    PlayerData player;
    player.LastPlayed = -std::numeric_limits<double>::infinity();
    EXPECT_FALSE(RecordFileToJson(RecordKind::Player, *EncodePlayer(player), &error));
    EXPECT_EQ(error, "LastPlayed: an infinity cannot be written as a JSON number");
}

// Each case changes a valid JSON form and names the field in the reason of the refusal.
struct BadJson {
    const char* what;
    RecordKind kind;
    std::function<void(Json&)> change;
    const char* reason;
};

void PrintTo(const BadJson& c, std::ostream* os) { *os << c.what; }

class BadJsonTest : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadJsonTest, IsRefusedWithTheField) {
    const BadJson& c = GetParam();
    Json json = c.kind == RecordKind::Enemy ? *ToJson(KumaEnemy()) : *ToJson(JapaneseMatch());
    c.change(json);
    std::string error;
    EXPECT_EQ(JsonToRecordFile(c.kind, json.dump(), &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr(c.reason));
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

constexpr auto kEnemy = RecordKind::Enemy;
constexpr auto kMatch = RecordKind::Match;

INSTANTIATE_TEST_SUITE_P(
    Table, BadJsonTest,
    ::testing::Values(
        BadJson{"missing key", kEnemy, [](Json& j) { j.erase("FaceFile"); }, "FaceFile: the key is missing"},
        BadJson{"missing nested key", kEnemy, [](Json& j) { j["Hand"]["Cards"][51].erase("Rank"); },
                "Hand.Cards[52].Rank: the key is missing"},
        BadJson{"unknown key", kEnemy, [](Json& j) { j["Voice"] = ""; }, "unknown key \"Voice\""},
        BadJson{"unknown nested key", kMatch, [](Json& j) { j["Top"]["Colour"] = 0; }, "Top: unknown key \"Colour\""},
        BadJson{"number for text", kEnemy, [](Json& j) { j["Name"] = 5; }, "Name: expected a string, found an integer"},
        BadJson{"text for number", kEnemy, [](Json& j) { j["AimHigh"] = "50"; }, "AimHigh: expected an integer, found a string"},
        BadJson{"Boolean for flag", kMatch, [](Json& j) { j["Forward"] = true; }, "Forward: expected an integer, found a boolean"},
        BadJson{"fraction", kEnemy, [](Json& j) { j["Timidity"] = 50.5; }, "Timidity: expected an integer, found the number 50.5"},
        BadJson{"text for date", kMatch, [](Json& j) { j["Player"]["LastPlayed"] = "today"; }, "Player.LastPlayed: expected a number"},
        BadJson{"above int16", kEnemy, [](Json& j) { j["Lookahead"] = 32768; }, "Lookahead: 32768 is outside -32768..32767"},
        BadJson{"below int16", kEnemy, [](Json& j) { j["Preference"][12] = -32769; }, "Preference[13]: -32769 is outside"},
        BadJson{"colour above int32", kEnemy, [](Json& j) { j["Hand"]["Cards"][0]["SuitColor"] = 2147483648u; },
                "Hand.Cards[1].SuitColor: 2147483648 is outside -2147483648..2147483647"},
        BadJson{"short array", kEnemy, [](Json& j) { j["Serifu"].erase(19); }, "Serifu: expected an array of 20 elements"},
        BadJson{"object for array", kMatch, [](Json& j) { j["Enemies"] = Json::object(); }, "Enemies: expected an array of 3"},
        BadJson{"array for record", kMatch, [](Json& j) { j["Top"] = Json::array(); }, "Top: expected an object"},
        BadJson{"pile count", kEnemy, [](Json& j) { j["Hand"]["Count"] = 53; }, "Hand.Count: 53 is outside 0..52"},
        BadJson{"turn", kMatch, [](Json& j) { j["Turn"] = 4; }, "Turn: 4 is outside 0..3"},
        BadJson{"hand of 21", kMatch, [](Json& j) { j["Enemies"][0]["Hand"]["Count"] = 21; }, "Enemies[0].Hand.Count"},
        BadJson{"text code page 932 lacks", kEnemy, [](Json& j) { j["Serifu"][4] = "ドボン〜"; },
                "Serifu[4]: text cannot be represented in code page 932"},
        BadJson{"not an object", kEnemy, [](Json& j) { j = Json::array(); }, "expected an object"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST(RecordJsonTest, MalformedTextIsRefused) {
    for (const char* text : {"", "{", "{\"Name\": \"a\",}", "{} {}", "{\"Name\": \"\xFF\"}"}) {
        std::string error;
        EXPECT_FALSE(JsonToRecordFile(RecordKind::Enemy, text, &error)) << text;
        EXPECT_THAT(error, HasSubstr("JSON: parse error")) << text;
    }
}

TEST(RecordJsonTest, RepeatedKeyIsRefused) {
    std::string text = ToJson(KumaEnemy())->dump();
    text.insert(1, "\"Name\": \"別\", ");
    std::string error;
    EXPECT_FALSE(JsonToRecordFile(RecordKind::Enemy, text, &error));
    EXPECT_EQ(error, "JSON: the key \"Name\" appears twice in one object");
}

TEST(RecordJsonTest, WorkedExampleJsonEncodesToItsFile) {
    const auto text = RecordFileToJson(RecordKind::Enemy, KumaFileBytes());
    ASSERT_TRUE(text);
    EXPECT_EQ(JsonToRecordFile(RecordKind::Enemy, *text), KumaFileBytes());
}

}  // namespace
}  // namespace pelmora

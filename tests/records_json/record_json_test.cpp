#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "records_json/record_json.h"
#include "storage/cp932.h"
#include "storage/record_bytes.h"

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

// The text of the worked example, every byte: two blanks an indent, a card and an array of numbers
// on one line, a text array one element a line.
TEST(RecordJsonTest, WorkedExampleJsonText) {
    std::string expected = "{\n  \"Name\": \"クマ\",\n  \"Description\": \"\",\n  \"Hand\": {\n    \"Cards\": [";
    for (int k = 0; k < 52; ++k) {
        expected += k == 0 ? "\n" : ",\n";
        expected += R"(      {"Number": 0, "Rank": 0, "SuitMark": "", "Suit": 0, "RankMark": "", "SuitColor": 0, "FaceColor": 0})";
    }
    expected += "\n    ],\n    \"Count\": 0\n  },\n  \"Preference\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n";
    expected += "  \"TotalPoints\": 0,\n  \"Serifu\": [\n    \"よし\"";
    for (int k = 1; k < 20; ++k) expected += ",\n    \"\"";
    expected += "\n  ],\n  \"Lookahead\": 50,\n  \"AimHigh\": 50,\n  \"Timidity\": 50,\n  \"Carelessness\": 50,\n";
    expected += "  \"FaceFile\": \"kuma.bmp\"\n}\n";
    EXPECT_EQ(RecordFileToJson(RecordKind::Enemy, KumaFileBytes()), expected);
}

// Texts are written as JSON writes them, but for DEL, which is escaped too: nothing in the text is a
// control character that a terminal would act on.
TEST(RecordJsonTest, TextsEscapeQuotesBackslashesAndControls) {
    PlayerData player;
    static constexpr char kName[] = "a\"b\\c/\b\f\n\r\t\0\x01\x1F\x7F ~あｱ";
    player.Name = std::string(kName, sizeof kName - 1);
    const auto text = RecordFileToJson(RecordKind::Player, *EncodePlayer(player));
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, ::testing::StartsWith(R"({
  "Name": "a\"b\\c/\b\f\n\r\t\u0000\u0001\u001f\u007f ~あｱ",
  "TotalPoints": 0,)"));
    EXPECT_EQ(PlayerFromJson(Json::parse(*text)), player);
}

// No text of a record takes more than six bytes of JSON for each of its bytes in code page 932:
// checked for every character of code page 932, one- and two-byte.
TEST(RecordJsonTest, EveryCharacterTakesAtMostSixBytesOfJsonAByte) {
    PlayerData empty;
    const std::size_t base = RecordFileToJson(RecordKind::Player, *EncodePlayer(empty))->size();
    std::size_t characters = 0;
    std::vector<std::string> codes;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) codes.emplace_back(1, static_cast<char>(byte));
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
    for (const std::string& cp932 : codes) {
        const std::optional<std::string> utf8 = FromCp932(cp932);
        if (!utf8 || ToCp932(*utf8) != cp932) continue;  // no character, or one written in another code
        const unsigned code = static_cast<unsigned char>(cp932[0]) << 8 | static_cast<unsigned char>(cp932.back());
        PlayerData player;
        player.Name = *utf8;
        const std::size_t json = RecordFileToJson(RecordKind::Player, *EncodePlayer(player))->size() - base;
        ASSERT_LE(json, 6 * cp932.size()) << "code " << std::hex << code;
        ++characters;
    }
    EXPECT_GT(characters, 7000u);
}

// The longest JSON that decode writes fits under the bound that encode takes: a saved match has 699
// strings and 5,930 bytes besides them, and with all its numbers at their widest and its strings
// empty its JSON leaves room for six bytes of JSON for each byte of 699 texts of 65,535 bytes.
TEST(RecordJsonTest, LongestJsonFitsTheBoundOfEncode) {
    const Bytes empty = *EncodeMatch(MatchData{});
    EXPECT_EQ(empty.size(), 5930u);
    const std::string emptyJson = *RecordFileToJson(RecordKind::Match, empty);
    std::size_t strings = 0;
    for (std::size_t at = emptyJson.find("\"\""); at != std::string::npos; at = emptyJson.find("\"\"", at + 2)) ++strings;
    EXPECT_EQ(strings, kMatchStrings);
    EXPECT_EQ(kMaxRecordBytes, empty.size() + kMatchStrings * kMaxTextBytes);

    Json widest = *ToJson(MatchData{});
    const std::function<void(Json&)> widen = [&](Json& node) {
        if (node.is_structured()) {
            for (Json& child : node) widen(child);
        } else if (node.is_number_integer()) {
            node = INT16_MIN;
        }
    };
    widen(widest);
    for (Json* pile : {&widest["Deck"], &widest["Discard"]}) {
        for (Json& card : (*pile)["Cards"]) card["SuitColor"] = card["FaceColor"] = INT32_MIN;
        (*pile)["Count"] = 0;
    }
    widest["Player"]["LastPlayed"] = -2.2250738585072014e-308;
    widest["Turn"] = 0;
    for (Json& enemy : widest["Enemies"]) enemy["Hand"]["Count"] = 0;
    widest["Player"]["Hand"]["Count"] = 0;
    const std::optional<Bytes> bytes = JsonToRecordFile(RecordKind::Match, widest.dump());
    ASSERT_TRUE(bytes);
    const std::size_t structure = RecordFileToJson(RecordKind::Match, *bytes)->size();
    EXPECT_LE(structure + 6 * kMatchStrings * kMaxTextBytes, kMaxRecordJsonBytes);
}

// The JSON goes to the sink in pieces; a record that is refused writes nothing, and a sink that
// fails stops the writing.
TEST(RecordJsonTest, WritingToASink) {
    const Bytes bytes = *EncodeMatch(JapaneseMatch());
    std::string pieces;
    int calls = 0;
    const auto collect = [&](std::string_view piece) {
        pieces += piece;
        ++calls;
        return true;
    };
    ASSERT_TRUE(WriteRecordFileJson(RecordKind::Match, bytes, collect));
    EXPECT_EQ(pieces, RecordFileToJson(RecordKind::Match, bytes));

    MatchData damaged = JapaneseMatch();
    damaged.Turn = 5;
    calls = 0;
    std::string error;
    EXPECT_FALSE(WriteRecordFileJson(RecordKind::Match, *EncodeMatch(damaged), collect, &error));
    EXPECT_EQ(error, "Turn: 5 is outside 0..3");
    EXPECT_EQ(calls, 0);

    const auto refuse = [](std::string_view) { return false; };
    error = "unchanged";
    EXPECT_FALSE(WriteRecordFileJson(RecordKind::Match, bytes, refuse, &error));
    EXPECT_EQ(error, "");
}

// Text with more values than a record has cannot be its JSON, and is refused before it is parsed
// whole, so that its values never fill the memory.
TEST(RecordJsonTest, TextBeyondAnyRecordIsRefusedEarly) {
    std::string error;
    std::string many = "[";
    for (int k = 0; k < 100000; ++k) many += "0,";
    many += "0]";
    EXPECT_FALSE(JsonToRecordFile(RecordKind::Player, many, &error));
    EXPECT_THAT(error, HasSubstr("JSON: more values than a record holds"));
}

TEST(RecordJsonTest, WorkedExampleJsonEncodesToItsFile) {
    const auto text = RecordFileToJson(RecordKind::Enemy, KumaFileBytes());
    ASSERT_TRUE(text);
    EXPECT_EQ(JsonToRecordFile(RecordKind::Enemy, *text), KumaFileBytes());
}

}  // namespace
}  // namespace pelmora

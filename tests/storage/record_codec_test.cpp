#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "storage/record_bytes.h"
#include "storage/record_codec.h"
#include "support/fakes.h"

namespace pelmora {
namespace {

using ::testing::HasSubstr;
using testing::ByteBuilder;
using testing::C;
using testing::JapaneseMatch;
using testing::KumaEnemy;
using testing::KumaFileBytes;
using testing::Pile;

std::uint16_t U16At(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

TEST(RecordCodecTest, WorkedExampleOpponentFileByteForByte) {
    const Bytes expected = KumaFileBytes();
    ASSERT_EQ(expected.size(), 1036u);
    EXPECT_EQ(U16At(expected, 0), 4);        // Name length
    EXPECT_EQ(U16At(expected, 974), 4);      // Serifu(0) length
    EXPECT_EQ(U16At(expected, 1018), 50);    // Lookahead
    EXPECT_EQ(U16At(expected, 1026), 8);     // FaceFile length

    EXPECT_EQ(EncodeEnemy(KumaEnemy()), expected);
    EXPECT_EQ(DecodeEnemy(expected), KumaEnemy());
}

TEST(RecordCodecTest, BytesAfterTheRecordAreIgnored) {
    Bytes bytes = KumaFileBytes();
    bytes.insert(bytes.end(), {0x12, 0x34, 0xFF});
    EXPECT_EQ(DecodeEnemy(bytes), KumaEnemy());
}

// A new player named "Bob": 969 bytes with the fields at their offsets.
TEST(RecordCodecTest, PlayerFileOfAThreeLetterName) {
    PlayerData bob;
    bob.Name = "Bob";
    bob.TotalPoints = -123;
    bob.LastPlayed = 45123.75;
    bob.Placings = {1, 2, 3, 300};
    bob.InProgress = kTrue;

    ByteBuilder b;
    b.Text("Bob");
    ASSERT_EQ(b.Size(), 5u);
    b.I16(-123);
    ASSERT_EQ(b.Size(), 7u);
    b.Zeros(52 * 18).I16(0);  // the empty hand, 7..944
    ASSERT_EQ(b.Size(), 945u);
    b.F64(45123.75);
    ASSERT_EQ(b.Size(), 953u);
    b.I16(1).I16(2).I16(3).I16(300);
    ASSERT_EQ(b.Size(), 961u);
    b.I16(-1);
    ASSERT_EQ(b.Size(), 963u);
    b.Text("").Text("").Text("");
    ASSERT_EQ(b.Size(), 969u);

    EXPECT_EQ(EncodePlayer(bob), b.bytes);
    EXPECT_EQ(DecodePlayer(b.bytes), bob);
}

TEST(RecordCodecTest, TwoKanjiNameHasLengthFour) {
    PlayerData player;
    player.Name = "太郎";
    const auto bytes = EncodePlayer(player);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 970u);
    EXPECT_EQ(U16At(*bytes, 0), 4);
    EXPECT_EQ(Bytes(bytes->begin() + 2, bytes->begin() + 6), (Bytes{0x91, 0xBE, 0x98, 0x59}));
}

// A pile writes its slots above Count as they stand, and a card takes 20 bytes (21 for a ten).
TEST(RecordCodecTest, PileKeepsSlotsAboveCount) {
    EnemyData enemy;
    enemy.Hand = Pile({"SA", "H10", "DK"});
    enemy.Hand.Count = 1;
    const auto bytes = EncodeEnemy(enemy);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 1020u + 2 + 3 + 2);

    ByteBuilder ace;  // slot 1 at offset 4, after two empty strings
    ace.I16(1).I16(1).Text("S").I16(0).Text("A").I32(0).I32(16289787);
    EXPECT_EQ(Bytes(bytes->begin() + 4, bytes->begin() + 24), ace.bytes);

    const auto back = DecodeEnemy(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Hand, enemy.Hand);
    EXPECT_EQ(back->Hand.Cards(2), C("H10"));
}

TEST(RecordCodecTest, MatchWithJapaneseTextRoundTrips) {
    const MatchData match = JapaneseMatch();
    const auto bytes = EncodeMatch(match);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DecodeMatch(*bytes), match);
}

// An empty match is 5930 bytes; its last 28 bytes are PendingDraw, Forward, SkipNext, PlayAgain,
// Top and Turn, in that order.
TEST(RecordCodecTest, MatchEndsWithTheTurnState) {
    MatchData match;
    match.PendingDraw = 2;
    match.Forward = kTrue;
    match.PlayAgain = kTrue;
    match.Turn = 3;
    const auto bytes = EncodeMatch(match);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 5930u);
    ByteBuilder tail;
    tail.I16(2).I16(-1).I16(0).I16(-1).Zeros(18).I16(3);
    EXPECT_EQ(Bytes(bytes->end() - 28, bytes->end()), tail.bytes);
}

TEST(RecordCodecTest, DatesKeepEveryBit) {
    for (const double date : {-0.0, 5e-324, 45000.5, std::numeric_limits<double>::infinity(),
                              std::bit_cast<double>(std::uint64_t{0x7FF8DEADBEEF0001})}) {
        PlayerData player;
        player.LastPlayed = date;
        const auto bytes = EncodePlayer(player);
        ASSERT_TRUE(bytes);
        const auto back = DecodePlayer(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back->LastPlayed), std::bit_cast<std::uint64_t>(date));
    }
}

// Every cut of a valid file, and random bytes, fail with a reason and never read past the end
// (the sanitizer build checks the reads).
struct Kind {
    const char* name;
    std::function<Bytes()> file;
    std::function<bool(std::span<const std::uint8_t>, std::string*)> decodes;
};

void PrintTo(const Kind& c, std::ostream* os) { *os << c.name; }

class DecodeKindTest : public ::testing::TestWithParam<Kind> {};

TEST_P(DecodeKindTest, EveryShorterPrefixFailsCleanly) {
    const Bytes file = GetParam().file();
    ASSERT_TRUE(GetParam().decodes(file, nullptr));
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly `length` bytes, so a read beyond it is caught.
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        std::string error;
        ASSERT_FALSE(GetParam().decodes(prefix, &error)) << "length " << length;
        ASSERT_FALSE(error.empty()) << "length " << length;
    }
}

TEST_P(DecodeKindTest, RandomBytesNeverCrash) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes(random() % 8000);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0);
        std::string error;
        if (!GetParam().decodes(bytes, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeKindTest,
    ::testing::Values(
        Kind{"player", [] { PlayerData p; p.Name = "太郎"; p.Extra[2] = "x"; return *EncodePlayer(p); },
             [](std::span<const std::uint8_t> b, std::string* e) { return DecodePlayer(b, e).has_value(); }},
        Kind{"enemy", [] { return KumaFileBytes(); },
             [](std::span<const std::uint8_t> b, std::string* e) { return DecodeEnemy(b, e).has_value(); }},
        Kind{"match", [] { return *EncodeMatch(JapaneseMatch()); },
             [](std::span<const std::uint8_t> b, std::string* e) { return DecodeMatch(b, e).has_value(); }},
        Kind{"player without cards", [] { return *EncodePlayer(JapaneseMatch().Player); },
             [](std::span<const std::uint8_t> b, std::string* e) { return DecodePlayerWithoutCards(b, e).has_value(); }},
        Kind{"enemy without cards", [] { return *EncodeEnemy(JapaneseMatch().Enemies[1]); },
             [](std::span<const std::uint8_t> b, std::string* e) { return DecodeEnemyWithoutCards(b, e).has_value(); }}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

TEST(RecordCodecTest, StringRunningPastTheEndIsRefused) {
    Bytes bytes = KumaFileBytes();
    bytes[1026] = 0xFF;  // FaceFile claims 255 bytes where 8 follow
    std::string error;
    EXPECT_FALSE(DecodeEnemy(bytes, &error));
    EXPECT_THAT(error, HasSubstr("FaceFile"));

    bytes = KumaFileBytes();
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;  // Name claims 65535 bytes
    EXPECT_FALSE(DecodeEnemy(bytes, &error));
    EXPECT_THAT(error, HasSubstr("Name"));
}

TEST(RecordCodecTest, TextThatIsNoCodePage932IsRefused) {
    Bytes bytes = KumaFileBytes();
    bytes[976] = 0xA0;  // in Serifu(0)
    std::string error;
    EXPECT_FALSE(DecodeEnemy(bytes, &error));
    EXPECT_THAT(error, HasSubstr("Serifu[0]"));
}

// Values that would make the program index outside a pile or a seat make a record damaged.
struct Damage {
    const char* what;
    std::function<void(MatchData&)> change;
    const char* field;  // named in the reason; nullptr: the record is sound
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.what; }

class MatchDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(MatchDamageTest, RefusesOnlyValuesOutsideTheirRange) {
    MatchData match = JapaneseMatch();
    GetParam().change(match);
    const auto bytes = EncodeMatch(match);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = DecodeMatch(*bytes, &error);
    if (GetParam().field == nullptr) {
        EXPECT_EQ(back, match) << error;
    } else {
        EXPECT_FALSE(back);
        EXPECT_THAT(error, HasSubstr(GetParam().field));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchDamageTest,
    ::testing::Values(
        Damage{"turn 4", [](MatchData& m) { m.Turn = 4; }, "Turn"},
        Damage{"turn -1", [](MatchData& m) { m.Turn = -1; }, "Turn"},
        Damage{"turn 0", [](MatchData& m) { m.Turn = 0; }, nullptr},
        Damage{"opponent hand 21", [](MatchData& m) { m.Enemies[1].Hand.Count = 21; }, "Enemies[1].Hand.Count"},
        Damage{"opponent hand 20", [](MatchData& m) { m.Enemies[2].Hand.Count = 20; }, nullptr},
        Damage{"player hand 21", [](MatchData& m) { m.Player.Hand.Count = 21; }, "Player.Hand.Count"},
        Damage{"player hand -1", [](MatchData& m) { m.Player.Hand.Count = -1; }, "Player.Hand.Count"},
        Damage{"deck 53", [](MatchData& m) { m.Deck.Count = 53; }, "Deck.Count"},
        Damage{"deck 52", [](MatchData& m) { m.Deck.Count = 52; }, nullptr},
        Damage{"discard -1", [](MatchData& m) { m.Discard.Count = -1; }, "Discard.Count"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST(RecordCodecTest, PileCountOutsideTheSlotsDamagesPlayerAndOpponentFiles) {
    std::string error;
    PlayerData player;
    player.Hand.Count = 53;
    EXPECT_FALSE(DecodePlayer(*EncodePlayer(player), &error));
    EXPECT_THAT(error, HasSubstr("Hand.Count"));

    EnemyData enemy;
    enemy.Hand.Count = -1;
    EXPECT_FALSE(DecodeEnemy(*EncodeEnemy(enemy), &error));
    EXPECT_THAT(error, HasSubstr("Hand.Count"));

    // Outside a match a pile may hold more than a hand: an opponent file with 30 cards reads.
    enemy.Hand.Count = 30;
    EXPECT_TRUE(DecodeEnemy(*EncodeEnemy(enemy)));
}

// A read without the cards refuses exactly what the whole read refuses, with the same reason, and
// otherwise gives the same record with an empty hand: for an opponent file and a player file.
struct CardlessCase {
    const char* what;
    std::function<void(CardStack&)> hand;  // changes the hand written; nullptr: none
    // Damages the file; `mark` is where the text of the mark "@@@@@@@@" lies. nullptr: none.
    std::function<void(Bytes&, std::size_t mark)> damage;
};

void PrintTo(const CardlessCase& c, std::ostream* os) { *os << c.what; }

class CardlessReadTest : public ::testing::TestWithParam<CardlessCase> {
protected:
    // Compares the two reads of `record`'s file, damaged as the case says.
    template <class R>
    void Compare(R record, std::optional<Bytes> (*encode)(const R&, std::string*),
                 std::optional<R> (*whole)(std::span<const std::uint8_t>, std::string*),
                 std::optional<R> (*cardless)(std::span<const std::uint8_t>, std::string*)) {
        record.Hand.Cards(2).SuitMark = "@@@@@@@@";
        record.Hand.Cards(5).RankMark = std::string(3000, 'r');  // above Count, as files may have it
        if (GetParam().hand) GetParam().hand(record.Hand);
        Bytes bytes = *encode(record, nullptr);
        const std::string marker = "@@@@@@@@";
        const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
        ASSERT_NE(at, bytes.end());
        if (GetParam().damage) GetParam().damage(bytes, static_cast<std::size_t>(at - bytes.begin()));

        std::string wholeError;
        std::string cardlessError;
        const std::optional<R> full = whole(bytes, &wholeError);
        const std::optional<R> without = cardless(bytes, &cardlessError);
        ASSERT_EQ(full.has_value(), without.has_value()) << wholeError << " / " << cardlessError;
        EXPECT_EQ(cardlessError, wholeError);
        if (!full) return;
        R expected = *full;
        expected.Hand = CardStack{};
        EXPECT_EQ(*without, expected);
    }
};

TEST_P(CardlessReadTest, RefusesAlikeAndKeepsAllButTheHand) {
    Compare<EnemyData>(JapaneseMatch().Enemies[0], EncodeEnemy, DecodeEnemy, DecodeEnemyWithoutCards);
    Compare<PlayerData>(JapaneseMatch().Player, EncodePlayer, DecodePlayer, DecodePlayerWithoutCards);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CardlessReadTest,
    ::testing::Values(
        CardlessCase{"sound", nullptr, nullptr},
        CardlessCase{"count past the slots", [](CardStack& hand) { hand.Count = 53; }, nullptr},
        CardlessCase{"negative count", [](CardStack& hand) { hand.Count = -1; }, nullptr},
        CardlessCase{"mark that is no code page 932", nullptr, [](Bytes& b, std::size_t mark) { b[mark] = 0xA0; }},
        CardlessCase{"file cut inside a mark", nullptr, [](Bytes& b, std::size_t mark) { b.resize(mark + 3); }},
        CardlessCase{"mark running past the end", nullptr,
                     [](Bytes& b, std::size_t mark) {
                         b[mark - 2] = 0xFF;
                         b[mark - 1] = 0xFF;
                         b.resize(mark + 100);
                     }}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

struct Unwritable {
    const char* what;
    std::function<void(MatchData&)> change;
    const char* message;
};

void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.what; }

class EncodeRefusalTest : public ::testing::TestWithParam<Unwritable> {};

TEST_P(EncodeRefusalTest, NamesTheField) {
    MatchData match = JapaneseMatch();
    GetParam().change(match);
    std::string error;
    EXPECT_EQ(EncodeMatch(match, &error), std::nullopt);
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodeRefusalTest,
    ::testing::Values(
        Unwritable{"speech line", [](MatchData& m) { m.Enemies[0].Serifu[4] = "よし〜"; },
                   "Enemies[0].Serifu[4]: text cannot be represented in code page 932 (U+301C)"},
        Unwritable{"card mark", [](MatchData& m) { m.Enemies[2].Hand.Cards(3).RankMark = "€"; },
                   "Enemies[2].Hand.Cards[3].RankMark: text cannot be represented in code page 932 (U+20AC)"},
        Unwritable{"extra", [](MatchData& m) { m.Player.Extra[1] = "\xFF"; },
                   "Player.Extra[1]: text cannot be represented in code page 932 (not valid UTF-8)"},
        Unwritable{"too long", [](MatchData& m) { m.Top.SuitMark = std::string(65534, '\0') + "あ"; },
                   "Top.SuitMark: text is 65536 bytes in code page 932, more than 65535"}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

// The bytes of an opponent file, or the field that cannot be written, named by its path, with the
// number of the text that tells why; the reason is EncodeEnemy's message.
struct FieldRefusal {
    const char* what;
    std::function<void(EnemyData&)> change;
    std::string field;
    int text;
};

void PrintTo(const FieldRefusal& c, std::ostream* os) { *os << c.what; }

class EnemyFileRefusalTest : public ::testing::TestWithParam<FieldRefusal> {};

// `n` times "あ", two bytes each in code page 932.
std::string Kana(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "あ";
    return text;
}

TEST_P(EnemyFileRefusalTest, NamesTheFieldAndTheText) {
    EnemyData enemy = KumaEnemy();
    GetParam().change(enemy);
    const Result<Bytes> bytes = EncodeEnemyFile(enemy);
    std::string error;
    const std::optional<Bytes> plain = EncodeEnemy(enemy, &error);
    if (GetParam().text == 0) {
        ASSERT_TRUE(bytes) << bytes.error().reason;
        EXPECT_EQ(*bytes, plain);
        return;
    }
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().field, GetParam().field);
    EXPECT_EQ(bytes.error().text, GetParam().text);
    EXPECT_EQ(bytes.error().reason, error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyFileRefusalTest,
    ::testing::Values(
        FieldRefusal{"sound", [](EnemyData&) {}, "", 0},
        FieldRefusal{"longest text", [](EnemyData& e) { e.Serifu[19] = std::string(32767, 'x') + Kana(16384); }, "", 0},
        FieldRefusal{"name", [](EnemyData& e) { e.Name = "ジョン・ドゥ♡"; }, "Name", kTextFieldNotCp932},
        FieldRefusal{"description", [](EnemyData& e) { e.Description = "\xFF"; }, "Description", kTextFieldNotCp932},
        FieldRefusal{"speech slot", [](EnemyData& e) { e.Serifu[12] = "안녕"; }, "Serifu[12]", kTextFieldNotCp932},
        FieldRefusal{"face file", [](EnemyData& e) { e.FaceFile = "顔€.bmp"; }, "FaceFile", kTextFieldNotCp932},
        FieldRefusal{"speech too long", [](EnemyData& e) { e.Serifu[5] = std::string(32768, '\0') + std::string(32768, 'y'); },
                     "Serifu[5]", kTextFieldTooLong},
        FieldRefusal{"kana too long", [](EnemyData& e) { e.Description = Kana(32768); }, "Description", kTextFieldTooLong},
        FieldRefusal{"first in file order", [](EnemyData& e) {
                         e.FaceFile = "€";
                         e.Serifu[0] = "€";
                         e.Description = "€";
                     },
                     "Description", kTextFieldNotCp932},
        FieldRefusal{"card mark", [](EnemyData& e) { e.Hand.Cards(3).RankMark = "€"; }, "Hand.Cards[3].RankMark",
                     kTextFieldNotCp932}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST(RecordCodecTest, LongestTextIs65535Bytes) {
    // The limit counts code page 932 bytes: this text is 65536 bytes long in UTF-8.
    EnemyData enemy;
    enemy.Description = std::string(65533, 'x') + "あ";
    const auto bytes = EncodeEnemy(enemy);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(U16At(*bytes, 2), 65535);
    EXPECT_EQ(DecodeEnemy(*bytes), enemy);

    enemy.Description += 'x';
    std::string error;
    EXPECT_FALSE(EncodeEnemy(enemy, &error));
    EXPECT_EQ(error, "Description: text is 65536 bytes in code page 932, more than 65535");
}

// A card's mark holds any text a file can: marks of every length, NUL bytes and all, come back byte
// for byte, whether held in the card itself (up to seven bytes) or kept aside (longer ones).
TEST(RecordCodecTest, CardMarksOfEveryLengthSurviveAReadAndAWrite) {
    MatchData match = JapaneseMatch();
    const std::vector<std::string> marks{"", "\0", "1234567", "12345678", std::string(9, '\0'), "ハート",
                                         std::string(40000, 'Q'), "ダイヤモンドのエース"};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        match.Deck.Cards(static_cast<int>(k) + 1).SuitMark = marks[k];
        match.Discard.Cards(52 - static_cast<int>(k)).RankMark = marks[marks.size() - 1 - k];
    }
    match.Top.RankMark = marks[6];
    const auto bytes = EncodeMatch(match);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = DecodeMatch(*bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, match);
    EXPECT_EQ(back->Deck.Cards(7).SuitMark.View(), marks[6]);
    EXPECT_EQ(EncodeMatch(*back), bytes);
}

// Long marks are kept for the whole process and never freed, so a process that reads file after
// file of new long marks (a fuzzer, a hostile folder) is stopped at a bound: a file that would add
// one more is refused with a reason, and everything else still reads.
TEST(RecordCodecTest, NewLongMarksPastTheBoundRefuseTheFileNotTheProcess) {
    MatchData match = JapaneseMatch();
    const std::string known(1000, 'm');
    match.Top.SuitMark = known;
    const Bytes bytes = *EncodeMatch(match);
    // The same file with a long mark that no card of this process has held.
    Bytes other = bytes;
    const auto at = std::search(other.begin(), other.end(), known.begin(), known.end());
    ASSERT_NE(at, other.end());
    *at = 'n';
    // An opponent with new long marks in its hand, for a read that has no use for the cards.
    const Bytes hostileBytes =
        testing::KumaFileWithHand(testing::HandBytes([](int k) { return std::string(60000, 'h') + std::to_string(k); }, 5));
    // In a child process, whose table is its own.
    EXPECT_EXIT(
        {
            // Large texts first, then the shortest long ones, until not even those find room.
            std::size_t added = 0;
            while (CardMark::TryMake(std::string(50000, 'f') + std::to_string(added))) ++added;
            if (added == 0 || added > kLongMarkBudget / 50000) std::exit(1);
            while (CardMark::TryMake("g" + std::to_string(10000000 + added))) ++added;
            std::string error;
            if (DecodeMatch(other, &error)) std::exit(2);
            if (!error.starts_with("Top.SuitMark: ") || error.find("long card marks") == std::string::npos) std::exit(3);
            if (DecodeMatch(bytes) != match) std::exit(4);
            if (CardMark("10") != CardMark::Short("10")) std::exit(5);
            if (DecodeEnemyWithoutCards(hostileBytes) != KumaEnemy()) std::exit(6);
            if (DecodeEnemy(hostileBytes, &error) || !error.starts_with("Hand.Cards[1].SuitMark: ")) std::exit(7);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pelmora

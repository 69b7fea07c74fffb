// Record files built by hand, byte after byte, independent of the encoder under test.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "records/records.h"
#include "support/fakes.h"

namespace pelmora::testing {

// Appends little-endian values; strings are given as their code page 932 bytes.
class ByteBuilder {
public:
    ByteBuilder& I16(int value) { return Put(static_cast<std::uint16_t>(value), 2); }
    ByteBuilder& I32(std::int64_t value) { return Put(static_cast<std::uint32_t>(value), 4); }
    ByteBuilder& F64(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return Put(bits, 8);
    }
    ByteBuilder& Text(const std::string& cp932) {
        I16(static_cast<int>(cp932.size()));
        bytes.insert(bytes.end(), cp932.begin(), cp932.end());
        return *this;
    }
    ByteBuilder& Zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    std::size_t Size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;

private:
    ByteBuilder& Put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
};

// The opponent クマ as the editor writes it: no description, "よし" in speech slot 0, all four
// settings 50, face picture kuma.bmp; hand, preferences and points zero.
inline EnemyData KumaEnemy() {
    EnemyData kuma;
    kuma.Name = "クマ";
    kuma.Serifu[0] = "よし";
    kuma.Lookahead = kuma.AimHigh = kuma.Timidity = kuma.Carelessness = 50;
    kuma.FaceFile = "kuma.bmp";
    return kuma;
}

// The 1036 bytes of KumaEnemy()'s file, laid out field by field at their offsets.
inline std::vector<std::uint8_t> KumaFileBytes() {
    ByteBuilder b;
    b.Text("\x83\x4E\x83\x7D");   // 0: Name, length 4 and クマ
    b.Text("");                   // 6: Description
    b.Zeros(52 * 18);             // 8: Hand.Cards(1..52), blank cards of 18 bytes
    b.I16(0);                     // 944: Hand.Count
    b.Zeros(13 * 2);              // 946: Preference(1..13)
    b.I16(0);                     // 972: TotalPoints
    b.Text("\x82\xE6\x82\xB5");   // 974: Serifu(0), よし
    b.Zeros(19 * 2);              // 980: Serifu(1..19), empty
    b.I16(50).I16(50).I16(50).I16(50);  // 1018: Lookahead, AimHigh, Timidity, Carelessness
    b.Text("kuma.bmp");           // 1026: FaceFile
    return b.bytes;
}

// A hand of 52 cards whose card k bears the marks mark(k) (code page 932 bytes, as both its suit
// and its rank mark) and holds `count` cards. Built byte by byte, so no mark of it is kept in the
// process that builds it (records/card_mark.h) until a reader reads it.
inline std::vector<std::uint8_t> HandBytes(const std::function<std::string(int)>& mark, int count) {
    ByteBuilder b;
    for (int k = 1; k <= 52; ++k) b.I16(k).I16(1).Text(mark(k)).I16(0).Text(mark(k)).I32(0).I32(0);
    b.I16(count);
    return b.bytes;
}

// KumaFileBytes() with the hand `hand` (HandBytes) in place of its empty one.
inline std::vector<std::uint8_t> KumaFileWithHand(const std::vector<std::uint8_t>& hand) {
    const std::vector<std::uint8_t> kuma = KumaFileBytes();
    std::vector<std::uint8_t> bytes(kuma.begin(), kuma.begin() + 8);  // Name, Description
    bytes.insert(bytes.end(), hand.begin(), hand.end());
    bytes.insert(bytes.end(), kuma.begin() + 946, kuma.end());
    return bytes;
}

// The file of a player named `name` (ASCII) with the hand `hand` (HandBytes), all else zero.
inline std::vector<std::uint8_t> PlayerFileWithHand(const std::string& name, const std::vector<std::uint8_t>& hand) {
    ByteBuilder b;
    b.Text(name).I16(0);
    b.bytes.insert(b.bytes.end(), hand.begin(), hand.end());
    b.F64(45123.5).Zeros(5 * 2).Text("").Text("").Text("");
    return b.bytes;
}

// A match with its own text in every string field, card marks included.
inline MatchData JapaneseMatch() {
    MatchData match;
    const auto mark = [](Card card, const std::string& suit, const std::string& rank) {
        card.SuitMark = suit;
        card.RankMark = rank;
        return card;
    };
    for (int seat = 0; seat < kOpponents; ++seat) {
        EnemyData& e = OpponentAt(match, seat);
        const std::string n = std::to_string(seat);
        e.Name = "敵" + n;
        e.Description = "説明〇" + n;
        e.Hand = Pile({"SA", "C2", "H10"});
        e.Hand.Cards(2) = mark(e.Hand.Cards(2), "クラブ", "二");
        e.Hand.Cards(4) = mark(C("DQ"), "ダイヤ", "女王");  // above Count
        for (int i = 0; i < kPreferenceSlots; ++i) e.Preference[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(13 - i);
        e.TotalPoints = static_cast<std::int16_t>(-40 + seat);
        for (int i = 0; i < kSerifuSlots; ++i) e.Serifu[static_cast<std::size_t>(i)] = "台詞" + std::to_string(i) + "ｾﾘﾌ～";
        e.Lookahead = 1;
        e.AimHigh = 2;
        e.Timidity = 3;
        e.Carelessness = 100;
        e.FaceFile = "顔" + n + ".bmp";
    }
    match.Player.Name = "太郎";
    match.Player.TotalPoints = 321;
    match.Player.Hand = Pile({"S5", "DJ"});
    match.Player.Hand.Cards(1) = mark(match.Player.Hand.Cards(1), "スペード", "五");
    match.Player.LastPlayed = 45123.123456789;
    match.Player.Placings = {4, 3, 2, 1};
    match.Player.InProgress = kTrue;
    match.Player.Extra = {"余り一", "余り二", "余り三"};
    match.Deck = Pile({"S2", "S3", "S4", "S6"});
    match.Deck.Cards(3) = mark(match.Deck.Cards(3), "山", "四");
    match.Discard = Pile({"H7"});
    match.Discard.Cards(1) = mark(match.Discard.Cards(1), "捨", "七");
    match.PendingDraw = 4;
    match.Forward = kFalse;
    match.SkipNext = kTrue;
    match.PlayAgain = kTrue;
    match.Top = mark(C("CJ"), "場", "ジャック");
    match.Top.Suit = 2;
    match.Turn = 2;
    return match;
}

}  // namespace pelmora::testing

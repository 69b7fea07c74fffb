/*
 * Implements the record encoders and decoders on top of the field walk of record_fields.
 * BinaryWriter appends each scalar little-endian, and each string as a 2-byte length followed by
 * its code page 932 bytes. BinaryReader takes them back, checking the bounds before every read,
 * and both throw CodecError on bad data. The templates here catch that throw and turn it into a
 * Result or an optional with a message. Decoding goes through ReadRecord, which then applies
 * RecordDamage, so a record whose counts or turn would index outside its arrays is refused after
 * all its bytes were read.
 */
#include "storage/record_codec.h"

#include <bit>
#include <limits>

#include "storage/cp932.h"
#include "storage/record_binary.h"

namespace pelmora {

namespace record_binary {

// The double's bit pattern is written as 8 bytes, so it reads back bit for bit.
void BinaryWriter::Scalar(const double& value) { Put(std::bit_cast<std::uint64_t>(value), 8); }

void BinaryWriter::Scalar(const std::string& text) {
    // The conversion and the length check both happen before anything is appended, so a refused
    // text leaves no partial field behind.
    const auto encoded = ToCp932(text);
    if (!encoded) {
        std::string message = Path() + ": text cannot be represented in code page 932";
        const std::string why = Cp932Refusal(text);
        // Cp932Refusal may give no detail; the message then ends at the general reason.
        if (!why.empty()) message += " (" + why + ")";
        throw CodecError{message, Path(), kTextFieldNotCp932};
    }
    // The length prefix is 16 bits, so a longer text could not be stated in it.
    if (encoded->size() > kMaxTextBytes) {
        throw CodecError{Path() + ": text is " + std::to_string(encoded->size()) + " bytes in code page 932, more than " +
                             std::to_string(kMaxTextBytes),
                         Path(), kTextFieldTooLong};
    }
    // Length first, then the bytes, with no terminator; BinaryReader::Scalar(std::string) expects
    // exactly this layout.
    Put(encoded->size(), 2);
    out_.insert(out_.end(), encoded->begin(), encoded->end());
}

void BinaryReader::Scalar(double& value) { value = std::bit_cast<double>(Take(8)); }

void BinaryReader::Scalar(std::string& text) {
    // The length comes from the file and is checked against the bytes left before the view is
    // made. A length of 65535 with 10 bytes left throws instead of reading past the end.
    const auto length = static_cast<std::size_t>(Take(2));
    if (length > Left()) {
        throw CodecError{Path() + ": a text of " + std::to_string(length) + " bytes at offset " + std::to_string(at_) +
                         " runs past the end of the record"};
    }
    const std::string_view encoded(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    // at_ still points at the text's first byte here, so the offsets in both messages name where
    // the text starts. It moves past the text only after decoding succeeds.
    auto decoded = FromCp932(encoded);
    if (!decoded) {
        throw CodecError{Path() + ": the text at offset " + std::to_string(at_) + " is no valid code page 932"};
    }
    text = std::move(*decoded);
    at_ += length;
}

std::uint64_t BinaryReader::Take(std::size_t width) {
    // Every fixed-width read passes this check, and at_ only ever advances by amounts checked
    // against Left(). So at_ never exceeds the size, and Left() cannot underflow.
    if (width > Left()) {
        throw CodecError{Path() + ": the record ends early, at offset " + std::to_string(bytes_.size())};
    }
    std::uint64_t value = 0;
    // Little-endian: byte i supplies bits 8i..8i+7, so bytes 0x34 0x12 give 0x1234.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += width;
    return value;
}

}  // namespace record_binary

namespace {

using record_binary::BinaryReader;
using record_binary::BinaryWriter;
using record_binary::CodecError;

template <class R>
Result<Bytes> Encode(const R& record) {
    Bytes out;
    out.reserve(1024);
    BinaryWriter writer(out);
    // Only CodecError is caught here; its text number, field path and message go into the
    // FileError.
    try {
        record_fields::WalkRecord(writer, record);
    } catch (const CodecError& e) {
        return FileError{e.text, e.field, e.message};
    }
    return out;
}

template <class R>
std::optional<Bytes> Encode(const R& record, std::string* error) {
    Result<Bytes> bytes = Encode(record);
    if (!bytes) {
        // The optional form keeps only the reason and drops the field path and the text number.
        if (error) *error = bytes.error().reason;
        return std::nullopt;
    }
    return std::move(*bytes);
}

template <class R>
std::optional<R> Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    BinaryReader reader(bytes);
    // ReadRecord catches the reader's CodecError and a full mark table, then applies RecordDamage.
    // A record returned from here has passed all of these checks.
    return record_fields::ReadRecord<R, CodecError>(reader, error);
}

// A player's or an opponent's record with its hand left empty; the file is checked as a whole.
template <class R>
std::optional<R> DecodeWithoutCards(std::span<const std::uint8_t> bytes, std::string* error) {
    // With keepMarks false, the walk still reads and checks every mark's text but assigns none.
    // The hand's Count was already checked by ReadRecord before it is replaced by an empty stack.
    BinaryReader reader(bytes, false);
    std::optional<R> record = record_fields::ReadRecord<R, CodecError>(reader, error);
    if (record) record->Hand = CardStack{};
    return record;
}

// A pile Count outside 0..52 would make the program index outside the pile's slots.
std::string PileDamage(const std::string& path, const CardStack& pile) {
    // A negative Count is refused as well. The path ends in a dot, so a message reads, for
    // example, "Deck.Count: 60 is outside 0..52".
    if (pile.Count >= 0 && pile.Count <= kPileSlots) return {};
    return path + "Count: " + std::to_string(pile.Count) + " is outside 0..52";
}

// In a match every hand is dealt and drawn into 20 slots at most.
std::string HandDamage(const std::string& path, const CardStack& hand) {
    if (std::string damage = PileDamage(path, hand); !damage.empty()) return damage;
    // Checked after the pile bounds, so a hand with a negative or overlarge Count gets the pile
    // message first.
    if (hand.Count <= kHandLimit) return {};
    return path + "Count: a hand of " + std::to_string(hand.Count) + " cards, more than 20";
}

}  // namespace

std::optional<Bytes> EncodePlayer(const PlayerData& player, std::string* error) { return Encode(player, error); }
std::optional<Bytes> EncodeEnemy(const EnemyData& enemy, std::string* error) { return Encode(enemy, error); }
std::optional<Bytes> EncodeMatch(const MatchData& match, std::string* error) { return Encode(match, error); }

// Unlike EncodeEnemy, this keeps the FileError whole, with its field path and text number.
Result<Bytes> EncodeEnemyFile(const EnemyData& enemy) { return Encode(enemy); }

std::optional<PlayerData> DecodePlayer(std::span<const std::uint8_t> bytes, std::string* error) {
    return Decode<PlayerData>(bytes, error);
}
std::optional<EnemyData> DecodeEnemy(std::span<const std::uint8_t> bytes, std::string* error) {
    return Decode<EnemyData>(bytes, error);
}
std::optional<MatchData> DecodeMatch(std::span<const std::uint8_t> bytes, std::string* error) {
    return Decode<MatchData>(bytes, error);
}

std::optional<PlayerData> DecodePlayerWithoutCards(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeWithoutCards<PlayerData>(bytes, error);
}
std::optional<EnemyData> DecodeEnemyWithoutCards(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeWithoutCards<EnemyData>(bytes, error);
}

std::string RecordDamage(const PlayerData& player) { return PileDamage("Hand.", player.Hand); }

std::string RecordDamage(const EnemyData& enemy) { return PileDamage("Hand.", enemy.Hand); }

std::string RecordDamage(const MatchData& match) {
    // The checks run in a fixed order and stop at the first damage found: the opponents' hands by
    // seat, then the player's hand, the deck, the discard and the turn. Only one fault is
    // reported.
    for (int seat = 0; seat < kOpponents; ++seat) {
        const std::string path = "Enemies[" + std::to_string(seat) + "].Hand.";
        if (std::string damage = HandDamage(path, match.Enemies[static_cast<std::size_t>(seat)].Hand); !damage.empty()) {
            return damage;
        }
    }
    if (std::string damage = HandDamage("Player.Hand.", match.Player.Hand); !damage.empty()) return damage;
    if (std::string damage = PileDamage("Deck.", match.Deck); !damage.empty()) return damage;
    if (std::string damage = PileDamage("Discard.", match.Discard); !damage.empty()) return damage;
    // Turn indexes a seat, so it must lie within 0..kHumanSeat.
    if (match.Turn < 0 || match.Turn > kHumanSeat) {
        return "Turn: " + std::to_string(match.Turn) + " is outside 0..3";
    }
    return {};
}

}  // namespace pelmora

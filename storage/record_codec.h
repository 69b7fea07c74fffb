// The record encoding of the player, saved-match and opponent files.
//
// A file holds exactly one record from its first byte, field after field in declaration order with
// no gaps: 16-bit integers and Booleans in 2 bytes, the card colours in 4, dates as 8-byte doubles,
// all little-endian; a string is a 16-bit byte count followed by its code page 932 bytes; arrays
// lie inline; a pile always writes all 52 slots. Bytes after the record are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/records.h"
#include "storage/result.h"

namespace pelmora {

using Bytes = std::vector<std::uint8_t>;

// The longest text a string of a record holds: its length is 16 bits.
inline constexpr std::size_t kMaxTextBytes = 65535;

// The strings of a saved match, the record that has the most of them: the two marks of each card of
// its six piles and of its top card (626), the 23 texts of each of its three opponents and the 4 of
// its player.
inline constexpr std::size_t kMatchStrings = 699;
// The longest record file: a saved match whose strings all hold kMaxTextBytes, with the 5,930 bytes
// it has besides their text.
inline constexpr std::size_t kMaxRecordBytes = 5930 + kMatchStrings * kMaxTextBytes;

// Encoders fail (nullopt, *error set to a one-line reason naming the field) when a string cannot be
// represented in code page 932 or is longer than kMaxTextBytes there.
std::optional<Bytes> EncodePlayer(const PlayerData& player, std::string* error = nullptr);
std::optional<Bytes> EncodeEnemy(const EnemyData& enemy, std::string* error = nullptr);
std::optional<Bytes> EncodeMatch(const MatchData& match, std::string* error = nullptr);

// The bytes of an opponent file, as EncodeEnemy gives them; a refusal names the first field in
// file order that cannot be written, by its path ("Name", "Serifu[7]", "FaceFile"), and the number
// of the text that tells why: kTextFieldNotCp932 or kTextFieldTooLong. Its reason is EncodeEnemy's
// message. Tarvok checks a record with it before it asks where to write it.
Result<Bytes> EncodeEnemyFile(const EnemyData& enemy);

// Decoders never read past the end of the bytes and never trust a length. They fail (nullopt,
// *error set to a one-line reason) when the record is cut short, a string runs past the end or is
// no code page 932 text, or a value would make the program index outside a pile or a seat: a pile
// Count outside 0..52, a hand of more than 20 cards in a saved match, a Turn outside 0..3.
std::optional<PlayerData> DecodePlayer(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<EnemyData> DecodeEnemy(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<MatchData> DecodeMatch(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// As DecodePlayer and DecodeEnemy, for a read that has no use for the cards: the same bytes are
// read and checked and the same records refused, but the hand comes back empty (every slot blank,
// Count 0) and none of its marks is interned (records/card_mark.h). What only looks at a record's
// other fields reads this way (the league's scan of a folder, the start-up screen's summary of a
// player and description of an opponent), so that hostile files read there cannot use up the room
// that the marks of the files a match reads need.
std::optional<PlayerData> DecodePlayerWithoutCards(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<EnemyData> DecodeEnemyWithoutCards(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Why a record cannot be used although all of its fields were read: a pile Count outside 0..52;
// in a match also a Turn outside 0..3 or a hand (player or opponent) of more than 20 cards. Empty
// for a sound record. The decoders refuse such records, and the JSON form of the tools checks
// records by the same rule.
std::string RecordDamage(const PlayerData& player);
std::string RecordDamage(const EnemyData& enemy);
std::string RecordDamage(const MatchData& match);

}  // namespace pelmora

// The JSON form of the records, for pelmora-records, the build of the bundled opponents and tests.
//
// A record is a JSON object whose keys are exactly its field names, written in field order; a fixed
// array is a JSON array in index order (a pile's slot 1 first); strings are UTF-8; integers and
// Booleans are JSON integers as stored (-1, 0, ...); LastPlayed is a JSON number that reads back as
// the same double. Reading refuses a missing, unknown or repeated key, a value of the wrong type,
// an integer outside its field's width, and a record the decoders would refuse (a pile Count
// outside 0..52; in a match a Turn outside 0..3 or a hand of more than 20 cards).
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/records.h"
#include "storage/record_codec.h"

namespace pelmora {

// Objects keep their keys in field order.
using Json = nlohmann::ordered_json;

enum class RecordKind { Player, Enemy, Match };

// "player", "enemy" or "match".
std::optional<RecordKind> ParseRecordKind(std::string_view word);

// A record as JSON. Fails (nullopt, *error set) only for a LastPlayed that JSON cannot hold (NaN or
// an infinity).
std::optional<Json> ToJson(const PlayerData& player, std::string* error = nullptr);
std::optional<Json> ToJson(const EnemyData& enemy, std::string* error = nullptr);
std::optional<Json> ToJson(const MatchData& match, std::string* error = nullptr);

// A record from JSON; nullopt with *error set to a one-line reason naming the field.
std::optional<PlayerData> PlayerFromJson(const Json& json, std::string* error = nullptr);
std::optional<EnemyData> EnemyFromJson(const Json& json, std::string* error = nullptr);
std::optional<MatchData> MatchFromJson(const Json& json, std::string* error = nullptr);

// Parses JSON text, refusing malformed text and repeated keys.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// The longest JSON text that RecordFileToJson writes, with room to spare: the longest record
// (kMaxRecordBytes) has 699 texts of 65,535 bytes, and each byte of them is at most six bytes of
// JSON (a control character as \u0001); the rest of its JSON, with its widest numbers, takes far
// less than the MiB added. JsonToRecordFile takes any JSON up to this length.
inline constexpr std::size_t kMaxRecordJsonBytes = 6 * kMatchStrings * kMaxTextBytes + (std::size_t{1} << 20);

// A record file's bytes as JSON text: indented by two blanks, a card or an array of numbers on one
// line, ending in a line break. In texts DEL is written as a \u escape like the other control
// characters, so that the text holds nothing a terminal acts on.
std::optional<std::string> RecordFileToJson(RecordKind kind, std::span<const std::uint8_t> bytes,
                                            std::string* error = nullptr);

// Writes RecordFileToJson's text to `sink` in pieces, holding neither the record nor the text: at
// most a few MiB besides the bytes. The bytes are read and checked whole before anything is
// written, so a refused record writes nothing. Returns false when the record is refused (*error
// says why) or when `sink` returns false for a piece (*error empty; nothing more is written).
bool WriteRecordFileJson(RecordKind kind, std::span<const std::uint8_t> bytes,
                         const std::function<bool(std::string_view)>& sink, std::string* error = nullptr);

// JSON text as a record file's bytes. A text longer than kMaxRecordJsonBytes, or with more values
// than a record of the kind has, is refused before it is parsed whole; the record itself is never
// held in memory, only the parsed text and the bytes.
std::optional<Bytes> JsonToRecordFile(RecordKind kind, std::string_view text, std::string* error = nullptr);

}  // namespace pelmora

#include "records_json/record_json.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "storage/record_binary.h"
#include "storage/record_fields.h"

namespace pelmora {
namespace {

using record_fields::FieldPath;

struct JsonError {
    std::string message;
};

// Builds the JSON form of a record, keys in field order.
class JsonWriter : public FieldPath {
public:
    explicit JsonWriter(Json& root) { stack_.push_back(&root); }

    void BeginRecord() { Current() = Json::object(); }
    void EndRecord() {}
    void BeginField(const char* name) {
        FieldPath::BeginField(name);
        stack_.push_back(&Current()[name]);
    }
    void EndField() {
        FieldPath::EndField();
        stack_.pop_back();
    }
    void BeginArray(std::size_t) { Current() = Json::array(); }
    void EndArray() {}
    void BeginElement(std::size_t position, int index) {
        FieldPath::BeginElement(position, index);
        stack_.push_back(&Current().emplace_back(nullptr));
    }
    void EndElement() {
        FieldPath::EndElement();
        stack_.pop_back();
    }

    void Scalar(const std::int16_t& value) { Current() = value; }
    void Scalar(const std::int32_t& value) { Current() = value; }
    void Scalar(const std::string& text) { Current() = text; }
    void Scalar(const double& value) {
        if (!std::isfinite(value)) {
            throw JsonError{Path() + ": " + (std::isnan(value) ? "NaN" : "an infinity") +
                            " cannot be written as a JSON number"};
        }
        Current() = value;
    }

private:
    Json& Current() { return *stack_.back(); }
    // Each entry is the parent of the next; only the last one is changed, so none of them moves.
    std::vector<Json*> stack_;
};

// Reads a record from its JSON form, refusing anything that is not exactly that form.
class JsonReader : public FieldPath {
public:
    explicit JsonReader(const Json& root) { stack_.push_back(&root); }

    void BeginRecord() {
        if (!Current().is_object()) Fail("expected an object, found " + Found());
        keys_.emplace_back();
    }
    void EndRecord() {
        const std::vector<std::string>& known = keys_.back();
        for (const auto& item : Current().items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
                Fail("unknown key \"" + item.key() + "\"");
            }
        }
        keys_.pop_back();
    }
    void BeginField(const char* name) {
        keys_.back().emplace_back(name);
        const Json& record = Current();
        FieldPath::BeginField(name);
        const auto it = record.find(name);
        if (it == record.end()) Fail("the key is missing");
        stack_.push_back(&*it);
    }
    void EndField() {
        FieldPath::EndField();
        stack_.pop_back();
    }
    void BeginArray(std::size_t size) {
        if (!Current().is_array() || Current().size() != size) {
            Fail("expected an array of " + std::to_string(size) + " elements, found " + Found());
        }
    }
    void EndArray() {}
    void BeginElement(std::size_t position, int index) {
        const Json& array = Current();
        FieldPath::BeginElement(position, index);
        stack_.push_back(&array[position]);
    }
    void EndElement() {
        FieldPath::EndElement();
        stack_.pop_back();
    }

    void Scalar(std::int16_t& value) { value = static_cast<std::int16_t>(Integer(INT16_MIN, INT16_MAX)); }
    void Scalar(std::int32_t& value) { value = static_cast<std::int32_t>(Integer(INT32_MIN, INT32_MAX)); }
    void Scalar(double& value) {
        if (!Current().is_number()) Fail("expected a number, found " + Found());
        value = Current().get<double>();
    }
    void Scalar(std::string& text) {
        if (!Current().is_string()) Fail("expected a string, found " + Found());
        text = Current().get<std::string>();
    }

private:
    const Json& Current() const { return *stack_.back(); }

    [[noreturn]] void Fail(const std::string& what) const { throw JsonError{Path() + ": " + what}; }

    std::string Found() const {
        const Json& node = Current();
        if (node.is_number_float()) return "the number " + node.dump();
        if (node.is_number()) return "an integer";
        if (node.is_array()) return "an array of " + std::to_string(node.size()) + " elements";
        return std::string("a ") + node.type_name();
    }

    std::int64_t Integer(std::int64_t low, std::int64_t high) const {
        const Json& node = Current();
        if (!node.is_number_integer()) Fail("expected an integer, found " + Found());
        const bool inRange = node.is_number_unsigned() ? node.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                                       : node.get<std::int64_t>() >= low && node.get<std::int64_t>() <= high;
        if (!inRange) {
            Fail(node.dump() + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        }
        return node.get<std::int64_t>();
    }

    std::vector<const Json*> stack_;
    std::vector<std::vector<std::string>> keys_;  // the keys visited in each open record
};

template <class R>
std::optional<Json> RecordToJson(const R& record, std::string* error) {
    Json json;
    JsonWriter writer(json);
    try {
        record_fields::WalkRecord(writer, record);
    } catch (const JsonError& e) {
        if (error) *error = e.message;
        return std::nullopt;
    }
    return json;
}

template <class R>
std::optional<R> RecordFromJson(const Json& json, std::string* error) {
    JsonReader reader(json);
    return record_fields::ReadRecord<R, JsonError>(reader, error);
}

// JSON text of a string: '"', '\\' and the control characters escaped as the JSON library escapes
// them, and DEL as a \u escape too, which the library leaves raw and a terminal would act on. (The
// C1 controls, which a terminal would act on as well, are no characters of code page 932, so no
// text read from a record holds them.) Every byte of text is at most six bytes of JSON.
void AppendQuoted(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&](unsigned char c) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    };
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    escape(c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Thrown by a JsonTextWriter whose sink refuses the text (a failed write).
struct SinkFailed {};

// Writes a record's JSON form as text, in pieces, as the walk goes: indented by two blanks, keys in
// field order, and a container whose elements are all numbers, or a record whose fields are all
// scalars (a card), on one line. Whether a container fits on one line is known only when one of its
// elements is a container, or a text in an array; until then its elements are held back, which is
// never more than a card's fields. Without a sink it writes nothing and only checks the values.
class JsonTextWriter : public FieldPath {
public:
    using Sink = std::function<bool(std::string_view)>;
    explicit JsonTextWriter(const Sink* sink) : sink_(sink) {}

    void BeginRecord() { Open(true); }
    void EndRecord() { Close(); }
    void BeginArray(std::size_t) { Open(false); }
    void EndArray() { Close(); }
    void BeginField(const char* name) {
        FieldPath::BeginField(name);
        key_ = name;
    }

    void Scalar(const std::int16_t& value) { Item(std::to_string(value), false); }
    void Scalar(const std::int32_t& value) { Item(std::to_string(value), false); }
    void Scalar(const double& value) {
        if (!std::isfinite(value)) {
            throw JsonError{Path() + ": " + (std::isnan(value) ? "NaN" : "an infinity") +
                            " cannot be written as a JSON number"};
        }
        Item(sink_ ? Json(value).dump() : std::string(), false);
    }
    void Scalar(const std::string& text) {
        std::string quoted;
        if (sink_) AppendQuoted(quoted, text);
        Item(std::move(quoted), true);
    }

    // Writes what is left, ending in a line break.
    void Finish() {
        Emit("\n");
        Flush();
    }

private:
    struct Frame {
        bool object;
        bool oneLine = true;  // no element has shown that the container spreads over lines
        bool empty = true;
        std::vector<std::string> held = {};  // the elements so far, while oneLine
    };

    // Text of an element: its key in a record, then its value.
    std::string Element(std::string value) const {
        if (!frames_.back().object) return value;
        std::string element;
        AppendQuoted(element, key_);
        element += ": ";
        return element + value;
    }

    // The next element of the innermost container starts on a line of its own.
    void NewLine() {
        Frame& frame = frames_.back();
        Emit(frame.empty ? "\n" : ",\n");
        Emit(std::string(2 * frames_.size(), ' '));
        frame.empty = false;
    }

    // The innermost container spreads over lines: what it held goes out, each on its line.
    void SpreadOut() {
        Frame& frame = frames_.back();
        if (!frame.oneLine) return;
        frame.oneLine = false;
        std::vector<std::string> held = std::move(frame.held);
        for (std::string& element : held) {
            NewLine();
            Emit(element);
        }
    }

    void Item(std::string value, bool text) {
        if (!sink_) return;
        Frame& frame = frames_.back();
        if (frame.oneLine && !(text && !frame.object)) {
            frame.held.push_back(Element(std::move(value)));
            return;
        }
        SpreadOut();
        NewLine();
        Emit(Element(std::move(value)));
    }

    void Open(bool object) {
        if (!sink_) return;
        if (!frames_.empty()) {
            // A container inside a container spreads its parent over lines.
            SpreadOut();
            NewLine();
            if (frames_.back().object) {
                std::string key;
                AppendQuoted(key, key_);
                Emit(key + ": ");
            }
        }
        Emit(object ? "{" : "[");
        frames_.push_back(Frame{object});
    }

    void Close() {
        if (!sink_) return;
        Frame& frame = frames_.back();
        const char close = frame.object ? '}' : ']';
        if (frame.oneLine) {
            for (std::size_t k = 0; k < frame.held.size(); ++k) {
                if (k > 0) Emit(", ");
                Emit(frame.held[k]);
            }
            Emit(std::string(1, close));
            frames_.pop_back();
            return;
        }
        frames_.pop_back();
        Emit("\n" + std::string(2 * frames_.size(), ' ') + close);
    }

    void Emit(std::string_view text) {
        if (!sink_) return;
        buffer_ += text;
        if (buffer_.size() >= kFlushBytes) Flush();
    }
    void Flush() {
        if (!buffer_.empty() && !(*sink_)(buffer_)) throw SinkFailed{};
        buffer_.clear();
    }

    static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
    const Sink* sink_;
    std::vector<Frame> frames_;
    std::string key_;
    std::string buffer_;
};

// How many JSON values (records, arrays and scalars) and keys a record of the kind has: a record's
// JSON has exactly these, so a text with more is refused before it is all parsed.
struct CountingVisitor : FieldPath {
    std::size_t count = 0;
    void BeginRecord() { ++count; }
    void BeginArray(std::size_t) { ++count; }
    void BeginField(const char* name) {
        FieldPath::BeginField(name);
        ++count;
    }
    template <class T>
    void Scalar(const T&) {
        ++count;
    }
};

template <class R>
std::size_t JsonParts() {
    static const std::size_t parts = [] {
        CountingVisitor counter;
        const R record{};
        record_fields::WalkRecord(counter, record);
        return counter.count;
    }();
    return parts;
}

std::size_t JsonParts(RecordKind kind) {
    switch (kind) {
        case RecordKind::Player: return JsonParts<PlayerData>();
        case RecordKind::Enemy: return JsonParts<EnemyData>();
        case RecordKind::Match: return JsonParts<MatchData>();
    }
    return 0;
}

// Reads a record of kind R with `in` and writes it with `out`, field by field, keeping only its
// numbers (record_fields::Transcoder); then refuses a record that RecordDamage refuses. Returns the
// reason of a refusal, or nothing.
template <class R, class In, class Out>
std::optional<std::string> Transcode(In& in, Out& out) {
    R record;
    record_fields::Transcoder<In, Out> transcoder(in, out);
    try {
        record_fields::WalkRecord(transcoder, record);
    } catch (const JsonError& e) {
        return e.message;
    } catch (const record_binary::CodecError& e) {
        return e.message;
    }
    if (std::string damage = RecordDamage(record); !damage.empty()) return damage;
    return std::nullopt;
}

template <class R>
std::optional<std::string> BytesToJsonText(std::span<const std::uint8_t> bytes, const JsonTextWriter::Sink* sink) {
    record_binary::BinaryReader reader(bytes, false);
    JsonTextWriter writer(sink);
    std::optional<std::string> refusal = Transcode<R>(reader, writer);
    if (!refusal) writer.Finish();
    return refusal;
}

std::optional<std::string> BytesToJsonText(RecordKind kind, std::span<const std::uint8_t> bytes,
                                           const JsonTextWriter::Sink* sink) {
    switch (kind) {
        case RecordKind::Player: return BytesToJsonText<PlayerData>(bytes, sink);
        case RecordKind::Enemy: return BytesToJsonText<EnemyData>(bytes, sink);
        case RecordKind::Match: return BytesToJsonText<MatchData>(bytes, sink);
    }
    return std::string("no such kind of record");
}

template <class R>
std::optional<Bytes> JsonToBytes(const Json& json, std::string* error) {
    Bytes bytes;
    JsonReader reader(json);
    record_binary::BinaryWriter writer(bytes);
    if (std::optional<std::string> refusal = Transcode<R>(reader, writer)) {
        if (error) *error = std::move(*refusal);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<RecordKind> ParseRecordKind(std::string_view word) {
    if (word == "player") return RecordKind::Player;
    if (word == "enemy") return RecordKind::Enemy;
    if (word == "match") return RecordKind::Match;
    return std::nullopt;
}

std::optional<Json> ToJson(const PlayerData& player, std::string* error) { return RecordToJson(player, error); }
std::optional<Json> ToJson(const EnemyData& enemy, std::string* error) { return RecordToJson(enemy, error); }
std::optional<Json> ToJson(const MatchData& match, std::string* error) { return RecordToJson(match, error); }

std::optional<PlayerData> PlayerFromJson(const Json& json, std::string* error) {
    return RecordFromJson<PlayerData>(json, error);
}
std::optional<EnemyData> EnemyFromJson(const Json& json, std::string* error) {
    return RecordFromJson<EnemyData>(json, error);
}
std::optional<MatchData> MatchFromJson(const Json& json, std::string* error) {
    return RecordFromJson<MatchData>(json, error);
}

namespace {

// Thrown by the parser's callback when the text holds more values than `limit`.
struct TooManyValues {};

// ParseJson, refusing a text of more than `limit` values and keys as soon as it has read them.
std::optional<Json> ParseJsonOfAtMost(std::string_view text, std::size_t limit, std::string* error) {
    // The keys seen in each open object, to refuse a key given twice (the parser would keep one).
    std::vector<std::set<std::string>> open;
    std::string repeated;
    std::size_t values = 0;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event != Json::parse_event_t::object_end && event != Json::parse_event_t::array_end && ++values > limit) {
            throw TooManyValues{};
        }
        switch (event) {
            case Json::parse_event_t::object_start: open.emplace_back(); break;
            case Json::parse_event_t::object_end: open.pop_back(); break;
            case Json::parse_event_t::key:
                if (!open.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
                    repeated = parsed.get<std::string>();
                }
                break;
            default: break;
        }
        return true;
    };
    try {
        Json json = Json::parse(text.begin(), text.end(), watch);
        if (!repeated.empty()) {
            if (error) *error = "JSON: the key \"" + repeated + "\" appears twice in one object";
            return std::nullopt;
        }
        return json;
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed id.
        std::string message = e.what();
        if (const auto end = message.find("] "); message.starts_with("[json.exception") && end != std::string::npos) {
            message.erase(0, end + 2);
        }
        if (error) *error = "JSON: " + message;
        return std::nullopt;
    } catch (const TooManyValues&) {
        if (error) *error = "JSON: more values than a record holds (" + std::to_string(limit) + ")";
        return std::nullopt;
    }
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    return ParseJsonOfAtMost(text, std::numeric_limits<std::size_t>::max(), error);
}

bool WriteRecordFileJson(RecordKind kind, std::span<const std::uint8_t> bytes,
                         const std::function<bool(std::string_view)>& sink, std::string* error) {
    // The whole record is read and checked first, writing nothing, so that a refused record leaves
    // nothing written; then it is read again and written.
    if (std::optional<std::string> refusal = BytesToJsonText(kind, bytes, nullptr)) {
        if (error) *error = std::move(*refusal);
        return false;
    }
    try {
        if (std::optional<std::string> refusal = BytesToJsonText(kind, bytes, &sink)) {
            if (error) *error = std::move(*refusal);
            return false;
        }
    } catch (const SinkFailed&) {
        if (error) error->clear();
        return false;
    }
    return true;
}

std::optional<std::string> RecordFileToJson(RecordKind kind, std::span<const std::uint8_t> bytes, std::string* error) {
    std::string text;
    const auto append = [&text](std::string_view piece) {
        text += piece;
        return true;
    };
    if (!WriteRecordFileJson(kind, bytes, append, error)) return std::nullopt;
    return text;
}

std::optional<Bytes> JsonToRecordFile(RecordKind kind, std::string_view text, std::string* error) {
    if (text.size() > kMaxRecordJsonBytes) {
        if (error) {
            *error = "JSON: " + std::to_string(text.size()) + " bytes, more than the JSON of any record (" +
                     std::to_string(kMaxRecordJsonBytes) + " bytes)";
        }
        return std::nullopt;
    }
    const auto json = ParseJsonOfAtMost(text, 2 * JsonParts(kind), error);
    if (!json) return std::nullopt;
    switch (kind) {
        case RecordKind::Player: return JsonToBytes<PlayerData>(*json, error);
        case RecordKind::Enemy: return JsonToBytes<EnemyData>(*json, error);
        case RecordKind::Match: return JsonToBytes<MatchData>(*json, error);
    }
    return std::nullopt;
}

}  // namespace pelmora

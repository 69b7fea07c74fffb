#include "records_json/record_json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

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

// A container whose elements are all numbers, or an object whose values are all scalars (a card),
// fits on one line.
bool FitsOnOneLine(const Json& json) {
    for (const auto& element : json) {
        if (element.is_structured()) return false;
        if (json.is_array() && element.is_string()) return false;
    }
    return true;
}

// Indented JSON with one card or one array of numbers per line.
void Print(const Json& json, int depth, std::string& out) {
    if (!json.is_structured() || json.empty()) {
        out += json.dump();
        return;
    }
    const bool object = json.is_object();
    const bool flat = FitsOnOneLine(json);
    const std::string inner(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) out += flat ? ", " : ",";
        first = false;
        if (!flat) out += '\n' + inner;
        if (object) out += Json(it.key()).dump() + ": ";
        Print(*it, depth + 1, out);
    }
    if (!flat) out += '\n' + std::string(static_cast<std::size_t>(2 * depth), ' ');
    out += object ? '}' : ']';
}

template <class R>
std::optional<std::string> BytesToJsonText(std::span<const std::uint8_t> bytes,
                                           std::optional<R> (*decode)(std::span<const std::uint8_t>, std::string*),
                                           std::string* error) {
    const auto record = decode(bytes, error);
    if (!record) return std::nullopt;
    const auto json = ToJson(*record, error);
    if (!json) return std::nullopt;
    std::string text;
    try {
        Print(*json, 0, text);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return text + '\n';
}

template <class R>
std::optional<Bytes> JsonTextToBytes(const Json& json, std::optional<R> (*fromJson)(const Json&, std::string*),
                                     std::optional<Bytes> (*encode)(const R&, std::string*), std::string* error) {
    const auto record = fromJson(json, error);
    if (!record) return std::nullopt;
    return encode(*record, error);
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

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // The keys seen in each open object, to refuse a key given twice (the parser would keep one).
    std::vector<std::set<std::string>> open;
    std::string repeated;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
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
    }
}

std::optional<std::string> RecordFileToJson(RecordKind kind, std::span<const std::uint8_t> bytes, std::string* error) {
    switch (kind) {
        case RecordKind::Player: return BytesToJsonText<PlayerData>(bytes, DecodePlayer, error);
        case RecordKind::Enemy: return BytesToJsonText<EnemyData>(bytes, DecodeEnemy, error);
        case RecordKind::Match: return BytesToJsonText<MatchData>(bytes, DecodeMatch, error);
    }
    return std::nullopt;
}

std::optional<Bytes> JsonToRecordFile(RecordKind kind, std::string_view text, std::string* error) {
    const auto json = ParseJson(text, error);
    if (!json) return std::nullopt;
    switch (kind) {
        case RecordKind::Player: return JsonTextToBytes<PlayerData>(*json, PlayerFromJson, EncodePlayer, error);
        case RecordKind::Enemy: return JsonTextToBytes<EnemyData>(*json, EnemyFromJson, EncodeEnemy, error);
        case RecordKind::Match: return JsonTextToBytes<MatchData>(*json, MatchFromJson, EncodeMatch, error);
    }
    return std::nullopt;
}

}  // namespace pelmora

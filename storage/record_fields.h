// The fields of every record in file order, written down once.
//
// VisitFields(visitor, record) walks a record's fields in the order the record files hold them. The
// binary reader and writer (record_codec.cpp) and the JSON form of the tools all walk records
// through these functions, so no two of them can disagree about the order, the names or the
// widths of the fields. The same functions serve const records (writers) and mutable ones
// (readers).
//
// A visitor provides:
//   Scalar(x)                 x: std::int16_t, std::int32_t, double or std::string (maybe const)
//   BeginField(name) / EndField()
//   BeginRecord() / EndRecord()
//   BeginArray(size) / EndArray()
//   BeginElement(position, index) / EndElement()   position 0.., index as the field numbers it
// and a reading visitor may provide KeepsCardMarks() (see Walk).
// FieldPath below implements the structural calls and keeps the path of the current field
// ("Enemies[1].Serifu[4]") for messages; visitors that need nothing more derive from it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "records/records.h"
#include "storage/record_codec.h"

namespace pelmora::record_fields {

// T is the record R or a const R.
template <class T, class R>
concept RecordOf = std::same_as<std::remove_const_t<T>, R>;

template <class V, class T>
void Walk(V& v, T& value, int firstIndex);

// One named field; `firstIndex` is the number of an array's first element (slots count from 1).
template <class V, class T>
void Field(V& v, const char* name, T& value, int firstIndex = 0) {
    v.BeginField(name);
    Walk(v, value, firstIndex);
    v.EndField();
}

template <class V, RecordOf<Card> R>
void VisitFields(V& v, R& card) {
    Field(v, "Number", card.Number);
    Field(v, "Rank", card.Rank);
    Field(v, "SuitMark", card.SuitMark);
    Field(v, "Suit", card.Suit);
    Field(v, "RankMark", card.RankMark);
    Field(v, "SuitColor", card.SuitColor);
    Field(v, "FaceColor", card.FaceColor);
}

// All 52 slots, whatever Count says: slots above Count are kept as they stand.
template <class V, RecordOf<CardStack> R>
void VisitFields(V& v, R& pile) {
    if constexpr (!std::is_const_v<R>) pile.SlotsWritten();  // the slots may be filled from a file
    Field(v, "Cards", pile.Slots, 1);
    Field(v, "Count", pile.Count);
}

template <class V, RecordOf<PlayerData> R>
void VisitFields(V& v, R& player) {
    Field(v, "Name", player.Name);
    Field(v, "TotalPoints", player.TotalPoints);
    Field(v, "Hand", player.Hand);
    Field(v, "LastPlayed", player.LastPlayed);
    Field(v, "Placings", player.Placings);
    Field(v, "InProgress", player.InProgress);
    Field(v, "Extra", player.Extra);
}

template <class V, RecordOf<EnemyData> R>
void VisitFields(V& v, R& enemy) {
    Field(v, "Name", enemy.Name);
    Field(v, "Description", enemy.Description);
    Field(v, "Hand", enemy.Hand);
    Field(v, "Preference", enemy.Preference, 1);
    Field(v, "TotalPoints", enemy.TotalPoints);
    Field(v, "Serifu", enemy.Serifu);
    Field(v, "Lookahead", enemy.Lookahead);
    Field(v, "AimHigh", enemy.AimHigh);
    Field(v, "Timidity", enemy.Timidity);
    Field(v, "Carelessness", enemy.Carelessness);
    Field(v, "FaceFile", enemy.FaceFile);
}

template <class V, RecordOf<MatchData> R>
void VisitFields(V& v, R& match) {
    Field(v, "Enemies", match.Enemies);
    Field(v, "Player", match.Player);
    Field(v, "Deck", match.Deck);
    Field(v, "Discard", match.Discard);
    Field(v, "PendingDraw", match.PendingDraw);
    Field(v, "Forward", match.Forward);
    Field(v, "SkipNext", match.SkipNext);
    Field(v, "PlayAgain", match.PlayAgain);
    Field(v, "Top", match.Top);
    Field(v, "Turn", match.Turn);
}

template <class T>
struct IsFixedArray : std::false_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::array<T, N>> : std::true_type {};

template <class T>
concept ScalarField = std::same_as<T, std::int16_t> || std::same_as<T, std::int32_t> ||
                      std::same_as<T, double> || std::same_as<T, std::string>;

// Walks one value: a scalar goes to the visitor, a fixed array element by element, a record
// field by field.
template <class V, class T>
void Walk(V& v, T& value, int firstIndex) {
    using Plain = std::remove_const_t<T>;
    if constexpr (IsFixedArray<Plain>::value) {
        v.BeginArray(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            v.BeginElement(i, firstIndex + static_cast<int>(i));
            Walk(v, value[i], 0);
            v.EndElement();
        }
        v.EndArray();
    } else if constexpr (ScalarField<Plain>) {
        v.Scalar(value);
    } else if constexpr (std::same_as<Plain, CardMark>) {
        // A card's mark is text to every visitor. Reading a new long mark when the process keeps
        // no more of them throws MarkTableFull, which ReadRecord turns into an error. A reading
        // visitor whose KeepsCardMarks() is false reads and checks the text but keeps no mark, so
        // that it interns nothing.
        if constexpr (std::is_const_v<T>) {
            const std::string text(value.View());
            v.Scalar(text);
        } else {
            std::string text;
            v.Scalar(text);
            if constexpr (requires { v.KeepsCardMarks(); }) {
                if (!v.KeepsCardMarks()) return;
            }
            value = CardMark(text);
        }
    } else {
        v.BeginRecord();
        VisitFields(v, value);
        v.EndRecord();
    }
}

// Walks a whole record.
template <class V, class R>
void WalkRecord(V& v, R& record) {
    Walk(v, record, 0);
}

// Reads a whole record with a reading visitor that throws `Error` (with a `message`) on bad input,
// then refuses a record whose values would make the program index outside a pile or a seat.
template <class R, class Error, class V>
std::optional<R> ReadRecord(V& reader, std::string* error) {
    R record;
    try {
        WalkRecord(reader, record);
    } catch (const Error& e) {
        if (error) *error = e.message;
        return std::nullopt;
    } catch (const MarkTableFull& e) {
        if (error) *error = reader.Path() + ": " + e.what();
        return std::nullopt;
    }
    if (std::string damage = RecordDamage(record); !damage.empty()) {
        if (error) *error = std::move(damage);
        return std::nullopt;
    }
    return record;
}

// The structural calls of a visitor, keeping the path of the current field for messages.
class FieldPath {
public:
    void BeginField(const char* name) {
        marks_.push_back(path_.size());
        if (!path_.empty()) path_ += '.';
        path_ += name;
    }
    void EndField() { Pop(); }
    void BeginRecord() {}
    void EndRecord() {}
    void BeginArray(std::size_t) {}
    void EndArray() {}
    void BeginElement(std::size_t, int index) {
        marks_.push_back(path_.size());
        path_ += '[' + std::to_string(index) + ']';
    }
    void EndElement() { Pop(); }

    // "Enemies[1].Serifu[4]"; "record" at the top.
    std::string Path() const { return path_.empty() ? std::string("record") : path_; }

private:
    void Pop() {
        path_.resize(marks_.back());
        marks_.pop_back();
    }
    std::string path_;
    std::vector<std::size_t> marks_;
};

// A visitor that reads each field with `in` and hands it at once to `out`: a record converted from
// one form into another (the file's bytes, JSON) without the whole record in memory. It is walked
// over a record of the kind (WalkRecord), which keeps the numbers, so that RecordDamage can judge
// them afterwards, but no text: each is dropped once `out` has it, and no card mark is made.
template <class In, class Out>
class Transcoder {
public:
    Transcoder(In& in, Out& out) : in_(in), out_(out) {}

    bool KeepsCardMarks() const { return false; }

    void BeginRecord() {
        in_.BeginRecord();
        out_.BeginRecord();
    }
    void EndRecord() {
        in_.EndRecord();
        out_.EndRecord();
    }
    void BeginField(const char* name) {
        in_.BeginField(name);
        out_.BeginField(name);
    }
    void EndField() {
        in_.EndField();
        out_.EndField();
    }
    void BeginArray(std::size_t size) {
        in_.BeginArray(size);
        out_.BeginArray(size);
    }
    void EndArray() {
        in_.EndArray();
        out_.EndArray();
    }
    void BeginElement(std::size_t position, int index) {
        in_.BeginElement(position, index);
        out_.BeginElement(position, index);
    }
    void EndElement() {
        in_.EndElement();
        out_.EndElement();
    }

    template <class T>
    void Scalar(T& value) {
        in_.Scalar(value);
        out_.Scalar(static_cast<const T&>(value));
        if constexpr (std::same_as<T, std::string>) std::string().swap(value);
    }

    std::string Path() const { return in_.Path(); }

private:
    In& in_;
    Out& out_;
};

}  // namespace pelmora::record_fields

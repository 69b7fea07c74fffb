// What a record file operation returns: the record, or the failure the user is to be told about.
//
// Storage never shows a message itself. A failure carries the number of the text that tells it;
// the table of texts and the message boxes belong to the callers (engine/texts.h,
// engine/dialogs.h), which show it in the order their rules give.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pelmora {

// The numbers of the texts that tell a file failure. The wording is in the program's table (Tarvok's
// own two are in its window).
enum FileText : int {
    kTextCannotCreate = 901,  // a file cannot be created or written
    kTextCannotRead = 902,    // a player file cannot be read
    kTextNoEnemy = 904,       // an opponent file cannot be read; the program ends
    kTextPlayerExists = 905,  // a new player's name is taken
    kTextNoGameData = 906,    // the saved match cannot be read

    // A record that cannot be written as it stands, told by Tarvok, which writes what the user typed.
    kTextFieldNotCp932 = 1601,  // a text field holds a character that code page 932 cannot hold
    kTextFieldTooLong = 1602,   // a text field is longer than a record's string holds
};

// A failed file operation: the number of the text that tells the user, and what a message's
// details or a tool say besides it.
struct FileError {
    int text = 0;
    // The record's field whose value was refused, as its path ("Serifu[7]"), when one field is the
    // cause; empty otherwise.
    std::string field = {};
    // One line naming the file, or the field, and why, as the system or the decoder gave it.
    std::string reason = {};
    friend bool operator==(const FileError&, const FileError&) = default;
};

// The record of a successful read, or the failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(FileError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The record; only when ok().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // The failure; only when !ok().
    const FileError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, FileError> state_;
};

// The outcome of a write: success, or the failure.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(FileError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // The failure; only when !ok().
    const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};

}  // namespace pelmora

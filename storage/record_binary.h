// The two visitors (storage/record_fields.h) of the record files' bytes: the reader and the writer
// that the decoders and encoders walk records with, for those that convert a file's bytes straight
// into another form (records_json/) without the record in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/record_codec.h"
#include "storage/record_fields.h"

namespace pelmora::record_binary {

// Thrown by BinaryReader and BinaryWriter inside a walk.
struct CodecError {
    std::string message;     // one line, naming the field
    std::string field = {};  // the path of a text field the writer refused
    int text = 0;            // and the number of the text that tells why (storage/result.h)
};

// Appends the fields of a record to a byte vector.
class BinaryWriter : public record_fields::FieldPath {
public:
    explicit BinaryWriter(Bytes& out) : out_(out) {}

    void Scalar(const std::int16_t& value) { Put(static_cast<std::uint16_t>(value), 2); }
    void Scalar(const std::int32_t& value) { Put(static_cast<std::uint32_t>(value), 4); }
    void Scalar(const double& value);
    // Throws when code page 932 cannot hold the text or it is longer than kMaxTextBytes there.
    void Scalar(const std::string& text);

private:
    // The low `width` bytes of `value`, least significant first.
    void Put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    Bytes& out_;
};

// Reads the fields of a record from bytes, never past their end. Without `keepMarks` the cards'
// marks are read and checked, but not kept (record_fields::Walk).
class BinaryReader : public record_fields::FieldPath {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes, bool keepMarks = true)
        : bytes_(bytes), keepMarks_(keepMarks) {}

    bool KeepsCardMarks() const { return keepMarks_; }

    void Scalar(std::int16_t& value) { value = static_cast<std::int16_t>(Take(2)); }
    void Scalar(std::int32_t& value) { value = static_cast<std::int32_t>(Take(4)); }
    void Scalar(double& value);
    // Throws when the text runs past the end or is no code page 932.
    void Scalar(std::string& text);

private:
    std::size_t Left() const { return bytes_.size() - at_; }
    // The next `width` bytes as a little-endian value.
    std::uint64_t Take(std::size_t width);

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool keepMarks_;
};

}  // namespace pelmora::record_binary

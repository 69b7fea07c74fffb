// Whole-file reads and atomic whole-file writes, with the reason of a failure, and the one
// low-level step through which every record file is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/record_codec.h"

namespace pelmora {

// Writes all of `bytes` to the open file `fd` and flushes them to the disk. Returns 0 on success
// or the errno value of the failure. Every record file is written through this one step.
using FileWriter = std::function<int(int fd, std::span<const std::uint8_t> bytes)>;

// The real writer: write() until all bytes are out, then fsync().
int WriteAndSync(int fd, std::span<const std::uint8_t> bytes);

// Replaces the writer that WriteFileAtomically uses, so tests can make writes fail (a full disk,
// a write cut short). An empty function restores WriteAndSync.
void SetFileWriterForTesting(FileWriter writer);

// No record file is longer than this: 699 strings of at most 65,535 bytes each and the fixed fields
// of a saved match. Reading stops here; what follows a record is ignored anyway.
inline constexpr std::size_t kMaxRecordFileBytes = 48u << 20;

// As ReadFileBytes (storage/files.h), with a one-line reason on failure. Only regular files are
// read, and at most kMaxRecordFileBytes of them.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path, std::string* error);

// As WriteFileAtomically (storage/files.h), with a one-line reason on failure. The temporary file
// lies in the target's folder and is removed on every failure. An existing target keeps its
// permissions; one that may not be written (read-only) is refused as opening it for writing would be.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error);

// Creates and opens for writing a new, empty file in `folder` under a temporary name that no other
// file has (the pattern of IsTemporaryFileName), and names it in *temporary. Returns the file
// descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::filesystem::path& folder, std::filesystem::path* temporary);

// Whether `name` is one of the temporary files WriteFileAtomically writes before its rename. A
// process killed in the middle of a save leaves one behind; file lists skip them.
bool IsTemporaryFileName(std::string_view name);

}  // namespace pelmora

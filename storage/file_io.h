// Whole-file reads and atomic whole-file writes, with the reason of a failure, and the one
// low-level step through which every record file is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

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

// As ReadFileBytes (storage/files.h), with a one-line reason on failure.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path, std::string* error);

// As WriteFileAtomically (storage/files.h), with a one-line reason on failure. The temporary file
// lies in the target's folder and is removed on every failure. An existing target keeps its
// permissions; one that may not be written (read-only) is refused as opening it for writing would be.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error);

}  // namespace pelmora

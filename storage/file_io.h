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

// Replaces the writer that WriteFileAtomically and the seeding of the per-user data use, so tests
// can make writes fail (a full disk, a write cut short) or end the process in the middle of one. An
// empty function restores WriteAndSync.
void SetFileWriterForTesting(FileWriter writer);

// Writes through the writer in use (WriteAndSync unless a test replaced it).
int WriteThroughWriter(int fd, std::span<const std::uint8_t> bytes);

// Flushes the entries of `folder` (a rename, a new file or folder in it) to the disk. Returns 0 or
// the errno value of the failure; a file system that cannot flush a folder at all (EINVAL) counts as
// flushed, as there is nothing more to be done there.
int SyncFolder(const std::filesystem::path& folder);

// Creates `folder` and any missing folder above it, flushing each new entry into its parent, so
// that a file written into it after a power cut still has a folder to be found in. An existing
// folder is success. Returns false with *error set to a one-line reason.
bool CreateFolderDurably(const std::filesystem::path& folder, std::string* error);

// No record file is longer than this (kMaxRecordBytes, 45,814,895 bytes, rounded up). Reading stops
// here; what follows a record is ignored anyway.
inline constexpr std::size_t kMaxRecordFileBytes = 48u << 20;
static_assert(kMaxRecordFileBytes >= kMaxRecordBytes);

// As ReadFileBytes (storage/files.h), with a one-line reason on failure. Only regular files are
// read, and at most kMaxRecordFileBytes of them.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path, std::string* error);

// A whole regular file of at most `limit` bytes; a longer one is refused, unread, with a reason
// that names the limit. For files that are read whole or not at all (a record's JSON).
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::size_t limit, std::string* error);

// As WriteFileAtomically (storage/files.h), with a one-line reason on failure. The temporary file
// lies in the target's folder and is removed on every failure. An existing target keeps its
// permissions; one that may not be written (read-only) is refused as opening it for writing would be.
// Success means the new content is on the disk under the target's name: a folder that cannot be
// flushed after the rename is a failure (the target may then hold the new or the old content).
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error);

// Creates and opens for writing a new, empty file in `folder` under a temporary name that no other
// file has, ".pelmora-<process id>-<n>.tmp", and names it in *temporary. The file is locked
// (flock) for as long as the descriptor is open, so a start that cleans up leftovers can tell a
// write in progress. Returns the file descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::filesystem::path& folder, std::filesystem::path* temporary);

// The process id in the name of one of this program's temporary files: ".pelmora-<pid>-<n>.tmp",
// or ".pelmora-<pid>-seed<n>.tmp" as the seeding of earlier versions named them, both numbers plain
// decimal. nullopt for every other name.
std::optional<int> TemporaryFileWriter(std::string_view name);

// Whether `name` is one of the temporary files written before their rename (TemporaryFileWriter
// knows its writer). A process killed in the middle of a save leaves one behind; file lists skip
// them.
bool IsTemporaryFileName(std::string_view name);

// Whether a list of a data folder's files shows `entry`: a regular file, or a link to one, that is
// no temporary file of a write. Every list of the data folders (the start-up screen's, the editor's,
// a league's, the seeding of the per-user data) asks this one function.
bool IsListedFile(const std::filesystem::directory_entry& entry);

// Removes from `folder` (not below it) the temporary files of writes that were killed: a regular
// file whose name is one of this program's temporary names, whose writer process no longer exists
// and which no process holds locked. Nothing else is touched. Returns the number removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace pelmora

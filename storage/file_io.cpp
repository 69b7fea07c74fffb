#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "storage/files.h"

namespace pelmora {
namespace fs = std::filesystem;

namespace {

FileWriter& WriterHook() {
    static FileWriter writer;
    return writer;
}

std::string Reason(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

}  // namespace

int WriteAndSync(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

void SetFileWriterForTesting(FileWriter writer) { WriterHook() = std::move(writer); }

std::optional<Bytes> ReadFileBytes(const fs::path& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = Reason("cannot open", path, errno);
        return std::nullopt;
    }
    // Only a regular file holds a record: a pipe or a device under a record's name would never end.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) *error = "cannot read " + path.string() + ": not a regular file";
        return std::nullopt;
    }
    Bytes bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < kMaxRecordFileBytes) {
        const std::size_t want = std::min(sizeof chunk, kMaxRecordFileBytes - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            if (error) *error = Reason("cannot read", path, err);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

int CreateTemporaryFile(const fs::path& folder, fs::path* temporary) {
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temporary = folder / (".pelmora-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
        fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

bool IsTemporaryFileName(std::string_view name) {
    return name.starts_with(".pelmora-") && name.ends_with(".tmp");
}

std::optional<Bytes> ReadFileBytes(const fs::path& path) { return ReadFileBytes(path, nullptr); }

bool WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [&](int err) {
        if (error) *error = Reason("cannot write", path, err);
        return false;
    };
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // An existing file that may not be written stays as it is, as it would if it were opened for
    // writing; one that may be written keeps its permissions.
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) return fail(errno);

    fs::path temporary;
    const int fd = CreateTemporaryFile(folder, &temporary);
    if (fd < 0) return fail(errno);

    if (exists && S_ISREG(target.st_mode)) ::fchmod(fd, target.st_mode & 07777);
    const FileWriter& hook = WriterHook();
    int err = hook ? hook(fd, bytes) : WriteAndSync(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return fail(err);
    }
    // Make the new directory entry itself durable; the file is complete either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, const Bytes& bytes) {
    return WriteFileAtomically(path, std::span<const std::uint8_t>(bytes), nullptr);
}

}  // namespace pelmora

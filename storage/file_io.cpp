#include "storage/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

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

constexpr std::string_view kTemporaryPrefix = ".pelmora-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A plain decimal number as to_string writes it: 1 to 10 digits, no leading zero but in "0".
std::optional<unsigned long long> PlainNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    unsigned long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// Whether no process of this id exists any more. A process of another user (EPERM) exists.
bool ProcessIsGone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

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

int WriteThroughWriter(int fd, std::span<const std::uint8_t> bytes) {
    const FileWriter& hook = WriterHook();
    return hook ? hook(fd, bytes) : WriteAndSync(fd, bytes);
}

int SyncFolder(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    int err = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    // Some file systems cannot flush a folder (EINVAL); their entries are as durable as they get.
    if (err == EINVAL) err = 0;
    return err;
}

bool CreateFolderDurably(const fs::path& folder, std::string* error) {
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        if (part == prefix.root_path() || part.empty()) continue;
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            if (error) *error = Reason("cannot create", prefix, ENOTDIR);
            return false;
        }
        if (errno != ENOENT) {
            if (error) *error = Reason("cannot create", prefix, errno);
            return false;
        }
        if (::mkdir(prefix.c_str(), 0777) != 0) {
            // Another start made it in the meantime: as good as made here.
            if (errno == EEXIST && ::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            if (error) *error = Reason("cannot create", prefix, errno);
            return false;
        }
        const fs::path parent = prefix.has_parent_path() ? prefix.parent_path() : fs::path(".");
        if (const int err = SyncFolder(parent); err != 0) {
            if (error) *error = Reason("cannot flush", parent, err);
            return false;
        }
    }
    return true;
}

namespace {

// Reads at most `limit` bytes of the regular file at `path`, and one more to tell whether there is
// more.
std::optional<Bytes> ReadUpTo(const fs::path& path, std::size_t limit, std::string* error) {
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
    // Room for the size the file has now and one byte more; a file that grows meanwhile (or one that
    // tells no size) gets more room as it goes, up to limit + 1 bytes.
    Bytes bytes(std::min(static_cast<std::size_t>(info.st_size), limit) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > limit) break;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            if (error) *error = Reason("cannot read", path, err);
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

}  // namespace

std::optional<Bytes> ReadFileBytes(const fs::path& path, std::string* error) {
    std::optional<Bytes> bytes = ReadUpTo(path, kMaxRecordFileBytes, error);
    if (bytes && bytes->size() > kMaxRecordFileBytes) bytes->resize(kMaxRecordFileBytes);
    return bytes;
}

std::optional<Bytes> ReadWholeFile(const fs::path& path, std::size_t limit, std::string* error) {
    // A file known to be too long is not read at all.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) {
        if (error) *error = "cannot read " + path.string() + ": " + std::to_string(info.st_size) + " bytes, more than " +
                            std::to_string(limit);
        return std::nullopt;
    }
    std::optional<Bytes> bytes = ReadUpTo(path, limit, error);
    if (bytes && bytes->size() > limit) {  // it grew while it was read
        if (error) *error = "cannot read " + path.string() + ": more than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

int CreateTemporaryFile(const fs::path& folder, fs::path* temporary) {
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temporary = folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++) + std::string(kTemporarySuffix));
        fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    // The lock tells a cleaning start that the file is being written even where process ids do not
    // (another process id namespace on the same folder). It waits only while such a start looks at
    // the file; a file system without locks writes unlocked.
    if (fd >= 0) {
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    return fd;
}

std::optional<int> TemporaryFileWriter(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<unsigned long long> pid = PlainNumber(name.substr(0, dash));
    std::string_view counter = name.substr(dash + 1);
    if (counter.starts_with("seed")) counter.remove_prefix(4);
    if (!pid || *pid == 0 || *pid > INT_MAX || !PlainNumber(counter)) return std::nullopt;
    return static_cast<int>(*pid);
}

bool IsTemporaryFileName(std::string_view name) { return TemporaryFileWriter(name).has_value(); }

bool IsListedFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && !IsTemporaryFileName(entry.path().filename().native());
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    std::vector<std::pair<fs::path, int>> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::optional<int> writer = TemporaryFileWriter(name.native());
        if (writer && *writer != ::getpid()) candidates.emplace_back(it->path(), *writer);
    }
    int removed = 0;
    for (const auto& [path, writer] : candidates) {
        // Opened without following a link and without waiting on a pipe: only a regular file of
        // that name is ever removed.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        // The name must still be the file that was looked at, when it goes.
        if (regular && unlocked && ProcessIsGone(writer) && ::lstat(path.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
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
    int err = WriteThroughWriter(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return fail(err);
    }
    // The rename is durable only once the folder is flushed: until then a power cut may bring
    // back the old file, so a folder that cannot be flushed is a failed write.
    if (const int synced = SyncFolder(folder); synced != 0) {
        if (error) *error = Reason("cannot flush the folder of", path, synced);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, const Bytes& bytes) {
    return WriteFileAtomically(path, std::span<const std::uint8_t>(bytes), nullptr);
}

}  // namespace pelmora

#include "storage/data_home.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora {
namespace fs = std::filesystem;

namespace {

std::string Reason(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Moves `temporary` to `target` unless `target` exists. Returns 0, EEXIST when `target` was there
// (the temporary is then still in place), or another errno value.
int MoveIntoPlaceWithoutReplacing(const fs::path& temporary, const fs::path& target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link fails as well when the name is taken.
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

// Copies one file to a name that does not exist yet, through a temporary file in the target's folder.
bool CopyNew(const fs::path& from, const fs::path& to, std::string* error) {
    std::string why;
    const std::optional<Bytes> bytes = ReadFileBytes(from, &why);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    fs::path temporary;
    const int fd = CreateTemporaryFile(to.parent_path(), &temporary);
    if (fd < 0) {
        if (error) *error = Reason("cannot write", to, errno);
        return false;
    }
    int err = WriteThroughWriter(fd, *bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) err = MoveIntoPlaceWithoutReplacing(temporary, to);
    if (err != 0) ::unlink(temporary.c_str());
    if (err == EEXIST) return true;  // another start copied it first; theirs stays
    if (err == 0) err = SyncFolder(to.parent_path());
    if (err != 0) {
        if (error) *error = Reason("cannot write", to, err);
        return false;
    }
    return true;
}

// The names of the bundled files given to the user, by folder: "enemy/ミケ" in the list is "ミケ"
// in lists["enemy"].
using SeededLists = std::map<std::string, std::set<std::string>>;

constexpr std::string_view kSeededListHeader =
    "# The bundled opponents (enemy) and faces (p) copied here once; a name listed is not copied again.\n";

// Reads the list of seeded files: empty when there is none. nullopt when it is there and cannot be
// read. Lines that name no folder (the header, a blank line) are skipped.
std::optional<SeededLists> ReadSeededLists(const fs::path& file, std::string* error) {
    SeededLists lists;
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) != 0 && errno == ENOENT) return lists;
    const std::optional<Bytes> bytes = ReadFileBytes(file, error);
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t slash = line.find('/');
        if (line.starts_with('#') || slash == std::string_view::npos || slash + 1 == line.size()) continue;
        lists[std::string(line.substr(0, slash))].insert(std::string(line.substr(slash + 1)));
    }
    return lists;
}

// The list's bytes: the header, then one "<folder>/<name>" a line, sorted. A name holding a line
// break cannot be listed; such a file is copied again whenever it is missing.
Bytes SeededListBytes(const SeededLists& lists) {
    std::string text(kSeededListHeader);
    for (const auto& [folder, names] : lists) {
        for (const std::string& name : names) {
            if (name.find('\n') == std::string::npos) text += folder + "/" + name + "\n";
        }
    }
    return Bytes(text.begin(), text.end());
}

bool Writable(const fs::path& folder, std::string* error) {
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    if (error) *error = Reason("cannot write in", folder, errno);
    return false;
}

}  // namespace

std::optional<fs::path> RunningProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !program.has_parent_path()) return std::nullopt;
    return program.parent_path();
}

DataHomeEnvironment CurrentEnvironment() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    DataHomeEnvironment environment{get("HOME"), get("XDG_DATA_HOME")};
    // A process started without HOME (a service, `env -i`) still has a home in the user database.
    if (!fs::path(environment.home).is_absolute()) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            environment.home = found->pw_dir;
    }
    return environment;
}

std::optional<fs::path> UserDataFolder(const DataHomeEnvironment& environment) {
    const fs::path xdg(environment.xdgDataHome);
    if (xdg.is_absolute()) return xdg / "Pelmora";
    const fs::path home(environment.home);
    if (home.is_absolute()) return home / ".local" / "share" / "Pelmora";
    return std::nullopt;
}

bool IsPortableFolder(const fs::path& programFolder) {
    std::error_code ec;
    return fs::is_directory(programFolder / "enemy", ec) && ::access(programFolder.c_str(), W_OK | X_OK) == 0;
}

bool SeedFolder(const fs::path& source, const fs::path& target, std::set<std::string>* seeded, std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return true;  // nothing bundled: nothing to copy
    bool copiedAll = true;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!IsListedFile(*it)) continue;
        const std::string name = it->path().filename().string();
        if (seeded->contains(name)) continue;  // given once already: a file the user deleted stays deleted
        const fs::path to = target / name;
        struct stat existing {};
        if (::lstat(to.c_str(), &existing) != 0) {
            // One file that cannot be copied keeps none of the others from the user; the first
            // failure is the one reported, and the file is tried again at the next start.
            std::string why;
            if (!CopyNew(it->path(), to, &why)) {
                if (copiedAll && error) *error = why;
                copiedAll = false;
                continue;
            }
        }
        seeded->insert(name);  // copied now, or the user's own file (or link) that stays
    }
    return copiedAll;
}

void RemoveLeftovers(const fs::path& dataFolder) {
    RemoveLeftoverTemporaries(dataFolder);
    for (const fs::path& folder : DataFolders(dataFolder).All()) RemoveLeftoverTemporaries(folder);
}

DataHome ChooseDataHome(const fs::path& programFolder, const fs::path& bundled, const DataHomeEnvironment& environment) {
    if (IsPortableFolder(programFolder)) {
        RemoveLeftovers(programFolder);
        return {programFolder, false, {}};
    }

    DataHome home;
    home.installed = true;
    const std::optional<fs::path> user = UserDataFolder(environment);
    if (!user) {
        home.folder = fs::path("/nonexistent/Pelmora");
        home.error = "no home folder: neither HOME nor XDG_DATA_HOME names an absolute folder";
        return home;
    }
    home.folder = *user;
    for (const fs::path& folder : DataFolders(*user).All()) {
        if (!CreateFolderDurably(folder, &home.error) || !Writable(folder, &home.error)) {
            RemoveLeftovers(home.folder);
            return home;
        }
    }
    RemoveLeftovers(home.folder);
    const fs::path listFile = *user / kSeededListName;
    std::optional<SeededLists> lists = ReadSeededLists(listFile, &home.error);
    if (!lists) return home;
    const SeededLists before = *lists;
    // Both folders are seeded as far as they can be; the first failure is the one reported.
    std::string error;
    for (const char* folder : {"enemy", "p"}) {
        std::string why;
        if (!SeedFolder(bundled / folder, *user / folder, &(*lists)[folder], &why) && error.empty()) error = why;
    }
    std::erase_if(*lists, [](const auto& entry) { return entry.second.empty(); });
    if (*lists != before && !WriteFileAtomically(listFile, SeededListBytes(*lists), &home.error)) return home;
    home.error = error;
    return home;
}

}  // namespace pelmora

// Where the four data folders live: beside the program when it runs from a folder that holds its
// data (the build's program folder, an unpacked copy), else in the user's own data folder, filled
// from the installation's bundled opponents and faces. Both programs ask this one function, so they
// keep meeting through one enemy folder.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace pelmora {

// The folder that holds the running program's file, read from the link /proc/self/exe (bytes as
// the system names them); nullopt when the link cannot be read.
std::optional<std::filesystem::path> RunningProgramFolder();

// What the data folder decision reads from the process's environment.
struct DataHomeEnvironment {
    std::string home;         // $HOME
    std::string xdgDataHome;  // $XDG_DATA_HOME; empty when unset
};

// The environment of the running process; without an absolute HOME, the home of the user database.
DataHomeEnvironment CurrentEnvironment();

// The per-user data folder: $XDG_DATA_HOME/Pelmora, or ~/.local/share/Pelmora when XDG_DATA_HOME
// is unset, empty or relative (the XDG rule). nullopt when neither gives an absolute folder.
std::optional<std::filesystem::path> UserDataFolder(const DataHomeEnvironment& environment);

// Whether `programFolder` is itself the data folder: it holds an enemy folder and may be written.
bool IsPortableFolder(const std::filesystem::path& programFolder);

// Copies into `target` every regular file of `source` whose name `target` lacks and `seeded` does not
// hold, and adds to `seeded` the name of every file of `source` that `target` then has (copied now,
// or there already). A file already in `target` is never replaced, not even by a copy racing with
// another start. Each copy is written under a temporary name (the pattern of IsTemporaryFileName)
// and then linked into place, so a kill leaves no half-copied file under a real name. A missing
// `source` copies nothing. A file that cannot be copied does not stop the others and stays out of
// `seeded`; returns false with *error naming the first such file.
bool SeedFolder(const std::filesystem::path& source, const std::filesystem::path& target,
                std::set<std::string>* seeded, std::string* error);

// The file in the per-user folder that lists, one "<folder>/<name>" a line, the bundled files it was
// seeded with, so each is copied once: a bundled opponent or face the user deletes stays deleted,
// while one that a newer installation adds still arrives.
inline constexpr const char* kSeededListName = ".seeded";

// The outcome of the decision. `folder` is always set: when the per-user folder cannot be made or
// written it names that folder all the same (the start-up screen then finds no opponents) and
// `error` says why, for text 901.
struct DataHome {
    std::filesystem::path folder;
    bool installed = false;  // the per-user folder rather than the program's own
    std::string error;       // empty on success
};

// Removes the temporary files that killed writes of this program left in the data folder and its
// four data folders (RemoveLeftoverTemporaries), and nothing else.
void RemoveLeftovers(const std::filesystem::path& dataFolder);

// What both programs do with their data at start: decides the data folder and removes the leftovers
// of writes that were killed in an earlier run (RemoveLeftovers), before anything lists a folder.
// A portable program folder is used as it is. Otherwise the per-user folder is created with its four
// data folders (each new folder flushed into its parent), and its enemy and p are seeded from
// `bundled`'s enemy and p (the installation's read-only share/pelmora) with each file the list
// kSeededListName does not name yet; the list is then rewritten if it grew. A file that cannot be
// copied, or a list that cannot be read or written, is reported in `error` as well; a list that is
// there but cannot be read seeds nothing, as it may name files the user deleted.
DataHome ChooseDataHome(const std::filesystem::path& programFolder, const std::filesystem::path& bundled,
                        const DataHomeEnvironment& environment);

}  // namespace pelmora

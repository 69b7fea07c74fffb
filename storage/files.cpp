#include "storage/files.h"

#include <system_error>

#include "storage/file_io.h"

namespace pelmora {
namespace fs = std::filesystem;

namespace {

// A data folder below the program folder, created when missing and flushed into the program
// folder, which is never created here.
bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder.parent_path(), ec) && CreateFolderDurably(folder, nullptr);
}

// Whether the folder holds an entry of exactly this name (a file, a folder or a link, even a
// dangling one). The name is never taken as a pattern.
bool EntryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

template <class R>
std::optional<R> ReadRecord(const fs::path& path, std::optional<R> (*decode)(std::span<const std::uint8_t>, std::string*),
                            std::string* error) {
    const auto bytes = ReadFileBytes(path, error);
    if (!bytes) return std::nullopt;
    std::string why;
    auto record = decode(*bytes, &why);
    if (!record && error) *error = path.string() + ": " + why;
    return record;
}

}  // namespace

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

namespace {

// A record of `name` can be read or written: the folders are real ones and the name is a plain
// file name.
bool NamesAFile(const DataFolders& folders, const std::string& name) { return !folders.IsNone() && IsPlainName(name); }

// Why NamesAFile refuses.
std::string NoFileReason(const DataFolders& folders, const std::string& name) {
    if (folders.IsNone()) return "this game keeps no files";
    return "\"" + name + "\" is no plain file name";
}

// The record of the file `name` in `folder`, or the failure with text `text` and the reason.
template <class R>
Result<R> ReadNamed(const DataFolders& folders, const fs::path& folder, const std::string& name,
                    std::optional<R> (*decode)(std::span<const std::uint8_t>, std::string*), int text) {
    if (!NamesAFile(folders, name)) return FileError{text, {}, NoFileReason(folders, name)};
    std::string why;
    std::optional<R> record = ReadRecord<R>(folder / name, decode, &why);
    if (!record) return FileError{text, {}, std::move(why)};
    return std::move(*record);
}

}  // namespace

Result<PlayerData> ReadPlayer(const DataFolders& folders, const std::string& name) {
    return ReadNamed<PlayerData>(folders, folders.Players(), name, DecodePlayer, kTextCannotRead);
}

Result<PlayerData> ReadPlayerWithoutCards(const DataFolders& folders, const std::string& name) {
    return ReadNamed<PlayerData>(folders, folders.Players(), name, DecodePlayerWithoutCards, kTextCannotRead);
}

Result<void> WritePlayer(const DataFolders& folders, const PlayerData& player) {
    std::optional<Bytes> bytes;
    if (NamesAFile(folders, player.Name)) bytes = EncodePlayer(player);
    if (bytes && WriteFileAtomically(folders.Players() / player.Name, *bytes)) return {};
    return FileError{kTextCannotCreate};
}

Result<PlayerData> CreatePlayer(const DataFolders& folders, const std::string& name, double now) {
    // A name that names no file here is refused below with text 901.
    if (NamesAFile(folders, name) && EntryExists(folders.Players() / name)) return FileError{kTextPlayerExists};

    PlayerData player;
    player.Name = name;
    player.LastPlayed = now;
    player.InProgress = kFalse;

    // The name is checked first, so a refused name creates nothing, not even the folder.
    std::optional<Bytes> bytes;
    if (NamesAFile(folders, name)) bytes = EncodePlayer(player);
    if (bytes && EnsureFolder(folders.Players()) && WriteFileAtomically(folders.Players() / name, *bytes)) {
        return player;
    }
    return FileError{kTextCannotCreate};
}

Result<EnemyData> ReadEnemy(const DataFolders& folders, const std::string& name) {
    return ReadNamed<EnemyData>(folders, folders.Enemy(), name, DecodeEnemy, kTextNoEnemy);
}

Result<MatchData> ReadGame(const DataFolders& folders, const std::string& playerName) {
    return ReadNamed<MatchData>(folders, folders.Games(), playerName, DecodeMatch, kTextNoGameData);
}

Result<void> WriteGame(const DataFolders& folders, const MatchData& match) {
    std::optional<Bytes> bytes;
    if (NamesAFile(folders, match.Player.Name)) bytes = EncodeMatch(match);
    if (bytes && EnsureFolder(folders.Games()) && WriteFileAtomically(folders.Games() / match.Player.Name, *bytes)) {
        return {};
    }
    return FileError{kTextCannotCreate};
}

bool WriteEnemyFile(const fs::path& path, const EnemyData& enemy, std::string* error) {
    const auto bytes = EncodeEnemy(enemy, error);
    return bytes && WriteFileAtomically(path, *bytes, error);
}

std::optional<EnemyData> ReadEnemyFile(const fs::path& path, std::string* error) {
    return ReadRecord<EnemyData>(path, DecodeEnemy, error);
}

std::optional<EnemyData> ReadEnemyFileWithoutCards(const fs::path& path, std::string* error) {
    return ReadRecord<EnemyData>(path, DecodeEnemyWithoutCards, error);
}

}  // namespace pelmora

namespace pelmora {

namespace {

bool DeleteEntry(const fs::path& folder, const std::string& name) {
    if (!IsPlainName(name)) return true;
    std::error_code ec;
    fs::remove(folder / name, ec);
    return !EntryExists(folder / name);
}

}  // namespace

std::vector<std::string> ListFolderFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsListedFile(*it)) names.push_back(it->path().filename().string());
    }
    return names;
}

bool FolderExists(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

bool MakePlayerFolder(const DataFolders& folders) {
    if (folders.IsNone()) return false;
    std::error_code ec;
    if (!fs::is_directory(folders.Players(), ec)) fs::create_directory(folders.Players(), ec);
    return fs::is_directory(folders.Players(), ec);
}

bool DeleteGame(const DataFolders& folders, const std::string& playerName) {
    return folders.IsNone() || DeleteEntry(folders.Games(), playerName);
}

bool DeletePlayer(const DataFolders& folders, const std::string& name) {
    return folders.IsNone() || DeleteEntry(folders.Players(), name);
}

}  // namespace pelmora

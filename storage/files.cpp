#include "storage/files.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "storage/cp932.h"
#include "storage/file_io.h"
#include "storage/utf8.h"

namespace pelmora {
namespace fs = std::filesystem;

namespace {

// A data folder below the program folder, created when missing and flushed into the program
// folder, which is never created here. On failure *error says why.
bool EnsureFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder.parent_path(), ec)) {
        *error = "cannot create " + folder.string() + ": the data folder " + folder.parent_path().string() +
                 " is missing";
        return false;
    }
    return CreateFolderDurably(folder, error);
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

namespace {

// Writes the record as the file `name` in `folder`, which is first created when `makeFolder`
// says so; a failure with text 901 and why.
template <class R>
Result<void> WriteNamed(const DataFolders& folders, const fs::path& folder, const std::string& name, const R& record,
                        std::optional<Bytes> (*encode)(const R&, std::string*), bool makeFolder) {
    if (!NamesAFile(folders, name)) return FileError{kTextCannotCreate, {}, NoFileReason(folders, name)};
    std::string why;
    const std::optional<Bytes> bytes = encode(record, &why);
    if (!bytes) return FileError{kTextCannotCreate, {}, (folder / name).string() + ": " + why};
    if ((makeFolder && !EnsureFolder(folder, &why)) || !WriteFileAtomically(folder / name, *bytes, &why)) {
        return FileError{kTextCannotCreate, {}, std::move(why)};
    }
    return {};
}

}  // namespace

std::string RecordNameOfFile(const std::string& fileName) {
    if (ToCp932(fileName)) return fileName;
    bool utf8 = true;
    for (std::string_view rest(fileName); utf8 && !rest.empty();) {
        const std::size_t length = Utf8SequenceLength(rest);
        utf8 = length > 0;
        rest.remove_prefix(length);
    }
    if (!utf8) {
        if (std::optional<std::string> text = FromCp932(fileName)) return *text;
    }
    std::string name;
    std::string_view rest(fileName);
    while (!rest.empty()) {
        const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(rest), 1);
        const std::string_view character = rest.substr(0, length);
        name += ToCp932(character) ? std::string(character) : std::string("?");
        rest.remove_prefix(length);
    }
    return name;
}

Result<void> WritePlayer(const DataFolders& folders, const PlayerData& player) {
    if (NamesAFile(folders, player.Name) && !ToCp932(player.Name)) {
        PlayerData named = player;
        named.Name = RecordNameOfFile(player.Name);
        return WriteNamed(folders, folders.Players(), player.Name, named, EncodePlayer, false);
    }
    return WriteNamed(folders, folders.Players(), player.Name, player, EncodePlayer, false);
}

Result<PlayerData> CreatePlayer(const DataFolders& folders, const std::string& name, double now) {
    // A name that names no file here is refused below with text 901.
    if (NamesAFile(folders, name) && EntryExists(folders.Players() / name)) {
        return FileError{kTextPlayerExists, {}, (folders.Players() / name).string() + ": exists already"};
    }

    PlayerData player;
    player.Name = name;
    player.LastPlayed = now;
    player.InProgress = kFalse;

    // The name is checked first, so a refused name creates nothing, not even the folder.
    Result<void> written = WriteNamed(folders, folders.Players(), name, player, EncodePlayer, true);
    if (!written) return written.error();
    return player;
}

Result<EnemyData> ReadEnemy(const DataFolders& folders, const std::string& name) {
    return ReadNamed<EnemyData>(folders, folders.Enemy(), name, DecodeEnemy, kTextNoEnemy);
}

Result<MatchData> ReadGame(const DataFolders& folders, const std::string& playerName) {
    return ReadNamed<MatchData>(folders, folders.Games(), playerName, DecodeMatch, kTextNoGameData);
}

Result<void> WriteGame(const DataFolders& folders, const MatchData& match) {
    if (NamesAFile(folders, match.Player.Name) && !ToCp932(match.Player.Name)) {
        MatchData named = match;
        named.Player.Name = RecordNameOfFile(match.Player.Name);
        return WriteNamed(folders, folders.Games(), match.Player.Name, named, EncodeMatch, true);
    }
    return WriteNamed(folders, folders.Games(), match.Player.Name, match, EncodeMatch, true);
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

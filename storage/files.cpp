#include "storage/files.h"

#include <system_error>

#include "storage/file_io.h"
#include "storage/texts.h"

namespace pelmora {
namespace fs = std::filesystem;

namespace {

void ShowError(Dialogs& dialogs, int text) { dialogs.Message(LoadText(text), MessageIcon::Error); }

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

PlayerData ReadPlayer(const DataFolders& folders, Dialogs& dialogs, const std::string& name) {
    std::optional<PlayerData> player;
    if (IsPlainName(name)) player = ReadRecord<PlayerData>(folders.Players() / name, DecodePlayer, nullptr);
    if (player) return *player;
    ShowError(dialogs, kTextCannotRead);
    PlayerData failed;
    failed.Name = "Error!";
    return failed;
}

bool WritePlayer(const DataFolders& folders, Dialogs& dialogs, const PlayerData& player) {
    std::optional<Bytes> bytes;
    if (IsPlainName(player.Name)) bytes = EncodePlayer(player);
    if (bytes && WriteFileAtomically(folders.Players() / player.Name, *bytes)) return true;
    ShowError(dialogs, kTextCannotCreate);
    return false;
}

PlayerData CreatePlayer(const DataFolders& folders, Dialogs& dialogs, const std::string& name, double now) {
    PlayerData player;
    player.Name = name;
    player.LastPlayed = now;
    player.InProgress = kFalse;

    // The name is checked first, so a refused name creates nothing, not even the folder.
    std::optional<Bytes> bytes;
    if (IsPlainName(name)) bytes = EncodePlayer(player);
    if (bytes && EnsureFolder(folders.Players()) && WriteFileAtomically(folders.Players() / name, *bytes)) {
        return player;
    }
    ShowError(dialogs, kTextCannotCreate);
    return PlayerData{};
}

bool NewPlayer(const DataFolders& folders, Dialogs& dialogs, MatchData& match, const std::string& name, double now) {
    // A name that is no plain name names no file here; CreatePlayer refuses it with text 901.
    if (IsPlainName(name) && EntryExists(folders.Players() / name)) {
        dialogs.Message(LoadText(kTextPlayerExists), MessageIcon::Error);
        return false;
    }
    match.Player = CreatePlayer(folders, dialogs, name, now);
    return !match.Player.Name.empty();
}

bool OpenPlayer(const DataFolders& folders, Dialogs& dialogs, MatchData& match, const std::string& name) {
    match.Player = ReadPlayer(folders, dialogs, name);
    if (match.Player.InProgress != kTrue) return false;
    return ReadGame(folders, dialogs, match);
}

std::optional<EnemyData> ReadEnemy(const DataFolders& folders, Dialogs& dialogs, const std::string& name) {
    std::optional<EnemyData> enemy;
    if (IsPlainName(name)) enemy = ReadRecord<EnemyData>(folders.Enemy() / name, DecodeEnemy, nullptr);
    if (enemy) return enemy;
    ShowError(dialogs, kTextNoEnemy);
    dialogs.EndProcess();
    return std::nullopt;
}

bool LoadEnemies(const DataFolders& folders, Dialogs& dialogs, MatchData& match, const std::string& first,
                 const std::string& second, const std::string& third) {
    const std::string* names[kOpponents] = {&first, &second, &third};
    for (std::size_t seat = 0; seat < kOpponents; ++seat) {
        auto enemy = ReadEnemy(folders, dialogs, *names[seat]);
        if (!enemy) return false;
        match.Enemies[seat] = std::move(*enemy);
    }
    return true;
}

bool ReadGame(const DataFolders& folders, Dialogs& dialogs, MatchData& match) {
    std::optional<MatchData> saved;
    if (IsPlainName(match.Player.Name)) {
        saved = ReadRecord<MatchData>(folders.Games() / match.Player.Name, DecodeMatch, nullptr);
    }
    if (!saved) {
        ShowError(dialogs, kTextNoGameData);
        return false;
    }
    match = std::move(*saved);
    return true;
}

bool WriteGame(const DataFolders& folders, Dialogs& dialogs, const MatchData& match) {
    std::optional<Bytes> bytes;
    if (IsPlainName(match.Player.Name)) bytes = EncodeMatch(match);
    if (bytes && EnsureFolder(folders.Games()) && WriteFileAtomically(folders.Games() / match.Player.Name, *bytes)) {
        return true;
    }
    ShowError(dialogs, kTextCannotCreate);
    return false;
}

bool WriteEnemyFile(const fs::path& path, const EnemyData& enemy, std::string* error) {
    const auto bytes = EncodeEnemy(enemy, error);
    return bytes && WriteFileAtomically(path, *bytes, error);
}

std::optional<EnemyData> ReadEnemyFile(const fs::path& path, std::string* error) {
    return ReadRecord<EnemyData>(path, DecodeEnemy, error);
}

}  // namespace pelmora

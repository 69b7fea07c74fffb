// The four data folders below the program folder and the operations on the record files in them.
//
// Failures that the user sees are shown through Dialogs with the numbered texts of the program's
// table (storage/texts.h); the operations report them to their callers as results.
#pragma once

#include <filesystem>
#include <string>

#include "records/records.h"
#include "storage/dialogs.h"
#include "storage/record_codec.h"

namespace pelmora {

// The data folders below one program folder.
class DataFolders {
public:
    explicit DataFolders(std::filesystem::path programFolder) : root_(std::move(programFolder)) {}
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Enemy() const { return root_ / "enemy"; }        // opponent files
    std::filesystem::path Players() const { return root_ / "dobondata"; }  // player files
    std::filesystem::path Games() const { return root_ / "GameData"; }     // saved matches
    std::filesystem::path Pictures() const { return root_ / "p"; }         // face pictures

private:
    std::filesystem::path root_;
};

// A name is used as a file name only when it is a plain name: not empty, no '/', not "." or "..",
// no NUL.
bool IsPlainName(const std::string& name);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path);

// Replaces a file atomically: a temporary file in the same folder, flushed, then renamed over the
// target. On failure the target is unchanged and no temporary file is left. Returns success.
bool WriteFileAtomically(const std::filesystem::path& path, const Bytes& bytes);

// The player file `name` in dobondata. Shows text 902 and yields a record named "Error!" (all else
// zero) when it cannot be opened, is damaged, or the name is no plain name.
PlayerData ReadPlayer(const DataFolders& folders, Dialogs& dialogs, const std::string& name);

// Writes the player file named by player.Name (the folder is not created). Shows text 901 on
// failure; returns success so callers and tests can tell, though the game goes on either way.
bool WritePlayer(const DataFolders& folders, Dialogs& dialogs, const PlayerData& player);

// Creates dobondata if missing and writes a new player file. Shows text 901 and returns an empty
// record (Name empty) when the name is no plain name, cannot be held in code page 932, or the file
// cannot be written.
PlayerData CreatePlayer(const DataFolders& folders, Dialogs& dialogs, const std::string& name, double now);

// Creates the player `name` as match.Player. Shows 905 when a player file of that name exists.
bool NewPlayer(const DataFolders& folders, Dialogs& dialogs, MatchData& match, const std::string& name, double now);

// Reads the player file into match.Player and, when its InProgress is exactly -1, the saved match
// into the whole record. Returns true when a match in progress was loaded.
bool OpenPlayer(const DataFolders& folders, Dialogs& dialogs, MatchData& match, const std::string& name);

// Reads the opponent file `name` in enemy. On failure shows text 904, then ends the process through
// dialogs.EndProcess(); returns nullopt for test doubles whose EndProcess returns.
std::optional<EnemyData> ReadEnemy(const DataFolders& folders, Dialogs& dialogs, const std::string& name);

// Reads three opponent files into seats 0, 1, 2, stopping at the first that fails.
bool LoadEnemies(const DataFolders& folders, Dialogs& dialogs, MatchData& match,
                 const std::string& first, const std::string& second, const std::string& third);

// Reads the saved match named by match.Player.Name in GameData into the whole record. Shows text
// 906 and returns false when it cannot be read (the record keeps what it held, except that a
// damaged file is never half-read into it).
bool ReadGame(const DataFolders& folders, Dialogs& dialogs, MatchData& match);

// Creates GameData if missing and writes the whole match record as the saved match. Shows text 901
// and returns false on failure.
bool WriteGame(const DataFolders& folders, Dialogs& dialogs, const MatchData& match);

// Writes an opponent file at a full path (the editor's save). Returns false with *error set to a
// one-line reason (naming the field whose text code page 932 cannot hold) and writes nothing.
bool WriteEnemyFile(const std::filesystem::path& path, const EnemyData& enemy, std::string* error = nullptr);

// Reads an opponent file at a full path (the editor's read). nullopt with *error set on failure.
std::optional<EnemyData> ReadEnemyFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace pelmora

// The four data folders below the program folder and the operations on the record files in them.
//
// The operations that the user's files go through return their record or the number of the text
// that tells their failure (storage/result.h); the callers show it.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "records/records.h"
#include "storage/record_codec.h"
#include "storage/result.h"

namespace pelmora {

// The data folders below one program folder.
class DataFolders {
public:
    explicit DataFolders(std::filesystem::path programFolder) : root_(std::move(programFolder)) {}
    // The data folders of a game that keeps no files (a headless match): every read and write of a
    // record file fails as it fails where the folders are missing, without asking the file system.
    // Its paths lie below "/dev/null", where no folder can exist.
    static DataFolders None() {
        DataFolders none("/dev/null");
        none.none_ = true;
        return none;
    }
    bool IsNone() const { return none_; }
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Enemy() const { return root_ / "enemy"; }        // opponent files
    std::filesystem::path Players() const { return root_ / "dobondata"; }  // player files
    std::filesystem::path Games() const { return root_ / "GameData"; }     // saved matches
    std::filesystem::path Pictures() const { return root_ / "p"; }         // face pictures
    // The four of them: every operation on all data folders takes them from here.
    std::array<std::filesystem::path, 4> All() const { return {Enemy(), Pictures(), Players(), Games()}; }

private:
    std::filesystem::path root_;
    bool none_ = false;
};

// A name is used as a file name only when it is a plain name: not empty, no '/', not "." or "..",
// no NUL.
bool IsPlainName(const std::string& name);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path);

// Replaces a file atomically: a temporary file in the same folder, flushed, then renamed over the
// target. On failure the target is unchanged and no temporary file is left. Returns success.
bool WriteFileAtomically(const std::filesystem::path& path, const Bytes& bytes);

// The player file `name` in dobondata. Fails with text 902 when it cannot be opened, is damaged,
// or the name is no plain name. A failed read names the file and why in the failure's reason.
Result<PlayerData> ReadPlayer(const DataFolders& folders, const std::string& name);

// As ReadPlayer, for a look at the player that has no use for the hand (the start-up screen's
// summary): the hand comes back empty and no card mark is interned (DecodePlayerWithoutCards).
Result<PlayerData> ReadPlayerWithoutCards(const DataFolders& folders, const std::string& name);

// The name a record written under the file name `fileName` holds inside: the file name itself
// whenever code page 932 holds it (every name the programs create). A file name that is no UTF-8
// but is code page 932 (a player file copied from Windows) gives its code page 932 text; anything
// else keeps what code page 932 holds and has a '?' for each other character or stray byte. So a
// player whose file has any name can be written, and always under that name.
std::string RecordNameOfFile(const std::string& fileName);

// Writes the player file named by player.Name (the folder is not created), the name inside being
// RecordNameOfFile(player.Name). Fails with text 901.
Result<void> WritePlayer(const DataFolders& folders, const PlayerData& player);

// Creates dobondata if missing and writes the file of a new player `name`: no match in progress,
// LastPlayed `now`, everything else zero or empty. Fails with text 905 when dobondata holds an entry
// of that name (which is left as it was), and with 901 when the name is no plain name, cannot be
// held in code page 932, or the file cannot be written.
Result<PlayerData> CreatePlayer(const DataFolders& folders, const std::string& name, double now);

// Reads the opponent file `name` in enemy. Fails with text 904, after which the program ends; the
// failure's reason names the file and why.
Result<EnemyData> ReadEnemy(const DataFolders& folders, const std::string& name);

// Reads the saved match of the player `playerName` in GameData. Fails with text 906 when it cannot
// be opened, is damaged, or the name is no plain name; the failure's reason names the file and why.
Result<MatchData> ReadGame(const DataFolders& folders, const std::string& playerName);

// Creates GameData if missing and writes the whole match record as the saved match, named by
// match.Player.Name, the player's name inside being RecordNameOfFile of it. Fails with text 901.
Result<void> WriteGame(const DataFolders& folders, const MatchData& match);

// Writes an opponent file at a full path (the editor's save). Returns false with *error set to a
// one-line reason (naming the field whose text code page 932 cannot hold) and writes nothing.
bool WriteEnemyFile(const std::filesystem::path& path, const EnemyData& enemy, std::string* error = nullptr);

// Reads an opponent file at a full path (the editor's read). nullopt with *error set on failure,
// a line that names the file.
std::optional<EnemyData> ReadEnemyFile(const std::filesystem::path& path, std::string* error = nullptr);

// As ReadEnemyFile, for a read that has no use for the opponent's hand (the league's scan of a
// folder, the start-up screen's description of an opponent): the same files are refused, but the
// hand comes back empty and no card mark is interned (DecodeEnemyWithoutCards). A league plays the
// record as well as the whole one: every round deals the hands afresh.
std::optional<EnemyData> ReadEnemyFileWithoutCards(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace pelmora

namespace pelmora {

// The names of the files a data folder lists (IsListedFile), in no particular order; none when the
// folder cannot be read.
std::vector<std::string> ListFolderFiles(const std::filesystem::path& folder);

// Whether the folder exists (a link to one counts).
bool FolderExists(const std::filesystem::path& folder);

// Makes the player folder dobondata when it is missing (one level only: the data folder itself is
// made, or found missing, at start). Returns whether it exists afterwards.
bool MakePlayerFolder(const DataFolders& folders);

// Deletes the saved match of the player `playerName`, if there is one. A name that is no plain name
// never named a file; a file that cannot be deleted is left. Returns whether no saved match of that
// name is left.
bool DeleteGame(const DataFolders& folders, const std::string& playerName);

// Deletes the player file `name`, if there is one, as DeleteGame does.
bool DeletePlayer(const DataFolders& folders, const std::string& name);

}  // namespace pelmora

// The start-up screen's operations: a new player, Load of a player file, the choice of opponents,
// the beginning of a match and taking a new player back. The screen only shows the step each
// result names; the rules of what a player starts with live here.
#include <utility>

#include "engine/game.h"
#include "engine/game_events.h"
#include "engine/texts.h"

namespace pelmora {

namespace {

// A player who begins a new match: its placings are kept; its total, hand and the saved match's
// in-progress flag are not.
PlayerData ForNewMatch(PlayerData player) {
    player.TotalPoints = 0;
    player.Hand = CardStack{};
    player.InProgress = kFalse;
    return player;
}

}  // namespace

void Game::Tell(FileError error) { dialogs_.Message(LoadText(error.text), MessageIcon::Error, FileDetails(error)); }

Game::StartupChoices Game::ListChoices() {
    StartupChoices choices;
    choices.opponentsFound = FolderExists(folders_.Enemy());
    if (choices.opponentsFound) {
        choices.opponents = ListFolderFiles(folders_.Enemy());
    } else {
        dialogs_.Message(LoadText(kTextNoEnemyFolder), MessageIcon::Error);
    }
    MakePlayerFolder(folders_);
    choices.players = ListFolderFiles(folders_.Players());
    return choices;
}

Game::OpenOutcome Game::OpenPlayer(const std::optional<std::string>& name) {
    if (!name) {
        dialogs_.Message(LoadText(kTextChoosePlayer), MessageIcon::None);
        return OpenOutcome::Failed;
    }
    createdPlayer_.reset();
    Result<PlayerData> player = ReadPlayer(folders_, *name);
    if (!player) {
        Tell(player.error());
        dialogs_.Message(LoadText(kTextFileBroken), MessageIcon::Error);
        return OpenOutcome::Failed;
    }
    // A player is its file's name: a copied or renamed file plays, saves and resumes under its own
    // name and never reaches the files of the player whose name it holds inside. The name inside is
    // the file's name again at the file's next write.
    player->Name = *name;

    if (player->InProgress == kTrue) {
        Result<MatchData> saved = ReadGame(folders_, *name);
        if (saved) {
            // A saved match copied from another player's holds that player's name and placings too.
            // The placings are the player file's: a match never changes them before it ends, and
            // its end writes the player file before it deletes the saved match.
            saved->Player.Name = *name;
            saved->Player.Placings = player->Placings;
            LoadMatch(*saved);
            return OpenOutcome::Resumed;
        }
        // The player file says a match is in progress but the saved match is missing or damaged
        // (a save that never finished, a lost file): the player is told and plays a new match
        // instead of being locked out of its placings.
        Tell(saved.error());
    }

    MatchData fresh;
    fresh.Player = ForNewMatch(std::move(*player));
    LoadMatch(fresh);
    return OpenOutcome::ChooseOpponents;
}

bool Game::NewPlayer(const std::string& name) {
    if (name.empty()) {
        dialogs_.Message(LoadText(kTextEnterName), MessageIcon::None);
        return false;
    }
    Result<PlayerData> created = CreatePlayer(folders_, name, clock_());
    if (!created) {
        Tell(created.error());
        return false;
    }
    match_.Player = std::move(*created);
    createdPlayer_ = name;
    return true;
}

bool Game::ChooseOpponents(const std::vector<std::string>& files) {
    if (files.size() != kOpponents) {
        dialogs_.Message(LoadText(kTextNeedThree), MessageIcon::Warning);
        return false;
    }
    for (std::size_t seat = 0; seat < kOpponents; ++seat) {
        Result<EnemyData> opponent = ReadEnemy(folders_, files[seat]);
        if (!opponent) {
            // The seats before this one keep what they read; nothing is saved.
            Tell(opponent.error());
            dialogs_.EndProcess();
            return false;
        }
        match_.Enemies[seat] = std::move(*opponent);
        opponentFiles_[seat] = files[seat];
    }
    return true;
}

void Game::BeginMatch() {
    // The new player's file now belongs to a match: "No!" of a later visit never deletes it.
    createdPlayer_.reset();
    windows_.CloseStartup();
    Raise([&](GameEvents& o) { o.OnMatchBegin(MatchStart{false, &match_, opponentFiles_, clock_()}); });
    StartRound();
}

void Game::CancelNewPlayer() {
    // Only a file that NewPlayer created is taken back, and only once.
    if (createdPlayer_) DeletePlayer(folders_, *createdPlayer_);
    createdPlayer_.reset();
}

}  // namespace pelmora

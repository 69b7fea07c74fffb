// The start-up screen's operations: a new player, Load of a player file, the choice of opponents,
// the beginning of a match and taking a new player back. The screen only shows the step each
// result names; the rules of what a player starts with live here.
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/game.h"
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

void Game::Tell(FileError error) { dialogs_.Message(LoadText(error.text), MessageIcon::Error); }

Game::OpenOutcome Game::OpenPlayer(const std::string& name) {
    createdPlayer_.reset();
    Result<PlayerData> player = ReadPlayer(folders_, name);
    if (!player) {
        Tell(player.error());
        dialogs_.Message(LoadText(kTextFileBroken), MessageIcon::Error);
        return OpenOutcome::Failed;
    }

    if (player->InProgress == kTrue) {
        // The saved match is found by the name inside the player file, not by the file's own name.
        Result<MatchData> saved = ReadGame(folders_, player->Name);
        if (saved) {
            Match = std::move(*saved);
            return OpenOutcome::Resumed;
        }
        // The player file says a match is in progress but the saved match is missing or damaged
        // (a save that never finished, a lost file): the player is told and plays a new match
        // instead of being locked out of its placings.
        Tell(saved.error());
    }

    Match = MatchData{};
    Match.Player = ForNewMatch(std::move(*player));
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
    Match.Player = std::move(*created);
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
        Match.Enemies[seat] = std::move(*opponent);
    }
    return true;
}

void Game::BeginMatch() {
    // The new player's file now belongs to a match: "No!" of a later visit never deletes it.
    createdPlayer_.reset();
    view_.CloseStartup();
    StartRound();
}

void Game::CancelNewPlayer() {
    // Only a file that NewPlayer created is taken back, and only once.
    if (createdPlayer_ && IsPlainName(*createdPlayer_)) {
        std::error_code ec;
        std::filesystem::remove(folders_.Players() / *createdPlayer_, ec);
    }
    createdPlayer_.reset();
}

}  // namespace pelmora

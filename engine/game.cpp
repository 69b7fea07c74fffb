// Building a Game: it is handed its collaborators once and keeps them for its whole life. The table
// it draws on and the observers of the table come and go; a match is loaded whole.
#include "engine/game.h"

#include <algorithm>
#include <utility>

#include "engine/game_events.h"

namespace pelmora {


Game::Game(Windows& windows, Dialogs& dialogs, Random& random, Pause& pause, DataFolders folders,
           std::function<double()> clock)
    : windows_(windows), dialogs_(dialogs), random_(random), pause_(pause), folders_(std::move(folders)),
      clock_(std::move(clock)) {}

void Game::SetTable(TableView* table) {
    table_ = table;
    texts_ = table_ && table_->WantsTexts();
}

TableView& Game::OpenTable() {
    SetTable(&windows_.OpenTable());
    return *table_;
}

void Game::AddObserver(GameEvents* observer) {
    if (!observer) return;
    observers_.push_back(observer);
    if (observer->FollowsMoves()) moveObservers_.push_back(observer);
}

void Game::RemoveObserver(GameEvents* observer) {
    std::erase(observers_, observer);
    std::erase(moveObservers_, observer);
}

void Game::LoadMatch(const MatchData& match, std::array<std::string, 3> opponentFiles) {
    // Assigned, not replaced: the texts keep their storage.
    match_ = match;
    Loaded(std::move(opponentFiles));
}

void Game::LoadMatch(MatchData&& match, std::array<std::string, 3> opponentFiles) {
    // Moved in once: a swap would move the record's fixed card arrays three times.
    match_ = std::move(match);
    Loaded(std::move(opponentFiles));
}

void Game::Loaded(std::array<std::string, 3> opponentFiles) {
    opponentFiles_ = std::move(opponentFiles);
    dobonCalled_ = false;
    dobonBy_ = 0;
    quitRequested_ = false;
}

}  // namespace pelmora

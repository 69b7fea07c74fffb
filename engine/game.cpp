// Building a Game: it is handed its collaborators once and keeps them for its whole life.
#include "engine/game.h"

#include <utility>

namespace pelmora {

Game::Game(TableView& view, Dialogs& dialogs, Random& random, Pause& pause, DataFolders folders,
           std::function<double()> clock)
    : view_(view), dialogs_(dialogs), random_(random), pause_(pause), folders_(std::move(folders)),
      clock_(std::move(clock)) {}

}  // namespace pelmora

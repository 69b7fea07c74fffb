// Building a Game: it is handed its collaborators once and keeps them for its whole life. The table
// it draws on and the observers of the table come and go; a match is loaded whole.
#include "engine/game.h"

#include <algorithm>
#include <utility>

#include "engine/game_events.h"

namespace pelmora {

namespace {

// The table while no table window is open: it draws nothing and wants no texts.
class NoTable final : public TableView {
public:
    bool WantsTexts() const override { return false; }
    void ShowPlayerHand(const CardStack&) override {}
    void ShowEnemyHand(int, const CardStack&) override {}
    void RevealEnemyHand(int, const CardStack&) override {}
    void ShowTopCard(const Card&) override {}
    void KeepPreviousTop() override {}
    void ShowTurnMark(int, bool) override {}
    void HideTurnMark(int) override {}
    void SetSysMsg(std::string_view) override {}
    void EnablePlayer(bool, int) override {}
    void EnableTwos(const std::vector<int>&) override {}
    void ShowFace(int, const EnemyData&) override {}
    void SetSerifu(std::string_view) override {}
    void SetHandTotal(std::string_view) override {}
    void SetDeckCount(std::string_view) override {}
    void SetNames(const std::array<std::string, 3>&, const std::string&) override {}
    void EnableDobon(bool) override {}
    void ShowSuitChoice(bool) override {}
    void ClearPreviousCard() override {}
};

NoTable& NoTableAtAll() {
    static NoTable none;
    return none;
}

}  // namespace

Game::Game(Windows& windows, Dialogs& dialogs, Random& random, Pause& pause, DataFolders folders,
           std::function<double()> clock)
    : windows_(windows), table_(&NoTableAtAll()), dialogs_(dialogs), random_(random), pause_(pause),
      folders_(std::move(folders)), clock_(std::move(clock)) {}

void Game::SetTable(TableView* table) { table_ = table ? table : &NoTableAtAll(); }

void Game::AddObserver(GameEvents* observer) {
    if (observer) observers_.push_back(observer);
}

void Game::RemoveObserver(GameEvents* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Game::LoadMatch(const MatchData& match, std::array<std::string, 3> opponentFiles) {
    // Assigned, not replaced: the texts keep their storage, so seating a match in a loop (the
    // simulator seats thousands) allocates nothing.
    match_ = match;
    opponentFiles_ = std::move(opponentFiles);
    dobonCalled_ = false;
    dobonBy_ = 0;
    quitRequested_ = false;
}

}  // namespace pelmora

// Test doubles for the engine's collaborators, and helpers that build cards and hands in one line.
#pragma once

#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs.h"
#include "engine/game.h"
#include "engine/pause.h"
#include "engine/table_view.h"
#include "headless/headless_table.h"
#include "records/random.h"
#include "records/records.h"

namespace pelmora::testing {

// Returns the scripted values in order, then `fallback` for ever.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : values_(values) {}
    void Add(double value) { values_.push_back(value); }
    // A value that makes Roll() return `roll` (1..100).
    void AddRoll(int roll) { values_.push_back((roll - 1 + 0.5) / 100.0); }
    double Next() override;
    double fallback = 0.0;
    int taken = 0;

private:
    std::deque<double> values_;
};

// The message-box double of every test: the headless recording one, which records each box,
// answers each question from a script (Cancel once the script is used up) and counts the ends of
// the process, which return.
using FakeDialogs = headless::RecordingDialogs;
using headless::ShownMessage;

// Returns at once from every wait, first running the next scripted action if there is one.
class ScriptedPause final : public Pause {
public:
    void Wait(int milliseconds) override;
    void Cancel() override { ++cancels; }
    void Then(std::function<void()> action) { actions_.push_back(std::move(action)); }
    std::vector<int> waits;  // the interval of every wait
    int cancels = 0;

private:
    std::deque<std::function<void()>> actions_;
};

// Records every call as one line of text ("ShowTopCard SA", "SetSysMsg あなたの番です", ...) and
// keeps the state a test asks about most.
class RecordingView final : public TableView, public Windows {
public:
    void ShowPlayerHand(const CardStack& hand) override;
    void ShowEnemyHand(int seat, const CardStack& hand) override;
    void RevealEnemyHand(int seat, const CardStack& hand) override;
    void ShowTopCard(const Card& top) override;
    void KeepPreviousTop() override;
    void ShowTurnMark(int seat, bool drawPending) override;
    void HideTurnMark(int seat) override;
    void SetSysMsg(std::string_view text) override;
    void EnablePlayer(bool on, int handCount) override;
    void EnableTwos(const std::vector<int>& handSlots) override;
    void ShowFace(int box, const EnemyData& opponent) override;
    void SetSerifu(std::string_view text, std::string_view spoken) override;
    void SetHandTotal(std::string_view text) override;
    void SetDeckCount(std::string_view text) override;
    void SetNames(const std::array<std::string, 3>& opponents, const std::string& player) override;
    void EnableDobon(bool on) override;
    void ShowSuitChoice(bool shown) override;
    void ClearPreviousCard() override;
    TableView& OpenTable() override;
    void ShowTable() override;
    void EnableTable(bool on) override;
    void HideTableForQuit() override;
    void CloseTableAndQuit() override;
    void CloseTable() override;
    void ShowScoreSheet(const ScoreSheetTexts& texts) override;
    void CloseScoreSheet() override;
    void CloseStartup() override;
    void ShowStartup() override;

    std::vector<std::string> calls;
    std::string sysMsg, serifu, serifuSpoken, handTotal, deckCount;
    bool dobonEnabled = true, suitChoiceShown = false, tableEnabled = true, tableOpen = false;
    bool tableShown = false, quit = false, scoreSheetShown = false, startupShown = false;
    ScoreSheetTexts sheet;
    // Index of the first recorded call that starts with `prefix`, or -1.
    int Find(const std::string& prefix) const;
};

// A test name from a case's description: letters and digits, the rest as underscores.
inline std::string CaseName(const std::string& what) {
    std::string name;
    for (const char c : what) name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

// The number of the text a failed file operation carries; 0 for a success.
template <class T>
int TextOf(const Result<T>& result) {
    return result ? 0 : result.error().text;
}

// Card helpers: Card("SA"), Card("H10"), Card("DJ") by suit letter and rank mark.
Card C(const std::string& name);
// A pile of the named cards in slot order.
CardStack Pile(std::initializer_list<const char*> names);

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Seats three opponents and a player in the match: "Ako", "Bun", "Chie" at seats 0, 1, 2 and "Taro".
// Opponent speech lines are a letter of its name and the slot ("a0".."a19", "b0".., "c0"..). Every
// opponent has AimHigh 0, Timidity 0 and Carelessness 100, so with rolls of 1 it never aims high,
// never turns timid and never calls Dobon unless a test says so.
void SeatPlayers(MatchData& match);

// A Game wired to the test doubles in a temporary program folder that has its data folders, with
// its table open on the recording view and the players of SeatPlayers seated. The random source
// returns 0.0 once its script is used up; the clock returns `now`.
class GameRig {
public:
    GameRig();
    TempFolder folder;
    RecordingView view;
    FakeDialogs dialogs;
    ScriptedRandom random;
    ScriptedPause pause;
    double now = 45000.5;
    Game game;
    // The match as the game holds it.
    const MatchData& match() const { return game.Match(); }
    // Sets up the table: `edit` changes a copy of the match, which is then loaded whole
    // (Game::LoadMatch: no Dobon call or close request is left pending).
    template <class Edit>
    void Set(Edit&& edit) {
        MatchData m = game.Match();
        edit(m);
        game.LoadMatch(m);
    }
};

}  // namespace pelmora::testing

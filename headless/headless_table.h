// A table without a window: the TableView, Dialogs and Pause that let whole matches run with no
// screen, for the simulator, its benchmark and the fuzz targets.
//
// The table draws nothing. It keeps only what a driver has to ask: whether "ドボン" is enabled,
// whether the suit choice or the score sheet is up, whether the start-up screen has come back (the
// match has ended) and whether the match was saved and closed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/dialogs.h"
#include "engine/pause.h"
#include "engine/table_view.h"
#include "headless/human_seat_bot.h"

namespace pelmora::headless {

class HeadlessTable final : public TableView, public Windows {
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
    void EnableDobon(bool on) override { dobonEnabled = on; }
    void ShowSuitChoice(bool shown) override { suitChoiceShown = shown; }
    void ClearPreviousCard() override {}
    TableView& OpenTable() override { return *this; }
    void ShowTable() override {}
    void EnableTable(bool) override {}
    void HideTableForQuit() override {}
    void CloseTableAndQuit() override { quit = true; }
    void CloseTable() override {}
    void ShowScoreSheet(const ScoreSheetTexts&) override { scoreSheetShown = true; }
    void CloseScoreSheet() override { scoreSheetShown = false; }
    void CloseStartup() override { startupShown = false; }
    void ShowStartup() override { startupShown = true; }

    TableSight Sight() const { return {&dobonEnabled, &suitChoiceShown}; }

    bool dobonEnabled = false;     // "ドボン" may be pressed: an opponent has just played a card
    bool suitChoiceShown = false;  // the human has played a J and must name a suit
    bool scoreSheetShown = false;  // a round has been scored; the sheet waits for "閉じる"
    bool startupShown = false;     // the match has ended and the start-up screen is back
    bool quit = false;             // the match was saved and the table closed
};

// Message boxes that nobody sees; a question is answered with OK. The end of the process after an
// unreadable opponent file is only counted: the driver decides what to do.
class SilentDialogs final : public Dialogs {
public:
    void Message(const std::string&, MessageIcon) override {}
    bool Confirm(const std::string&) override { return true; }
    void EndProcess() override { ++endProcessCalls; }
    int endProcessCalls = 0;
};

// The pause after an opponent's turn returns at once, after letting the bot at the human's seat
// press "ドボン" if it wants to. An observer (a test, a check of the table) may look first.
class BotPause final : public Pause {
public:
    void Attach(HumanSeatBot* bot) { bot_ = bot; }
    void Wait(int milliseconds) override;
    // Runs in every wait before the bot, with the interval the game asked for.
    std::function<void(int milliseconds)> onWait;

private:
    HumanSeatBot* bot_ = nullptr;
};

}  // namespace pelmora::headless

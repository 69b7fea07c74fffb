// A table without a window: the TableView, Dialogs and Pause that let whole matches run with no
// screen, for the simulator, its benchmark and the fuzz targets; and the message boxes that keep
// what they were told, for the close-kill driver and the tests.
//
// The table draws nothing. It keeps only what a driver has to ask: whether "ドボン" is enabled,
// whether the suit choice or the score sheet is up, whether the start-up screen has come back (the
// match has ended) and whether the match was saved and closed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/pause.h"
#include "engine/table_view.h"
#include "engine/texts.h"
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
    void SetSerifu(std::string_view, std::string_view) override {}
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
    using Dialogs::Message;
    void Message(const std::string&, MessageIcon, const std::string&) override {}
    bool Confirm(const std::string&) override { return true; }
    void EndProcess() override { ++endProcessCalls; }
    int endProcessCalls = 0;
};

// A message box the game showed: its text, its icon and its details.
struct ShownMessage {
    std::string text;
    MessageIcon icon;
    std::string details = {};
};

// Message boxes that nobody sees but that keep, in order, every text with its icon and every
// question; each question is answered from `answers`, then with `unscriptedAnswer` (Cancel unless
// set). The end of the process is only counted, and returns. The close-kill driver reads from it
// which failure a start-up met; the tests read what the game told the user.
class RecordingDialogs final : public Dialogs {
public:
    using Dialogs::Message;
    void Message(const std::string& text, MessageIcon icon, const std::string& details) override {
        messages.push_back({text, icon, details});
        if (onMessage) onMessage(text);
    }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return unscriptedAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void EndProcess() override {
        if (endProcessCalls++ == 0) messagesBeforeEnd = static_cast<int>(messages.size());
    }

    // The texts of the boxes shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        texts.reserve(messages.size());
        for (const ShownMessage& m : messages) texts.push_back(m.text);
        return texts;
    }
    // Whether a box showed `text` with `icon`.
    bool Shown(const std::string& text, MessageIcon icon) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const ShownMessage& m) { return m.text == text && m.icon == icon; });
    }
    // Whether a box showed the text of `number` in the table of texts, with any icon.
    bool ShownText(int number) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const ShownMessage& m) { return m.text == LoadText(number); });
    }

    std::vector<ShownMessage> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    bool unscriptedAnswer = false;
    int endProcessCalls = 0;
    // How many messages had been shown when EndProcess was first called; -1 before.
    int messagesBeforeEnd = -1;
    // Runs inside Message() after the message is kept: a user action while a box is open.
    std::function<void(const std::string&)> onMessage;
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

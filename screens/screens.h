// The game's window flow: the table window, the score sheet, the start-up window and the about
// panel, opened and closed as the Game asks (Windows). The open table window is handed to the Game,
// which draws on it directly. Windows are made when they are opened and unloaded when they are
// closed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/table_view.h"
#include "storage/files.h"

namespace pelmora {
class Announcer;
class Chronicle;
class Dialogs;
class Game;
}

namespace pelmora::screens {

class AboutPanel;
class AnnouncementChannel;
class Voice;
class HistoryWindow;
class RulesWindow;
class SaveFileDialog;
class ScoreSheet;
class StartupWindow;
class TableWindow;
class TurnPause;

class Screens final : public QObject, public Windows {
public:
    Screens(Dialogs& dialogs, DataFolders folders);
    ~Screens() override;
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // The game the windows' buttons drive; set once, before any window opens. Its events are told
    // to a screen reader, or read aloud, from then on.
    void SetGame(Game& game);
    // The pause that the table's timTurn measures. A pause cut short by the application quitting
    // becomes a close request, so the match is saved.
    void SetPause(TurnPause* pause);
    // The game's history, which the 戦績 window reads; none by default (the window then shows no
    // record).
    void SetChronicle(Chronicle* chronicle) { chronicle_ = chronicle; }
    // The save dialog of the 戦績 window's export: Qt's own unless a test sets another.
    void SetSaveDialog(SaveFileDialog* dialog);

    // Ends the program's event loop; tests replace it.
    std::function<void()> quitProgram;

    // "読み上げ": every event at the table is read aloud through the voice (the desktop's speech
    // service unless makeVoice, set before, gives another), and no longer given to a screen reader.
    void SetSpeaking(bool on);
    bool Speaking() const;
    std::function<std::unique_ptr<Voice>()> makeVoice;

    // The windows that are open now (null when none).
    TableWindow* Table() const;
    ScoreSheet* Sheet() const;
    StartupWindow* Startup() const;
    AboutPanel* About() const;
    RulesWindow* Rules() const;
    HistoryWindow* History() const;
    // The table window was closed by the user during the opponents' turns and waits, hidden, for
    // the match to be saved.
    bool TableHiddenForQuit() const { return hiddenForQuit_; }

    // Shows the about panel, modeless.
    void ShowAbout();
    // Shows "遊び方", the rules of the game, modeless (F1 in any of the game's windows).
    void ShowRules();
    // Shows "戦績" for the player file `player`, modeless, read afresh.
    void ShowHistory(const std::string& player);

    // --- Windows.
    TableView& OpenTable() override;
    void ShowTable() override;
    void EnableTable(bool on) override;
    void HideTableForQuit() override;
    void CloseTableAndQuit() override;
    void ResumeAfterFailedSave() override;
    void CloseTable() override;
    void ShowScoreSheet(const ScoreSheetTexts& texts) override;
    void CloseScoreSheet() override;
    void CloseStartup() override;
    void ShowStartup() override;

protected:
    // F1 in any of the game's windows opens the rules.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unloads a window after the event that closed it has been handled.
    void Retire(QWidget* window);

    Dialogs& dialogs_;
    DataFolders folders_;
    Game* game_ = nullptr;
    std::unique_ptr<AnnouncementChannel> channel_;
    std::unique_ptr<Announcer> announcer_;
    TurnPause* pause_ = nullptr;
    QPointer<TableWindow> table_;
    QPointer<ScoreSheet> sheet_;
    QPointer<StartupWindow> startup_;
    QPointer<AboutPanel> about_;
    QPointer<RulesWindow> rules_;
    QPointer<HistoryWindow> history_;
    Chronicle* chronicle_ = nullptr;
    std::unique_ptr<SaveFileDialog> ownSaveDialog_;
    SaveFileDialog* saveDialog_ = nullptr;
    QPointer<QWidget> beforeRules_;  // the window F1 was pressed in
    std::vector<QPointer<QWidget>> retired_;
    bool hiddenForQuit_ = false;
    bool tableShown_ = false;  // the table window has been shown since it was opened
};

}  // namespace pelmora::screens

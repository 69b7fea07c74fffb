// The start-up window (frmSet): a new player chooses three opponents and starts a match, or a
// player file is picked, summarised and loaded to resume its saved match. Frames on the right-hand
// half are stacked so that each newly shown one covers the buttons of the frames behind it while
// their captions stay visible; the banner lies across the top and the explanation on the left.
// Only the frame in front takes input. The file lists keep each file name as its bytes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "records/records.h"
#include "storage/files.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelmora {
class Dialogs;
class Game;
}

namespace pelmora::screens {

class OpponentStrengths;
class PictureBox;

class StartupWindow final : public QWidget {
public:
    // The game's start-up operations do what the frames ask; the game closes the window (through
    // its view) when a match begins or is resumed.
    StartupWindow(Game& game, Dialogs& dialogs, DataFolders folders);

    // The load steps: fills the lists, or blocks the screen when the folder enemy is missing.
    void Load();

    // The player summary of a player file, seven lines; text 902 when it cannot be read.
    static QString Summary(const DataFolders& folders, const std::string& fileName);
    // An OLE date as the system's short date-and-time text; empty when it is no date.
    static QString DateTimeText(double oleDate);
    // What the opponent choice shows of opponent file `fileName`: the opponent's name, its
    // description and its league result (or that it is being computed).
    QString OpponentText(const std::string& fileName) const;

    // The program itself closes the window: the program goes on.
    void CloseByProgram();
    // Runs when the user closes the window with its close box: the program ends.
    std::function<void()> onUserClose;
    // Opens the 戦績 of a player file: the player list's context menu and its key (Ctrl+R).
    std::function<void(const std::string& player)> onShowHistory;

    PictureBox* Picture1 = nullptr;
    QLabel* lblSetsumei = nullptr;
    QGroupBox* FraStart = nullptr;
    std::array<QPushButton*, 2> cmdLN{};
    std::array<QLabel*, 2> Label1{};
    QGroupBox* fraWhatname = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtYourName = nullptr;
    QPushButton* cmdName = nullptr;
    QGroupBox* FraPlayer = nullptr;
    QListWidget* FilPlayer = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdLoadPlyFile = nullptr;
    QAction* actHistory = nullptr;  // FilPlayer's context menu: the chosen player's 戦績
    QGroupBox* FraEnemy = nullptr;
    QListWidget* FilEnemy = nullptr;
    QPushButton* cmdSetEnemy = nullptr;
    QGroupBox* FraisitOk = nullptr;
    std::array<QPushButton*, 2> CmdOk{};

    // The league results of the opponents in enemy, shown by the opponent choice.
    OpponentStrengths* strengths = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows a frame in front of the others and arranges the frames (below).
    void BringToFront(QGroupBox* frame);
    // Enables the front frame alone and makes "名前を入力" the default button while it is in front.
    void ArrangeFrames();
    void EnterName();
    void ChooseEnemies();
    void StartMatch();
    void CancelNewPlayer();
    void ShowSummary();
    // While "Choose Enemy" is in front: the current entry of FilEnemy in lblSetsumei.
    void ShowOpponent();
    void LoadPlayer();
    // The 戦績 of the current entry of FilPlayer; with none, asks for one as Load does.
    void ShowHistory();

    Game& game_;
    Dialogs& dialogs_;
    DataFolders folders_;
    bool closingByProgram_ = false;
};

// Sorts file names (bytes) as the lists show them: by their text ignoring case, then by their bytes.
void SortFileNames(std::vector<std::string>& names);

}  // namespace pelmora::screens

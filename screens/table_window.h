// The table window (frmMain), in which a round is played: the four seats with their cards, the
// opponents' names, faces and turn markers, the card on the table and the one before it, the speech
// and system message lines, the human's hand total and the cards left in the deck; the draw and
// Dobon buttons, the suit buttons after a J, and the menus for quitting, the speed and the about
// panel.
//
// The window is the table the engine draws on (TableView): the display operations draw what they
// are given; the buttons call the engine's human operations. Controls keep the names of the layout; arrays of like controls are indexed from 0,
// so a hand's card k is shown in slot k - 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QMainWindow>

#include "engine/announcer.h"
#include "engine/table_view.h"
#include "records/records.h"
#include "storage/files.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace pelmora {
class Dialogs;
class Game;
}

namespace pelmora::widgets {
class NotificationLabel;
}

namespace pelmora::screens {

using widgets::NotificationLabel;
class PictureBox;

inline constexpr int kSlots = 20;
static_assert(kSlots == pelmora::kHandLimit, "a hand shows one button per card it may hold");
using SlotButtons = std::array<QPushButton*, kSlots>;
using SlotBands = std::array<QWidget*, kSlots>;

// The table window's controls, by their names in the layout. The window keeps them to itself; tests
// read and press them through TableWindow::Controls().
struct TableControls {
    QWidget* client = nullptr;  // the client area below the menu bar
    SlotButtons Command1{}, Command2{}, Command3{}, Command4{};
    SlotBands Picture1{}, Picture2{}, Picture3{}, Picture4{};
    std::array<PictureBox*, 3> PctFace{};
    std::array<QWidget*, 3> pctTeban{};
    QGroupBox* Frame1 = nullptr;
    QWidget* pctBa = nullptr;
    QPushButton* cmdBa = nullptr;
    QWidget* pctBaB = nullptr;
    QPushButton* cmdBab = nullptr;
    QGroupBox* fraColor = nullptr;
    std::array<QPushButton*, 4> cmdColor{};
    PictureBox* Picture7 = nullptr;
    QPushButton* cmdcard = nullptr;
    PictureBox* Picture8 = nullptr;
    QPushButton* cmdDobon = nullptr;
    QLabel* lblE1name = nullptr;
    QLabel* lblE2name = nullptr;
    QLabel* lblE3name = nullptr;
    QLabel* lblPlayerName = nullptr;
    QLabel* lblSerifu = nullptr;
    QLabel* lblSysmsg = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblGokei = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblNokori = nullptr;
    std::array<QWidget*, 6> Line{};  // Line1..Line6
    QMenu* menGame = nullptr;
    QAction* menQuit = nullptr;
    QAction* menHistory = nullptr;  // the player's 戦績, after 終わる
    QMenu* menSpeed = nullptr;
    std::array<QAction*, 3> hayai{};
    QAction* slowest = nullptr;    // "とても遅い", after the three speeds
    QAction* menSpeak = nullptr;   // "読み上げ", last in the game menu
    NotificationLabel* notification = nullptr;  // what a screen reader is told, never seen
    QAction* mnuAbout = nullptr;
    QTimer* timTurn = nullptr;
};

class TableWindow final : public QMainWindow, public TableView, private TableControls {
public:
    // showAbout opens the about panel; the buttons and the close request go to the game.
    TableWindow(Game& game, Dialogs& dialogs, DataFolders folders, std::function<void()> showAbout);
    ~TableWindow() override;

    // --- TableView: what the engine draws on the table.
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

    // The program itself closes the window (the match was saved or has ended): no close request.
    void CloseByProgram();
    // Opens the 戦績 of the player at the table (the game menu's last item).
    std::function<void()> showHistory;
    // The timer that measures the pause after an opponent's turn.
    QTimer* TurnTimer() const { return timTurn; }

    // The keys that ask about the table (T, G, N, B, R) go to onAsk; "読み上げ" to onSpeak.
    std::function<void(TableQuestion)> onAsk;
    std::function<void(bool)> onSpeak;
    void SetSpeakChecked(bool on);
    NotificationLabel* Notification() const { return notification; }

    // The controls, for tests.
    const TableControls& Controls() const { return *this; }
    // The card buttons and bands of seat 0..3.
    const SlotButtons& Buttons(int seat) const;
    const SlotBands& Bands(int seat) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The digit keys: 1..9 and 0 play the hand's slots 1..10, or 1..4 name a suit after a J.
    void keyPressEvent(QKeyEvent* event) override;
    // ← and → on a card or suit button move to the next one of its row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the focus to the first shown, enabled card of the hand (none when no card is on).
    void FocusFirstCard();
    // Presses a button with a key as a click would, if it is shown and enabled.
    static bool Press(QPushButton* button);

    // An opponent's hand in its slots, face down or face up; slots beyond the hand are hidden.
    void DrawEnemyHand(int seat, const CardStack& hand, bool faceUp);
    // The hand's cards named for a screen reader: the card, its place, and whether it may be played.
    void NameHand();
    void NameOpponent(int seat);
    // Before the hand's cards or the suit buttons are disabled or hidden, the focus moves to the
    // card on the table, so that it neither rests on a dead control nor hops from card to card.
    void ParkFocus();

    void BuildSlots();
    void BuildTable();
    void BuildLabels();
    void BuildMenus();
    void Quit();
    void SetSpeed(int item);

    Game& game_;
    Dialogs& dialogs_;
    DataFolders folders_;
    std::function<void()> showAbout_;
    bool closingByProgram_ = false;
    CardStack hand_;                       // the human's hand as last shown
    Card top_{};                           // the card on the table as last shown
    bool haveTop_ = false;
    std::array<std::string, 3> names_{};   // the opponents' names
    std::array<int, 3> counts_{};          // the cards each opponent holds
};

}  // namespace pelmora::screens

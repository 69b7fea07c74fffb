// What the window tests share: a whole game wired to the real windows in a
// temporary program folder, and helpers to write its files and to click as a user would.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include "engine/game.h"
#include "screens/screens.h"
#include "screens/turn_pause.h"
#include "support/fakes.h"

namespace pelmora::screens::testing {

// One game on the real windows, in a temporary program folder with the four data folders.
class Rig {
public:
    enum class PauseKind { Scripted, EventLoop };
    explicit Rig(PauseKind pause = PauseKind::Scripted);
    ~Rig();

    pelmora::testing::TempFolder folder;
    DataFolders folders;
    pelmora::testing::FakeDialogs dialogs;
    pelmora::testing::ScriptedRandom random;
    pelmora::testing::ScriptedPause scriptedPause;
    TurnPause turnPause;
    double now = 45000.5;  // 2023-03-15 12:00
    Screens screens;
    Game game;
    int quits = 0;  // times the program would have ended

    // Opponent files in enemy, each named by its opponent: never aims high, never timid, never
    // calls Dobon.
    void WriteOpponents(std::initializer_list<const char*> names);
    // Seats three opponents ("Ako", "Bun", "Chie") and the player "Taro" and deals a round.
    void StartMatch();
    // Replaces the dealt cards with known ones (loading the changed match) and redraws the table;
    // the human is to move.
    void SetCards(const CardStack& player, const Card& top, const CardStack& e0, const CardStack& e1,
                  const CardStack& e2, const CardStack& deck);
    TableWindow* table() const { return screens.Table(); }
    // Changes the table: `edit` changes a copy of the match, which is then loaded whole (nothing is
    // redrawn).
    template <class Edit>
    void Set(Edit&& edit) {
        MatchData m = game.Match();
        edit(m);
        game.LoadMatch(m);
    }
};

// A click with the left mouse button in the middle of a widget.
void Click(QWidget* widget);
// A click on the entry of a file list that shows `text`.
void ClickEntry(QListWidget* list, const QString& text);
// Lets deferred deletions and posted events run.
void Settle();

// Holds a key down as a keyboard does: its press, then an auto-repeated release and press for as
// long as `held(repeats so far)` says, then its release. Each event goes to the widget that has the
// focus at that moment (else the active window), as the keyboard's would, and `gapMs` of the event
// loop run before each repeat, so that timers tick while the key is held.
void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool(int repeats)>& held,
             int gapMs = 0);
// The same with a fixed number of repeats.
void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, int gapMs = 0);

// A widget's place and size inside its container's client area, in pixels.
QRect PlaceOf(const QWidget* widget);

// Prepares the platform (offscreen unless one is set) before the QApplication exists, and the
// application font afterwards.
void PreparePlatform();
void PrepareApplication();

}  // namespace pelmora::screens::testing

// A Qt Test main() that runs offscreen unless QT_QPA_PLATFORM is set.
#define PELMORA_SCREENS_TEST_MAIN(TestClass)                      \
    int main(int argc, char* argv[]) {                            \
        pelmora::screens::testing::PreparePlatform();             \
        QApplication app(argc, argv);                             \
        pelmora::screens::testing::PrepareApplication();          \
        TestClass test;                                           \
        return QTest::qExec(&test, argc, argv);                   \
    }

/*
 * Builds the rig and the helpers that the window tests share. The Rig constructor wires a Game to
 * the real Screens over a temporary folder, with either a scripted pause or a TurnPause.
 * StartMatch deals a round, and SetCards then swaps in known cards and redraws the table, so
 * SetCards needs a table from an earlier StartMatch. Click, ClickEntry and HoldKey drive widgets
 * through QTest events, Settle flushes pending deletions, and PlaceOf measures geometry.
 * PreparePlatform must run before the QApplication exists and PrepareApplication after it.
 */
#include "screens_rig.h"

#include <filesystem>

#include <QStyleFactory>

#include "screens/controls.h"
#include "screens/table_window.h"
#include "storage/files.h"
#include "widgets/application.h"

namespace pelmora::screens::testing {

// Members are built in their declaration order, so the folder exists before folders, and dialogs,
// random and both pauses exist before screens and game. The game holds the chosen pause for its
// whole life. The clock lambda reads `now` on every call, so a test can move time by assigning it.
Rig::Rig(PauseKind pause)
    : folders(folder.path()),
      screens(dialogs, folders),
      game(screens, dialogs, random,
           pause == PauseKind::Scripted ? static_cast<Pause&>(scriptedPause) : static_cast<Pause&>(turnPause),
           folders, [this] { return now; }) {
    // The screens expect all four data folders; a test that needs one missing removes it
    // afterwards.
    for (const auto& sub : {folders.Enemy(), folders.Players(), folders.Games(), folders.Pictures()}) {
        std::filesystem::create_directories(sub);
    }
    // Links the screens back to the game, which could only happen once both members were built.
    screens.SetGame(game);
    // Only the EventLoop kind hands the TurnPause to the screens; with Scripted the game alone
    // holds the scripted pause.
    if (pause == PauseKind::EventLoop) screens.SetPause(&turnPause);
    // Counts the program's end instead of ending the process, so tests can check `quits`.
    screens.quitProgram = [this] { ++quits; };
}

// Runs queued deletions while screens and game still exist, before the members are destroyed.
Rig::~Rig() { Settle(); }

void Rig::WriteOpponents(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        EnemyData enemy;
        enemy.Name = name;
        for (std::size_t slot = 0; slot < enemy.Serifu.size(); ++slot) {
            // Each line is the name plus its slot, e.g. "Ako0", "Ako1", so every line is distinct
            // and shows who said it.
            enemy.Serifu[slot] = std::string(name) + std::to_string(slot);
        }
        enemy.Carelessness = 100;
        std::string error;
        // A file that cannot be written aborts the whole run, since no test can go on without it.
        if (!WriteEnemyFile(folders.Enemy() / name, enemy, &error)) qFatal("cannot write opponent: %s", error.c_str());
    }
}

void Rig::StartMatch() {
    MatchData seated;
    pelmora::testing::SeatPlayers(seated);
    // Clears each face file so the seated match names no picture in the temporary folder.
    for (EnemyData& e : seated.Enemies) e.FaceFile.clear();
    game.LoadMatch(seated);
    game.StartRound();
}

void Rig::SetCards(const CardStack& player, const Card& top, const CardStack& e0, const CardStack& e1,
                   const CardStack& e2, const CardStack& deck) {
    MatchData m = game.Match();
    m.Player.Hand = player;
    m.Top = top;
    m.Enemies[0].Hand = e0;
    m.Enemies[1].Hand = e1;
    m.Enemies[2].Hand = e2;
    m.Deck = deck;
    // An empty discard pile and the human's turn make the loaded match start from a known state.
    m.Discard = CardStack{};
    m.Turn = kHumanSeat;
    game.LoadMatch(m);
    // LoadMatch does not redraw, so every shown part of the table is set again below from the
    // copy.
    TableWindow* t = table();
    t->ShowPlayerHand(m.Player.Hand);
    for (int seat = 0; seat < 3; ++seat) t->ShowEnemyHand(seat, OpponentAt(m, seat).Hand);
    t->ShowTopCard(m.Top);
    t->EnablePlayer(true, m.Player.Hand.Size());
    t->SetHandTotal(std::to_string(HandSum(m.Player.Hand)));
}

void Click(QWidget* widget) {
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName() + QStringLiteral(" is not visible")));
    // The point is in the widget's own coordinates, so it lands mid-widget whatever its place.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void ClickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is required; a missing or doubled entry fails instead of clicking the
    // wrong one.
    QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("no entry ") + text));
    const QRect where = list->visualItemRect(found.front());
    // Items are painted on the viewport and visualItemRect is in its coordinates, so the click
    // goes there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where.center());
}

void Settle() {
    // Deferred deletions are sent explicitly first, then all other posted events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

void SendKey(bool press, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat) {
    QWidget* target = QApplication::focusWidget();
    // Falls back to the active window when no widget holds the focus, as a keyboard would.
    if (!target) target = QApplication::activeWindow();
    QVERIFY2(target, "no window takes the keys");
    const char ascii = QTest::keyToAscii(key);
    // Keys with no ASCII form get empty text.
    const QString text = ascii != 0 ? QString(QChar::fromLatin1(ascii)) : QString();
    QTest::simulateEvent(target, press, key, modifiers, text, repeat);
}

}  // namespace

void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool(int repeats)>& held, int gapMs) {
    SendKey(true, key, modifiers, false);
    // `held` is asked before each repeat with the count so far; with the fixed form and 3 repeats
    // that is one press, three release and press pairs, then one release.
    for (int repeats = 0; held(repeats); ++repeats) {
        // Waiting runs the event loop, so timers tick and the focus can move between repeats.
        if (gapMs > 0) QTest::qWait(gapMs);
        SendKey(false, key, modifiers, true);
        SendKey(true, key, modifiers, true);
    }
    SendKey(false, key, modifiers, false);
}

void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, int gapMs) {
    HoldKey(key, modifiers, [repeats](int done) { return done < repeats; }, gapMs);
}

QRect PlaceOf(const QWidget* widget) {
    QRect place = widget->geometry();
    // Children of a PictureBox are measured from inside its frame: with a frame width of 1, a
    // geometry x of 1 becomes 0.
    if (const auto* box = dynamic_cast<const PictureBox*>(widget->parentWidget())) {
        place.translate(-box->frameWidth(), -box->frameWidth());
    }
    return place;
}

void PreparePlatform() {
    // An explicitly chosen platform is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void PrepareApplication() {
    // Fusion gives the same widget metrics on every platform.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    widgets::UseApplicationFont();
    // Closing the sheet or the start-up window must not end the test application.
    QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace pelmora::screens::testing

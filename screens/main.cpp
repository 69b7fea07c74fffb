// Pelmora: Dobon for one human against three computer opponents. Starts with the start-up window;
// everything else follows from the user's clicks.
#include <chrono>
#include <cstdint>

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include "chronicle/chronicle.h"
#include "engine/game.h"
#include "records/random.h"
#include "screens/screen_dialogs.h"
#include "screens/screens.h"
#include "screens/turn_pause.h"
#include "widgets/application.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setDesktopFileName(QStringLiteral("org.pelmora.Pelmora"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    pelmora::widgets::UseJapaneseStandardDialogs();
    pelmora::widgets::UseApplicationFont();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/pelmora.png")));
    // The program ends when the start-up window is closed or a match has been saved, not when
    // the last window happens to go away between two windows.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    pelmora::SeededRandom random(seed);
    pelmora::screens::QtDialogs dialogs;
    // A user folder that cannot be made is reported as any data folder that cannot be made, with the
    // folder and the reason as the box's details; the start-up screen then finds no opponents and
    // says so.
    const pelmora::DataHome home = pelmora::widgets::StartDataHome();
    pelmora::widgets::TellDataHomeFailure(home, QString::fromLatin1(pelmora::screens::kProgramTitle));
    const pelmora::DataFolders folders(home.folder);

    // The match history, beside the four folders: opened and written on a thread of its own. It is
    // made before the game, so that it outlives its place among the game's observers, and its
    // destructor writes what is still queued after the last window has gone.
    pelmora::Chronicle chronicle(pelmora::HistoryStore::FileIn(folders.Root()), pelmora::NowAsOleDate, &dialogs);
    pelmora::screens::TurnPause pause;
    pelmora::screens::Screens screens(dialogs, folders);
    pelmora::Game game(screens, dialogs, random, pause, folders);
    game.AddObserver(&chronicle);
    screens.SetGame(game);
    screens.SetPause(&pause);
    // "--speak": read every event at the table aloud from the start, as the "読み上げ" menu item does.
    if (QCoreApplication::arguments().contains(QStringLiteral("--speak"))) screens.SetSpeaking(true);
    screens.SetChronicle(&chronicle);

    screens.ShowStartup();
    return QApplication::exec();
}

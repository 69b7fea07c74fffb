// How much CPU the game uses while opponents move: a real table window (offscreen unless a display
// is given) plays rounds in which the human only draws, so every turn of the run is followed by the
// pause after an opponent's turn. Prints the CPU time used against the wall-clock time and fails
// when it exceeds the limit (default 1 % of one core).
//
// usage: pelmora_pause_cpu [seconds=10] [limit-percent=1]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "engine/game.h"
#include "headless/headless_table.h"
#include "records/random.h"
#include "screens/screens.h"
#include "screens/table_window.h"
#include "screens/turn_pause.h"
#include "storage/files.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

pelmora::EnemyData Opponent(const std::string& name) {
    pelmora::EnemyData enemy;
    enemy.Name = name;
    for (int i = 0; i < pelmora::kSerifuSlots; ++i) enemy.Serifu[static_cast<std::size_t>(i)] = name + std::to_string(i);
    enemy.Carelessness = 100;
    return enemy;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double limit = argc > 2 ? std::atof(argv[2]) : 1.0;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir folder;
    const pelmora::DataFolders folders(folder.path().toStdString());
    std::filesystem::create_directories(folders.Players());

    // Message boxes would wait for a user: this run shows none.
    pelmora::headless::SilentDialogs dialogs;
    pelmora::screens::TurnPause pause;
    pelmora::screens::Screens screens(dialogs, folders);
    pelmora::SeededRandom random(20260101);
    pelmora::Game game(screens, dialogs, random, pause, folders);
    screens.SetGame(game);
    screens.SetPause(&pause);
    screens.quitProgram = [] {};

    const auto seat = [&game] {
        pelmora::MatchData match;
        match.Enemies = {Opponent("A"), Opponent("B"), Opponent("C")};
        match.Player.Name = "bench";
        game.LoadMatch(match);
        game.StartRound();
    };
    seat();

    // Warm up: the first paint of the window is not part of the opponents' turns.
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    double waited = 0.0;
    while (waited < seconds) {
        if (screens.Sheet()) {
            // A round has ended: on to the next one (a new match once a total passes 500).
            game.CloseScoreSheet();
            if (!screens.Table()) seat();
        } else {
            game.PlayerDraw();  // the human draws; then every opponent moves and pauses
        }
        waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double percent = 100.0 * cpu / waited;
    std::printf("pause_cpu: %.2f s of opponents' turns with %d ms pauses: %.3f s CPU = %.2f %% of one core (limit %.2f %%)\n",
                waited, game.TurnInterval(), cpu, percent, limit);
    return percent <= limit ? 0 : 1;
}

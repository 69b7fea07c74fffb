// How long the 戦績 window takes to open on a long history: from the request (the menu item) until
// the window is shown and painted with its figures, its opponents' table and both charts. The
// history is made by pelmora-sim --history (10,000 matches by default) unless one is given; the
// history file is opened beforehand, as the game opens it on its own thread at start. Each run
// builds the window anew. The goal: at most 300 ms.
//
// usage: pelmora_history_window_bench [--history FILE --player NAME] [--matches N] [benchmark flags]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineSeries>
#include <QTemporaryDir>

#include "chronicle/chronicle.h"
#include "headless/headless_table.h"
#include "screens/history_window.h"
#include "screens/screens.h"

namespace {

std::filesystem::path gHistory;
std::string gPlayer;
std::filesystem::path gDataFolder;

void OpenHistoryWindow(benchmark::State& state) {
    pelmora::headless::RecordingDialogs dialogs;
    pelmora::Chronicle chronicle(gHistory, [] { return 45000.5; }, &dialogs);
    chronicle.State();  // opened, as the game has it open long before the window
    const pelmora::DataFolders folders(gDataFolder);
    long long points = 0;
    for (auto _ : state) {
        auto screens = std::make_unique<pelmora::screens::Screens>(dialogs, folders);
        screens->SetChronicle(&chronicle);
        screens->ShowHistory(gPlayer);
        pelmora::screens::HistoryWindow* window = screens->History();
        QCoreApplication::processEvents();
        window->repaint();  // painted whole, charts and all, before the clock stops
        state.PauseTiming();
        if (!window->figuresPanel->isVisible()) {
            state.SkipWithError("the window shows no figures");
            break;
        }
        points = window->trendSeries->count();
        screens.reset();  // closing the window is not part of opening it
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["trend_points"] = static_cast<double>(points);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> rest{argv[0]};
    long long matches = 10000;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--history" && i + 1 < argc) {
            gHistory = argv[++i];
        } else if (word == "--player" && i + 1 < argc) {
            gPlayer = argv[++i];
        } else if (word == "--matches" && i + 1 < argc) {
            matches = std::atoll(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    QTemporaryDir temporary;
    gDataFolder = temporary.path().toStdString();
    if (gHistory.empty()) {
        // A known history: the bundled opponents, the player playing as ウメばあ.
        gHistory = gDataFolder / "history.sqlite";
        gPlayer = "ウメばあ";
        const std::string enemy = PELMORA_ENEMY_DIR;
        const std::string command = std::string("'") + PELMORA_SIM_TOOL + "' --matches " + std::to_string(matches) +
                                    " --seed 1 --history '" + gHistory.string() + "' '" + enemy + "/くまごろう' '" +
                                    enemy + "/ミケ' '" + enemy + "/ロボ太' '" + enemy + "/ウメばあ' > /dev/null";
        std::fprintf(stderr, "making %lld matches of history with pelmora-sim...\n", matches);
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "pelmora-sim failed\n");
            return 1;
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RegisterBenchmark("OpenHistoryWindow", OpenHistoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

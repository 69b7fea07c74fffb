// How long Pelmora takes from its start until the start-up window is shown, and the memory it peaks
// at meanwhile, with and without a hostile league cache in the data folder: a well-formed
// league.txt of 47 MB (600,000 lines naming files that are not there), as another program or a
// damaged disk may leave it, in a folder with the ten bundled opponents. The goal: a start with it is
// as quick and as small as one without.
//
// Each start is a process of its own (this program run again with --start FOLDER), set up as
// Pelmora's main() sets itself up, that reports once the start-up window is exposed and ends. The
// time runs from the fork to that report; the peak is the process's maximum resident set.
//
// usage: pelmora_startup_cache [STARTS=7]    (QT_QPA_PLATFORM: offscreen unless set; xcb under Xvfb)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>

#include "engine/game.h"
#include "records/random.h"
#include "screens/screen_dialogs.h"
#include "screens/screens.h"
#include "screens/turn_pause.h"
#include "widgets/application.h"

namespace fs = std::filesystem;

namespace {

// The start of Pelmora in `folder`, until the start-up window is exposed; then the process ends.
int Start(int argc, char* argv[], const fs::path& folder) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    pelmora::widgets::UseJapaneseStandardDialogs();
    pelmora::widgets::UseApplicationFont();
    QApplication::setQuitOnLastWindowClosed(false);
    pelmora::SeededRandom random(1);
    pelmora::screens::QtDialogs dialogs;
    const pelmora::DataFolders folders(folder);
    pelmora::screens::TurnPause pause;
    pelmora::screens::Screens screens(dialogs, folders);
    pelmora::Game game(screens, dialogs, random, pause, folders);
    screens.SetGame(game);
    screens.SetPause(&pause);
    screens.ShowStartup();
    for (;;) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("frmSet") && w->windowHandle() && w->windowHandle()->isExposed()) {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

struct Measure {
    double milliseconds = 0;
    long peakKiB = 0;
};

// One start in `folder` as a child process.
Measure TimeStart(const char* self, const fs::path& folder) {
    int out[2];
    if (::pipe(out) != 0) std::exit(2);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(self, self, "--start", folder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(out[1]);
    char line[16] = {};
    const ssize_t got = ::read(out[0], line, sizeof line - 1);
    const auto shown = std::chrono::steady_clock::now();
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (got <= 0 || std::string(line) != "shown\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_cache: a start failed (status %d)\n", status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(shown - begin).count(), usage.ru_maxrss};
}

// A data folder with the bundled opponents and faces.
fs::path MakeFolder(const fs::path& root, const std::string& name) {
    const fs::path folder = root / name;
    for (const char* sub : {"enemy", "p", "dobondata", "GameData"}) fs::create_directories(folder / sub);
    for (const char* sub : {"enemy", "p"}) {
        for (const auto& e : fs::directory_iterator(fs::path(PELMORA_PROGRAM_DIR) / sub)) {
            fs::copy_file(e.path(), folder / sub / e.path().filename());
        }
    }
    return folder;
}

// 600,000 well-formed lines of about 79 bytes that name files the folder does not hold.
void WriteHostileCache(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "pelmora-league 2\n";
    for (int k = 1; k <= 600000; ++k) {
        out << k << "\t2.5000\t0.0500\t600000\t1036\t1700000000000000000\topponent-elsewhere-" << k << "\n";
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--start") {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return Start(argc, argv, argv[2]);
    }
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char temp[] = "/tmp/pelmora-startup-XXXXXX";
    if (!::mkdtemp(temp)) return 2;
    const fs::path root(temp);
    const fs::path plain = MakeFolder(root, "without");
    const fs::path hostile = MakeFolder(root, "hostile");
    WriteHostileCache(hostile / "league.txt");
    std::printf("hostile cache: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(hostile / "league.txt")));

    struct Case {
        const char* name;
        fs::path folder;
        std::vector<Measure> runs;
    };
    std::vector<Case> cases{{"no cache", plain, {}}, {"hostile 47 MB cache", hostile, {}}};
    // The two cases take turns, so that a change in the machine's load falls on both.
    for (int k = 0; k < starts; ++k) {
        for (Case& c : cases) {
            // The start ends before the league it began in the background can write a cache, so
            // every start finds the folder as it was made.
            c.runs.push_back(TimeStart(argv[0], c.folder));
        }
    }
    std::printf("%-22s %12s %12s %12s\n", "start-up window", "median ms", "best ms", "peak MiB");
    for (Case& c : cases) {
        std::vector<double> times;
        long peak = 0;
        for (const Measure& m : c.runs) {
            times.push_back(m.milliseconds);
            peak = std::max(peak, m.peakKiB);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-22s %12.1f %12.1f %12.1f\n", c.name, times[times.size() / 2], times.front(), peak / 1024.0);
    }
    fs::remove_all(root);
    return 0;
}

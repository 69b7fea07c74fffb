// How long Tarvok's form keeps the user waiting while its strength strip rates the opponent: a key
// typed into the description box is measured from its posting to the box's text change, and a 10 ms
// timer measures how late the event loop serves it, first with the strip idle and then while a
// rating of the bundled opponents runs in the background.
//
//   pelmora_strip_latency [PROGRAM_FOLDER]   (default: the build's program folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "editor/strength_strip.h"
#include "widgets/application.h"
#include "widgets/text.h"

namespace {

struct Samples {
    std::vector<double> keys;    // ms from a posted key to the text change
    std::vector<double> ticks;   // ms a 10 ms timer came late
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void Report(const char* what, const Samples& s) {
    std::printf("%-22s keys %3zu: median %6.2f ms, max %6.2f ms | timer late: median %6.2f ms, max %6.2f ms\n", what,
                s.keys.size(), Percentile(s.keys, 0.5), Percentile(s.keys, 1.0), Percentile(s.ticks, 0.5),
                Percentile(s.ticks, 1.0));
}

// Types into `box` every 30 ms and measures, until `done` says stop.
template <class Done>
Samples Measure(QLineEdit* box, Done done) {
    Samples s;
    QElapsedTimer clock;
    clock.start();
    qint64 posted = -1;
    QObject::connect(box, &QLineEdit::textChanged, box, [&] {
        if (posted >= 0) s.keys.push_back(static_cast<double>(clock.nsecsElapsed() - posted) / 1e6);
        posted = -1;
    });
    QTimer typer;
    typer.setInterval(30);
    QObject::connect(&typer, &QTimer::timeout, box, [&] {
        if (posted >= 0) return;
        posted = clock.nsecsElapsed();
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    });
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    qint64 last = clock.nsecsElapsed();
    QObject::connect(&ticker, &QTimer::timeout, box, [&] {
        const qint64 now = clock.nsecsElapsed();
        s.ticks.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - 10.0));
        last = now;
    });
    typer.start();
    ticker.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    box->disconnect(box);
    return s;
}

class NoDialogs final : public tarvok::FileDialogs {
public:
    std::optional<QString> Open(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> Save(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};
class NoMessages final : public tarvok::MessageBoxes {
public:
    using tarvok::MessageBoxes::Show;
    void Show(QWidget*, const QString&, pelmora::MessageIcon, const QString&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::filesystem::path folder =
        argc > 1 ? pelmora::widgets::PathFromText(QString::fromLocal8Bit(argv[1])) : std::filesystem::path(PELMORA_PROGRAM_DIR);
    NoDialogs dialogs;
    NoMessages messages;
    tarvok::EditorWindow window(folder, dialogs, messages);
    window.show();
    QLineEdit* box = window.Text1[1];
    box->setFocus();

    // The first rating, at start, is let finish.
    while (window.lblStrength->Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("%s\n", qPrintable(window.lblStrength->text()));

    QElapsedTimer idle;
    idle.start();
    Report("strip idle (2 s)", Measure(box, [&] { return idle.elapsed() > 2000; }));

    window.HScroll1[3]->setValue(100);
    QElapsedTimer run;
    run.start();
    const Samples busy = Measure(box, [&] { return !window.lblStrength->Busy(); });
    std::printf("rating took %lld ms: %s\n", static_cast<long long>(run.elapsed()), qPrintable(window.lblStrength->text()));
    Report("strip rating", busy);
    return 0;
}

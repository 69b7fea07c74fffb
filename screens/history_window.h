// "戦績": a player's history in a window of its own. The placings the player file keeps come first
// (the player file is the truth for them); below them the figures of the matches the history has
// recorded: matches, places with their rates and the average place, the best and worst totals, the
// longest run of first places, the rounds and how they ended, the points per round; a table of how
// each opponent fares against the player (by name, and by file where known); a chart of the average
// place over the player's matches (a moving window) and one of the places. A player the history has
// no record of shows "記録なし" there. The rows can be written out as CSV through the save dialog,
// and the player's history deleted after a question.
//
// Opened from the table's menu for the player at the table and from the start-up screen's player
// list for the chosen player; F1 opens "遊び方" from it as from every window of the game.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QPointF>
#include <QWidget>

#include "storage/files.h"

class QBarSet;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QValueAxis;

namespace pelmora {
class Chronicle;
class Dialogs;
}

namespace pelmora::screens {

// The save dialog the window asks where the CSV goes; tests answer it.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    // A save dialog titled `title` that proposes `proposedName` in `folder`, showing the files that
    // the Qt name filter `filter` matches. Returns the path chosen, as the system names it, or
    // nullopt when cancelled.
    virtual std::optional<std::filesystem::path> Save(QWidget* parent, const QString& title, const QString& filter,
                                                      const QString& folder, const QString& proposedName) = 0;
};

// Qt's own save dialog (Japanese like the rest of the program), which asks before replacing a file.
class QtSaveFileDialog final : public SaveFileDialog {
public:
    std::optional<std::filesystem::path> Save(QWidget* parent, const QString& title, const QString& filter,
                                              const QString& folder, const QString& proposedName) override;
};

// The points of the trend chart: the moving average of `places` (the places of the finished
// matches, oldest first) over `window` matches (fewer at the start), at match numbers 1, 2, ...;
// at most about `maxPoints` of them, evenly spread, the last always among them.
QList<QPointF> TrendPoints(const std::vector<double>& places, int window, int maxPoints);
// The moving window for `matches` finished matches: ten, or a twentieth of them when that is more.
int TrendWindowFor(int matches);

class HistoryWindow final : public QWidget {
public:
    // `chronicle`: the game's history (null: none, which reads as no record). Messages and the
    // reset's question go through `dialogs`; the CSV's place is asked of `saveDialog`.
    HistoryWindow(Chronicle* chronicle, DataFolders folders, Dialogs& dialogs, SaveFileDialog& saveDialog);

    // Shows the history of the player file `player`, read afresh.
    void ShowPlayer(const std::string& player);
    const std::string& Player() const { return player_; }

    // The figures, each a label of its own, by what it shows.
    struct Figures {
        QLabel* matches = nullptr;
        std::array<QLabel*, 4> places{};
        QLabel* averagePlace = nullptr;
        QLabel* bestTotal = nullptr;
        QLabel* worstTotal = nullptr;
        QLabel* firstRun = nullptr;
        QLabel* rounds = nullptr;
        QLabel* roundsOut = nullptr;
        QLabel* roundsDobon = nullptr;
        QLabel* roundsDobonLost = nullptr;
        QLabel* roundPoints = nullptr;
    };

    QLabel* lblPlacings = nullptr;  // the player file's placings
    QLabel* lblSince = nullptr;     // what the figures below count
    QLabel* lblNoRecord = nullptr;  // 記録なし, or that the history cannot be read now
    QWidget* figuresPanel = nullptr;
    Figures figures;
    QTreeWidget* lstOpponents = nullptr;  // an opponent a row, its files below it
    QChartView* chtTrend = nullptr;
    QLineSeries* trendSeries = nullptr;
    QValueAxis* trendAxisX = nullptr;
    QChartView* chtPlaces = nullptr;
    QBarSet* placeSet = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    // Reads the history and the player file again and fills every part.
    void Refresh();
    void Export();
    void Reset();

    Chronicle* chronicle_;
    DataFolders folders_;
    Dialogs& dialogs_;
    SaveFileDialog& saveDialog_;
    std::string player_;
};

}  // namespace pelmora::screens

/*
 * Shows one player's recorded history in its own window. Build creates every widget once.
 * ShowPlayer stores the player file name and calls Refresh, which reads the player file's placings
 * and the chronicle's figures and fills the labels, the opponents tree and both charts. Export and
 * Reset act through the chronicle and the injected dialogs, and Reset refreshes the window
 * afterwards. The trend line comes from TrendPoints, a moving average thinned to about
 * kTrendPoints points.
 */
#include "screens/history_window.h"

#include <algorithm>
#include <cmath>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "chronicle/chronicle.h"
#include "engine/dialogs.h"
#include "engine/texts.h"
#include "screens/controls.h"

namespace pelmora::screens {

namespace {

constexpr int kTrendPoints = 600;  // a line of more points than this shows nothing more on the chart

QString Text(int number) { return FromUtf8(LoadText(number)); }

QString Text(int number, std::initializer_list<std::string_view> arguments) {
    return FromUtf8(LoadText(number, arguments));
}

std::string Number(std::int64_t value) { return std::to_string(value); }

// Fixed-point formatting with the given number of decimals: 2.0854 with 2 decimals gives "2.09".
std::string Decimal(double value, int decimals) { return QString::number(value, 'f', decimals).toStdString(); }

// An average place ("2.09位"), or the sign of a figure with nothing to be computed from.
QString PlaceText(const std::optional<double>& place) {
    // A figure absent from the history shows the "none" text instead of a number.
    return place ? Text(kTextHistoryPlaceNumber, {Decimal(*place, 2)}) : Text(kTextHistoryNone);
}

QString PointsText(const std::optional<double>& points, int decimals) {
    return points ? Text(kTextHistoryPoints, {Decimal(*points, decimals)}) : Text(kTextHistoryNone);
}

// A caption and the label that shows its figure, in row `row`, pair `column` of the grid. The
// figure is named by its caption for a screen reader.
QLabel* AddFigure(QGridLayout* grid, int row, int column, int caption, const char* name) {
    // The caption ends in a full-width colon, to match the Japanese texts.
    auto* label = new QLabel(Text(caption) + QStringLiteral("："));
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setAccessibleName(Text(caption));
    // The figure can be selected with the mouse and copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Pair `column` takes grid columns 2·column and 2·column+1; pair 1 puts its caption in column
    // 2 and its value in column 3. Build stretches only the value columns, 1 and 3.
    grid->addWidget(label, row, 2 * column);
    grid->addWidget(value, row, 2 * column + 1);
    return value;
}

// Ticks at whole numbers on an axis of counts from `low` to `high`: 1, 2 or 5 times a power of
// ten apart, about four to eight of them.
void WholeTicks(QValueAxis* axis, double low, double high) {
    // Each pass takes the smallest of ×2, ×5 or ×10 that brings the tick count to eight or fewer,
    // so the step stays 1, 2 or 5 times a power of ten. For a range of 1 to 45 (44 wide), ×2 gives
    // 22 ticks and ×5 gives 8.8, so the step becomes 10 and gives 4.4. For 1 to 30, ×5 gives 5.8
    // and the step becomes 5. A range of 8 or less keeps a step of 1.
    double step = 1.0;
    while ((high - low) / step > 8.0) {
        if ((high - low) / (step * 2.0) <= 8.0) {
            step *= 2.0;
        } else if ((high - low) / (step * 5.0) <= 8.0) {
            step *= 5.0;
        } else {
            step *= 10.0;
        }
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    // The anchor at zero puts ticks on multiples of the step (10, 20, 30) rather than counting
    // from `low` (1, 11, 21).
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setRange(low, high);
}

}  // namespace

std::optional<std::filesystem::path> QtSaveFileDialog::Save(QWidget* parent, const QString& title,
                                                            const QString& filter, const QString& folder,
                                                            const QString& proposedName) {
    QFileDialog dialog(parent, title, folder);
    // Qt's own dialog, which speaks Japanese like the rest of the program.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // A name typed without an extension gets ".csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposedName);
    // Cancelling gives nullopt, and the caller then writes nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return widgets::PathFromText(chosen.front());
}

// Ten matches up to 219 matches, since 219 / 20 = 10; at 500 matches the window is 25. Zero or
// negative counts also give 10.
int TrendWindowFor(int matches) { return std::max(10, matches / 20); }

QList<QPointF> TrendPoints(const std::vector<double>& places, int window, int maxPoints) {
    QList<QPointF> points;
    const auto n = static_cast<long long>(places.size());
    if (n == 0) return points;
    // A window below one is treated as one, so the divisor further down is never zero.
    window = std::max(window, 1);
    // The step is the ceiling of n / maxPoints, at least 1, and maxPoints below 1 counts as 1.
    // With 1500 places and 600 points, (1500 + 599) / 600 = 3, so every third match is plotted.
    const long long step = std::max<long long>(1, (n + std::max(maxPoints, 1) - 1) / std::max(maxPoints, 1));
    points.reserve(static_cast<qsizetype>(n / step + 2));
    double sum = 0;
    for (long long k = 0; k < n; ++k) {
        sum += places[static_cast<std::size_t>(k)];
        // The running sum holds at most the last `window` places: once k reaches the window, the
        // place that leaves it is taken off.
        if (k >= window) sum -= places[static_cast<std::size_t>(k - window)];
        const bool last = k == n - 1;
        // A point is kept when its distance from the last match is a multiple of the step. With n
        // = 1500 and step 3 this keeps k = 1499, 1496, … 2, which plots match numbers 1500, 1497,
        // … 3: 500 points, ending at the latest match.
        if ((n - 1 - k) % step != 0 && !last) continue;  // counted from the last, so that it is kept
        // Before a full window has passed, the average is over every match so far: with a window
        // of 10, at k = 3 the sum of four places is divided by 4.
        const auto counted = static_cast<double>(std::min<long long>(k + 1, window));
        points.append(QPointF(static_cast<double>(k + 1), sum / counted));
    }
    return points;
}

HistoryWindow::HistoryWindow(Chronicle* chronicle, DataFolders folders, Dialogs& dialogs, SaveFileDialog& saveDialog)
    : chronicle_(chronicle), folders_(std::move(folders)), dialogs_(dialogs), saveDialog_(saveDialog) {
    setObjectName(QStringLiteral("frmHistory"));
    // A top-level window with a title, a system menu and a close button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Build();
}

void HistoryWindow::Build() {
    auto* layout = new QVBoxLayout(this);

    lblPlacings = new QLabel;
    lblPlacings->setObjectName(QStringLiteral("lblPlacings"));
    lblPlacings->setAccessibleName(Text(kTextHistoryFilePlacings));
    layout->addWidget(lblPlacings);

    lblSince = new QLabel(Text(kTextHistorySince));
    lblSince->setObjectName(QStringLiteral("lblSince"));
    lblSince->setWordWrap(true);
    layout->addWidget(lblSince);

    lblNoRecord = new QLabel;
    lblNoRecord->setObjectName(QStringLiteral("lblNoRecord"));
    lblNoRecord->setWordWrap(true);
    layout->addWidget(lblNoRecord);

    // The figures, the opponents table and both charts all go into this panel, so Refresh can show
    // or hide them together with one call.
    figuresPanel = new QWidget;
    figuresPanel->setObjectName(QStringLiteral("figuresPanel"));
    auto* grid = new QGridLayout(figuresPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    Figures& f = figures;
    f.matches = AddFigure(grid, 0, 0, kTextHistoryMatches, "lblMatches");
    f.averagePlace = AddFigure(grid, 0, 1, kTextHistoryAveragePlace, "lblAveragePlace");
    f.places[0] = AddFigure(grid, 1, 0, kTextHistoryPlace1, "lblPlace1");
    f.places[1] = AddFigure(grid, 1, 1, kTextHistoryPlace2, "lblPlace2");
    f.places[2] = AddFigure(grid, 2, 0, kTextHistoryPlace3, "lblPlace3");
    f.places[3] = AddFigure(grid, 2, 1, kTextHistoryPlace4, "lblPlace4");
    f.bestTotal = AddFigure(grid, 3, 0, kTextHistoryBestTotal, "lblBestTotal");
    f.worstTotal = AddFigure(grid, 3, 1, kTextHistoryWorstTotal, "lblWorstTotal");
    f.firstRun = AddFigure(grid, 4, 0, kTextHistoryFirstRun, "lblFirstRun");
    f.rounds = AddFigure(grid, 4, 1, kTextHistoryRounds, "lblRounds");
    f.roundsOut = AddFigure(grid, 5, 0, kTextHistoryRoundsOut, "lblRoundsOut");
    f.roundsDobon = AddFigure(grid, 5, 1, kTextHistoryRoundsDobon, "lblRoundsDobon");
    f.roundsDobonLost = AddFigure(grid, 6, 0, kTextHistoryRoundsDobonLost, "lblRoundsDobonLost");
    f.roundPoints = AddFigure(grid, 6, 1, kTextHistoryRoundPoints, "lblRoundPoints");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* opponentsCaption = new QLabel(Text(kTextHistoryOpponents));
    // The caption spans all four grid columns, above the table.
    grid->addWidget(opponentsCaption, 7, 0, 1, 4);
    lstOpponents = new QTreeWidget;
    lstOpponents->setObjectName(QStringLiteral("lstOpponents"));
    lstOpponents->setAccessibleName(Text(kTextHistoryOpponents));
    lstOpponents->setHeaderLabels({Text(kTextHistoryColOpponent), Text(kTextHistoryColMatches),
                                   Text(kTextHistoryColTheirPlace), Text(kTextHistoryColMyPlace),
                                   Text(kTextHistoryColDobonsOnMe), Text(kTextHistoryColDobonsByMe),
                                   Text(kTextHistoryColMyFirsts)});
    // Columns size to their contents; Refresh reads the header's resulting length to widen the
    // table.
    lstOpponents->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstOpponents->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOpponents->setMinimumHeight(Px(1800));
    grid->addWidget(lstOpponents, 8, 0, 1, 4);

    // The charts: how the average place moves over the matches, and the places.
    auto* trend = new QChart;
    trend->legend()->hide();
    trendSeries = new QLineSeries;
    trend->addSeries(trendSeries);
    trendAxisX = new QValueAxis;
    trendAxisX->setTitleText(Text(kTextHistoryTrendAxis));
    trendAxisX->setLabelFormat(QStringLiteral("%d"));
    auto* trendAxisY = new QValueAxis;
    trendAxisY->setTitleText(Text(kTextHistoryAveragePlace));
    // Average places lie between first and fourth, so the axis is fixed to 1–4.
    trendAxisY->setRange(1.0, 4.0);
    trendAxisY->setTickCount(4);
    trendAxisY->setLabelFormat(QStringLiteral("%.0f"));
    trendAxisY->setReverse(true);  // first place at the top
    trend->addAxis(trendAxisX, Qt::AlignBottom);
    trend->addAxis(trendAxisY, Qt::AlignLeft);
    trendSeries->attachAxis(trendAxisX);
    trendSeries->attachAxis(trendAxisY);
    chtTrend = new QChartView(trend);
    chtTrend->setObjectName(QStringLiteral("chtTrend"));
    chtTrend->setRenderHint(QPainter::Antialiasing);
    chtTrend->setMinimumSize(Px(4200), Px(3300));

    auto* places = new QChart;
    places->legend()->hide();
    places->setTitle(Text(kTextHistoryDistributionTitle));
    // The set starts with four zero values, one for each place, so Refresh can replace them by
    // index.
    placeSet = new QBarSet(Text(kTextHistoryCountAxis));
    *placeSet << 0 << 0 << 0 << 0;
    auto* bars = new QBarSeries;
    bars->append(placeSet);
    places->addSeries(bars);
    auto* placeAxis = new QBarCategoryAxis;
    placeAxis->append({Text(kTextHistoryPlace1), Text(kTextHistoryPlace2), Text(kTextHistoryPlace3),
                       Text(kTextHistoryPlace4)});
    auto* countAxis = new QValueAxis;
    countAxis->setTitleText(Text(kTextHistoryCountAxis));
    countAxis->setLabelFormat(QStringLiteral("%d"));
    places->addAxis(placeAxis, Qt::AlignBottom);
    places->addAxis(countAxis, Qt::AlignLeft);
    bars->attachAxis(placeAxis);
    bars->attachAxis(countAxis);
    chtPlaces = new QChartView(places);
    chtPlaces->setObjectName(QStringLiteral("chtPlaces"));
    chtPlaces->setAccessibleName(Text(kTextHistoryDistributionTitle));
    chtPlaces->setRenderHint(QPainter::Antialiasing);
    chtPlaces->setMinimumSize(Px(3300), Px(3300));

    auto* charts = new QHBoxLayout;
    // The trend chart takes three parts of the width and the places chart two.
    charts->addWidget(chtTrend, 3);
    charts->addWidget(chtPlaces, 2);
    grid->addLayout(charts, 9, 0, 1, 4);
    // Stretch 1 gives the figures panel the window's spare height.
    layout->addWidget(figuresPanel, 1);

    cmdExport = new QPushButton(Text(kTextHistoryExport));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdReset = new QPushButton(Text(kTextHistoryReset));
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdClose = new QPushButton(Text(kTextHistoryClose));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Each button's caption doubles as its accessible name.
    for (QPushButton* button : {cmdExport, cmdReset, cmdClose}) button->setAccessibleName(button->text());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdReset);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    connect(cmdExport, &QPushButton::clicked, this, [this] { Export(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

void HistoryWindow::ShowPlayer(const std::string& player) {
    player_ = player;
    Refresh();
}

void HistoryWindow::Refresh() {
    const QString name = widgets::FileNameText(player_);
    const std::string shownName = ToUtf8(name);
    // The title shows the player's name as widgets::FileNameText renders the file name.
    setWindowTitle(Text(kTextHistoryTitle, {shownName}));

    // The placings as the player file keeps them: the truth for placings, with or without history.
    const Result<PlayerData> read = ReadPlayerWithoutCards(folders_, player_);
    QString placings;
    if (read) {
        const auto& p = read->Placings;
        placings = Text(kTextHistoryPlacingsValue, {Number(p[0]), Number(p[1]), Number(p[2]), Number(p[3])});
    } else {
        placings = Text(read.error().text);
    }
    lblPlacings->setText(Text(kTextHistoryFilePlacings) + QStringLiteral("：") + placings);

    // Every finished match's place (a window of one), from which the chart takes its own window.
    const FiguresLookup lookup = chronicle_ ? chronicle_->Figures(player_, 1) : FiguresLookup{true, std::nullopt};
    const bool shown = lookup.figures.has_value();
    lblSince->setVisible(shown);
    figuresPanel->setVisible(shown);
    lblNoRecord->setVisible(!shown);
    cmdExport->setEnabled(shown);
    cmdReset->setEnabled(shown);
    // An unreadable history takes precedence over the "no record" text with its help line.
    if (!lookup.readable) {
        lblNoRecord->setText(Text(kTextHistoryUnreadable));
    } else if (!shown) {
        lblNoRecord->setText(Text(kTextHistoryNoRecord) + QStringLiteral("\n") + Text(kTextHistoryNoRecordHelp));
    }
    // The tree is cleared in both branches, so no rows of an earlier player remain.
    lstOpponents->clear();
    if (!shown) {
        trendSeries->clear();
        // The line and the bars are emptied so that they show nothing of an earlier player when
        // the panel is shown again.
        for (int k = 0; k < 4; ++k) placeSet->replace(k, 0);
        if (chronicle_) chronicle_->ShowMessages();
        return;
    }

    const PlayerFigures& pf = *lookup.figures;
    Figures& f = figures;
    f.matches->setText(Text(kTextHistoryMatchesValue, {Number(pf.matchesPlayed), Number(pf.matchesFinished)}));
    for (std::size_t k = 0; k < 4; ++k) {
        // Without rates each place shows "none". Otherwise the count comes with its rate as a
        // percentage to one decimal: 0.3125 gives "31.3".
        f.places[k]->setText(pf.placeRates ? Text(kTextHistoryPlaceValue,
                                                  {Number(pf.placeCounts[k]), Decimal((*pf.placeRates)[k] * 100.0, 1)})
                                           : Text(kTextHistoryNone));
    }
    f.averagePlace->setText(PlaceText(pf.averagePlace));
    f.bestTotal->setText(PointsText(pf.bestTotal, 0));
    f.worstTotal->setText(PointsText(pf.worstTotal, 0));
    f.firstRun->setText(Text(kTextHistoryMatchCount, {Number(pf.longestFirstRun)}));
    f.rounds->setText(QString::number(pf.roundsPlayed));
    f.roundsOut->setText(QString::number(pf.roundsWonOut));
    f.roundsDobon->setText(QString::number(pf.roundsWonDobon));
    f.roundsDobonLost->setText(QString::number(pf.roundsLostDobon));
    f.roundPoints->setText(PointsText(pf.averageRoundPoints, 1));

    // Fills the seven columns in header order. Every column except the name is right-aligned.
    const auto row = [](QTreeWidgetItem* item, const QString& who, const TogetherFigures& t) {
        item->setText(0, who);
        item->setText(1, QString::number(t.matches));
        item->setText(2, PlaceText(t.theirAveragePlace));
        item->setText(3, PlaceText(t.myAveragePlace));
        item->setText(4, QString::number(t.dobonsOnMe));
        item->setText(5, QString::number(t.dobonsByMe));
        item->setText(6, QString::number(t.myFirsts));
        for (int column = 1; column < 7; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    };
    // Each opponent gets a top-level row for all matches together, with one child row for each
    // file it was met under.
    for (const OpponentFigures& opponent : pf.opponents) {
        auto* item = new QTreeWidgetItem(lstOpponents);
        row(item, FromUtf8(opponent.name), opponent.all);
        for (const OpponentFigures::ByFile& file : opponent.byFile) {
            row(new QTreeWidgetItem(item), Text(kTextHistoryFileRow, {ToUtf8(widgets::FileNameText(file.file))}),
                file.figures);
        }
    }
    lstOpponents->expandAll();
    // Every column in sight: the window grows to the table's width, up to most of the screen.
    int wanted = lstOpponents->header()->length() + 2 * lstOpponents->frameWidth() +
                 lstOpponents->verticalScrollBar()->sizeHint().width();
    // The wanted width covers the header, the frame on both sides and a vertical scroll bar, so no
    // column is hidden when the bar appears. It is capped at nine tenths of the screen's available
    // width; 1920 pixels gives 1728.
    if (const QScreen* screen = this->screen()) wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    lstOpponents->setMinimumWidth(wanted);

    const std::vector<double>& finished = pf.averagePlaceTrend;
    // The window follows the number of finished matches: 500 matches average over 25.
    const int window = TrendWindowFor(static_cast<int>(finished.size()));
    const QList<QPointF> points = TrendPoints(finished, window, kTrendPoints);
    trendSeries->replace(points);
    // Markers are drawn only for 50 points or fewer. A single match then still shows as a dot,
    // since a line of one point draws nothing.
    trendSeries->setPointsVisible(points.size() <= 50);  // a line of one match is a point alone
    // The axis runs at least from 1 to 2, so even a single match gives a range with width.
    WholeTicks(trendAxisX, 1.0, std::max(2.0, static_cast<double>(finished.size())));
    // The chart title states the window used.
    const QString trendTitle = Text(kTextHistoryTrendTitle, {Number(window)});
    chtTrend->chart()->setTitle(trendTitle);
    chtTrend->setAccessibleName(trendTitle);
    // A screen reader hears the first and the latest averages, to two decimals.
    chtTrend->setAccessibleDescription(
        points.isEmpty() ? Text(kTextHistoryNone)
                         : Text(kTextHistoryTrendDescription,
                                {Decimal(points.front().y(), 2), Decimal(points.back().y(), 2)}));

    int most = 0;
    QStringList counts;
    for (std::size_t k = 0; k < 4; ++k) {
        placeSet->replace(static_cast<int>(k), pf.placeCounts[k]);
        most = std::max(most, pf.placeCounts[k]);
        // The place captions are taken as consecutive text numbers starting at kTextHistoryPlace1.
        counts << Text(kTextHistoryPlace1 + static_cast<int>(k)) + QStringLiteral(" ") + QString::number(pf.placeCounts[k]);
    }
    // The vertical axis is fetched from the chart because Build kept no member for it.
    if (auto* countAxis = qobject_cast<QValueAxis*>(chtPlaces->chart()->axes(Qt::Vertical).value(0))) {
        // The top is at least 1, so a player with no places still gets an axis from 0 to 1.
        WholeTicks(countAxis, 0.0, static_cast<double>(std::max(1, most)));
    }
    // The counts are joined with the Japanese enumeration comma for the description.
    chtPlaces->setAccessibleDescription(counts.join(QStringLiteral("、")));

    // Lets the chronicle show any messages it gathered while the figures were read.
    if (chronicle_) chronicle_->ShowMessages();
}

void HistoryWindow::Export() {
    if (chronicle_ == nullptr) return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // If the Documents location is unknown or does not exist, the dialog opens in the home folder
    // instead.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const std::string shownName = ToUtf8(widgets::FileNameText(player_));
    const std::optional<std::filesystem::path> target =
        saveDialog_.Save(this, Text(kTextHistoryExportTitle), Text(kTextHistoryExportFilter), folder,
                         Text(kTextHistoryExportName, {shownName}));
    // A cancelled dialog returns without any message.
    if (!target) return;
    std::string error;
    if (chronicle_->ExportCsv(*target, player_, &error)) {
        // On success the message names the path the file was written to.
        dialogs_.Message(LoadText(kTextHistoryExported, {ToUtf8(widgets::PathText(*target))}), MessageIcon::None);
    } else {
        dialogs_.Message(LoadText(kTextHistoryExportFailed), MessageIcon::Warning);
    }
    chronicle_->ShowMessages();
}

void HistoryWindow::Reset() {
    if (chronicle_ == nullptr) return;
    const std::string shownName = ToUtf8(widgets::FileNameText(player_));
    // Nothing is deleted unless the question is confirmed.
    if (!dialogs_.Confirm(LoadText(kTextHistoryResetQuestion, {shownName}))) return;
    // A completed write stays silent. A pending write warns with its own text, and an unrecorded
    // one warns that the reset failed.
    switch (chronicle_->ResetPlayer(player_)) {
        case HistoryWrite::Written: break;
        case HistoryWrite::Pending: dialogs_.Message(LoadText(kTextHistoryResetLater), MessageIcon::Warning); break;
        case HistoryWrite::NotRecorded: dialogs_.Message(LoadText(kTextHistoryResetFailed), MessageIcon::Warning); break;
    }
    // The window is refreshed after every confirmed reset, whatever its outcome.
    Refresh();
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window; every other key goes to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pelmora::screens

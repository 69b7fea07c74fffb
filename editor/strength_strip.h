// The one-line strip below Tarvok's form that says how strong the opponent as currently edited is
// against the opponents in the folder enemy: its mean place in a league of all of them, with the
// 95 % confidence interval, and its rank.
//
// The league runs on a thread of the strip's own pool, from a copy of the record: the form never
// waits for it and no file is written. A request starts a run only after the requests have paused
// for a moment (the user has stopped moving a bar); a newer request cancels the run in progress,
// which stops at its next match. Until a result arrives the strip reads "強さ: 計算中…".
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include <QLabel>
#include <QThreadPool>
#include <QTimer>

#include "league/league.h"
#include "records/records.h"

namespace tarvok {

class StrengthStrip final : public QLabel {
    Q_OBJECT

public:
    // Quiet time after the last request before a run starts.
    static constexpr int kSettleMilliseconds = 300;
    StrengthStrip(std::filesystem::path enemyFolder, QWidget* parent);
    ~StrengthStrip() override;

    // The opponent to rate; `ownFile` is the file in enemy it was read from or written to (left out
    // of its opponents so that it does not meet its own older self), or empty.
    void Request(const pelmora::EnemyData& edited, std::filesystem::path ownFile);

    // For tests: a smaller league, and whether a run is waiting or in progress.
    void SetMatchesPerSeat(long long matches) { matchesPerSeat_ = matches; }
    bool Busy() const { return settle_.isActive() || running_ > 0; }

signals:
    // A run has ended with a result or a message in the strip (not when it was cancelled).
    void Settled();

private:
    struct Job;
    void Start();
    void Show(unsigned generation, const QString& text);

    std::filesystem::path enemyFolder_;
    QTimer settle_;
    QThreadPool pool_;
    pelmora::EnemyData edited_;
    std::filesystem::path ownFile_;
    long long matchesPerSeat_ = pelmora::league::kRatingMatchesPerSeat;
    unsigned generation_ = 0;       // of the latest request; results of older runs are dropped
    std::shared_ptr<std::atomic<bool>> cancel_;  // of the run in progress
    int running_ = 0;               // runs started and not yet reported back
};

// The strip's text for a finished league: "強さ: 平均順位 2.41 ±0.04（10体中 4位）".
QString StrengthText(double meanPlace, double halfWidth, int entrants, int rank);

}  // namespace tarvok

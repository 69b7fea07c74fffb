/*
 * Rates the opponent being edited by running a league between it and the other records of the
 * enemy folder, and shows the outcome as the strip's one line. Each Request stores the settings,
 * cancels any run in progress and restarts a single-shot settle timer, so a run starts only once
 * edits pause. Start hands a copy of the settings to a one-thread pool. The finished run posts its
 * text back to the GUI thread, where Show drops a result whose generation is stale and emits
 * Settled.
 */
#include "editor/strength_strip.h"

#include <QMetaObject>
#include <QThread>

namespace tarvok {

namespace {

// What one run found, as the text of the strip.
QString Rate(const pelmora::EnemyData& edited, const std::filesystem::path& enemyFolder,
             const std::filesystem::path& ownFile, long long matchesPerSeat, const std::atomic<bool>& cancel,
             bool* cancelled) {
    pelmora::league::LeagueFolder folder = pelmora::league::ReadLeagueFolder(enemyFolder);
    std::vector<pelmora::EnemyData> entrants{edited};
    for (std::size_t k = 0; k < folder.records.size(); ++k) {
        std::error_code ec;
        // The form's own file is matched with equivalent rather than by comparing names, so two
        // spellings of the same path are still skipped; on an error ec is set, the result is false
        // and the record stays in.
        if (!ownFile.empty() && std::filesystem::equivalent(enemyFolder / folder.files[k], ownFile, ec)) continue;
        entrants.push_back(std::move(folder.records[k]));
    }
    const int others = static_cast<int>(entrants.size()) - 1;
    // The edited record is itself one entrant, so the others must number at least one fewer than
    // the league's minimum.
    if (others < pelmora::league::kLeagueMinEntrants - 1) {
        return QStringLiteral("強さ: 比べる相手が足りないため、計算できません（ほかの敵が%1体以上必要です）")
            .arg(pelmora::league::kLeagueMinEntrants - 1);
    }

    pelmora::league::LeagueOptions options;
    options.matchesPerSeat = matchesPerSeat;
    // A fixed seed gives the same settings the same rating each time.
    options.seed = 1;
    // One core stays free for the window.
    options.jobs = std::max(1, QThread::idealThreadCount() - 1);
    options.cancel = &cancel;
    const pelmora::league::LeagueResult result = pelmora::league::RunLeague(entrants, options);
    if (cancel) {
        *cancelled = true;
        return QString();
    }
    if (!result.completed) return QStringLiteral("強さ: 計算できませんでした");
    // The edited record was put first, so it is entrant 0; the table is ordered by rank, with rank
    // 1 at index 0.
    const int rank = result.RankOf(0);
    const pelmora::league::LeagueStanding& self = result.table[static_cast<std::size_t>(rank - 1)];
    return StrengthText(self.MeanPlace(), self.HalfWidth95(), static_cast<int>(entrants.size()), rank);
}

}  // namespace

// For example, (2.5, 0.25, 6, 2) gives "強さ: 平均順位 2.50 ±0.25（6体中 2位）".
QString StrengthText(double meanPlace, double halfWidth, int entrants, int rank) {
    return QStringLiteral("強さ: 平均順位 %1 ±%2（%3体中 %4位）")
        .arg(meanPlace, 0, 'f', 2)
        .arg(halfWidth, 0, 'f', 2)
        .arg(entrants)
        .arg(rank);
}

StrengthStrip::StrengthStrip(std::filesystem::path enemyFolder, QWidget* parent)
    : QLabel(parent), enemyFolder_(std::move(enemyFolder)) {
    setObjectName(QStringLiteral("lblStrength"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setIndent(4);
    // The strip has one line: where the rivals come from is said here.
    setToolTip(QStringLiteral("enemy フォルダのほかの敵と対戦させて計算した、平均順位とその中での順位です。"));
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &StrengthStrip::Start);
    // With one thread, a new run waits until a cancelled one has stopped, so runs never overlap.
    pool_.setMaxThreadCount(1);
}

StrengthStrip::~StrengthStrip() {
    if (cancel_) *cancel_ = true;
    pool_.waitForDone();
}

void StrengthStrip::Request(const pelmora::EnemyData& edited, std::filesystem::path ownFile) {
    edited_ = edited;
    ownFile_ = std::move(ownFile);
    ++generation_;
    // The run in progress rates settings that are no longer the form's.
    if (cancel_) *cancel_ = true;
    // The worker holds its own copy of the flag; Start makes a fresh one for the next run.
    cancel_.reset();
    setText(QStringLiteral("強さ: 計算中…"));
    settle_.start();
}

void StrengthStrip::Start() {
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ++running_;
    const unsigned generation = generation_;
    StrengthStrip* strip = this;
    pool_.start([strip, generation, edited = edited_, folder = enemyFolder_, own = ownFile_,
                 matches = matchesPerSeat_, cancel = cancel_] {
        bool cancelled = false;
        const QString text = Rate(edited, folder, own, matches, *cancel, &cancelled);
        // The strip's destructor waits for its pool, so `strip` is alive here; a queued call whose
        // receiver has gone is dropped by Qt.
        QMetaObject::invokeMethod(
            strip,
            [strip, generation, text, cancelled] {
                --strip->running_;
                if (!cancelled) strip->Show(generation, text);
            },
            Qt::QueuedConnection);
    });
}

void StrengthStrip::Show(unsigned generation, const QString& text) {
    // Request raises generation_, so a run started before the latest edit finishes unseen.
    if (generation != generation_) return;
    setText(text);
    emit Settled();
}

}  // namespace tarvok

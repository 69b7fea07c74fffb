#include "screens/opponent_strengths.h"

#include <algorithm>

#include <QMetaObject>
#include <QThread>

namespace pelmora::screens {

OpponentStrengths::OpponentStrengths(DataFolders folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders)) {
    pool_.setMaxThreadCount(1);
}

OpponentStrengths::~OpponentStrengths() {
    // A league cut short writes no cache; the next start plays it again.
    if (cancel_) *cancel_ = true;
    pool_.waitForDone();
}

void OpponentStrengths::Refresh() {
    if (computing_) return;
    const std::filesystem::path cache = folders_.Root() / league::kLeagueCacheName;
    // The read is bounded by the opponent files listed (league/league_cache.h): it costs no more
    // than the list of opponents the window has just shown, so it stays on the window's thread and
    // a current cache is shown at once.
    if (auto current = league::ReadCurrentLeagueCache(cache, folders_.Enemy())) {
        entries_ = std::move(*current);
        return;
    }
    entries_.clear();
    computing_ = true;
    failed_ = false;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    league::LeagueOptions options;
    options.matchesPerSeat = matchesPerSeat_;
    options.seed = 1;
    // One core stays free for the window.
    options.jobs = std::max(1, QThread::idealThreadCount() - 1);
    OpponentStrengths* self = this;
    pool_.start([self, cache, enemy = folders_.Enemy(), options, cancel = cancel_]() mutable {
        options.cancel = cancel.get();
        league::LeagueRefresh refresh = league::RefreshLeagueCache(cache, enemy, options);
        if (*cancel) return;
        // The destructor waits for this run, so `self` is alive; a call queued to it after it has
        // gone is dropped by Qt.
        QMetaObject::invokeMethod(
            self,
            [self, refresh = std::move(refresh)]() mutable {
                self->entries_ = std::move(refresh.entries);
                self->computing_ = false;
                self->failed_ = refresh.failed;
                if (self->onUpdated) self->onUpdated();
            },
            Qt::QueuedConnection);
    });
}

std::optional<league::LeagueCacheEntry> OpponentStrengths::For(const std::string& file) const {
    for (const league::LeagueCacheEntry& e : entries_) {
        if (e.file == file) return e;
    }
    return std::nullopt;
}

}  // namespace pelmora::screens

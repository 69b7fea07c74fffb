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
    const std::filesystem::path cache = folders_.Root() / headless::kLeagueCacheName;
    if (computing_) return;
    entries_ = headless::ReadLeagueCache(cache).value_or(std::vector<headless::LeagueCacheEntry>{});
    if (headless::LeagueCacheIsCurrent(cache, folders_.Enemy())) return;

    computing_ = true;
    failed_ = false;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    OpponentStrengths* self = this;
    pool_.start([self, cache, enemy = folders_.Enemy(), matches = matchesPerSeat_, cancel = cancel_] {
        const headless::LeagueFolder folder = headless::ReadLeagueFolder(enemy);
        headless::LeagueOptions options;
        options.matchesPerSeat = matches;
        options.seed = 1;
        // One core stays free for the window.
        options.jobs = std::max(1, QThread::idealThreadCount() - 1);
        options.cancel = cancel.get();
        const bool enough = folder.records.size() >= static_cast<std::size_t>(headless::kLeagueMinEntrants);
        const headless::LeagueResult result = enough ? headless::RunLeague(folder.records, options) : headless::LeagueResult{};
        if (*cancel) return;
        // A league that failed is not kept: the next start plays it again.
        const bool failed = enough && !result.completed;
        std::vector<headless::LeagueCacheEntry> entries;
        if (folder.error.empty() && !failed) {
            entries = headless::LeagueCacheEntries(folder, result);
            // A data folder that cannot be written keeps no cache: the results are shown all the same.
            headless::WriteLeagueCache(cache, entries);
        }
        // The destructor waits for this run, so `self` is alive; a call queued to it after it has
        // gone is dropped by Qt.
        QMetaObject::invokeMethod(
            self,
            [self, failed, entries = std::move(entries)]() mutable {
                self->entries_ = std::move(entries);
                self->computing_ = false;
                self->failed_ = failed;
                if (self->onUpdated) self->onUpdated();
            },
            Qt::QueuedConnection);
    });
}

std::optional<headless::LeagueCacheEntry> OpponentStrengths::For(const std::string& file) const {
    for (const headless::LeagueCacheEntry& e : entries_) {
        if (e.file == file) return e;
    }
    return std::nullopt;
}

}  // namespace pelmora::screens

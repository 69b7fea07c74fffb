// The league results of the opponents in enemy, for the start-up screen's opponent choice.
//
// They are kept in a small cache file in the data folder, which the league reads and refreshes
// (league/league_cache.h); this class only keeps the league off the window's thread and hands its
// results to the screen. Refresh reads the cache and, when it is missing or no longer describes the
// opponent files, has the league played again on a thread of its own, which writes the cache; the
// screen is told through onUpdated and never waits.
// While a league is played no results are shown: those of a stale cache may be the old figures of a
// changed opponent.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QThreadPool>

#include "league/league_cache.h"
#include "storage/files.h"

namespace pelmora::screens {

class OpponentStrengths final : public QObject {
public:
    explicit OpponentStrengths(DataFolders folders, QObject* parent = nullptr);
    ~OpponentStrengths() override;

    // Reads the cache; starts the league in the background when the cache is not current.
    void Refresh();

    // The result of opponent file `file`, when one is known.
    std::optional<league::LeagueCacheEntry> For(const std::string& file) const;
    // A league is being played.
    bool Computing() const { return computing_; }
    // The last league played failed (a match did not end); nothing was written to the cache.
    bool Failed() const { return failed_; }

    // Called on the window's thread when a league has finished and its results are in.
    std::function<void()> onUpdated;

    // For tests: a smaller league.
    void SetMatchesPerSeat(long long matches) { matchesPerSeat_ = matches; }

private:
    DataFolders folders_;
    QThreadPool pool_;
    std::vector<league::LeagueCacheEntry> entries_;
    bool computing_ = false;
    bool failed_ = false;
    long long matchesPerSeat_ = league::kRatingMatchesPerSeat;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace pelmora::screens

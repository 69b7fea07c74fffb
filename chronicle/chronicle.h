// The game's match history: one history store in the data folder, fed from the table's events.
//
// Writes never hold up the table. The entries go to a worker thread of the chronicle's own, which
// opens the store and writes each round in its own transaction while the score sheet is already
// showing. A round usually takes well under a millisecond, but a file that another copy of the game
// is writing is waited on (the store's busy timeout) and a disk may be slow to flush: that wait is
// the worker's, never the table's. A process killed while the worker writes loses at most that
// write; the destructor writes what is still queued before it returns.
//
// What the user is to be told (a damaged file moved aside, a file of a newer version, rows given
// up) is shown through the game's message boxes once, at the next moment the table waits for the
// human anyway: the human's turn, or the end of the match. The 戦績 window shows what its own
// reads find (ShowMessages).
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chronicle/history_recorder.h"
#include "engine/dialogs.h"
#include "engine/game_events.h"
#include "storage/history.h"

namespace pelmora {

// The text of a notice of the history, as the table of texts says it.
std::string NoticeText(const HistoryNotice& notice);

class Chronicle final : public GameEvents {
public:
    struct Options {
        // False: every entry is written at once on the thread that plays (no worker).
        bool background = true;
        HistoryStore::Options store;
    };

    // `file`: the database (HistoryStore::FileIn of the data folder). `clock`: the game's clock
    // (Game::Now), for the rounds' times. `dialogs`: where messages are shown; null to leave them
    // to TakeMessages. The store is opened at once, on the worker when there is one.
    Chronicle(std::filesystem::path file, std::function<double()> clock, Dialogs* dialogs);
    Chronicle(std::filesystem::path file, std::function<double()> clock, Dialogs* dialogs, Options options);
    // Writes what is queued, then ends the worker.
    ~Chronicle() override;
    Chronicle(const Chronicle&) = delete;
    Chronicle& operator=(const Chronicle&) = delete;

    // --- The table's events.
    void OnMatchBegin(const MatchStart& start) override { recorder_.OnMatchBegin(start); }
    void OnScore(const RoundScore& score) override { recorder_.OnScore(score); }
    // Shows the waiting messages, then records the end.
    void OnMatchEnd(const MatchResult& result) override;
    // The human's turn: shows the waiting messages.
    void OnTurn(int seat, int pendingDraw) override;

    // Returns once every entry handed over so far has been dealt with by the store (written, or
    // kept waiting in it while the file is busy).
    void Wait();

    // --- What the 戦績 window reads and changes; each first waits for the entries before it.
    FiguresLookup Figures(const std::string& player, int trendWindow = kDefaultTrendWindow);
    bool ExportCsv(const std::filesystem::path& target, const std::optional<std::string>& player,
                   std::string* error);
    HistoryWrite ResetPlayer(const std::string& player);
    HistoryState State();
    const std::filesystem::path& File() const { return file_; }

    // The texts of the notices not shown yet, oldest first.
    std::vector<std::string> TakeMessages();
    // Shows them through the dialogs, each once, with a warning icon; nothing without dialogs.
    void ShowMessages();

private:
    // The store, opened on first use (by the worker, or by the first caller).
    HistoryStore& Store();
    // Adds the store's new notices to the messages.
    void Collect();
    void Add(HistoryEntry&& entry);
    void Work();

    std::filesystem::path file_;
    Dialogs* dialogs_;
    Options options_;
    HistoryRecorder recorder_;

    std::once_flag opened_;
    std::unique_ptr<HistoryStore> store_;
    std::optional<HistoryApplier> applier_;  // used by one thread at a time: the worker, or the player

    std::mutex messagesMutex_;
    std::vector<std::string> messages_;

    std::mutex queueMutex_;
    std::condition_variable wake_;  // an entry came, or the chronicle ends
    std::condition_variable idle_;  // the queue is empty and nothing is being written
    std::deque<HistoryEntry> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pelmora

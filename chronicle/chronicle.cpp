/*
 * Builds the match history from the table's events: the recorder turns each event into an entry,
 * and Add either applies it at once on the calling thread or queues it for a worker thread that
 * applies whole batches. The store and its applier are created exactly once through Store's
 * call_once, by the worker or by whichever caller comes first. Notices the store raises are turned
 * into texts by Collect and held in messages_ until ShowMessages or TakeMessages takes them. The
 * readers (Figures, ExportCsv, ResetPlayer, State) first Wait, so they see every entry handed over
 * before them.
 */
#include "chronicle/chronicle.h"

#include <utility>

#include "engine/texts.h"

namespace pelmora {

std::string NoticeText(const HistoryNotice& notice) {
    switch (notice.kind) {
        case HistoryNotice::Kind::MovedAside:
            return LoadText(kTextHistoryMovedAside, {notice.aside.filename().string()});
        case HistoryNotice::Kind::NewerVersion:
            return LoadText(kTextHistoryNewer);
        case HistoryNotice::Kind::RowsDropped:
            return LoadText(kTextHistoryRowsDropped, {std::to_string(notice.rows)});
    }
    // Reached only for a kind value outside the three listed, which gives an empty text.
    return {};
}

Chronicle::Chronicle(std::filesystem::path file, std::function<double()> clock, Dialogs* dialogs)
    : Chronicle(std::move(file), std::move(clock), dialogs, Options{}) {}

Chronicle::Chronicle(std::filesystem::path file, std::function<double()> clock, Dialogs* dialogs, Options options)
    : file_(std::move(file)),
      dialogs_(dialogs),
      options_(options),
      recorder_([this](HistoryEntry&& entry) { Add(std::move(entry)); }, std::move(clock)) {
    if (options_.background) {
        // The worker is started in the body, after every member it touches is built; worker_ is
        // also declared last.
        worker_ = std::thread([this] { Work(); });
    } else {
        // Without a worker the store opens here, on the constructing thread, so its opening
        // notices are already waiting before the first event.
        Store();
        Collect();
    }
}

Chronicle::~Chronicle() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(queueMutex_);
            // Set under the queue's mutex so the worker's wait predicate cannot miss it between
            // its check and its sleep.
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    // The store's own destructor tries once more to write the rows that wait in it.
}

HistoryStore& Chronicle::Store() {
    std::call_once(opened_, [this] {
        store_ = std::make_unique<HistoryStore>(file_, options_.store);
        applier_.emplace(*store_);
    });
    return *store_;
}

void Chronicle::Collect() {
    std::vector<HistoryNotice> notices = Store().TakeNotices();
    if (notices.empty()) return;
    std::lock_guard lock(messagesMutex_);
    for (const HistoryNotice& notice : notices) messages_.push_back(NoticeText(notice));
}

void Chronicle::Add(HistoryEntry&& entry) {
    if (!options_.background) {
        Store();
        applier_->Apply(entry);
        Collect();
        return;
    }
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(entry));
    }
    wake_.notify_one();
}

void Chronicle::Work() {
    // Opening checks the whole file: done here, so that neither the program's start nor the first
    // round waits for it.
    Store();
    Collect();
    std::unique_lock lock(queueMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The predicate woke on stopping_ with nothing queued; the worker drains the queue before
        // ending, so everything queued before the destructor is still applied.
        if (queue_.empty()) return;  // stopping, and everything written
        // The whole queue is taken at once so that Add can keep pushing while this batch is
        // written without the lock held.
        std::deque<HistoryEntry> batch = std::exchange(queue_, {});
        // Without this flag Wait could return while the batch is still being applied, because
        // queue_ is already empty.
        writing_ = true;
        lock.unlock();
        // Each entry is its own transaction, as it would be at the table.
        for (const HistoryEntry& entry : batch) applier_->Apply(entry);
        Collect();
        lock.lock();
        writing_ = false;
        // Only when no new entries came in during the write; otherwise the loop takes the next
        // batch first.
        if (queue_.empty()) idle_.notify_all();
    }
}

void Chronicle::Wait() {
    std::unique_lock lock(queueMutex_);
    // Without a worker queue_ stays empty and writing_ false, so this returns at once.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void Chronicle::OnMatchEnd(const MatchResult& result) {
    // The messages are shown before the end entry is handed over, so notices raised by writing
    // that end wait for the next moment.
    ShowMessages();
    recorder_.OnMatchEnd(result);
}

void Chronicle::OnTurn(int seat, int /*pendingDraw*/) {
    if (seat == kHumanSeat) ShowMessages();
}

FiguresLookup Chronicle::Figures(const std::string& player, int trendWindow) {
    Wait();
    FiguresLookup figures = Store().Figures(player, trendWindow);
    Collect();
    return figures;
}

bool Chronicle::ExportCsv(const std::filesystem::path& target, const std::optional<std::string>& player,
                          std::string* error) {
    Wait();
    const bool written = Store().ExportCsv(target, player, error);
    Collect();
    return written;
}

HistoryWrite Chronicle::ResetPlayer(const std::string& player) {
    Wait();
    const HistoryWrite written = Store().ResetPlayer(player);
    Collect();
    return written;
}

HistoryState Chronicle::State() {
    Wait();
    // Unlike the other readers this does not Collect, so notices from opening stay with the store
    // until a later call.
    return Store().State();
}

std::vector<std::string> Chronicle::TakeMessages() {
    std::lock_guard lock(messagesMutex_);
    return std::exchange(messages_, {});
}

void Chronicle::ShowMessages() {
    if (dialogs_ == nullptr) return;
    // TakeMessages empties the list under its lock before any box is shown, so each text is shown
    // once and the dialogs run without the lock held.
    for (const std::string& text : TakeMessages()) dialogs_->Message(text, MessageIcon::Warning);
}

}  // namespace pelmora

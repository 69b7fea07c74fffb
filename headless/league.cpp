#include "headless/league.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/game_events.h"
#include "headless/headless_match.h"
#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora::headless {

namespace {

// The generator of one worker, seeded afresh for every match.
class MatchRandom final : public Random {
public:
    void Seed(std::uint64_t seed) { engine_.emplace(seed); }
    double Next() override { return engine_->Next(); }

private:
    std::optional<SeededRandom> engine_;
};

// The whole-number tallies of one entrant, summed over the matches a worker played.
struct Tally {
    long long matches = 0;
    std::array<long long, 4> placings{};
    long long dobonMade = 0;
    long long dobonSuffered = 0;
};

// What one match gave: the seats in the order they finished, and the scored Dobon calls by seat.
class MatchObserver final : public GameEvents {
public:
    void Reset() {
        ranking_.reset();
        made_ = {};
        suffered_ = {};
    }
    void OnScore(const RoundScore& score) override {
        if (score.loser < 0 || score.loser > kHumanSeat || score.winner < 0 || score.winner > kHumanSeat) return;
        ++made_[static_cast<std::size_t>(score.winner)];
        ++suffered_[static_cast<std::size_t>(score.loser)];
    }
    void OnMatchEnd(const std::array<int, 4>& ranking) override { ranking_ = ranking; }

    const std::optional<std::array<int, 4>>& Ranking() const { return ranking_; }
    const std::array<long long, 4>& Made() const { return made_; }
    const std::array<long long, 4>& Suffered() const { return suffered_; }

private:
    std::optional<std::array<int, 4>> ranking_;
    std::array<long long, 4> made_{};
    std::array<long long, 4> suffered_{};
};

// The state shared by the threads of one run.
struct Run {
    Run(const std::vector<EnemyData>& e, const LeagueOptions& o) : entrants(e), options(o) {}
    const std::vector<EnemyData>& entrants;
    const LeagueOptions& options;
    long long total = 0;
    std::atomic<long long> next{0};   // the next match index to hand out
    std::atomic<long long> done{0};   // matches played
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    std::string failure;

    bool Stopping() const {
        return failed.load(std::memory_order_relaxed) ||
               (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed));
    }
    void Fail(std::string why) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (failure.empty()) failure = std::move(why);
        failed = true;
    }
};

// Matches handed to a thread at a time: few enough that the threads finish together.
constexpr long long kChunk = 8;

// Plays matches until none is left or the run stops; `report` is called between matches on the
// calling thread's worker only.
void Work(Run& run, std::vector<Tally>& tallies, const std::function<void()>& report) {
    MatchRandom random;
    HeadlessMatch table(random);
    MatchObserver observer;
    table.game.SetEvents(&observer);
    LeagueSchedule schedule(run.entrants.size(), run.options.seed);

    for (;;) {
        const long long first = run.next.fetch_add(kChunk);
        if (first >= run.total) return;
        const long long last = std::min(first + kChunk, run.total);
        for (long long index = first; index < last; ++index) {
            if (run.Stopping()) return;
            const std::array<std::size_t, 4> seats = schedule.Seats(index);
            random.Seed(LeagueMatchSeed(run.options.seed, index));
            observer.Reset();
            SeatMatch(table, {run.entrants[seats[0]], run.entrants[seats[1]], run.entrants[seats[2]]},
                      run.entrants[seats[3]]);
            const DriveResult result = PlayMatch(table);
            if (result.outcome != Outcome::MatchEnded || !observer.Ranking()) {
                run.Fail("match " + std::to_string(index + 1) + " of the league did not end as a match ends");
                return;
            }
            const std::array<int, 4>& ranking = *observer.Ranking();
            for (std::size_t place = 0; place < ranking.size(); ++place) {
                Tally& t = tallies[seats[static_cast<std::size_t>(ranking[place])]];
                ++t.matches;
                ++t.placings[place];
            }
            for (std::size_t seat = 0; seat < seats.size(); ++seat) {
                tallies[seats[seat]].dobonMade += observer.Made()[seat];
                tallies[seats[seat]].dobonSuffered += observer.Suffered()[seat];
            }
            run.done.fetch_add(1, std::memory_order_relaxed);
            if (report) report();
        }
    }
}

// The reason of a reading error without the file's path, which the line that names the file
// already gives: "PATH: why" becomes "why", "cannot open PATH: why" becomes "cannot open: why".
std::string WithoutPath(std::string error, const std::filesystem::path& path) {
    const std::string text = path.string();
    if (error.rfind(text + ": ", 0) == 0) return error.substr(text.size() + 2);
    const std::size_t at = error.find(" " + text + ":");
    if (at != std::string::npos) error.erase(at, text.size() + 1);
    return error;
}

}  // namespace

double LeagueStanding::MeanPlace() const {
    return matches > 0 ? static_cast<double>(placeSum) / static_cast<double>(matches) : 0.0;
}

double LeagueStanding::HalfWidth95() const {
    if (matches < 2) return 0.0;
    const double n = static_cast<double>(matches);
    const double mean = static_cast<double>(placeSum) / n;
    const double variance = std::max(0.0, (static_cast<double>(placeSquares) - n * mean * mean) / (n - 1.0));
    return 1.96 * std::sqrt(variance / n);
}

double LeagueStanding::FirstRate() const {
    return matches > 0 ? static_cast<double>(placings[0]) / static_cast<double>(matches) : 0.0;
}

int LeagueResult::RankOf(std::size_t entrant) const {
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].entrant == entrant) return static_cast<int>(k) + 1;
    }
    return 0;
}

namespace {

// splitmix64: a full-period 64-bit generator whose outputs are well mixed even for neighbouring seeds.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A whole number below `bound` drawn without bias (rejection of the short last stretch).
std::uint64_t Below(std::uint64_t& state, std::uint64_t bound) {
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    for (;;) {
        const std::uint64_t x = SplitMix(state);
        if (x < limit) return x % bound;
    }
}

// The offsets 0 < a < b < c < n whose twelve differences spread most evenly over the nonzero
// residues mod n: every residue is met the same number of times, or one more. The first found in
// increasing order wins; from n = 15 on that is {0, 1, 3, 7}, whose differences are all distinct.
std::array<std::size_t, 4> SpreadOffsets(std::size_t n) {
    const std::size_t best = 12 % (n - 1) == 0 ? 0 : 1;  // the least spread there can be
    std::array<std::size_t, 4> chosen{0, 1, 2, 3};
    std::size_t chosenSpread = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> count(n);
    for (std::size_t a = 1; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            for (std::size_t c = b + 1; c < n; ++c) {
                const std::array<std::size_t, 4> o{0, a, b, c};
                std::fill(count.begin(), count.end(), 0);
                for (std::size_t u : o) {
                    for (std::size_t v : o) {
                        if (u != v) ++count[(v + n - u) % n];
                    }
                }
                const auto [low, high] = std::minmax_element(count.begin() + 1, count.end());
                const std::size_t spread = *high - *low;
                if (spread < chosenSpread) {
                    chosen = o;
                    chosenSpread = spread;
                }
                if (chosenSpread <= best) return chosen;
            }
        }
    }
    return chosen;
}

}  // namespace

LeagueSchedule::LeagueSchedule(std::size_t entrants, std::uint64_t seed)
    : entrants_(entrants), seed_(seed), offsets_(SpreadOffsets(entrants)), order_(entrants) {}

std::array<std::size_t, 4> LeagueSchedule::Seats(long long index) {
    const auto n = static_cast<long long>(entrants_);
    const long long cycle = index / n;
    const auto k = static_cast<std::size_t>(index % n);
    if (cycle != cycle_) {
        // Fisher-Yates, from a generator of the seed and the cycle; the constant keeps these draws
        // apart from the matches' own seeds.
        std::uint64_t state = LeagueMatchSeed(seed_ ^ 0x6C65616775652D73ull, cycle);
        for (std::size_t i = 0; i < entrants_; ++i) order_[i] = i;
        for (std::size_t i = entrants_ - 1; i > 0; --i) std::swap(order_[i], order_[Below(state, i + 1)]);
        cycle_ = cycle;
    }
    std::array<std::size_t, 4> seats{};
    for (std::size_t s = 0; s < 4; ++s) seats[s] = order_[(k + offsets_[s]) % entrants_];
    return seats;
}

std::uint64_t LeagueMatchSeed(std::uint64_t seed, long long index) {
    // splitmix64 of the seed advanced by the index: neighbouring indices give unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

LeagueResult RunLeague(const std::vector<EnemyData>& entrants, const LeagueOptions& options) {
    LeagueResult result;
    result.seed = options.seed;
    if (entrants.size() < static_cast<std::size_t>(kLeagueMinEntrants)) {
        result.failure = "a league needs at least " + std::to_string(kLeagueMinEntrants) + " opponents, got " +
                         std::to_string(entrants.size());
        return result;
    }

    Run run(entrants, options);
    run.total = static_cast<long long>(entrants.size()) * std::max(0LL, options.matchesPerSeat);
    const int jobs = std::max(1, options.jobs);
    std::vector<std::vector<Tally>> tallies(static_cast<std::size_t>(jobs), std::vector<Tally>(entrants.size()));

    using Clock = std::chrono::steady_clock;
    Clock::time_point nextReport = Clock::now();
    const std::function<void()> report = [&] {
        if (!options.progress) return;
        const Clock::time_point now = Clock::now();
        if (now < nextReport) return;
        nextReport = now + std::chrono::milliseconds(50);
        options.progress(run.done.load(std::memory_order_relaxed), run.total);
    };

    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) {
        threads.emplace_back([&run, &tallies, j] { Work(run, tallies[static_cast<std::size_t>(j)], {}); });
    }
    Work(run, tallies[0], report);
    // The calling thread has run out of matches: keep the progress moving while the others finish.
    while (options.progress && !threads.empty() && run.done.load() < run.total && !run.Stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        report();
    }
    for (std::thread& t : threads) t.join();

    result.matches = run.done.load();
    if (run.failed) {
        result.failure = run.failure;
        return result;
    }
    if (result.matches < run.total) {
        result.failure = "cancelled";
        return result;
    }
    if (options.progress) options.progress(run.total, run.total);

    for (std::size_t e = 0; e < entrants.size(); ++e) {
        LeagueStanding s;
        s.entrant = e;
        s.name = entrants[e].Name;
        for (const std::vector<Tally>& worker : tallies) {
            const Tally& t = worker[e];
            s.matches += t.matches;
            for (std::size_t place = 0; place < 4; ++place) s.placings[place] += t.placings[place];
            s.dobonMade += t.dobonMade;
            s.dobonSuffered += t.dobonSuffered;
        }
        for (std::size_t place = 0; place < 4; ++place) {
            const auto p = static_cast<long long>(place + 1);
            s.placeSum += p * s.placings[place];
            s.placeSquares += p * p * s.placings[place];
        }
        result.table.push_back(std::move(s));
    }
    std::stable_sort(result.table.begin(), result.table.end(), [](const LeagueStanding& a, const LeagueStanding& b) {
        // Compare a.placeSum / a.matches with b's without rounding: every entrant plays as many
        // matches, but cross-multiplying keeps the order exact either way.
        const long long lhs = a.placeSum * b.matches;
        const long long rhs = b.placeSum * a.matches;
        if (lhs != rhs) return lhs < rhs;
        return a.placings[0] * b.matches > b.placings[0] * a.matches;
    });
    result.completed = true;
    return result;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::filesystem::file_time_type modified;
    if (!ec) modified = std::filesystem::last_write_time(path, ec);
    if (ec) {
        if (error) *error = "cannot examine: " + ec.message();
        return std::nullopt;
    }
    return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

LeagueFolder ReadLeagueFolder(const std::filesystem::path& folder) {
    LeagueFolder out;
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        out.error = "cannot list the folder " + folder.string() + ": " + ec.message();
        return out;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (IsListedFile(*it)) names.push_back(it->path().filename().string());
    }
    if (ec) {
        out.error = "cannot list the folder " + folder.string() + ": " + ec.message();
        return out;
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        const std::filesystem::path path = folder / name;
        // The stamp is taken before the bytes are read: a change while they are read then shows
        // as a stamp that no longer matches.
        std::string error;
        const std::optional<FileStamp> stamp = StampOf(path, &error);
        std::optional<EnemyData> record = stamp ? ReadEnemyFile(path, &error) : std::nullopt;
        if (!record) {
            out.unreadable.push_back(name + ": " + WithoutPath(error, path));
            out.unreadableFiles.push_back(std::move(name));
            out.unreadableStamps.push_back(stamp.value_or(FileStamp{}));
            continue;
        }
        out.files.push_back(std::move(name));
        out.records.push_back(std::move(*record));
        out.stamps.push_back(*stamp);
    }
    return out;
}

}  // namespace pelmora::headless

#include "league/league.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/game_events.h"
#include "headless/headless_match.h"
#include "headless/match_runner.h"
#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora::league {

// The league plays its matches on the headless table, through the runner that spreads them over
// threads.
using headless::DriveResult;
using headless::HeadlessMatch;
using headless::MatchRandom;
using headless::MatchSeed;
using headless::Outcome;
using headless::PlayMatch;
using headless::RunMatchesInOrder;
using headless::RunPlan;
using headless::SeatMatch;

namespace {

// What one match gave: the seats in the order they finished, and the scored Dobon calls by seat.
class MatchObserver final : public GameEvents {
public:
    void Reset() {
        ranking_.reset();
        made_ = {};
        suffered_ = {};
    }
    bool FollowsMoves() const override { return false; }
    void OnScore(const RoundScore& score) override {
        if (score.loser < 0 || score.loser > kHumanSeat || score.winner < 0 || score.winner > kHumanSeat) return;
        ++made_[static_cast<std::size_t>(score.winner)];
        ++suffered_[static_cast<std::size_t>(score.loser)];
    }
    void OnMatchEnd(const MatchResult& result) override { ranking_ = result.ranking; }

    const std::optional<std::array<int, 4>>& Ranking() const { return ranking_; }
    const std::array<long long, 4>& Made() const { return made_; }
    const std::array<long long, 4>& Suffered() const { return suffered_; }

private:
    std::optional<std::array<int, 4>> ranking_;
    std::array<long long, 4> made_{};
    std::array<long long, 4> suffered_{};
};

// What one match of a league gave: the entrants at its seats, the seats in the order they finished
// (none when the match did not end as a match ends), and the scored Dobon calls by seat.
struct MatchOutcome {
    std::array<std::size_t, 4> seats{};
    std::optional<std::array<int, 4>> ranking;
    std::array<long long, 4> made{};
    std::array<long long, 4> suffered{};
};

// One thread's table of a league: its own generator, headless match, observer and schedule.
// Aligned to a cache line, so that no line is shared with another thread's table.
class alignas(64) LeagueWorker {
public:
    LeagueWorker(const std::vector<EnemyData>& entrants, std::uint64_t seed)
        : entrants_(entrants), seed_(seed), table_(random_), schedule_(entrants.size(), seed) {
        table_.game.AddObserver(&observer_);
    }

    MatchOutcome Play(long long index) {
        const std::array<std::size_t, 4> seats = schedule_.Seats(index);
        random_.Seed(LeagueMatchSeed(seed_, index));
        observer_.Reset();
        SeatMatch(table_, {entrants_[seats[0]], entrants_[seats[1]], entrants_[seats[2]]}, entrants_[seats[3]]);
        const DriveResult result = PlayMatch(table_);
        MatchOutcome outcome{seats, observer_.Ranking(), observer_.Made(), observer_.Suffered()};
        if (result.outcome != Outcome::MatchEnded) outcome.ranking.reset();
        return outcome;
    }

private:
    const std::vector<EnemyData>& entrants_;
    std::uint64_t seed_;
    MatchRandom random_;
    HeadlessMatch table_;
    MatchObserver observer_;
    LeagueSchedule schedule_;
};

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

std::uint64_t LeagueMatchSeed(std::uint64_t seed, long long index) { return MatchSeed(seed, index); }

LeagueResult RunLeague(const std::vector<EnemyData>& entrants, const LeagueOptions& options) {
    LeagueResult result;
    result.seed = options.seed;
    if (entrants.size() < static_cast<std::size_t>(kLeagueMinEntrants)) {
        result.failure = "a league needs at least " + std::to_string(kLeagueMinEntrants) + " opponents, got " +
                         std::to_string(entrants.size());
        return result;
    }

    const auto count = static_cast<long long>(entrants.size());
    if (options.matchesPerSeat > std::numeric_limits<long long>::max() / count) {
        result.failure = std::to_string(options.matchesPerSeat) + " matches at each seat are too many for " +
                         std::to_string(count) + " opponents";
        return result;
    }
    const long long total = count * std::max(0LL, options.matchesPerSeat);
    const int jobs = std::max(1, options.jobs);
    std::vector<std::unique_ptr<LeagueWorker>> workers;
    for (int j = 0; j < jobs; ++j) workers.push_back(std::make_unique<LeagueWorker>(entrants, options.seed));
    // The standings in entrant order, summed as the results come in.
    std::vector<LeagueStanding> standings(entrants.size());
    for (std::size_t e = 0; e < entrants.size(); ++e) {
        standings[e].entrant = e;
        standings[e].name = entrants[e].Name;
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point nextReport = Clock::now();
    std::string failure;
    // The results come in match order; the tallies are whole-number sums, so they would be the same
    // in any order.
    const long long taken = RunMatchesInOrder<MatchOutcome>(
        RunPlan{total, jobs, options.cancel},
        [&](int worker, long long index) { return workers[static_cast<std::size_t>(worker)]->Play(index); },
        [&](long long index, const MatchOutcome& outcome) {
            if (!outcome.ranking) {
                failure = "match " + std::to_string(index + 1) + " of the league did not end as a match ends";
                return false;
            }
            const std::array<std::size_t, 4>& seats = outcome.seats;
            for (std::size_t place = 0; place < 4; ++place) {
                LeagueStanding& finisher = standings[seats[static_cast<std::size_t>((*outcome.ranking)[place])]];
                ++finisher.matches;
                ++finisher.placings[place];
            }
            for (std::size_t seat = 0; seat < seats.size(); ++seat) {
                standings[seats[seat]].dobonMade += outcome.made[seat];
                standings[seats[seat]].dobonSuffered += outcome.suffered[seat];
            }
            if (options.progress && Clock::now() >= nextReport) {
                nextReport = Clock::now() + std::chrono::milliseconds(50);
                options.progress(index + 1, total);
            }
            return true;
        });

    result.matches = failure.empty() ? taken : taken - 1;
    if (!failure.empty()) {
        result.failure = failure;
        return result;
    }
    if (result.matches < total) {
        result.failure = "cancelled";
        return result;
    }
    if (options.progress) options.progress(total, total);

    for (LeagueStanding& s : standings) {
        for (std::size_t place = 0; place < 4; ++place) {
            const auto p = static_cast<long long>(place + 1);
            s.placeSum += p * s.placings[place];
            s.placeSquares += p * p * s.placings[place];
        }
    }
    result.table = std::move(standings);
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
        std::optional<EnemyData> record = stamp ? ReadEnemyFileWithoutCards(path, &error) : std::nullopt;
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

}  // namespace pelmora::league

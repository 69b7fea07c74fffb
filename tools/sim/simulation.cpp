/*
 * Plays simulated matches and adds up their results. Each MatchPlayer owns one table and its
 * generator and observes the table's events. During Play it gathers one match's MatchReport:
 * counts, trace lines and, when a history is kept, the recorder's entries. With check on, it tests
 * the table and the running round sums after every event and stops the match at the first fault.
 * Simulation::Run gives each worker its own MatchPlayer and seeds it for each match (or once for
 * one stream). It then folds the reports, in match order and on the calling thread, into the
 * tally, the trace file and the history store.
 */
#include "tools/sim/simulation.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "headless/match_runner.h"

namespace pelmora::sim {

namespace {

// 24 bytes hold any long long in decimal, which is at most 20 characters with its sign.
void Append(std::string& out, long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Writes the cards' numbers as a JSON array: cards 5, 17 and 40 give [5,17,40], and a count of 0
// gives [].
void AppendCards(std::string& out, const Card* first, int count) {
    out += '[';
    for (int k = 0; k < count; ++k) {
        if (k > 0) out += ',';
        Append(out, first[k].Number);
    }
    out += ']';
}

// Only the first Size() slots are written, in slot order.
void AppendPile(std::string& out, const CardStack& pile) { AppendCards(out, pile.Slots.data(), pile.Size()); }

void AppendCards(std::string& out, const std::vector<Card>& cards) {
    AppendCards(out, cards.data(), static_cast<int>(cards.size()));
}

// Used for points, totals and the ranking, each exactly four values in seat (or place) order.
template <class T>
void AppendList(std::string& out, const std::array<T, 4>& values) {
    out += '[';
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) out += ',';
        Append(out, values[k]);
    }
    out += ']';
}

// Opens a line without closing it: callers add their fields and then call EndLine.
void AppendSeat(std::string& out, const char* event, int seat) {
    out += "{\"ev\":\"";
    out += event;
    out += "\",\"seat\":";
    Append(out, seat);
}

// With no strategy the field is left out rather than written as null.
void AppendStrategy(std::string& out, std::optional<int> strategy) {
    if (!strategy) return;
    out += ",\"strategy\":";
    Append(out, *strategy);
}

// The same seat order as the trace and the tally: the three opponents, then the player at the
// human's seat.
std::array<std::int16_t, 4> Totals(const MatchData& m) {
    return {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints};
}

}  // namespace

// An empty tally gives 0.0; 12345 points over 1000 matches give 12.345.
double SimTally::MeanTotal(int seat) const {
    return matches > 0 ? static_cast<double>(seats[static_cast<std::size_t>(seat)].finalTotals) / static_cast<double>(matches)
                       : 0.0;
}

// random_ is declared before table_, so it exists when the table is built on it. The recorder
// exists only when a history is kept. It pushes each entry into the current report_, takes its
// time from the game, and is registered as a second observer.
MatchPlayer::MatchPlayer(const std::array<EnemyData, 4>& records, bool check, bool trace, bool history,
                         const std::array<std::string, 3>& opponentFiles)
    : opponents_{records[0], records[1], records[2]},
      opponentFiles_(history ? opponentFiles : std::array<std::string, 3>{}),
      human_(records[3]),
      table_(random_),
      check_(check),
      trace_(trace) {
    table_.game.AddObserver(this);
    if (history) {
        recorder_.emplace([this](HistoryEntry&& entry) { report_.history.push_back(std::move(entry)); },
                          [this] { return table_.game.Now(); });
        table_.game.AddObserver(&*recorder_);
    }
}

MatchReport MatchPlayer::Play(long long index) {
    // Every per-match field is reset because one player plays many matches in turn; report_ itself
    // was moved out by the previous Play.
    report_ = MatchReport{};
    match_ = index + 1;
    round_ = 0;
    roundSums_ = {};
    penalties_.clear();
    lastDraw_ = nullptr;
    table_.stopRequested = false;
    // The match end empties the match record: every match starts from the records as read.
    headless::SeatMatch(table_, opponents_, human_, opponentFiles_);

    // If Fail already stopped the table, the outcome is not examined, so the first reason given is
    // the one reported.
    const headless::DriveResult result = headless::PlayMatch(table_);
    if (report_.failure.empty()) {
        switch (result.outcome) {
            case headless::Outcome::MatchEnded:
                break;
            case headless::Outcome::TooLong:
                Fail("match " + std::to_string(match_) + " does not end after " + std::to_string(result.actions) +
                     " moves of the human's seat");
                break;
            case headless::Outcome::Stuck:
                Fail("match " + std::to_string(match_) + ": the human's seat cannot move");
                break;
            default:
                Fail("match " + std::to_string(match_) + " stopped before its end");
                break;
        }
    }
    // Moved out; the next Play resets report_ before using it.
    return std::move(report_);
}

void MatchPlayer::Fail(std::string why) {
    // Only the first failure is kept, and stopRequested is raised so that the match stops early.
    if (!report_.failure.empty()) return;
    report_.failure = std::move(why);
    table_.stopRequested = true;
}

// Runs only with check on and only until the first fault. The table's own fault is looked at
// first. Only when it has none are the totals compared with roundSums_ seat by seat, and the first
// seat that differs is named.
void MatchPlayer::Check(const char* event) {
    if (!check_ || !report_.failure.empty()) return;
    const MatchData& m = table_.game.Match();
    std::string fault = headless::TableFault(m);
    if (fault.empty()) {
        const std::array<std::int16_t, 4> totals = Totals(m);
        for (std::size_t seat = 0; seat < totals.size(); ++seat) {
            if (totals[seat] == roundSums_[seat]) continue;
            fault = "the total " + std::to_string(totals[seat]) + " of seat " + std::to_string(seat) +
                    " is not the sum of its round points, " + std::to_string(roundSums_[seat]);
            break;
        }
    }
    if (fault.empty()) return;
    Fail("check failed in match " + std::to_string(match_) + ", round " + std::to_string(round_) + ", after " +
         event + ": " + fault);
}

void MatchPlayer::EndLine(std::string& line) { line += "}\n"; }

void MatchPlayer::OnDeal(const MatchData& m) {
    // The round advances even without a trace, because check messages name the round.
    ++round_;
    if (trace_) {
        report_.trace += "{\"ev\":\"deal\",\"match\":";
        Append(report_.trace, match_);
        report_.trace += ",\"round\":";
        Append(report_.trace, round_);
        report_.trace += ",\"top\":";
        Append(report_.trace, m.Top.Number);
        report_.trace += ",\"hands\":[";
        // Hands are written in seat order, the same order Totals uses.
        for (int seat = 0; seat <= kHumanSeat; ++seat) {
            if (seat > 0) report_.trace += ',';
            AppendPile(report_.trace, HandOf(m, seat));
        }
        report_.trace += "],\"deck\":";
        AppendPile(report_.trace, m.Deck);
        EndLine(report_.trace);
    }
    Check("the deal");
}

void MatchPlayer::OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) {
    if (trace_) {
        AppendSeat(report_.trace, "play", seat);
        report_.trace += ",\"card\":";
        Append(report_.trace, card.Number);
        AppendStrategy(report_.trace, strategy);
        if (namedSuit) {
            report_.trace += ",\"suit\":";
            Append(report_.trace, *namedSuit);
        }
        EndLine(report_.trace);
    }
    Check("a play");
}

void MatchPlayer::OnSuitNamed(int suit) {
    if (trace_) {
        AppendSeat(report_.trace, "suit", kHumanSeat);
        report_.trace += ",\"suit\":";
        Append(report_.trace, suit);
        EndLine(report_.trace);
    }
    Check("a suit named");
}

void MatchPlayer::OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) {
    if (trace_) {
        // The start of this line is marked before it is written, so a refill reported later can be
        // put in front of it.
        MarkDrawLine(report_.trace);
        AppendSeat(report_.trace, "draw", seat);
        report_.trace += ",\"card\":";
        if (card) Append(report_.trace, card->Number);
        else report_.trace += "null";
        AppendStrategy(report_.trace, strategy);
        EndLine(report_.trace);
    }
    Check("a draw");
}

void MatchPlayer::MarkDrawLine(std::string& to) {
    lastDraw_ = &to;
    lastDrawAt_ = to.size();
}

// Used for pending-draw takes and for penalties; marking first lets a refill that came with these
// cards go ahead of their line.
void MatchPlayer::AppendCardsLine(std::string& to, const char* event, int seat, const std::vector<Card>& cards) {
    MarkDrawLine(to);
    AppendSeat(to, event, seat);
    to += ",\"cards\":";
    AppendCards(to, cards);
    EndLine(to);
}

void MatchPlayer::OnPendingDrawTaken(int seat, int /*owed*/, const std::vector<Card>& cards) {
    if (trace_) AppendCardsLine(report_.trace, "take", seat, cards);
    Check("a pending draw taken");
}

void MatchPlayer::OnRefill(const CardStack& deck) {
    // The refill is reported after the draw it was made for. Its line is spliced in at
    // lastDrawAt_, inside whichever string holds that draw's line (the trace or penalties_). An
    // offset, unlike an iterator, stays valid as the string grows. Advancing it puts a second
    // refill for the same draw after the first and still before the draw. With no draw marked yet
    // in this match, the line is simply appended.
    if (trace_) {
        // Told after the draw it was made for, written just before that draw's line.
        std::string line = "{\"ev\":\"refill\",\"deck\":";
        AppendPile(line, deck);
        EndLine(line);
        if (lastDraw_) {
            lastDraw_->insert(lastDrawAt_, line);
            lastDrawAt_ += line.size();
        } else {
            report_.trace += line;
        }
    }
    Check("a refill");
}

void MatchPlayer::OnDobon(int /*by*/, int /*on*/) {
    // A call may yet be replaced or dropped: only the scored one is traced and counted (OnScore).
    Check("a Dobon call");
}

void MatchPlayer::OnPenaltyDraw(int seat, const std::vector<Card>& cards) {
    // Written after the round's Dobon line, which is known once the round is scored.
    if (trace_) AppendCardsLine(penalties_, "penalty", seat, cards);
    Check("the 2 penalty");
}

void MatchPlayer::OnScore(const RoundScore& score) {
    ++report_.rounds;
    // A Dobon is counted only when both winner and loser are seats 0..3; when a seat went out the
    // loser is 4, so the round adds to neither count.
    const bool dobon = score.loser >= 0 && score.loser <= kHumanSeat && score.winner >= 0 && score.winner <= kHumanSeat;
    if (dobon) {
        ++report_.dobonMade[static_cast<std::size_t>(score.winner)];
        ++report_.dobonSuffered[static_cast<std::size_t>(score.loser)];
    }
    // The round's points are added before any check below, so the checks already include this
    // round.
    for (std::size_t seat = 0; seat < roundSums_.size(); ++seat) roundSums_[seat] += score.points[seat];
    report_.totals = score.totals;  // the last round scored gives the totals at the end

    if (trace_) {
        if (dobon) {
            report_.trace += "{\"ev\":\"dobon\",\"by\":";
            Append(report_.trace, score.winner);
            report_.trace += ",\"on\":";
            Append(report_.trace, score.loser);
            EndLine(report_.trace);
        }
        // Penalty lines were held until now so that they follow the Dobon line; clearing them
        // keeps them out of the next round.
        report_.trace += penalties_;
        penalties_.clear();
        report_.trace += "{\"ev\":\"score\",\"loser\":";
        Append(report_.trace, score.loser);
        report_.trace += ",\"winner\":";
        Append(report_.trace, score.winner);
        report_.trace += ",\"hands\":[";
        for (std::size_t seat = 0; seat < score.hands.size(); ++seat) {
            if (seat > 0) report_.trace += ',';
            AppendPile(report_.trace, *score.hands[seat]);
        }
        report_.trace += "],\"points\":";
        AppendList(report_.trace, score.points);
        report_.trace += ",\"totals\":";
        AppendList(report_.trace, score.totals);
        EndLine(report_.trace);
    }
    // The scored totals must equal the round points summed so far: rounds of 3 and -5 for seat 1
    // need a total of -2. The loop stops at the first seat that differs.
    if (check_ && report_.failure.empty()) {
        for (std::size_t seat = 0; seat < roundSums_.size(); ++seat) {
            if (score.totals[seat] == roundSums_[seat]) continue;
            Fail("check failed in match " + std::to_string(match_) + ", round " + std::to_string(round_) +
                 ": the scored total " + std::to_string(score.totals[seat]) + " of seat " + std::to_string(seat) +
                 " is not the sum of its round points, " + std::to_string(roundSums_[seat]));
            return;
        }
    }
    Check("the score");
}

void MatchPlayer::OnMatchEnd(const MatchResult& result) {
    const std::array<int, 4>& ranking = result.ranking;
    // The ranking lists seats from first place; Run turns it into each seat's placings.
    report_.ranking = ranking;
    if (trace_) {
        report_.trace += "{\"ev\":\"end\",\"match\":";
        Append(report_.trace, match_);
        report_.trace += ",\"ranking\":";
        AppendList(report_.trace, ranking);
        EndLine(report_.trace);
    }
    Check("the match end");
}

Simulation::Simulation(const std::array<EnemyData, 4>& records, std::uint64_t seed, bool check, std::FILE* trace,
                       SimHistory history)
    : records_(records), check_(check), trace_(trace), history_(std::move(history)) {
    tally_.seed = seed;
    // The table's seat names come from the records in seat order.
    for (std::size_t seat = 0; seat < records.size(); ++seat) tally_.seats[seat].name = records[seat].Name;
}

bool Simulation::Run(long long matches, int jobs, bool oneStream, const std::function<void(long long done)>& progress) {
    // One stream: a single table whose generator, seeded once, goes on from match to match.
    if (oneStream) jobs = 1;
    std::vector<std::unique_ptr<MatchPlayer>> players;
    const bool history = history_.store != nullptr;
    // At least one player even when jobs is 0 or less. The worker index passed to the play
    // callback selects the player.
    for (int j = 0; j < std::max(1, jobs); ++j) {
        players.push_back(
            std::make_unique<MatchPlayer>(records_, check_, trace_ != nullptr, history, history_.opponentFiles));
    }
    // One stream seeds once, here. Otherwise each match is seeded from the seed and its index just
    // before it is played, so its result does not depend on which thread plays it.
    if (oneStream) players.front()->Generator().Seed(tally_.seed);
    // The history is written here, on the calling thread, match after match in their order, each
    // match in one transaction.
    std::optional<HistoryApplier> applier;
    if (history) {
        applier.emplace(*history_.store);
        history_.store->BeginBatch();
    }

    headless::RunMatchesInOrder<MatchReport>(
        headless::RunPlan{matches, jobs, nullptr},
        [&](int worker, long long index) {
            MatchPlayer& player = *players[static_cast<std::size_t>(worker)];
            if (!oneStream) player.Generator().Seed(headless::MatchSeed(tally_.seed, index));
            return player.Play(index);
        },
        [&](long long, MatchReport& report) {
            // The lines of a failed match up to its failure are written too.
            if (trace_ && std::fwrite(report.trace.data(), 1, report.trace.size(), trace_) != report.trace.size()) {
                failure_ = "cannot write the trace";
                return false;
            }
            if (!report.failure.empty()) {
                failure_ = std::move(report.failure);
                return false;
            }
            if (applier) {
                // Each match's entries are applied and then flushed, one transaction per match
                // within the batch.
                for (const HistoryEntry& entry : report.history) applier->Apply(entry);
                history_.store->Flush();
            }
            ++tally_.matches;
            tally_.rounds += report.rounds;
            // ranking[place] is a seat: a ranking of {2,0,3,1} gives seat 2 a first place and seat
            // 1 a fourth.
            for (std::size_t place = 0; place < report.ranking.size(); ++place)
                ++tally_.seats[static_cast<std::size_t>(report.ranking[place])].placings[place];
            for (std::size_t seat = 0; seat < tally_.seats.size(); ++seat) {
                SeatTally& s = tally_.seats[seat];
                s.finalTotals += report.totals[seat];
                s.dobonMade += report.dobonMade[seat];
                s.dobonSuffered += report.dobonSuffered[seat];
            }
            if (progress) progress(tally_.matches);
            return true;
        });
    // The batch is closed even after a failure, keeping the matches flushed before it.
    if (history) history_.store->EndBatch();
    return failure_.empty();
}

}  // namespace pelmora::sim

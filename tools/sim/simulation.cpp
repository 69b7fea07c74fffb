#include "tools/sim/simulation.h"

#include <charconv>

namespace pelmora::sim {

namespace {

void Append(std::string& out, long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendCards(std::string& out, const Card* first, int count) {
    out += '[';
    for (int k = 0; k < count; ++k) {
        if (k > 0) out += ',';
        Append(out, first[k].Number);
    }
    out += ']';
}

void AppendPile(std::string& out, const CardStack& pile) { AppendCards(out, pile.Slots.data(), pile.Size()); }

void AppendCards(std::string& out, const std::vector<Card>& cards) {
    AppendCards(out, cards.data(), static_cast<int>(cards.size()));
}

template <class T>
void AppendList(std::string& out, const std::array<T, 4>& values) {
    out += '[';
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) out += ',';
        Append(out, values[k]);
    }
    out += ']';
}

void AppendSeat(std::string& out, const char* event, int seat) {
    out += "{\"ev\":\"";
    out += event;
    out += "\",\"seat\":";
    Append(out, seat);
}

void AppendStrategy(std::string& out, std::optional<int> strategy) {
    if (!strategy) return;
    out += ",\"strategy\":";
    Append(out, *strategy);
}

std::array<std::int16_t, 4> Totals(const MatchData& m) {
    return {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints};
}

constexpr std::size_t kTraceChunk = 1 << 16;

}  // namespace

double SimTally::MeanTotal(int seat) const {
    return matches > 0 ? static_cast<double>(seats[static_cast<std::size_t>(seat)].finalTotals) / static_cast<double>(matches)
                       : 0.0;
}

Simulation::Simulation(const std::array<EnemyData, 4>& records, std::uint64_t seed, bool check, std::FILE* trace)
    : opponents_{records[0], records[1], records[2]}, human_(records[3]), random_(seed), table_(random_),
      check_(check), trace_(trace) {
    tally_.seed = seed;
    for (std::size_t seat = 0; seat < records.size(); ++seat) tally_.seats[seat].name = records[seat].Name;
    table_.game.SetEvents(this);
}

bool Simulation::PlayMatch() {
    if (!failure_.empty()) return false;
    const long long match = tally_.matches + 1;
    round_ = 0;
    roundSums_ = {};
    lastTotals_ = {};
    // The match end empties the match record: every match starts from the records as read.
    headless::SeatMatch(table_, opponents_, human_);

    const headless::DriveResult result = headless::PlayMatch(table_);
    if (failure_.empty()) {
        switch (result.outcome) {
            case headless::Outcome::MatchEnded:
                break;
            case headless::Outcome::TooLong:
                Fail("match " + std::to_string(match) + " does not end after " + std::to_string(result.actions) +
                     " moves of the human's seat");
                break;
            case headless::Outcome::Stuck:
                Fail("match " + std::to_string(match) + ": the human's seat cannot move");
                break;
            default:
                Fail("match " + std::to_string(match) + " stopped before its end");
                break;
        }
    }
    if (!failure_.empty()) {
        FlushTrace();
        return false;
    }
    ++tally_.matches;
    return FlushTrace();
}

void Simulation::Fail(std::string why) {
    if (!failure_.empty()) return;
    failure_ = std::move(why);
    table_.stopRequested = true;
}

void Simulation::Check(const char* event) {
    if (!check_ || !failure_.empty()) return;
    const MatchData& m = table_.game.Match;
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
    Fail("check failed in match " + std::to_string(tally_.matches + 1) + ", round " + std::to_string(round_) +
         ", after " + event + ": " + fault);
}

void Simulation::EndLine(std::string& line) {
    line += "}\n";
    if (&line == &out_ && out_.size() >= kTraceChunk) FlushTrace();
}

bool Simulation::FlushTrace() {
    if (!trace_ || out_.empty()) return true;
    const bool written = std::fwrite(out_.data(), 1, out_.size(), trace_) == out_.size();
    out_.clear();
    if (!written && failure_.empty()) Fail("cannot write the trace");
    return written;
}

void Simulation::OnDeal(const MatchData& m) {
    ++round_;
    if (trace_) {
        out_ += "{\"ev\":\"deal\",\"match\":";
        Append(out_, tally_.matches + 1);
        out_ += ",\"round\":";
        Append(out_, round_);
        out_ += ",\"top\":";
        Append(out_, m.Top.Number);
        out_ += ",\"hands\":[";
        for (int seat = 0; seat <= kHumanSeat; ++seat) {
            if (seat > 0) out_ += ',';
            AppendPile(out_, HandOf(m, seat));
        }
        out_ += "],\"deck\":";
        AppendPile(out_, m.Deck);
        EndLine(out_);
    }
    Check("the deal");
}

void Simulation::OnPlay(int seat, const Card& card, std::optional<int> strategy, std::optional<int> namedSuit) {
    if (trace_) {
        AppendSeat(out_, "play", seat);
        out_ += ",\"card\":";
        Append(out_, card.Number);
        AppendStrategy(out_, strategy);
        if (namedSuit) {
            out_ += ",\"suit\":";
            Append(out_, *namedSuit);
        }
        EndLine(out_);
    }
    Check("a play");
}

void Simulation::OnSuitNamed(int suit) {
    if (trace_) {
        AppendSeat(out_, "suit", kHumanSeat);
        out_ += ",\"suit\":";
        Append(out_, suit);
        EndLine(out_);
    }
    Check("a suit named");
}

void Simulation::OnDraw(int seat, const std::optional<Card>& card, std::optional<int> strategy) {
    if (trace_) {
        out_ += refill_;
        refill_.clear();
        AppendSeat(out_, "draw", seat);
        out_ += ",\"card\":";
        if (card) Append(out_, card->Number);
        else out_ += "null";
        AppendStrategy(out_, strategy);
        EndLine(out_);
    }
    Check("a draw");
}

void Simulation::AppendCardsLine(std::string& to, const char* event, int seat, const std::vector<Card>& cards) {
    // A refill made for these cards comes first.
    to += refill_;
    refill_.clear();
    AppendSeat(to, event, seat);
    to += ",\"cards\":";
    AppendCards(to, cards);
    EndLine(to);
}

void Simulation::OnPendingDrawTaken(int seat, int /*owed*/, const std::vector<Card>& cards) {
    if (trace_) AppendCardsLine(out_, "take", seat, cards);
    Check("a pending draw taken");
}

void Simulation::OnRefill(const CardStack& deck) {
    if (trace_) {
        // Written just before the line of the draw it was made for (see refill_).
        refill_ += "{\"ev\":\"refill\",\"deck\":";
        AppendPile(refill_, deck);
        EndLine(refill_);
    }
    // The card that the refill is for is still to be drawn: the table is whole.
    Check("a refill");
}

void Simulation::OnDobon(int /*by*/, int /*on*/) {
    // A call may yet be replaced or dropped: only the scored one is traced and counted (OnScore).
    Check("a Dobon call");
}

void Simulation::OnPenaltyDraw(int seat, const std::vector<Card>& cards) {
    // Written after the round's Dobon line, which is known once the round is scored.
    if (trace_) AppendCardsLine(penalties_, "penalty", seat, cards);
    Check("the 2 penalty");
}

void Simulation::OnScore(const RoundScore& score) {
    ++tally_.rounds;
    const bool dobon = score.loser >= 0 && score.loser <= kHumanSeat && score.winner >= 0 && score.winner <= kHumanSeat;
    if (dobon) {
        ++tally_.seats[static_cast<std::size_t>(score.winner)].dobonMade;
        ++tally_.seats[static_cast<std::size_t>(score.loser)].dobonSuffered;
    }
    for (std::size_t seat = 0; seat < roundSums_.size(); ++seat) roundSums_[seat] += score.points[seat];
    lastTotals_ = score.totals;

    if (trace_) {
        if (dobon) {
            out_ += "{\"ev\":\"dobon\",\"by\":";
            Append(out_, score.winner);
            out_ += ",\"on\":";
            Append(out_, score.loser);
            EndLine(out_);
        }
        out_ += penalties_;
        penalties_.clear();
        out_ += "{\"ev\":\"score\",\"loser\":";
        Append(out_, score.loser);
        out_ += ",\"winner\":";
        Append(out_, score.winner);
        out_ += ",\"hands\":[";
        for (std::size_t seat = 0; seat < score.hands.size(); ++seat) {
            if (seat > 0) out_ += ',';
            AppendPile(out_, score.hands[seat]);
        }
        out_ += "],\"points\":";
        AppendList(out_, score.points);
        out_ += ",\"totals\":";
        AppendList(out_, score.totals);
        EndLine(out_);
    }
    if (check_ && failure_.empty()) {
        for (std::size_t seat = 0; seat < roundSums_.size(); ++seat) {
            if (score.totals[seat] == roundSums_[seat]) continue;
            Fail("check failed in match " + std::to_string(tally_.matches + 1) + ", round " + std::to_string(round_) +
                 ": the scored total " + std::to_string(score.totals[seat]) + " of seat " + std::to_string(seat) +
                 " is not the sum of its round points, " + std::to_string(roundSums_[seat]));
            return;
        }
    }
    Check("the score");
}

void Simulation::OnMatchEnd(const std::array<int, 4>& ranking) {
    for (std::size_t place = 0; place < ranking.size(); ++place)
        ++tally_.seats[static_cast<std::size_t>(ranking[place])].placings[place];
    for (std::size_t seat = 0; seat < lastTotals_.size(); ++seat) tally_.seats[seat].finalTotals += lastTotals_[seat];
    if (trace_) {
        out_ += "{\"ev\":\"end\",\"match\":";
        Append(out_, tally_.matches + 1);
        out_ += ",\"ranking\":";
        AppendList(out_, ranking);
        EndLine(out_);
    }
    Check("the match end");
}

}  // namespace pelmora::sim

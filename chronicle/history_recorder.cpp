/*
 * Turns the table's events into history entries and writes them into a store. HistoryRecorder
 * builds an entry per event (begin or resume, round, end) and hands it to its sink; RoundFromScore
 * and EndFromResult map the table's figures, and HistoryTimeFromOle turns the game's clock into
 * history time. HistoryApplier then writes the entries in order, keeping the key drawn by the last
 * Begin or Resume so that later rounds and the end go under that match.
 */
#include "chronicle/history_recorder.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace pelmora {

namespace {

// Seats 0 up to kHumanSeat count; anything else, such as a negative seat for none, does not.
bool IsSeat(int seat) { return seat >= 0 && seat <= kHumanSeat; }

}  // namespace

HistoryTime HistoryTimeFromOle(double oleDate) {
    // OLE dates run from 100-01-01 to 9999-12-31.
    if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate >= 2958466.0) return 0;
    // The whole days count from 1899-12-30 and the fraction is the time of day, also before it.
    const double whole = std::trunc(oleDate);
    // The fraction is taken as a distance, so a date before the epoch still counts its time
    // forward from midnight: -1.25 gives whole -1 and 0.25 of a day, 21600 seconds, which is
    // 1899-12-29 06:00.
    const auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(oleDate - whole) * 86400.0));
    // 25569 days separate 1899-12-30 from 1970-01-01, so 25569.5 gives 43200, noon of 1970-01-01
    // as a wall-clock reading.
    const std::int64_t wall = (static_cast<std::int64_t>(whole) - 25569) * 86400 + seconds;
    // That is the local wall-clock time: read as the local zone reads it, with its daylight saving.
    const auto asTime = static_cast<std::time_t>(wall);
    std::tm local{};
    // gmtime_r only splits the wall seconds into fields with no zone shift; mktime then reads
    // those fields as local time, and tm_isdst -1 lets it decide daylight saving itself.
    if (gmtime_r(&asTime, &local) == nullptr) return 0;
    local.tm_isdst = -1;
    return static_cast<HistoryTime>(std::mktime(&local));
}

RoundResult RoundFromScore(const RoundScore& score, HistoryTime time) {
    RoundResult r;
    // A Dobon needs both a valid caller and a valid seat called on; any other round is recorded as
    // a seat going out, with wentOut kept as given.
    if (IsSeat(score.loser) && IsSeat(score.winner)) {
        r.ending = RoundEnding::Dobon;
        r.caller = score.winner;
        r.calledOn = score.loser;
    } else {
        r.ending = RoundEnding::WentOut;
        r.outSeat = score.wentOut;
    }
    for (std::size_t seat = 0; seat < 4; ++seat) {
        r.handPoints[seat] = score.base[seat];
        r.jMultipliers[seat] = score.multiplier[seat];
        r.points[seat] = score.points[seat];
        r.totals[seat] = score.totals[seat];
    }
    r.time = time;
    return r;
}

HistoryMatchEnd EndFromResult(const MatchResult& result) {
    HistoryMatchEnd end;
    for (std::size_t place = 0; place < 4; ++place) {
        // ranking lists seats by place, and places are stored by seat from 1: ranking {2, 0, 3, 1}
        // gives places[2] = 1, places[0] = 2, places[3] = 3, places[1] = 4.
        const int seat = result.ranking[place];
        // A ranking that is not the four seats once each leaves places that the store refuses.
        if (IsSeat(seat)) end.places[static_cast<std::size_t>(seat)] = static_cast<int>(place) + 1;
    }
    for (std::size_t seat = 0; seat < 4; ++seat) end.totals[seat] = result.totals[seat];
    end.time = HistoryTimeFromOle(result.time);
    return end;
}

HistoryRecorder::HistoryRecorder(Sink sink, std::function<double()> clock)
    : sink_(std::move(sink)), clock_(std::move(clock)) {}

void HistoryRecorder::OnMatchBegin(const MatchStart& start) {
    if (start.match == nullptr) return;
    const MatchData& m = *start.match;
    HistoryEntry entry;
    entry.kind = start.resumed ? HistoryEntry::Kind::Resume : HistoryEntry::Kind::Begin;
    entry.player = m.Player.Name;
    // Seats 0 to 2 are the opponents and seat 3 the human, whose name is also the entry's player.
    for (std::size_t seat = 0; seat < 3; ++seat) {
        entry.seats.names[seat] = m.Enemies[seat].Name;
        entry.seats.files[seat] = start.files[seat];
        entry.totals[seat] = m.Enemies[seat].TotalPoints;
    }
    entry.seats.names[3] = m.Player.Name;
    entry.totals[3] = m.Player.TotalPoints;
    entry.time = HistoryTimeFromOle(start.time);
    sink_(std::move(entry));
}

void HistoryRecorder::OnScore(const RoundScore& score) {
    HistoryEntry entry;
    // The round's time is read from the clock when the score comes; kind stays at its default,
    // Round.
    entry.round = RoundFromScore(score, HistoryTimeFromOle(clock_()));
    sink_(std::move(entry));
}

void HistoryRecorder::OnMatchEnd(const MatchResult& result) {
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::End;
    entry.end = EndFromResult(result);
    sink_(std::move(entry));
}

void HistoryApplier::Apply(const HistoryEntry& entry) {
    switch (entry.kind) {
        case HistoryEntry::Kind::Begin:
            key_ = store_.BeginMatch(entry.player, entry.seats, entry.time);
            return;
        case HistoryEntry::Kind::Resume:
            key_ = store_.ResumeMatch(entry.player, entry.seats.names, entry.totals, entry.time);
            return;
        case HistoryEntry::Kind::Round:
            // A round with no match begun or resumed before it writes nothing.
            if (!key_.empty()) store_.AppendRound(key_, entry.round);
            return;
        case HistoryEntry::Kind::End:
            if (!key_.empty()) store_.EndMatch(key_, entry.end);
            // The key is cleared even when it was already empty, so rounds after an end write
            // nothing until the next Begin or Resume.
            key_.clear();
            return;
    }
}

}  // namespace pelmora

/*
 * Turns history rows into CSV text and reads such text back into rows. HistoryCsv writes a header,
 * then each match line followed by its rounds, then any rounds whose match is not listed. Each
 * line is built by a CellWriter walking a row's fields into a fixed array of cells.
 * ParseHistoryCsv splits the text with CsvSplitter, finds each column by its header name, and
 * fills each line's row with a CellReader. Writer and reader both walk the same VisitFields, so a
 * field always uses the same column and form in both directions.
 */
#include "storage/history_csv.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace pelmora {

namespace {

// The columns, in the order written.
enum Column : int {
    kKind,
    kMatch,
    kRound,
    kPlayer,
    // Each block of seat columns takes the next indexes. Names fill 4 to 7 and files fill 8 to 10,
    // so kEnding is 11 and kColumns comes to 48.
    kName0,
    kFile0 = kName0 + 4,
    kEnding = kFile0 + 3,
    kOutSeat,
    kCaller,
    kCalledOn,
    kHand0,
    kJmul0 = kHand0 + 4,
    kPoints0 = kJmul0 + 4,
    kTotal0 = kPoints0 + 4,
    kPlace0 = kTotal0 + 4,
    kRounds = kPlace0 + 4,
    kFinished,
    kPlayerPoints,
    kRoundsWonOut,
    kDobonsOnPlayer0,
    kDobonsByPlayer0 = kDobonsOnPlayer0 + 3,
    kStarted = kDobonsByPlayer0 + 3,
    kEnded,
    kTime,
    kColumns,
};

// The array's size is kColumns, so listing more names than columns does not compile. The order
// must follow the enum, because a column's index selects its name here.
constexpr std::array<std::string_view, kColumns> kColumnNames{
    "kind",    "match",   "round",   "player",  "name0",   "name1",   "name2",   "name3",   "file0",
    "file1",   "file2",   "ending",  "out_seat", "caller", "called_on", "hand0", "hand1",   "hand2",
    "hand3",   "jmul0",   "jmul1",   "jmul2",   "jmul3",   "points0", "points1", "points2", "points3",
    "total0",  "total1",  "total2",  "total3",  "place0",  "place1",  "place2",  "place3",  "rounds",
    "finished", "player_points", "rounds_won_out", "dobons_on_player0", "dobons_on_player1",
    "dobons_on_player2", "dobons_by_player0", "dobons_by_player1", "dobons_by_player2", "started", "ended",
    "time",
};

constexpr std::string_view kMatchKind = "match";
constexpr std::string_view kRoundKind = "round";

// Field kinds that need a form of their own.
struct Text {
    std::string& value;
};
// The reader and writer overload on these wrappers. A seat, a time or a text then gets its own
// form, even though the underlying type is an int or a plain integer time.
struct Seat {  // -1 for none, an empty field
    int& value;
};
struct Time {
    HistoryTime& value;
};
struct MaybeTime {
    std::optional<HistoryTime>& value;
};

// The fields of each kind of line, each with its column: the writer and the reader both go
// through these, so they cannot drift apart.
template <class V>
void VisitSeats(HistorySeats& seats, V& v) {
    // There are four name columns but only three file columns.
    for (int k = 0; k < 4; ++k) v(kName0 + k, Text{seats.names[k]});
    for (int k = 0; k < 3; ++k) v(kFile0 + k, Text{seats.files[k]});
}

template <class V>
void VisitFields(HistoryMatch& m, V& v) {
    v(kMatch, Text{m.match});
    v(kPlayer, Text{m.player});
    VisitSeats(m.seats, v);
    for (int k = 0; k < 4; ++k) v(kTotal0 + k, m.totals[k]);
    for (int k = 0; k < 4; ++k) v(kPlace0 + k, m.places[k]);
    v(kRounds, m.rounds);
    v(kFinished, m.finished);
    v(kPlayerPoints, m.playerPoints);
    v(kRoundsWonOut, m.roundsWonOut);
    for (int k = 0; k < 3; ++k) v(kDobonsOnPlayer0 + k, m.dobonsOnPlayer[k]);
    for (int k = 0; k < 3; ++k) v(kDobonsByPlayer0 + k, m.dobonsByPlayer[k]);
    v(kStarted, Time{m.started});
    v(kEnded, MaybeTime{m.ended});
}

template <class V>
void VisitFields(HistoryRound& r, V& v) {
    v(kMatch, Text{r.match});
    v(kRound, r.number);
    v(kPlayer, Text{r.player});
    VisitSeats(r.seats, v);
    v(kEnding, r.ending);
    v(kOutSeat, Seat{r.outSeat});
    v(kCaller, Seat{r.caller});
    v(kCalledOn, Seat{r.calledOn});
    for (int k = 0; k < 4; ++k) v(kHand0 + k, r.handPoints[k]);
    for (int k = 0; k < 4; ++k) v(kJmul0 + k, r.jMultipliers[k]);
    for (int k = 0; k < 4; ++k) v(kPoints0 + k, r.points[k]);
    for (int k = 0; k < 4; ++k) v(kTotal0 + k, r.totals[k]);
    v(kTime, Time{r.time});
}

// ---- Writing ----

bool NeedsFormulaGuard(std::string_view text) {
    // An empty text needs no guard.
    if (text.empty()) return false;
    switch (text.front()) {
        // A text beginning with these characters gets a leading single quote when written, and
        // CellReader strips one leading quote when reading. A quote is itself in the list, so "'x"
        // is written as "''x" and read back as "'x", which keeps every text unchanged through a
        // round trip.
        case '=': case '+': case '-': case '@': case '\t': case '\r': case '\'': return true;
        default: return false;
    }
}

std::string TimeText(HistoryTime t) {
    // For example, 0 becomes "1970-01-01T00:00:00Z". Years outside 0 to 9999 do not fit the
    // four-digit form, so they are written as plain seconds instead, a form ParseTime accepts
    // first.
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    if (::gmtime_r(&seconds, &tm) == nullptr || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 9999)
        return std::to_string(t);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

struct CellWriter {
    std::array<std::string, kColumns>& cells;
    // Checked, so that no column the compiler cannot bound reaches the array.
    std::string& Cell(int column) { return cells.at(static_cast<std::size_t>(column)); }
    void operator()(int column, Text t) { Cell(column) = NeedsFormulaGuard(t.value) ? "'" + t.value : t.value; }
    void operator()(int column, int& value) { Cell(column) = std::to_string(value); }
    void operator()(int column, std::optional<int>& value) { Cell(column) = value ? std::to_string(*value) : std::string(); }
    void operator()(int column, bool& value) { Cell(column) = std::string(value ? "1" : "0"); }
    void operator()(int column, RoundEnding& value) {
        Cell(column) = std::string(value == RoundEnding::Dobon ? "dobon" : "out");
    }
    // A seat of -1 (none) is written as an empty field. The reader turns an empty field back into
    // -1.
    void operator()(int column, Seat s) { Cell(column) = s.value < 0 ? std::string() : std::to_string(s.value); }
    void operator()(int column, Time t) { Cell(column) = TimeText(t.value); }
    void operator()(int column, MaybeTime t) { Cell(column) = t.value ? TimeText(*t.value) : std::string(); }
};

void AppendField(std::string& out, std::string_view field) {
    // Only a field containing a comma, double quote, CR or LF is quoted. Inner quotes are doubled,
    // so a"b is written as "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendLine(std::string& out, const std::array<std::string, kColumns>& cells) {
    for (int c = 0; c < kColumns; ++c) {
        if (c > 0) out += ',';
        AppendField(out, cells[c]);
    }
    // Every line ends in CRLF, which CsvSplitter requires of any CR it meets.
    out += "\r\n";
}

template <class Row>
void AppendRow(std::string& out, std::string_view kind, const Row& row) {
    // Columns the row's visitor never writes stay empty. For example, a match line leaves round,
    // ending and the hand columns blank, and a round line leaves the places blank.
    std::array<std::string, kColumns> cells;
    cells[kKind] = kind;
    Row copy = row;  // the visitor takes fields by reference, for the reader's sake
    CellWriter writer{cells};
    VisitFields(copy, writer);
    AppendLine(out, cells);
}

// ---- Reading ----

std::optional<long long> ParseInteger(std::string_view text) {
    // from_chars rejects leading spaces and a '+' sign.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text, or one with characters left after the number, is not an integer.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    const auto value = ParseInteger(text);
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<HistoryTime> ParseTime(std::string_view text) {
    // Plain seconds come first, so the fallback form TimeText writes for far-off years reads back
    // unchanged.
    if (const auto seconds = ParseInteger(text)) return *seconds;
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t width) -> std::optional<int> {
        const std::string_view digits = text.substr(at, width);
        // Each digit is checked by hand because from_chars would accept a '-' here. With that
        // check, "2024--1-01T..." cannot pass as month -1.
        for (const char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
        return ParseInt(digits);
    };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
    const auto hour = part(11, 2), minute = part(14, 2), second = part(17, 2);
    // A second of 60 is allowed for a leap second. Like mktime, timegm normalizes out-of-range
    // days, so 02-31 lands in March rather than failing.
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = *year - 1900;
    tm.tm_mon = *month - 1;
    tm.tm_mday = *day;
    tm.tm_hour = *hour;
    tm.tm_min = *minute;
    tm.tm_sec = *second;
    return static_cast<HistoryTime>(::timegm(&tm));
}

struct CellReader {
    const std::vector<std::string>& fields;
    const std::array<int, kColumns>& position;  // each column's field in the line
    bool ok = true;
    int badColumn = -1;

    std::string_view Cell(int column) const {
        const auto at = static_cast<std::size_t>(position[column]);
        // A line shorter than the header reads its missing columns as empty. This is fine for text
        // and optional fields, but fails for any required number.
        return at < fields.size() ? std::string_view(fields[at]) : std::string_view();
    }
    void Fail(int column) {
        // Only the first failing column is kept, so the error names the earliest bad field.
        if (ok) badColumn = column;
        ok = false;
    }

    void operator()(int column, Text t) {
        std::string_view cell = Cell(column);
        // Exactly one leading quote is removed, undoing the guard that NeedsFormulaGuard added.
        if (!cell.empty() && cell.front() == '\'') cell.remove_prefix(1);
        t.value.assign(cell);
    }
    void operator()(int column, int& value) {
        if (const auto v = ParseInt(Cell(column))) value = *v;
        else Fail(column);
    }
    void operator()(int column, std::optional<int>& value) {
        const std::string_view cell = Cell(column);
        if (cell.empty()) value.reset();
        else if (const auto v = ParseInt(cell)) value = *v;
        else Fail(column);
    }
    void operator()(int column, bool& value) {
        const std::string_view cell = Cell(column);
        if (cell == "1" || cell == "0") value = cell == "1";
        else Fail(column);
    }
    void operator()(int column, RoundEnding& value) {
        const std::string_view cell = Cell(column);
        if (cell == "out") value = RoundEnding::WentOut;
        else if (cell == "dobon") value = RoundEnding::Dobon;
        else Fail(column);
    }
    void operator()(int column, Seat s) {
        const std::string_view cell = Cell(column);
        // Seats outside 0 to 3 fail the line rather than being stored.
        if (cell.empty()) s.value = -1;
        else if (const auto v = ParseInt(cell); v && *v >= 0 && *v <= 3) s.value = *v;
        else Fail(column);
    }
    void operator()(int column, Time t) {
        if (const auto v = ParseTime(Cell(column))) t.value = *v;
        else Fail(column);
    }
    void operator()(int column, MaybeTime t) {
        const std::string_view cell = Cell(column);
        if (cell.empty()) t.value.reset();
        else if (const auto v = ParseTime(cell)) t.value = *v;
        else Fail(column);
    }
};

// Splits CSV text into lines of fields. A line break inside double quotes belongs to its field.
class CsvSplitter {
public:
    explicit CsvSplitter(std::string_view text) : text_(text) {}

    // The next line's fields; false at the end of the text or on an error (error() says which).
    bool Next(std::vector<std::string>& fields) {
        fields.clear();
        // Reaching the end returns false with no error. A final CRLF therefore does not produce an
        // empty last line, and an empty text gives the caller's "no header".
        if (at_ >= text_.size()) return false;
        ++line_;
        std::string field;
        for (;;) {
            if (at_ < text_.size() && text_[at_] == '"') {
                ++at_;
                for (;;) {
                    // Line breaks inside quotes are counted, so error messages give the line where
                    // the record starts in the file.
                    if (at_ >= text_.size()) return Fail("a quoted field is not closed");
                    const char c = text_[at_++];
                    if (c == '"') {
                        if (at_ < text_.size() && text_[at_] == '"') {
                            field += '"';
                            ++at_;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line_;
                    field += c;
                }
                // After a closing quote only a separator or line end may follow. For example, "a"b
                // on a line is an error.
                if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n')
                    return Fail("text after a closing double quote");
            } else {
                while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
                    if (text_[at_] == '"') return Fail("a double quote inside an unquoted field");
                    field += text_[at_++];
                }
            }
            // The moved-from string is cleared so the next field starts empty.
            fields.push_back(std::move(field));
            field.clear();
            // A last line without a line break is still returned.
            if (at_ >= text_.size()) return true;
            const char c = text_[at_++];
            if (c == ',') continue;
            // A lone LF ends a line. A CR must be followed by LF.
            if (c == '\r') {
                if (at_ < text_.size() && text_[at_] == '\n') ++at_;
                else return Fail("a CR without LF");
            }
            return true;
        }
    }

    int line() const { return line_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const char* what) {
        error_ = what;
        // Jumping to the end makes every later Next return false, while error() keeps the first
        // reason.
        at_ = text_.size();
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
    std::string error_;
};

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::string HistoryCsv(const HistoryRows& rows) {
    std::string out;
    // The reserve is only a size estimate; the output still grows as needed.
    out.reserve(64 + rows.matches.size() * 200 + rows.rounds.size() * 160);
    std::array<std::string, kColumns> header;
    for (int c = 0; c < kColumns; ++c) header[c] = kColumnNames[c];
    AppendLine(out, header);

    // The keys are views into rows.matches' strings, so they stay valid for the whole call. Rounds
    // keep their order from rows.rounds within each match.
    std::unordered_map<std::string_view, std::vector<const HistoryRound*>> byMatch;
    for (const HistoryMatch& m : rows.matches) byMatch.try_emplace(m.match);
    std::vector<const HistoryRound*> orphans;
    for (const HistoryRound& r : rows.rounds) {
        const auto it = byMatch.find(r.match);
        (it != byMatch.end() ? it->second : orphans).push_back(&r);
    }
    for (const HistoryMatch& m : rows.matches) {
        AppendRow(out, kMatchKind, m);
        auto& rounds = byMatch[m.match];
        for (const HistoryRound* r : rounds) AppendRow(out, kRoundKind, *r);
        rounds.clear();  // a key listed twice gets its rounds once
    }
    // Rounds whose match has no match row are written last, in their given order, so none are
    // lost.
    for (const HistoryRound* r : orphans) AppendRow(out, kRoundKind, *r);
    return out;
}

std::optional<HistoryRows> ParseHistoryCsv(std::string_view text, std::string* error) {
    CsvSplitter splitter(text);
    std::vector<std::string> fields;
    // A failed first read with no error means the text was empty.
    if (!splitter.Next(fields)) {
        Fail(error, splitter.error().empty() ? "line 1: no header" : "line 1: " + splitter.error());
        return std::nullopt;
    }
    std::array<int, kColumns> position;
    position.fill(-1);
    // Header columns may come in any order and unknown names are ignored. If a name repeats, its
    // first position is used.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        for (int c = 0; c < kColumns; ++c)
            if (fields[f] == kColumnNames[c] && position[c] < 0) position[c] = static_cast<int>(f);
    }
    // Every known column must appear in the header, or nothing is read.
    for (int c = 0; c < kColumns; ++c) {
        if (position[c] < 0) {
            Fail(error, "line 1: no column " + std::string(kColumnNames[c]));
            return std::nullopt;
        }
    }

    HistoryRows rows;
    for (;;) {
        // The number is taken before Next, so it is the first physical line of the record even
        // when a quoted field spans several lines.
        const int line = splitter.line() + 1;
        if (!splitter.Next(fields)) {
            if (!splitter.error().empty()) {
                Fail(error, "line " + std::to_string(line) + ": " + splitter.error());
                return std::nullopt;
            }
            return rows;
        }
        // The row is added before its fields are checked, but a failure returns nullopt, so a
        // half-filled row never reaches the caller.
        CellReader reader{fields, position};
        const std::string_view kind = reader.Cell(kKind);
        if (kind == kMatchKind) {
            VisitFields(rows.matches.emplace_back(), reader);
        } else if (kind == kRoundKind) {
            VisitFields(rows.rounds.emplace_back(), reader);
        } else {
            Fail(error, "line " + std::to_string(line) + ": the kind is neither match nor round");
            return std::nullopt;
        }
        // One bad field rejects the whole text, with the line number and column name as the
        // reason.
        if (!reader.ok) {
            Fail(error, "line " + std::to_string(line) + ": " + std::string(kColumnNames[reader.badColumn]) +
                            " cannot be read");
            return std::nullopt;
        }
    }
}

}  // namespace pelmora

// Runs the built pelmora-records as the build of the bundled opponents runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "storage/file_io.h"
#include "storage/record_bytes.h"
#include "support/fakes.h"
#include "records_json/record_json.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::JapaneseMatch;
using testing::KumaEnemy;
using testing::KumaFileBytes;
using testing::TempFolder;

// status is the tool's exit code, or -1 when the process did not exit normally; out and err hold
// everything it printed.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Two folders keep the captured output apart from the tool's working files, so Names() lists only
// what the tool itself reads and writes.
class RecordsToolTest : public ::testing::Test {
public:
    std::string Path(const std::string& name) const { return (temp.path() / name).string(); }

    void Put(const std::string& name, const std::string& content) {
        // Written in binary so the bytes land unchanged; an existing file of that name is
        // replaced.
        std::ofstream(temp.path() / name, std::ios::binary) << content;
    }
    void Put(const std::string& name, const Bytes& bytes) {
        Put(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(temp.path() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Bytes GetBytes(const std::string& name) const {
        const std::string s = Get(name);
        return Bytes(s.begin(), s.end());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Only names directly in the working folder, as a set, so two listings compare regardless
        // of order.
        for (const auto& e : fs::directory_iterator(temp.path())) names.insert(e.path().filename().string());
        return names;
    }

    // Runs the tool with the words given (each quoted for the shell), in the temporary folder.
    ToolRun Tool(const std::vector<std::string>& words) {
        // Every word goes inside single quotes so the shell passes blanks and escape bytes to the
        // tool as they are; the tool runs with the working folder as its current folder, so
        // relative names in the words resolve there.
        std::string command = "cd '" + temp.path().string() + "' && '" PELMORA_RECORDS_TOOL "'";
        for (const auto& w : words) command += " '" + w + "'";
        command += " >'" + (out.path() / "stdout").string() + "' 2>'" + (out.path() / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status; WIFEXITED and WEXITSTATUS take the exit code out of
        // it, and a run ended by a signal is recorded as -1.
        ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
        run.out = ReadFileText(out.path() / "stdout");
        run.err = ReadFileText(out.path() / "stderr");
        return run;
    }

    static std::string ReadFileText(const fs::path& path) {
        // Reads at most 1 GiB, well above the 48 MiB output of the long test; a file that cannot
        // be read gives an empty string.
        const auto bytes = ReadWholeFile(path, std::size_t{1} << 30, nullptr);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    TempFolder temp;  // the files the tool works on
    TempFolder out;   // what the tool printed
};

// The hand-built worked example decodes to its JSON form, and that JSON encodes to the same bytes.
TEST_F(RecordsToolTest, DecodeAndEncodeAgreeByteForByte) {
    Bytes file = KumaFileBytes();
    Put("kuma", file);
    const ToolRun decoded = Tool({"decode", "enemy", "kuma"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.err, "");
    // The printed JSON is compared as parsed JSON, so spacing and key order do not matter, only
    // the values.
    EXPECT_EQ(Json::parse(decoded.out), *ToJson(KumaEnemy()));

    Put("kuma.json", decoded.out);
    const ToolRun encoded = Tool({"encode", "enemy", "kuma.json", "kuma.out"});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(encoded.out + encoded.err, "");
    // Encoding the JSON that decode printed must give back the very bytes of the hand-built file.
    EXPECT_EQ(GetBytes("kuma.out"), file);

    // Bytes after the record are not part of it.
    file.insert(file.end(), {1, 2, 3});
    Put("kuma", file);
    EXPECT_EQ(Tool({"decode", "enemy", "kuma"}).out, decoded.out);
}

TEST_F(RecordsToolTest, MatchAndPlayerFilesComeBackUnchanged) {
    PlayerData player = JapaneseMatch().Player;
    // A value with more digits than a double holds checks that the JSON round trip keeps the
    // double exactly.
    player.LastPlayed = 45123.123456789012;
    player.Name += "\x7F";  // printed as a JSON escape, read back as itself
    const std::vector<std::pair<std::string, Bytes>> files = {{"match", *EncodeMatch(JapaneseMatch())},
                                                              {"player", *EncodePlayer(player)}};
    for (const auto& [kind, bytes] : files) {
        Put("in", bytes);
        const ToolRun decoded = Tool({"decode", kind, "in"});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        // The decoded text must carry no raw DEL byte, only its escape.
        EXPECT_EQ(decoded.out.find('\x7F'), std::string::npos) << kind;
        Put("in.json", decoded.out);
        ASSERT_EQ(Tool({"encode", kind, "in.json", "again"}).status, 0);
        EXPECT_EQ(GetBytes("again"), bytes) << kind;
    }
}

// decode writes JSON of up to six bytes for each byte of text; encode takes it back however long,
// here past 48 MiB, from a saved match of 9 MB whose texts are control characters.
TEST_F(RecordsToolTest, EncodesTheLongJsonThatDecodeWrites) {
    std::string odd;
    // kMaxTextBytes characters cycling through bytes 1..7, all control characters, so each becomes
    // a six-byte escape in the JSON.
    for (int k = 0; static_cast<std::size_t>(k) < kMaxTextBytes; ++k) odd += static_cast<char>(k % 7 + 1);
    MatchData match = JapaneseMatch();
    for (EnemyData& enemy : match.Enemies) {
        for (std::string& line : enemy.Serifu) line = odd;
    }
    // The first 36 cards of the deck get the same long text in both marks, which makes the file
    // large.
    for (int k = 1; k <= 36; ++k) match.Deck.Cards(k).SuitMark = match.Deck.Cards(k).RankMark = odd;
    const Bytes file = *EncodeMatch(match);
    Put("big", file);
    const ToolRun decoded = Tool({"decode", "match", "big"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    ASSERT_GT(decoded.out.size(), std::size_t{48} << 20);
    Put("big.json", decoded.out);
    const ToolRun encoded = Tool({"encode", "match", "big.json", "again"});
    // Only the first 300 characters of the error are printed, to keep a failure's output short.
    ASSERT_EQ(encoded.status, 0) << encoded.err.substr(0, 300);
    // EXPECT_TRUE on == rather than EXPECT_EQ, so a mismatch does not print two byte vectors of
    // megabytes.
    EXPECT_TRUE(GetBytes("again") == file);
}

// Bad input: one line on standard error, status 1, and the output file neither created nor changed.
static_assert(kMaxRecordJsonBytes == 275902366, "the message of a JSON file too long names it");

// One refused run: prepare writes its input files, words are the command line, and reason is a
// part of the one error line.
struct BadRun {
    const char* what;
    std::function<void(RecordsToolTest&)> prepare;
    std::vector<std::string> words;
    const char* reason;
};

void PrintTo(const BadRun& c, std::ostream* os) { *os << c.what; }

class RecordsToolErrorTest : public RecordsToolTest, public ::testing::WithParamInterface<BadRun> {};

void PutJson(RecordsToolTest& t, const std::string& name, const std::function<void(Json&)>& change) {
    // Starts from the valid JSON of the kuma opponent and applies one change, so each case breaks
    // the record in a single way.
    Json json = *ToJson(KumaEnemy());
    change(json);
    t.Put(name, json.dump());
}

const Bytes& Kuma() {
    // Built once and shared by every case that cuts or edits the kuma bytes.
    static const Bytes kuma = KumaFileBytes();
    return kuma;
}

TEST_P(RecordsToolErrorTest, FailsWithOneLineAndLeavesNoOutput) {
    const BadRun& c = GetParam();
    c.prepare(*this);
    // The listing is taken after prepare and before the run, so any file the tool creates or
    // removes fails the test.
    const auto before = Names();
    const ToolRun run = Tool(c.words);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, StartsWith("pelmora-records: "));
    EXPECT_THAT(run.err, HasSubstr(c.reason));
    // The error must be exactly one line: a single newline, at its end or elsewhere.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordsToolErrorTest,
    ::testing::Values(
        BadRun{"missing file", [](RecordsToolTest&) {}, {"decode", "enemy", "none"}, "cannot open none"},
        BadRun{"short file",
               [](RecordsToolTest& t) { t.Put("cut", Bytes(Kuma().begin(), Kuma().begin() + 1030)); },
               {"decode", "enemy", "cut"}, "FaceFile"},
        BadRun{"text past the end",
               [](RecordsToolTest& t) {
                   Bytes b = Kuma();
                   b[974] = 0x40;  // Serifu(0) claims 64 bytes
                   // Cutting the file at 1000 bytes leaves fewer bytes than the text claims, so
                   // decode must name Serifu[0].
                   b.resize(1000);
                   t.Put("long", b);
               },
               {"decode", "enemy", "long"}, "Serifu[0]"},
        BadRun{"damaged match", [](RecordsToolTest& t) {
                   MatchData m = JapaneseMatch();
                   // The match is encoded with Turn 9, and decode must refuse it with the range
                   // 0..3 in its message.
                   m.Turn = 9;
                   t.Put("m", *EncodeMatch(m));
               },
               {"decode", "match", "m"}, "Turn: 9 is outside 0..3"},
        BadRun{"malformed JSON", [](RecordsToolTest& t) { t.Put("j", std::string("{\"Name\":")); },
               {"encode", "enemy", "j", "out"}, "JSON: parse error"},
        BadRun{"missing key", [](RecordsToolTest& t) { PutJson(t, "j", [](Json& j) { j.erase("Serifu"); }); },
               {"encode", "enemy", "j", "out"}, "Serifu: the key is missing"},
        BadRun{"unknown key", [](RecordsToolTest& t) { PutJson(t, "j", [](Json& j) { j["Age"] = 3; }); },
               {"encode", "enemy", "j", "out"}, "unknown key \"Age\""},
        BadRun{"wrong type", [](RecordsToolTest& t) { PutJson(t, "j", [](Json& j) { j["Carelessness"] = "x"; }); },
               {"encode", "enemy", "j", "out"}, "Carelessness: expected an integer"},
        BadRun{"out of range", [](RecordsToolTest& t) { PutJson(t, "j", [](Json& j) { j["TotalPoints"] = 40000; }); },
               {"encode", "enemy", "j", "out"}, "TotalPoints: 40000 is outside"},
        BadRun{"text code page 932 lacks",
               [](RecordsToolTest& t) { PutJson(t, "j", [](Json& j) { j["Serifu"][4] = "€"; }); },
               {"encode", "enemy", "j", "out"}, "Serifu[4]: text cannot be represented in code page 932"},
        BadRun{"JSON of another kind", [](RecordsToolTest& t) { PutJson(t, "j", [](Json&) {}); },
               {"encode", "player", "j", "out"}, "LastPlayed: the key is missing"},
        BadRun{"output folder missing", [](RecordsToolTest& t) { PutJson(t, "j", [](Json&) {}); },
               {"encode", "enemy", "j", "nowhere/out"}, "cannot write nowhere/out"},
        BadRun{"JSON longer than any record's",
               [](RecordsToolTest& t) {
                   t.Put("huge", std::string("{"));
                   // The file is one byte longer than kMaxRecordJsonBytes; the expected message is
                   // that of the size check, which names both lengths.
                   fs::resize_file(t.temp.path() / "huge", kMaxRecordJsonBytes + 1);  // holes: no disk used
               },
               {"encode", "match", "huge", "out"}, "huge: 275902367 bytes, more than the longest JSON of a record (275902366 bytes)"},
        BadRun{"unknown kind", [](RecordsToolTest&) {}, {"decode", "opponent", "x"}, "unknown kind"},
        BadRun{"escape sequence in an argument", [](RecordsToolTest&) {}, {"decode", "\x1B[2J", "x"},
               "unknown kind \"\\x1B[2J\""}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST_F(RecordsToolTest, FailedEncodeLeavesAnExistingOutputAsItWas) {
    Put("out", std::string("old"));
    // "[]" is valid JSON but no enemy object, so encode fails after reading it and must not touch
    // "out" or leave a file beside it.
    Put("j", std::string("[]"));
    const ToolRun run = Tool({"encode", "enemy", "j", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Get("out"), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"j", "out"}));
}

TEST_F(RecordsToolTest, WrongCommandLineShowsTheUsage) {
    // No words, too few, too many and an unknown command word: each is a usage error with status
    // 2, apart from the status 1 of bad input.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"decode", "enemy"}, {"encode", "enemy", "a", "b", "c"}, {"print", "enemy", "a"}}) {
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, StartsWith("usage: pelmora-records decode KIND FILE"));
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(RecordsToolTest, HelpPrintsTheUsage) {
    // Help is printed on standard output with status 0, also when it follows a command word.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"}, {"-h"}, {"encode", "--help"}}) {
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.out, StartsWith("usage: pelmora-records decode KIND FILE"));
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
}  // namespace pelmora

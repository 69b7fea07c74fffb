// Peak memory and time of pelmora-records on the largest records: a saved match whose 699 strings
// all hold 65,535 bytes (45.8 MB), of text whose JSON form is the longest (control characters, six
// bytes of JSON each) or whose form in memory is the longest (half-width katakana, three bytes of
// UTF-8 each). Each file is decoded to JSON and the JSON encoded back, each in a child process whose
// peak resident memory (ru_maxrss) is printed against 4 x its input + 64 MiB; the bytes encoded
// must be the file's.
//
//   pelmora_records_memory [--folder DIR]
//
// DIR (default: a new folder in the system's temporary folder, removed at the end) holds the files,
// about 370 MB at once. Exits 1 when a run fails, gives other bytes, or passes the bound.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/file_io.h"
#include "storage/record_fields.h"

namespace {

namespace fs = std::filesystem;

// Writes the fields of an empty match, but with every string replaced by text(k) for the k-th
// string of the record (code page 932 bytes): a record file that no record in memory needs to hold.
class OddMatchWriter : public pelmora::record_fields::FieldPath {
public:
    OddMatchWriter(pelmora::Bytes& out, std::function<std::string(int)> text) : out_(out), text_(std::move(text)) {}

    void Scalar(const std::int16_t&) { out_.insert(out_.end(), 2, 0); }
    void Scalar(const std::int32_t&) { out_.insert(out_.end(), 4, 0); }
    void Scalar(const double&) { out_.insert(out_.end(), 8, 0); }
    void Scalar(const std::string&) {
        const std::string text = text_(strings_++);
        out_.push_back(static_cast<std::uint8_t>(text.size()));
        out_.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        out_.insert(out_.end(), text.begin(), text.end());
    }

private:
    pelmora::Bytes& out_;
    std::function<std::string(int)> text_;
    int strings_ = 0;
};

// 65,535 bytes from `alphabet` in turn, starting with the string's number so that no two are alike.
std::string OddText(int k, const std::string& alphabet) {
    std::string text = std::to_string(k) + ":";
    while (text.size() < pelmora::kMaxTextBytes) text += alphabet[text.size() % alphabet.size()];
    return text;
}

struct Run {
    bool ok = false;
    long peakKiB = 0;
    double seconds = 0;
};

// Runs the tool with `args`, its standard output into `out` and its standard error into `err`,
// and measures it.
Run RunTool(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || errFd < 0 || ::dup2(fd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PELMORA_RECORDS_TOOL));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PELMORA_RECORDS_TOOL, argv.data());
        ::_exit(127);
    }
    Run run;
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

double Mib(double bytes) { return bytes / (1024.0 * 1024.0); }

// The start of what a run printed on standard error, for a failed run's line.
std::string FirstLine(const fs::path& err) {
    const std::optional<pelmora::Bytes> bytes = pelmora::ReadFileBytes(err, nullptr);
    if (!bytes) return {};
    std::string text(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes->size(), 160)));
    if (const std::size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    fs::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pelmora_records_memory [--folder DIR]\n");
            return 2;
        }
    }
    const bool ownFolder = folder.empty();
    if (ownFolder) folder = fs::temp_directory_path() / ("pelmora-records-memory-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    // The control characters that JSON writes as six-byte escapes (\b, \t, \n, \f and \r take two).
    std::string controls;
    for (char c = 0; c < 0x20; ++c) {
        if (c < '\b' || c == '\v' || c > '\r') controls += c;
    }
    controls += '\x7F';
    std::string kana;
    for (int c = 0xA1; c <= 0xDF; ++c) kana += static_cast<char>(c);
    const std::vector<std::pair<const char*, std::string>> kinds{{"control characters", controls},
                                                                 {"half-width katakana", kana}};

    bool failed = false;
    std::printf("%-20s %-7s %12s %12s %12s %9s\n", "text", "run", "input MiB", "peak MiB", "bound MiB", "seconds");
    for (const auto& kind : kinds) {
        const char* name = kind.first;
        const std::string& alphabet = kind.second;
        pelmora::Bytes file;
        OddMatchWriter writer(file, [&alphabet](int k) { return OddText(k, alphabet); });
        const pelmora::MatchData empty;
        pelmora::record_fields::WalkRecord(writer, empty);
        const fs::path record = folder / "match";
        const fs::path json = folder / "match.json";
        const fs::path back = folder / "match.back";
        std::string error;
        if (!pelmora::WriteFileAtomically(record, file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const fs::path err = folder / "stderr";
        const Run decode = RunTool({"decode", "match", record.string()}, json, err);
        const std::string decodeErr = FirstLine(err);
        const double jsonBytes = static_cast<double>(fs::exists(json) ? fs::file_size(json) : 0);
        const Run encode = RunTool({"encode", "match", json.string(), back.string()}, folder / "encode.out", err);
        const std::string encodeErr = FirstLine(err);
        const bool same = pelmora::ReadFileBytes(back, nullptr) == file;
        const auto row = [&](const char* what, const Run& run, double input, const std::string& why) {
            const double bound = 4 * Mib(input) + 64;
            const double peak = static_cast<double>(run.peakKiB) / 1024.0;
            std::printf("%-20s %-7s %12.1f %12.1f %12.1f %9.2f%s\n", name, what, Mib(input), peak, bound, run.seconds,
                        !run.ok ? "  FAILED" : (peak > bound ? "  OVER THE BOUND" : ""));
            if (!run.ok) std::printf("    %s\n", why.c_str());
            failed = failed || !run.ok || peak > bound;
        };
        row("decode", decode, static_cast<double>(file.size()), decodeErr);
        row("encode", encode, jsonBytes, encodeErr);
        if (!same) {
            std::printf("%-20s the bytes encoded are not the file's\n", name);
            failed = true;
        }
        fs::remove(record);
        fs::remove(json);
        fs::remove(back);
    }
    if (ownFolder) fs::remove_all(folder);
    return failed ? 1 : 0;
}

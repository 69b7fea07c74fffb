// Runs the built pelmora-sim with the bundled opponents, as an opponent author would.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/files.h"
#include "support/fakes.h"

namespace pelmora::testing {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A bundled opponent file by the opponent's name.
inline std::string Bundled(const std::string& name) {
    return (std::filesystem::path(PELMORA_ENEMY_DIR) / name).string();
}

// The four files most tests use: three opponents and the human's personality.
inline std::vector<std::string> FourBundled() {
    return {Bundled("くまごろう"), Bundled("ミケ"), Bundled("ロボ太"), Bundled("ウメばあ")};
}

inline std::string FileText(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Runs the program with the words given (each quoted for the shell); what it printed is kept in a
// temporary folder of the caller.
inline SimRun RunSim(const TempFolder& out, const std::vector<std::string>& words) {
    std::string command = "'" PELMORA_SIM_TOOL "'";
    for (const std::string& w : words) command += " '" + w + "'";
    command += " >'" + (out.path() / "stdout").string() + "' 2>'" + (out.path() / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    SimRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
    run.out = FileText(out.path() / "stdout");
    run.err = FileText(out.path() / "stderr");
    return run;
}

inline std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace pelmora::testing

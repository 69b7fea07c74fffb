#include "tools/sim/sim_options.h"

#include <charconv>
#include <limits>

#include "headless/match_runner.h"

namespace pelmora::sim {

namespace {

// A whole number in the full text, nothing before or after it.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, std::string* error) {
    SimOptions options;
    std::vector<std::string> files;
    bool matchesGiven = false;
    const auto fail = [&](std::string why) -> std::optional<SimOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--matches" || arg == "--seed" || arg == "--trace" || arg == "--jobs";
        if (takesValue && i + 1 >= args.size()) return fail(arg + " needs a value");
        if (arg == "--matches") {
            const auto n = ParseNumber<long long>(args[++i]);
            if (!n || *n < 1) return fail("--matches needs a whole number from 1 up, not \"" + args[i] + "\"");
            options.matches = *n;
            matchesGiven = true;
        } else if (arg == "--seed") {
            const auto s = ParseNumber<std::uint64_t>(args[++i]);
            if (!s) return fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + args[i] + "\"");
            options.seed = *s;
        } else if (arg == "--jobs") {
            const auto n = ParseNumber<int>(args[++i]);
            if (!n || *n < 1 || *n > kMaxJobs) {
                return fail("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + args[i] + "\"");
            }
            options.jobs = *n;
        } else if (arg == "--one-stream") {
            options.oneStream = true;
        } else if (arg == "--trace") {
            options.trace = args[++i];
            if (options.trace.empty()) return fail("--trace needs a file name");
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--league") {
            options.league = true;
            // The folder is optional: the next word is it unless it is an option.
            if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-')) {
                options.leagueFolder = args[++i];
                if (options.leagueFolder.empty()) return fail("--league needs a folder name, not an empty one");
            }
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (options.help) return options;
    if (options.league) {
        if (!files.empty()) return fail("--league takes one folder, not opponent files: " + files.front());
        if (!options.trace.empty() || options.check || options.oneStream) {
            return fail("--trace, --check and --one-stream are for matches of four files, not for --league");
        }
        if (!matchesGiven) options.matches = kDefaultLeagueMatchesPerSeat;
        return options;
    }
    if (options.oneStream && options.jobs > 1) return fail("--one-stream plays on one thread: it takes no --jobs");
    if (files.size() != options.files.size()) {
        return fail("expected four opponent files (ENEMY0 ENEMY1 ENEMY2 PLAYER), got " + std::to_string(files.size()));
    }
    for (std::size_t k = 0; k < files.size(); ++k) options.files[k] = files[k];
    return options;
}

int SimOptions::Jobs() const { return jobs > 0 ? jobs : headless::DefaultJobs(); }

}  // namespace pelmora::sim

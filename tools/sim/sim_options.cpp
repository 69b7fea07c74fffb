#include "tools/sim/sim_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

// What the parser records for an option given without its value. No argument can hold it: the
// command line's words are C strings, which end at their first NUL.
const std::string kNoValue(1, '\0');

// An option that takes one value. It is declared to take none or one, so that a missing value is
// told in this program's own words rather than the parser's; given more than once, the last counts.
CLI::Option* ValueOption(CLI::App& app, const std::string& name) {
    return app.add_option(name)
        ->expected(0, 1)
        ->default_str(kNoValue)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// The value of an option that was given (count() > 0): nullopt when it had none.
std::optional<std::string> ValueOf(const CLI::Option* option) {
    const std::string& value = option->results().back();
    if (value == kNoValue) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, std::string* error) {
    SimOptions options;
    const auto fail = [&](std::string why) -> std::optional<SimOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };

    CLI::App app;
    app.set_help_flag();  // --help prints this program's usage, not the parser's
    app.allow_extras();   // unknown options are told below
    app.add_flag("-h,--help", options.help);
    CLI::Option* matches = ValueOption(app, "--matches");
    CLI::Option* seed = ValueOption(app, "--seed");
    CLI::Option* jobs = ValueOption(app, "--jobs");
    CLI::Option* trace = ValueOption(app, "--trace");
    CLI::Option* history = ValueOption(app, "--history");
    // The folder is optional: the word after --league is it unless that word is an option.
    CLI::Option* league = ValueOption(app, "--league");
    app.add_flag("--one-stream", options.oneStream);
    app.add_flag("--json", options.json);
    app.add_flag("--check", options.check);
    std::vector<std::string> files;
    app.add_option("files", files);

    std::vector<std::string> reversed(args.rbegin(), args.rend());  // the parser takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (options.help) return options;

    for (const std::string& extra : app.remaining()) {
        if (extra != "--") return fail("unknown option " + extra);  // "--" ends the options
    }
    for (const CLI::Option* option : {matches, seed, jobs, trace, history, league}) {
        if (option != league && option->count() > 0 && !ValueOf(option)) return fail(option->get_name() + " needs a value");
    }
    if (matches->count() > 0) {
        const std::string text = *ValueOf(matches);
        const auto n = ParseNumber<long long>(text);
        if (!n || *n < 1) return fail("--matches needs a whole number from 1 up, not \"" + text + "\"");
        options.matches = *n;
    }
    if (seed->count() > 0) {
        const std::string text = *ValueOf(seed);
        const auto s = ParseNumber<std::uint64_t>(text);
        if (!s) return fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + text + "\"");
        options.seed = *s;
    }
    if (jobs->count() > 0) {
        const std::string text = *ValueOf(jobs);
        const auto n = ParseNumber<int>(text);
        if (!n || *n < 1 || *n > kMaxJobs) {
            return fail("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + text + "\"");
        }
        options.jobs = *n;
    }
    if (trace->count() > 0) {
        options.trace = *ValueOf(trace);
        if (options.trace.empty()) return fail("--trace needs a file name");
    }
    if (history->count() > 0) {
        options.history = *ValueOf(history);
        if (options.history.empty()) return fail("--history needs a file name");
    }
    if (league->count() > 0) {
        options.league = true;
        if (const std::optional<std::string> folder = ValueOf(league)) {
            if (folder->empty()) return fail("--league needs a folder name, not an empty one");
            options.leagueFolder = *folder;
        }
    }

    if (options.league) {
        if (!files.empty()) return fail("--league takes one folder, not opponent files: " + files.front());
        if (!options.trace.empty() || options.check || options.oneStream) {
            return fail("--trace, --check and --one-stream are for matches of four files, not for --league");
        }
        if (!options.history.empty()) return fail("--history is for matches of four files, not for --league");
        if (matches->count() == 0) options.matches = kDefaultLeagueMatchesPerSeat;
        return options;
    }
    if (options.oneStream && options.jobs > 1) return fail("--one-stream plays on one thread: it takes no --jobs");
    if (files.size() != options.files.size()) {
        return fail("expected four opponent files (ENEMY0 ENEMY1 ENEMY2 PLAYER), got " + std::to_string(files.size()));
    }
    std::copy(files.begin(), files.end(), options.files.begin());
    return options;
}

int SimOptions::Jobs() const { return jobs > 0 ? jobs : headless::DefaultJobs(); }

}  // namespace pelmora::sim

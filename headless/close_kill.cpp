#include "headless/close_kill.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "engine/scoring.h"
#include "engine/texts.h"
#include "headless/headless_match.h"
#include "records/random.h"
#include "storage/data_home.h"
#include "storage/file_io.h"
#include "storage/files.h"

namespace pelmora::headless {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 3> kOpponentFiles{"アカネ", "ゲンタ", "ソラ"};
constexpr std::array<const char*, 3> kPlayerNames{"Bob", "たろう", "ﾀﾛｳ"};
// How long the start-up after a kill may take before it counts as hung.
constexpr int kStartupTimeoutMs = 30000;

EnemyData Opponent(std::size_t seat) {
    EnemyData e;
    e.Name = kOpponentFiles[seat];
    e.Description = "試験の相手";
    for (std::size_t slot = 0; slot < e.Serifu.size(); ++slot) e.Serifu[slot] = e.Name + "の" + std::to_string(slot);
    for (std::size_t i = 0; i < e.Preference.size(); ++i) e.Preference[i] = static_cast<std::int16_t>(13 - i);
    e.AimHigh = static_cast<std::int16_t>(30 + 20 * seat);
    e.Timidity = static_cast<std::int16_t>(20 + 10 * seat);
    e.Carelessness = static_cast<std::int16_t>(40 + 15 * seat);
    e.FaceFile = "face" + std::to_string(seat) + ".bmp";
    return e;
}

// The temporaries of writes in the data folder and its four folders.
std::vector<fs::path> Temporaries(const DataFolders& folders) {
    std::vector<fs::path> found;
    const auto add = [&](const fs::path& folder) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (IsTemporaryFileName(it->path().filename().string())) found.push_back(it->path());
    };
    add(folders.Root());
    for (const fs::path& folder : folders.All()) add(folder);
    return found;
}

// Whether the start-up screen's list of players shows `name`, by the filter the list fills with.
bool PlayerListed(const DataFolders& folders, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(folders.Players(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == name && IsListedFile(*it)) return true;
    return false;
}

// Everything a trial knows before the kill; the child and the start-up process are forked from it.
struct Stage {
    KillScene scene = KillScene::FirstClose;
    DataFolders folders{fs::path()};
    std::string name;
    std::optional<MatchData> earlier;      // the match a complete close saved before the killed one
    std::optional<MatchData> latest;       // the match the killed close writes
    std::array<std::int16_t, 4> placingsBefore{};  // in the player file before the killed work
    std::array<std::int16_t, 4> placingsAfter{};   // in the player file the killed work writes
};

KillTrialResult Verdict(KillOutcome outcome, std::string detail = {}) {
    KillTrialResult r;
    r.outcome = outcome;
    r.detail = std::move(detail);
    return r;
}

std::string PlacingsText(const std::array<std::int16_t, 4>& p) {
    return std::to_string(p[0]) + "/" + std::to_string(p[1]) + "/" + std::to_string(p[2]) + "/" + std::to_string(p[3]);
}

// The start-up after the kill, as the user runs it: the program starts, the player is chosen from
// the list and loaded; a new match is begun when Load offers one. `finished`: the killed child did
// all its work before it died or exited, so only the state that work made is sound.
KillTrialResult StartAsTheUser(const Stage& stage, bool finished) {
    const DataHome home = ChooseDataHome(stage.folders.Root(), stage.folders.Root() / "no-bundled-data", {});
    const DataFolders folders(home.folder);
    if (!home.error.empty()) return Verdict(KillOutcome::LockOut, "the start failed: " + home.error);
    if (const auto left = Temporaries(folders); !left.empty())
        return Verdict(KillOutcome::TemporaryLeft, left.front().string());
    if (!PlayerListed(folders, stage.name)) return Verdict(KillOutcome::LockOut, "the player is not listed");

    // The start-up screen's own operations, on a game whose message boxes are kept.
    SeededRandom random(7);
    HeadlessTable table;
    RecordingDialogs dialogs;  // kept, to tell which failure the start-up met
    dialogs.unscriptedAnswer = true;  // the user answers any question with OK
    BotPause pause;
    Game game(table, dialogs, random, pause, folders, [] { return kHeadlessDate; });
    game.SetTable(&table);
    const Game::OpenOutcome opened = game.OpenPlayer(stage.name);
    // Load goes on to a new match after text 906, but with the writes in their order no kill may
    // lose a saved match that the player file points to.
    if (dialogs.ShownText(kTextNoGameData)) return Verdict(KillOutcome::SaveMissing, "text 906");
    const bool atEnd = stage.scene == KillScene::MatchEnd;

    switch (opened) {
        case Game::OpenOutcome::Failed:
            return Verdict(KillOutcome::LockOut,
                           dialogs.messages.empty() ? "Load refused" : dialogs.messages.front().text);
        case Game::OpenOutcome::Resumed:
            if (!atEnd && stage.latest && game.Match() == *stage.latest) return Verdict(KillOutcome::ResumedLatest);
            if (stage.earlier && game.Match() == *stage.earlier) {
                if (finished)
                    return Verdict(KillOutcome::WorkLost, atEnd ? "a finished match end resumed the ended match"
                                                                : "a finished close resumed the save before it");
                return Verdict(KillOutcome::ResumedEarlier);
            }
            return Verdict(KillOutcome::DamagedAsGood, "a resumed match that no close saved");
        case Game::OpenOutcome::ChooseOpponents: break;
    }
    if (stage.scene == KillScene::LaterClose) return Verdict(KillOutcome::MatchLost, "a saved match was not resumed");
    if (stage.scene == KillScene::FirstClose && finished)
        return Verdict(KillOutcome::WorkLost, "a finished close offered a new match");
    // A match end writes the new placings before anything else: a new match always has them.
    const std::array<std::int16_t, 4> expected = atEnd ? stage.placingsAfter : stage.placingsBefore;
    const auto placingsLost = [&](const char* when) {
        return Verdict(KillOutcome::PlacingsLost, std::string(when) + " " + PlacingsText(game.Match().Player.Placings) +
                                                      ", expected " + PlacingsText(expected));
    };
    if (game.Match().Player.Placings != expected) return placingsLost("offered");
    // "決定" with three opponents and "Ok!": the new match starts with the placings and no points.
    if (!game.ChooseOpponents({kOpponentFiles[0], kOpponentFiles[1], kOpponentFiles[2]}))
        return Verdict(KillOutcome::LockOut, "the opponents cannot be read");
    game.BeginMatch();
    const PlayerData& player = game.Match().Player;
    if (player.Placings != expected) return placingsLost("started with");
    if (player.TotalPoints != 0 || player.InProgress != kTrue || player.Hand.Size() != 5)
        return Verdict(KillOutcome::LockOut, "the new match did not start cleanly");
    return Verdict(KillOutcome::NewMatch);
}

// Runs `body` in a process of its own and returns its result, or Crash when it dies or hangs.
KillTrialResult InProcess(const std::function<KillTrialResult()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return Verdict(KillOutcome::SetupFailed, "no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return Verdict(KillOutcome::SetupFailed, "no fork");
    }
    if (pid == 0) {
        ::close(fds[0]);
        const KillTrialResult r = body();
        std::string message(1, static_cast<char>(r.outcome));
        message += r.detail;
        [[maybe_unused]] const auto written = ::write(fds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string message;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartupTimeoutMs);
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            hung = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[512];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got <= 0) break;
        message.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (hung) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (hung) return Verdict(KillOutcome::Crash, "the start-up hung");
    if (WIFSIGNALED(status)) return Verdict(KillOutcome::Crash, "the start-up died of signal " + std::to_string(WTERMSIG(status)));
    if (message.empty()) return Verdict(KillOutcome::Crash, "the start-up ended without a verdict");
    return Verdict(static_cast<KillOutcome>(message[0]), message.substr(1));
}

// Writes every byte, then flushes them, a small piece at a time with a pause between: long enough
// for a kill from outside to land anywhere in the work.
int SlowWriter(int fd, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kPiece = 512;
    const timespec pause{0, 40'000};
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), std::min(kPiece, bytes.size()));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        ::nanosleep(&pause, nullptr);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Where the writer ends the process: in its `call`-th write (0-based), after `fraction` of the bytes
// (all of them, flushed, at 1). A call past the last one lets the work finish.
struct SeamKill {
    int call = 0;
    double fraction = 0.0;
};

FileWriter KillingWriter(SeamKill kill) {
    return [kill, calls = 0](int fd, std::span<const std::uint8_t> bytes) mutable {
        if (calls++ != kill.call) return WriteAndSync(fd, bytes);
        const auto cut = static_cast<std::size_t>(std::llround(kill.fraction * static_cast<double>(bytes.size())));
        std::span<const std::uint8_t> head = bytes.first(std::min(cut, bytes.size()));
        while (!head.empty()) {
            const ssize_t written = ::write(fd, head.data(), head.size());
            if (written <= 0) break;
            head = head.subspan(static_cast<std::size_t>(written));
        }
        if (cut >= bytes.size()) ::fsync(fd);
        ::raise(SIGKILL);
        return EIO;
    };
}

// The bot's clicks until `actions` are done, closing score sheets; ends at the human's turn.
// False when the match ended on the way.
bool Advance(HeadlessMatch& h, int actions) {
    for (int i = 0; i < actions; ++i) {
        if (h.table.scoreSheetShown) h.game.CloseScoreSheet();
        if (h.table.startupShown || !h.bot.Act()) return false;
    }
    if (h.table.scoreSheetShown) h.game.CloseScoreSheet();
    return !h.table.startupShown;
}

// A complete close in this process, as an earlier run of the program made it; play then goes on
// as after a Load of that save (nothing of the close is left pending).
bool CloseHere(HeadlessMatch& h) {
    h.table.quit = false;
    h.game.RequestClose();
    const bool closed = h.table.quit;
    h.table.quit = false;
    return closed;
}

}  // namespace

const char* Name(KillScene scene) {
    switch (scene) {
        case KillScene::FirstClose: return "first close";
        case KillScene::LaterClose: return "later close";
        case KillScene::MatchEnd: return "match end";
    }
    return "?";
}

const char* Name(KillWay way) { return way == KillWay::WriterSeam ? "writer seam" : "SIGKILL"; }

const char* Name(KillOutcome outcome) {
    switch (outcome) {
        case KillOutcome::ResumedEarlier: return "resumed the earlier save";
        case KillOutcome::ResumedLatest: return "resumed the killed close's save";
        case KillOutcome::NewMatch: return "new match, placings kept";
        case KillOutcome::LockOut: return "FAULT lock-out";
        case KillOutcome::SaveMissing: return "FAULT saved match missing (906)";
        case KillOutcome::Crash: return "FAULT crash";
        case KillOutcome::DamagedAsGood: return "FAULT damaged match read as good";
        case KillOutcome::MatchLost: return "FAULT saved match not resumed";
        case KillOutcome::PlacingsLost: return "FAULT placings lost";
        case KillOutcome::WorkLost: return "FAULT finished work lost";
        case KillOutcome::TemporaryLeft: return "FAULT temporary left";
        case KillOutcome::SetupFailed: return "FAULT trial could not run";
    }
    return "?";
}

bool IsFault(KillOutcome outcome) {
    return outcome != KillOutcome::ResumedEarlier && outcome != KillOutcome::ResumedLatest &&
           outcome != KillOutcome::NewMatch;
}

KillTrial SoakTrial(std::uint64_t seed, int index) {
    KillTrial t;
    t.scene = static_cast<KillScene>(index % kKillScenes);
    t.way = static_cast<KillWay>((index / kKillScenes) % kKillWays);
    std::seed_seq mix{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(index)};
    std::mt19937_64 rng(mix);
    t.seed = rng();
    return t;
}

CloseKillDriver::CloseKillDriver(fs::path work) : work_(std::move(work)) {}

namespace {

// Prepares the data folder and plays the match up to the killed work, once. nullopt when it cannot
// (a match that ends too early, as one with many Js may).
std::optional<Stage> PrepareOnce(const fs::path& root, const KillTrial& trial, std::mt19937_64& rng,
                                 std::unique_ptr<HeadlessMatch>& h, std::unique_ptr<SeededRandom>& random,
                                 std::string* why) {
    std::error_code ec;
    fs::remove_all(root, ec);
    Stage stage;
    stage.scene = trial.scene;
    stage.folders = DataFolders(root);
    if (!CreateFolderDurably(root, why)) return std::nullopt;
    for (const fs::path& folder : stage.folders.All()) {
        if (!CreateFolderDurably(folder, why)) return std::nullopt;
    }
    std::array<EnemyData, 3> opponents;
    for (std::size_t seat = 0; seat < 3; ++seat) {
        opponents[seat] = Opponent(seat);
        if (!WriteEnemyFile(stage.folders.Enemy() / kOpponentFiles[seat], opponents[seat], why)) return std::nullopt;
    }

    // The player, with the placings of matches played before.
    stage.name = kPlayerNames[rng() % kPlayerNames.size()];
    Result<PlayerData> created = CreatePlayer(stage.folders, stage.name, kHeadlessDate - 10.0);
    if (!created) {
        *why = "cannot create the player";
        return std::nullopt;
    }
    for (std::int16_t& p : created->Placings) p = static_cast<std::int16_t>(rng() % 4);
    if (!WritePlayer(stage.folders, *created)) {
        *why = "cannot write the player";
        return std::nullopt;
    }
    stage.placingsBefore = stage.placingsAfter = created->Placings;

    random = std::make_unique<SeededRandom>(rng());
    h = std::make_unique<HeadlessMatch>(*random, stage.folders);
    SeatMatch(*h, opponents, opponents[rng() % 3]);
    MatchData seated = h->game.Match();
    seated.Player = *created;
    h->game.LoadMatch(seated, {kOpponentFiles[0], kOpponentFiles[1], kOpponentFiles[2]});
    h->game.StartRound();
    if (!Advance(*h, 1 + static_cast<int>(rng() % 30))) {
        *why = "the match ended before its first close";
        return std::nullopt;
    }
    if (trial.scene != KillScene::FirstClose) {
        stage.earlier = h->game.Match();
        if (!CloseHere(*h)) {
            *why = "the earlier close failed";
            return std::nullopt;
        }
        if (!Advance(*h, 1 + static_cast<int>(rng() % 30))) {
            *why = "the match ended before the killed close";
            return std::nullopt;
        }
    }
    if (trial.scene == KillScene::MatchEnd) {
        // Play on to the end of a round, and let that round end the match.
        for (int i = 0; i < 5000 && !h->table.scoreSheetShown; ++i) {
            if (!h->bot.Act()) break;
        }
        if (!h->table.scoreSheetShown) {
            *why = "no round ended";
            return std::nullopt;
        }
        MatchData m = h->game.Match();
        m.Enemies[rng() % 3].TotalPoints = static_cast<std::int16_t>(kMatchEndTotal + 1 + rng() % 100);
        h->game.LoadMatch(m);
        const std::array<int, 4> ranking = RankSeats(
            {m.Enemies[0].TotalPoints, m.Enemies[1].TotalPoints, m.Enemies[2].TotalPoints, m.Player.TotalPoints});
        const auto place = static_cast<std::size_t>(std::find(ranking.begin(), ranking.end(), kHumanSeat) - ranking.begin());
        stage.placingsAfter[place] = AddSaturated(stage.placingsAfter[place], 1);
    } else {
        stage.latest = h->game.Match();
    }
    return stage;
}

// As PrepareOnce, trying again with the next values of `rng` when a match ended too early.
std::optional<Stage> Prepare(const fs::path& root, const KillTrial& trial, std::mt19937_64& rng,
                             std::unique_ptr<HeadlessMatch>& h, std::unique_ptr<SeededRandom>& random,
                             std::string* why) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (auto stage = PrepareOnce(root, trial, rng, h, random, why)) return stage;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// What a child that does the killed work came to.
struct WorkRun {
    int status = 0;         // from waitpid
    bool finished = false;  // it did all its work (it may still have been killed just after)
    double startedMs = 0;   // when it began the work, after its start, from the fork
    double endedMs = 0;     // when it ended, from the fork
};

// Forks a child that starts as both programs do and then does the work of `scene` (the user leaves
// or ends the match) through `writer`; SIGKILLs it `killAfterMs` after the fork unless that is
// negative. The child tells over a pipe when it begins the work and when the work is done.
WorkRun DoWork(const Stage& stage, HeadlessMatch& h, const FileWriter& writer, double killAfterMs) {
    WorkRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.status = -1;
        return run;
    }
    const auto forked = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        run.status = -1;
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ChooseDataHome(stage.folders.Root(), stage.folders.Root() / "no-bundled-data", {});
        SetFileWriterForTesting(writer);
        [[maybe_unused]] auto told = ::write(fds[1], "S", 1);
        bool done = false;
        if (stage.scene == KillScene::MatchEnd) {
            h.game.CloseScoreSheet();
            done = h.table.startupShown;
        } else {
            h.game.RequestClose();
            done = h.table.quit;
        }
        if (done) told = ::write(fds[1], "F", 1);
        ::_exit(done ? 0 : 3);
    }
    ::close(fds[1]);
    if (killAfterMs >= 0.0) {
        std::this_thread::sleep_until(forked + std::chrono::duration<double, std::milli>(killAfterMs));
        ::kill(pid, SIGKILL);
    }
    // Read until the child's end closes the pipe; the times matter only when it is not killed.
    char told;
    while (::read(fds[0], &told, 1) == 1) {
        const double at = std::chrono::duration<double, std::milli>(Clock::now() - forked).count();
        if (told == 'S') run.startedMs = at;
        if (told == 'F') run.finished = true;
    }
    ::close(fds[0]);
    ::waitpid(pid, &run.status, 0);
    run.endedMs = std::chrono::duration<double, std::milli>(Clock::now() - forked).count();
    return run;
}

}  // namespace

CloseKillDriver::DelayWindow CloseKillDriver::SignalWindow(KillScene scene) {
    DelayWindow& window = signalWindows_[static_cast<std::size_t>(scene)];
    if (window.toMs > 0.0) return window;
    // The whole work of the scene, unkilled, a few times. Medians set the window: the slowest runs
    // (a disk that stalls a flush) would spend most kills after the work is done.
    std::vector<double> started;
    std::vector<double> ended;
    for (int i = 0; i < 5; ++i) {
        const KillTrial trial{scene, KillWay::Signal, 1000u + static_cast<unsigned>(i)};
        std::mt19937_64 rng(trial.seed);
        std::unique_ptr<HeadlessMatch> h;
        std::unique_ptr<SeededRandom> random;
        std::string why;
        const std::optional<Stage> stage = Prepare(work_ / "data", trial, rng, h, random, &why);
        if (!stage) continue;
        const WorkRun run = DoWork(*stage, *h, SlowWriter, -1.0);
        if (!run.finished) continue;
        started.push_back(run.startedMs);
        ended.push_back(run.endedMs);
    }
    if (ended.empty()) return window = {0.0, 1.0};
    std::sort(started.begin(), started.end());
    std::sort(ended.begin(), ended.end());
    window.fromMs = started[started.size() / 2];
    window.toMs = std::max(window.fromMs + 0.1, ended[ended.size() / 2]);
    return window;
}

KillTrialResult CloseKillDriver::Run(const KillTrial& trial) {
    const DelayWindow window = trial.way == KillWay::Signal ? SignalWindow(trial.scene) : DelayWindow{};
    std::mt19937_64 rng(trial.seed);
    std::unique_ptr<HeadlessMatch> h;
    std::unique_ptr<SeededRandom> random;
    std::string why;
    const std::optional<Stage> stage = Prepare(work_ / "data", trial, rng, h, random, &why);
    if (!stage) return Verdict(KillOutcome::SetupFailed, why);

    // The point of the kill.
    const bool atEnd = trial.scene == KillScene::MatchEnd;
    SeamKill seam;
    const int writes = atEnd ? 1 : 2;
    seam.call = rng() % 10 == 0 ? writes : static_cast<int>(rng() % static_cast<unsigned>(writes));
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    seam.fraction = r < 0.15 ? 0.0 : r < 0.3 ? 1.0 : (r - 0.3) / 0.7;
    if (trial.killWrite >= 0) seam = {trial.killWrite, trial.killShare};
    const double delayMs = std::uniform_real_distribution<double>(window.fromMs, window.toMs)(rng);

    const WorkRun run = trial.way == KillWay::WriterSeam ? DoWork(*stage, *h, KillingWriter(seam), -1.0)
                                                         : DoWork(*stage, *h, SlowWriter, delayMs);
    if (run.status < 0) return Verdict(KillOutcome::SetupFailed, "no fork");
    const bool killed = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
    if (!killed && !(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)) {
        return Verdict(KillOutcome::SetupFailed, "the unkilled work failed (status " + std::to_string(run.status) + ")");
    }

    KillTrialResult result = InProcess([&] { return StartAsTheUser(*stage, run.finished); });
    result.killed = !run.finished;
    return result;
}

}  // namespace pelmora::headless

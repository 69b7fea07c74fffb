// A match's close, or its end, killed at a random point, and what the user finds at the next start.
//
// A trial plays a match at a headless table against a real data folder up to the moment it is left
// (or ends), then a child process does the leaving: it starts as the programs start (the data folder
// decision, which clears leftovers), then writes the saved match and the player file (or, at the
// end of a match, writes the player file and deletes the saved match). The child is killed at a
// random point: by the writer it writes through, which ends the process at a chosen byte of a
// chosen write, or by SIGKILL from outside after a random delay while a slowed writer works.
//
// Then the start-up runs as a user would run it, in a process of its own: the program starts, the
// player is chosen from the list and loaded. It must end in exactly one of
//   - the resumed match, equal to the match some close wrote whole: the one before the killed one,
//     or the killed one's own saved match when that was complete;
//   - the choice of opponents for a new match, the player's placings as the last complete write of
//     the player file holds them;
// and when the child finished its work before the kill could land, only the state that work made
// counts: a finished close resumes its own saved match, a finished match end offers a new match with
// the new placings. Only work that was cut short may leave the state before it.
// and anything else is a fault: a player who cannot go on (lock-out), a start that dies, a resumed
// match that no close wrote (a damaged file read as good), a new match where a saved one must be
// resumed, placings lost, or a temporary file left after the start.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pelmora::headless {

// What the killed process was doing.
enum class KillScene {
    FirstClose,  // the first close of a match: the player file says no match is in progress
    LaterClose,  // a close of a match that an earlier close saved
    MatchEnd,    // the end of a match that an earlier close saved
};
inline constexpr int kKillScenes = 3;

// How the process is killed.
enum class KillWay {
    WriterSeam,  // the writer ends the process at a chosen byte of a chosen write
    Signal,      // SIGKILL after a random delay, while a slowed writer works
};
inline constexpr int kKillWays = 2;

// What the start-up after the kill ends in. The first three are sound; the rest are faults.
enum class KillOutcome {
    ResumedEarlier,  // the match as the close before the killed one saved it
    ResumedLatest,   // the match as the killed close saved it
    NewMatch,        // the choice of opponents, placings kept
    LockOut,         // Load neither resumes a match nor offers a new one
    SaveMissing,     // Load says the saved match is missing (text 906): a kill lost it
    Crash,           // the start-up died or hung
    DamagedAsGood,   // a resumed match that no close wrote whole
    MatchLost,       // a new match offered where a saved match must be resumed
    PlacingsLost,    // a new match whose placings no complete write of the player file held
    WorkLost,        // finished work whose result the start does not show (the state before it)
    TemporaryLeft,   // a temporary file of a write is still there after the start
    SetupFailed,     // the trial could not be prepared (the folder or the disk, not the game)
};
inline constexpr int kKillOutcomes = 12;

const char* Name(KillScene scene);
const char* Name(KillWay way);
const char* Name(KillOutcome outcome);
bool IsFault(KillOutcome outcome);

struct KillTrial {
    KillScene scene = KillScene::FirstClose;
    KillWay way = KillWay::WriterSeam;
    std::uint64_t seed = 1;  // the match played and the point of the kill
    // A fixed point for KillWay::WriterSeam instead of a drawn one: the write (0-based; the close
    // writes the saved match, then the player file; the match end writes the player file) and the
    // share of its bytes written before the kill (at 1 all are written and flushed, but the file is
    // not yet renamed into place). A write past the last lets the work finish. -1: drawn.
    int killWrite = -1;
    double killShare = 0.0;
};

struct KillTrialResult {
    KillOutcome outcome = KillOutcome::SetupFailed;
    bool killed = false;  // the child died before its work was done (else it finished it)
    std::string detail;   // for a fault: what was found
};

// Runs trials in `work` (a folder of its own, emptied and filled by each trial).
class CloseKillDriver {
public:
    explicit CloseKillDriver(std::filesystem::path work);

    KillTrialResult Run(const KillTrial& trial);

    // When, from its fork, a child begins the work of `scene` with the slowed writer and when it
    // has done it: medians of a few unkilled runs, measured on first use. The delays of the SIGKILLs
    // of that scene are drawn between them, so that most land while the work is going on. Each
    // scene has its own: a match end writes one file, a close two.
    struct DelayWindow {
        double fromMs = 0.0;
        double toMs = 0.0;
    };
    DelayWindow SignalWindow(KillScene scene);

private:
    std::filesystem::path work_;
    std::array<DelayWindow, kKillScenes> signalWindows_{};
};

// The trial of number `index` in a soak seeded with `seed`: scenes and ways in turn, the seed mixed.
KillTrial SoakTrial(std::uint64_t seed, int index);

}  // namespace pelmora::headless

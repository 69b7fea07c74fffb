// Leaving a match, or ending it, killed at a chosen or a random point: the next start always resumes
// a match that some close wrote whole, or offers a new match with the placings kept. The soak of a
// thousand trials is bench/close_kill_soak (scripts/kill_soak.sh); these are the fixed points and a
// few random ones.
#include <gtest/gtest.h>

#include "headless/close_kill.h"
#include "support/fakes.h"

namespace pelmora::headless {
namespace {

struct FixedKill {
    const char* name;
    KillScene scene;
    int write;     // the write the process dies in; past the last: not killed
    double share;  // of its bytes written (1: all, flushed, not renamed)
    KillOutcome expected;
};

class FixedKillTest : public ::testing::TestWithParam<FixedKill> {};

TEST_P(FixedKillTest, EndsInTheStateOfTheLastCompleteWrite) {
    const FixedKill& c = GetParam();
    testing::TempFolder work;
    CloseKillDriver driver(work.path());
    KillTrial trial;
    trial.scene = c.scene;
    trial.way = KillWay::WriterSeam;
    trial.killWrite = c.write;
    trial.killShare = c.share;
    for (std::uint64_t seed : {11u, 12u}) {
        trial.seed = seed;
        const KillTrialResult result = driver.Run(trial);
        EXPECT_EQ(Name(result.outcome), std::string(Name(c.expected))) << "seed " << seed << ": " << result.detail;
        const int writes = c.scene == KillScene::MatchEnd ? 1 : 2;
        EXPECT_EQ(result.killed, c.write < writes) << "seed " << seed;
    }
}

// A close writes the saved match (write 0) and then the player file (write 1); the end of a match
// writes the player file (write 0) and then deletes the saved match.
INSTANTIATE_TEST_SUITE_P(
    Points, FixedKillTest,
    ::testing::Values(
        FixedKill{"FirstCloseInTheSavedMatch", KillScene::FirstClose, 0, 0.5, KillOutcome::NewMatch},
        FixedKill{"FirstCloseBeforeTheSavedMatchIsRenamed", KillScene::FirstClose, 0, 1.0, KillOutcome::NewMatch},
        FixedKill{"FirstCloseBetweenTheFiles", KillScene::FirstClose, 1, 0.0, KillOutcome::NewMatch},
        FixedKill{"FirstCloseBeforeThePlayerFileIsRenamed", KillScene::FirstClose, 1, 1.0, KillOutcome::NewMatch},
        FixedKill{"FirstCloseWhole", KillScene::FirstClose, 2, 0.0, KillOutcome::ResumedLatest},
        FixedKill{"LaterCloseInTheSavedMatch", KillScene::LaterClose, 0, 0.3, KillOutcome::ResumedEarlier},
        FixedKill{"LaterCloseBetweenTheFiles", KillScene::LaterClose, 1, 0.0, KillOutcome::ResumedLatest},
        FixedKill{"LaterCloseInThePlayerFile", KillScene::LaterClose, 1, 0.6, KillOutcome::ResumedLatest},
        FixedKill{"LaterCloseWhole", KillScene::LaterClose, 2, 0.0, KillOutcome::ResumedLatest},
        FixedKill{"MatchEndInThePlayerFile", KillScene::MatchEnd, 0, 0.5, KillOutcome::ResumedEarlier},
        FixedKill{"MatchEndBeforeThePlayerFileIsRenamed", KillScene::MatchEnd, 0, 1.0, KillOutcome::ResumedEarlier},
        FixedKill{"MatchEndWhole", KillScene::MatchEnd, 1, 0.0, KillOutcome::NewMatch}),
    [](const auto& info) { return std::string(info.param.name); });

// Random trials of both ways, as the soak runs them, a few of each scene.
class RandomKillTest : public ::testing::TestWithParam<KillWay> {};

TEST_P(RandomKillTest, NeverEndsInAFault) {
    testing::TempFolder work;
    CloseKillDriver driver(work.path());
    int killed = 0;
    for (int i = 0; i < 12; ++i) {
        KillTrial trial = SoakTrial(2024, i * kKillWays + (GetParam() == KillWay::Signal ? 1 : 0));
        trial.scene = static_cast<KillScene>(i % kKillScenes);
        trial.way = GetParam();
        const KillTrialResult result = driver.Run(trial);
        EXPECT_FALSE(IsFault(result.outcome))
            << Name(trial.scene) << ", seed " << trial.seed << ": " << Name(result.outcome) << ": " << result.detail;
        killed += result.killed ? 1 : 0;
    }
    EXPECT_GT(killed, 0) << "some trials must really be killed";
}

INSTANTIATE_TEST_SUITE_P(Ways, RandomKillTest, ::testing::Values(KillWay::WriterSeam, KillWay::Signal),
                         [](const auto& info) { return info.param == KillWay::Signal ? "Signal" : "WriterSeam"; });

}  // namespace
}  // namespace pelmora::headless

// Loads arbitrary bytes as a saved match and, when they read as one, plays it on: ResumeRound and
// the rest of the round through the human's operations, with the opponents moving in between.
// Whatever a damaged file holds, play must go on without a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/record_codec.h"
#include "headless/headless_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto match = pelmora::DecodeMatch(std::span<const std::uint8_t>(data, size));
    if (!match) return 0;
    pelmora::SeededRandom random(size);
    pelmora::headless::HeadlessMatch h(random);
    h.game.LoadMatch(*match);
    h.bot.SetPersonality(h.game.Match().Enemies[0]);
    // A round of real play takes a few hundred clicks at most; a damaged one may stall earlier.
    pelmora::headless::PlayResumedRound(h, 2000);
    return 0;
}

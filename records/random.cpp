#include "records/random.h"

namespace pelmora {

namespace {

constexpr std::size_t kShift = 156;  // the middle word of the recurrence
constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ull;
constexpr std::uint64_t kUpper = ~std::uint64_t{0} << 31;
constexpr std::uint64_t kLower = ~kUpper;

std::uint64_t Mixed(std::uint64_t upper, std::uint64_t lower, std::uint64_t far) {
    const std::uint64_t y = (upper & kUpper) | (lower & kLower);
    // The matrix is added when y is odd; a mask rather than a branch, which would be taken at random.
    return far ^ (y >> 1) ^ (kMatrix & (std::uint64_t{0} - (y & 1)));
}

std::uint64_t Tempered(std::uint64_t z) {
    z ^= (z >> 29) & 0x5555555555555555ull;
    z ^= (z << 17) & 0x71D67FFFEDA60000ull;
    z ^= (z << 37) & 0xFFF7EEE000000000ull;
    return z ^ (z >> 43);
}

}  // namespace

Mt19937_64::Mt19937_64(std::uint64_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kStates; ++i) {
        const std::uint64_t x = state_[i - 1];
        state_[i] = 6364136223846793005ull * (x ^ (x >> 62)) + i;
    }
}

void Mt19937_64::Twist() {
    // The recurrence in three runs, so that no index wraps inside a loop.
    std::size_t i = 0;
    for (; i < kStates - kShift; ++i) state_[i] = Mixed(state_[i], state_[i + 1], state_[i + kShift]);
    for (; i < kStates - 1; ++i) state_[i] = Mixed(state_[i], state_[i + 1], state_[i + kShift - kStates]);
    state_[kStates - 1] = Mixed(state_[kStates - 1], state_[0], state_[kShift - 1]);
    for (i = 0; i < kStates; ++i) output_[i] = Tempered(state_[i]);
    next_ = 0;
}

}  // namespace pelmora

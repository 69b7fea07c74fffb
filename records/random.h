// Source of uniform random values for shuffles, strategy rolls, Dobon rolls and speech variants.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelmora {

class Random {
public:
    virtual ~Random() = default;
    // A uniform value in [0, 1).
    virtual double Next() = 0;
    // The next n values, in order, as n calls of Next would give them.
    virtual void NextMany(double* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = Next();
    }
};

// A whole number 0..n-1 from one value: Int(n * r).
inline int PickBelow(Random& random, int n) {
    // A value outside [0, 1) from a source that breaks its promise still picks a choice.
    const int value = static_cast<int>(n * random.Next());
    return std::clamp(value, 0, n - 1);
}
// A roll: a whole number 1..100, each equally likely.
inline int Roll(Random& random) { return PickBelow(random, 100) + 1; }

// The 64-bit Mersenne Twister (MT19937-64), value for value the standard library's
// std::mt19937_64: seeded the same way, the same numbers in the same order.
class Mt19937_64 {
public:
    explicit Mt19937_64(std::uint64_t seed);

    std::uint64_t operator()() {
        if (next_ == kStates) Twist();
        std::uint64_t z = state_[next_++];
        z ^= (z >> 29) & 0x5555555555555555ull;
        z ^= (z << 17) & 0x71D67FFFEDA60000ull;
        z ^= (z << 37) & 0xFFF7EEE000000000ull;
        z ^= z >> 43;
        return z;
    }

private:
    static constexpr std::size_t kStates = 312;
    void Twist();

    std::array<std::uint64_t, kStates> state_;
    std::size_t next_ = kStates;
};

// The generator the programs use: seeded once, never re-seeded per roll. Its values are those of
// std::uniform_real_distribution<double>(0, 1) over std::mt19937_64 as GNU libstdc++ computes them
// (the 64 bits scaled by 2^-64, a result that rounds up to 1 held just below it), so a seed plays
// the same matches it always has.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double Next() override { return Scaled(engine_()); }
    void NextMany(double* out, int n) override {
        for (int i = 0; i < n; ++i) out[i] = Scaled(engine_());
    }

private:
    static double Scaled(std::uint64_t bits) {
        constexpr double kBelowOne = 1.0 - 0x1p-53;  // the largest double below 1
        const double r = static_cast<double>(bits) * 0x1p-64;
        return r < 1.0 ? r : kBelowOne;
    }

    Mt19937_64 engine_;
};

}  // namespace pelmora

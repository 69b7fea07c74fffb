// Source of uniform random values for shuffles, strategy rolls, Dobon rolls and speech variants.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelmora {

// The 64-bit Mersenne Twister (MT19937-64), value for value the standard library's
// std::mt19937_64, which is its plain version and what it is tested against: seeded the same way,
// the same numbers in the same order. Each block of 312 numbers is worked out at once when the last
// one has been taken (the recurrence and the tempering run over the whole block, which the compiler
// does several words at a time); taking a number is then a load. The recurrence adds its matrix by a
// mask (random.cpp): with a branch there, which goes either way at random, BM_WholeMatches in
// bench/sim_bench.cpp plays about 13% fewer matches a second; with each number tempered as it is
// taken, about 2% fewer (2% more instructions under callgrind).
class Mt19937_64 {
public:
    explicit Mt19937_64(std::uint64_t seed);

    std::uint64_t operator()() {
        if (next_ == kStates) Twist();
        return output_[next_++];
    }

private:
    static constexpr std::size_t kStates = 312;
    void Twist();

    std::array<std::uint64_t, kStates> state_;
    std::array<std::uint64_t, kStates> output_;  // the tempered numbers of the current block
    std::size_t next_ = kStates;
};

class Random {
public:
    virtual ~Random() = default;
    // A uniform value in [0, 1).
    virtual double Next() = 0;
    // The next n values, in order, as n calls of Next would give them.
    virtual void NextMany(double* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = Next();
    }
    // A whole number 0..n-1 from the next value r: Int(n * r). A source whose values come from a
    // Mersenne Twister names it (UseGenerator), and the number is then worked out from the
    // generator's next 64 bits without a virtual call (BelowOfBits): the rolls and picks of every
    // turn are made here. It is always the number Next's value would give. Worked out as
    // BelowOf(n, Next()) instead, BM_WholeMatches in bench/sim_bench.cpp plays about 6% fewer
    // matches a second.
    int Below(int n) { return generator_ != nullptr ? BelowOfBits(n, (*generator_)()) : BelowOf(n, Next()); }

    // Int(n * r) held to 0..n-1: a value outside [0, 1) from a source that breaks its promise still
    // picks a choice.
    static int BelowOf(int n, double r) { return std::clamp(static_cast<int>(n * r), 0, n - 1); }

    // The value a Mersenne Twister source makes of 64 bits: bits * 2^-64 rounded once to the
    // nearest double, a result that rounds up to 1 held just below it. The two halves are converted
    // apart: each is exact, and so is their sum until its one rounding. Done this way the
    // conversion has no branch on the top bit, which is set half of the time: with plain::Scaled in
    // its place, BM_WholeMatches in bench/sim_bench.cpp plays about 6% fewer matches a second.
    static double Scaled(std::uint64_t bits) {
        const double r = static_cast<double>(static_cast<std::uint32_t>(bits >> 32)) * 0x1p-32 +
                         static_cast<double>(static_cast<std::uint32_t>(bits)) * 0x1p-64;
        return r < 1.0 ? r : kBelowOne;
    }
    static constexpr double kBelowOne = 1.0 - 0x1p-53;  // the largest double below 1

    // plain::BelowOfBits, most often worked out in whole numbers: n * bits / 2^64 has the
    // whole part `whole` and the fraction part / 2^64. The double computation rounds twice, each
    // time by at most 2^-53 of the value, so for n up to 1024 it misses n * bits / 2^64 by less than
    // 2^-42; a fraction at least 2^-40 away from 0 and from 1 thus leaves its whole part unchanged.
    // Only closer to a whole number, once in about 2^23 values, is the double computation asked.
    // With plain::BelowOfBits in its place, BM_WholeMatches in bench/sim_bench.cpp plays about 4%
    // fewer matches a second.
    static int BelowOfBits(int n, std::uint64_t bits) {
        constexpr std::uint64_t kMargin = std::uint64_t{1} << 24;  // 2^-40 of 2^64
        if (n >= 1 && n <= 1024) {
            const auto count = static_cast<std::uint64_t>(n);
            const std::uint64_t high = count * (bits >> 32);              // below 2^42
            const std::uint64_t low = count * (bits & 0xFFFFFFFFull);     // below 2^42
            const std::uint64_t middle = high + (low >> 32);
            const std::uint64_t whole = middle >> 32;
            const std::uint64_t part = (middle << 32) | (low & 0xFFFFFFFFull);
            if (part - kMargin <= ~std::uint64_t{0} - 2 * kMargin) return static_cast<int>(whole);
        }
        return BelowOf(n, Scaled(bits));
    }

protected:
    // Below takes its numbers from `generator`, which this source's Next scales with Scaled.
    void UseGenerator(Mt19937_64* generator) { generator_ = generator; }

private:
    Mt19937_64* generator_ = nullptr;
};

namespace plain {

// Random::Scaled by one conversion of the 64 bits: what it is tested against.
inline double Scaled(std::uint64_t bits) { return std::min(static_cast<double>(bits) * 0x1p-64, Random::kBelowOne); }
// Random::BelowOfBits as the value the bits make picks: what it is tested against.
inline int BelowOfBits(int n, std::uint64_t bits) { return Random::BelowOf(n, Scaled(bits)); }

}  // namespace plain

// A whole number 0..n-1 from one value: Int(n * r).
inline int PickBelow(Random& random, int n) { return random.Below(n); }
// A roll: a whole number 1..100, each equally likely.
inline int Roll(Random& random) { return PickBelow(random, 100) + 1; }

// The generator the programs use: seeded once, never re-seeded per roll. Its values are those of
// std::uniform_real_distribution<double>(0, 1) over std::mt19937_64 as GNU libstdc++ computes them
// (the 64 bits scaled by 2^-64, a result that rounds up to 1 held just below it), so a seed plays
// the same matches it always has.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) { UseGenerator(&engine_); }
    SeededRandom(const SeededRandom&) = delete;  // Below draws from this object's own generator
    SeededRandom& operator=(const SeededRandom&) = delete;
    double Next() override { return Scaled(engine_()); }
    void NextMany(double* out, int n) override {
        for (int i = 0; i < n; ++i) out[i] = Scaled(engine_());
    }

private:
    Mt19937_64 engine_;
};

}  // namespace pelmora

// Source of uniform random values for shuffles, strategy rolls, Dobon rolls and speech variants.
#pragma once

#include <cstdint>
#include <random>

namespace pelmora {

class Random {
public:
    virtual ~Random() = default;
    // A uniform value in [0, 1).
    virtual double Next() = 0;
};

// A roll: a whole number 1..100, each equally likely.
int Roll(Random& random);
// A whole number 0..n-1 from one value: Int(n * r).
int PickBelow(Random& random, int n);

// The generator the programs use: seeded once, never re-seeded per roll.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937_64 engine_;
};

}  // namespace pelmora

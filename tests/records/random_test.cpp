// The programs' generator gives the values the standard library's generator and distribution give,
// so that a seed keeps playing the same matches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "records/random.h"

namespace pelmora {
namespace {

class GeneratorTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(GeneratorTest, GivesTheStandardMersenneTwistersNumbers) {
    std::mt19937_64 standard(GetParam());
    Mt19937_64 ours(GetParam());
    // Past several twists of the state.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours(), standard()) << "value " << i;
}

TEST_P(GeneratorTest, GivesTheStandardUniformValuesOneByOneAndInBulk) {
    std::mt19937_64 standard(GetParam());
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    SeededRandom one(GetParam());
    SeededRandom many(GetParam());
    std::vector<double> bulk(700);
    many.NextMany(bulk.data(), static_cast<int>(bulk.size()));
    for (std::size_t i = 0; i < bulk.size(); ++i) {
        const double expected = uniform(standard);
        ASSERT_EQ(one.Next(), expected) << "value " << i;
        ASSERT_EQ(bulk[i], expected) << "value " << i;
    }
}

TEST_P(GeneratorTest, PicksAsTheirValuesPickForEveryNumberOfChoices) {
    for (const int n : {1, 2, 3, 4, 13, 100, 1000, 1024, 1025, 100000}) {
        SeededRandom picks(GetParam());
        SeededRandom values(GetParam());
        for (int i = 0; i < 20000; ++i) {
            ASSERT_EQ(picks.Below(n), Random::BelowOf(n, values.Next())) << "n " << n << ", value " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratorTest,
                         ::testing::Values(0u, 1u, 2024u, 5489u, 0x9E3779B97F4A7C15ull,
                                           std::numeric_limits<std::uint64_t>::max()));

// The value and the pick that 64 bits make, worked out without a branch on the top bit and in whole
// numbers, against one conversion of the bits and the pick of that value: random bits of every size
// (most of them with more than 53 significant bits, so the conversion rounds), bits halfway between
// two doubles (the rounding ties), bits that round up to 1, and any number of choices, past 1024 too.
TEST(GeneratorTest, ValuesAndPicksOfBitsAgreeWithThePlainOnes) {
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    std::mt19937_64 random(3);
    for (int round = 0; round < 200000; ++round) {
        std::uint64_t bits = random() >> (random() % 64);
        if (round % 4 == 1) bits = ((random() | kTop) & ~std::uint64_t{0x7FF}) | 0x400;
        if (round % 4 == 2) bits = ~std::uint64_t{0} - random() % 4096;
        ASSERT_EQ(Random::Scaled(bits), plain::Scaled(bits)) << "bits " << bits;
        const int n = 1 + static_cast<int>(random() % (round % 2 == 0 ? 1100 : 100000));
        ASSERT_EQ(Random::BelowOfBits(n, bits), plain::BelowOfBits(n, bits)) << "n " << n << ", bits " << bits;
    }
}

// The bits that lie closest to a change of the pick, where the whole-number reckoning hands over to
// the double computation, and the bits that round up to 1. Every edge of up to 1024 choices; of
// more, which the whole-number reckoning leaves to the double computation, a sample.
TEST(GeneratorTest, PicksAtTheEdgesBetweenChoicesAreThoseOfTheValues) {
    const auto check = [](int n, std::uint64_t bits) {
        ASSERT_EQ(SeededRandom::BelowOfBits(n, bits), plain::BelowOfBits(n, bits)) << "n " << n << ", bits " << bits;
    };
    for (const int n : {2, 3, 7, 100, 1024, 1025, 100000, 1 << 20}) {
        // 2^64 = n * whole + rest + 1.
        const std::uint64_t count = static_cast<std::uint64_t>(n);
        const std::uint64_t whole = ~std::uint64_t{0} / count;
        const std::uint64_t rest = ~std::uint64_t{0} % count;
        for (std::uint64_t k = 0; k < count; k += count <= 1024 ? 1 : count / 100) {
            // The first bits whose pick is k: k * 2^64 / n, rounded up.
            const std::uint64_t edge = k * whole + (k * (rest + 1) + count - 1) / count;
            const auto near = [&](std::int64_t d) {
                if (d < 0 && edge < static_cast<std::uint64_t>(-d)) return;
                check(n, edge + static_cast<std::uint64_t>(d));
            };
            for (std::int64_t d = -(std::int64_t{1} << 26); d <= (std::int64_t{1} << 26); d += 4099) near(d);
            for (std::int64_t d = -1024; d <= 1024; ++d) near(d);
        }
        for (std::uint64_t below = 0; below < 5000; ++below) check(n, ~std::uint64_t{0} - below);
    }
    EXPECT_EQ(SeededRandom::Scaled(~std::uint64_t{0}), std::nextafter(1.0, 0.0));
}

}  // namespace
}  // namespace pelmora

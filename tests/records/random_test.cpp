// The programs' generator gives the values the standard library's generator and distribution give,
// so that a seed keeps playing the same matches.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratorTest,
                         ::testing::Values(0u, 1u, 2024u, 5489u, 0x9E3779B97F4A7C15ull,
                                           std::numeric_limits<std::uint64_t>::max()));

}  // namespace
}  // namespace pelmora

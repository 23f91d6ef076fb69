#include "quorvane_application/random/source.hpp"

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/random/siphash.hpp"

namespace quorvane_application::random::source {
namespace {

/// Raw 64-bit draws in a fixed order.
struct Script {
    std::vector<std::uint64_t> values;
    std::size_t next = 0;
    std::uint64_t operator()() { return values.at(next++); }
};

TEST(UniformBelow, RedrawsOnlyAtOrAboveTheLargestMultipleOfTheBound) {
    struct Case {
        const char* name;
        std::uint64_t bound;
        std::vector<std::uint64_t> draws;
        std::uint64_t picked;
        std::size_t draws_used;
    };
    // 2^64 - 1 is a multiple of 3 and of 5, so only its largest value is drawn again; 2^64 - 1
    // leaves remainder 5 by 10, so the six largest values are drawn again.
    const Case cases[] = {
        {"ZeroCountsAsOne", 0, {12345}, 0, 1},
        {"One", 1, {12345}, 0, 1},
        {"ThreeTopValue", 3, {UINT64_MAX, 7}, 1, 2},
        {"ThreeBelowTop", 3, {UINT64_MAX - 1}, (UINT64_MAX - 1) % 3, 1},
        {"TenTopSix", 10, {UINT64_MAX - 5, UINT64_MAX, UINT64_MAX - 6}, 9, 3},
        {"TwoFiftySix", 256, {UINT64_MAX - 255, UINT64_MAX - 256}, 255, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script{c.draws};
        EXPECT_EQ(uniform_below(c.bound, script), c.picked);
        EXPECT_EQ(script.next, c.draws_used);
    }
}

TEST(SipHashStream, StepsTheFirstKeyWordAfterEveryDraw) {
    SipHashStream stream(UINT64_MAX - 1, 42);
    EXPECT_EQ(stream.next(), siphash::siphash_1_3(UINT64_MAX - 1, 42, {}));
    EXPECT_EQ(stream.next(), siphash::siphash_1_3(UINT64_MAX, 42, {}));
    EXPECT_EQ(stream.next(), siphash::siphash_1_3(0, 42, {}));  // wrapped
}

TEST(SystemRandom, StaysBelowTheBound) {
    SystemRandom random;
    EXPECT_EQ(random.pick(0), 0u);
    EXPECT_EQ(random.pick(1), 0u);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.pick(3), 3u);
}

std::vector<std::uint64_t> draws(RandomSource& source) {
    std::vector<std::uint64_t> values;
    for (int i = 0; i < 4; ++i) values.push_back(source.pick(UINT64_MAX));
    return values;
}

// The key belongs to the thread, not to a source: a source holds nothing but its interface, and
// sources made after one another, or a copy, continue the thread's stream instead of repeating
// it (a key of their own would begin it anew).
TEST(SystemRandom, SourcesOfOneThreadContinueItsStream) {
    EXPECT_EQ(sizeof(SystemRandom), sizeof(RandomSource)) << "a SystemRandom holds no key of its own";
    SystemRandom first;
    const std::vector<std::uint64_t> a = draws(first);
    SystemRandom copy = first;
    SystemRandom second;
    EXPECT_NE(draws(copy), a);
    EXPECT_NE(draws(second), a);
}

// Threads are keyed independently by the operating system, never alike (as a clock seed taken at
// the same moment would make them).
TEST(SystemRandom, ThreadsDrawDifferently) {
    std::vector<std::uint64_t> a;
    std::vector<std::uint64_t> b;
    std::thread one([&a] {
        SystemRandom source;
        a = draws(source);
    });
    std::thread two([&b] {
        SystemRandom source;
        b = draws(source);
    });
    one.join();
    two.join();
    EXPECT_NE(a, b);
}

// Every byte value about equally often: a chi-square test with 255 degrees of freedom, whose
// bound lies more than six standard deviations above the mean, so a sound source fails it far
// less often than once in a million runs.
TEST(SystemRandom, BytesAreUniform) {
    constexpr int kPerValue = 100;
    std::array<int, 256> counts{};
    SystemRandom random;
    for (int i = 0; i < 256 * kPerValue; ++i) ++counts.at(random.pick(256));
    double chi_square = 0;
    for (int count : counts) chi_square += double(count - kPerValue) * (count - kPerValue) / kPerValue;
    EXPECT_LT(chi_square, 400.0);
}

}  // namespace
}  // namespace quorvane_application::random::source

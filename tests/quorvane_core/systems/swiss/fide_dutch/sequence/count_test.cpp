/*
 * Checks the 128-bit counting formulas and the overflow rules of Count. A table pairs each
 * computation with its exact value, or with none where the result exceeds 128 bits, and one
 * parameterised test runs the rows. A separate test covers addition and multiplication at the
 * upper limit and with a zero operand.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/count.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::fide_dutch::sequence::count {
namespace {

// Builds a 128-bit value from two halves, since C++ has no integer literal that wide. The cast
// must come before the shift, because shifting a 64-bit value by 64 is undefined.
constexpr u128 join(std::uint64_t high, std::uint64_t low) { return static_cast<u128>(high) << 64 | low; }

/// An exact count, or none for one that overflowed.
struct CountCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. The computation runs
    // inside the test, not while the table is built.
    Count (*compute)();
    std::optional<u128> expected;
};

// pairings takes the number of pairs, not of players: pairings(3) is 5 · 3 · 1 = 15 for six
// players. Choosing more than there are gives 0, not an overflow, and choosing none gives 1.
const CountCase kCounts[] = {
    {"BinomialOfNothing", [] { return binomial(0, 0); }, 1},
    {"BinomialAboveN", [] { return binomial(3, 4); }, 0},
    {"BinomialSymmetric", [] { return binomial(52, 47); }, 2598960},
    // 95067625827960698145584333020095113100: the product before the division would not fit.
    {"BinomialNearTheTop", [] { return binomial(130, 65); }, join(0x47855bd5e2be90a8, 0x8179b45d7530e78c)},
    {"BinomialBeyond", [] { return binomial(132, 66); }, std::nullopt},
    {"BinomialOfAHugeN", [] { return binomial(~std::uint64_t{0}, 3); }, std::nullopt},
    {"FallingFactorialNone", [] { return falling_factorial(5, 0); }, 1},
    {"FallingFactorialTooMany", [] { return falling_factorial(3, 4); }, 0},
    {"FallingFactorialOfResidents", [] { return falling_factorial(4, 2); }, 12},
    {"FactorialOf34", [] { return falling_factorial(34, 34); }, join(0xde1bc4d19efcac82, 0x445da75b00000000)},
    {"FactorialOf35", [] { return falling_factorial(35, 35); }, std::nullopt},
    {"PairingsOfNone", [] { return pairings(0); }, 1},
    {"PairingsOfSix", [] { return pairings(3); }, 15},
    // 39!! = 319,830,986,772,877,770,815,625: beyond 64 bits, exact in 128.
    {"PairingsOfForty", [] { return pairings(20); }, join(0x43ba, 0x12919cbd651cf889)},
    {"PairingsOfFiftyEight", [] { return pairings(29); }, std::nullopt},
    {"PairingsOfAHugeBracket", [] { return pairings(~std::uint64_t{0}); }, std::nullopt},
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }
class Counts : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counts, AreExactOrOverflowed) {
    const CountCase& c = GetParam();
    const Count count = c.compute();
    // An overflowed count must both report itself and hold no value, so the flag and the optional
    // are checked separately.
    EXPECT_EQ(count.is_overflowed(), !c.expected);
    EXPECT_TRUE(count.value() == c.expected);
}
INSTANTIATE_TEST_SUITE_P(Formulas, Counts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Count, ArithmeticMarksOverflowExceptTimesZero) {
    // The largest 128-bit value, 2^128 - 1. Adding 0 keeps it exact, while adding 1 would wrap to
    // 0 in plain unsigned arithmetic.
    const Count top = ~u128{0};
    EXPECT_TRUE((top + 1).is_overflowed());
    EXPECT_TRUE((top * 2).is_overflowed());
    EXPECT_EQ(top + 0, top);
    EXPECT_TRUE((Count::overflowed() + 0).is_overflowed());
    EXPECT_TRUE((Count::overflowed() * 1).is_overflowed());
    // A product with a zero count is zero, even when the other operand overflowed.
    EXPECT_EQ(Count::overflowed() * 0, Count(0));
    EXPECT_EQ(Count(0) * Count::overflowed(), Count(0));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::count

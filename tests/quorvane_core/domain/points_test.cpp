/*
 * Tests exact fractions at the limits of their storage: a signed 64-bit numerator over an unsigned
 * 64-bit denominator. Construction reduces to lowest terms, and the wide variant does the same
 * from 128-bit input. Arithmetic must return either the exact reduced value or an overflow error,
 * never a rounded one. Tables hold plain number pairs that are turned into points inside the
 * tests, so that expected values pass through the same reduction.
 */
#include "quorvane_core/domain/points.hpp"

#include <cstdint>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_core::domain::points {
namespace {

// The limits are not symmetric: the negation of kMin is 2^63, one more than kMax, and several
// cases below turn on that.
constexpr std::int64_t kMin = INT64_MIN;
constexpr std::int64_t kMax = INT64_MAX;
constexpr std::uint64_t kMaxDen = UINT64_MAX;

// A bare pair without any checks or reduction, so a table can hold 6/4 or 0/5 as written.
struct Fraction {
    std::int64_t num;
    std::uint64_t den;
};

Points points(Fraction f) { return Points::make(f.num, f.den).value(); }

struct MakeCase {
    const char* name;
    Fraction given;
    Fraction stored;
    const char* printed;
};
void PrintTo(const MakeCase& c, std::ostream* os) { *os << c.name; }
// 6/4 is divided by 2. For 0/5 the common divisor is 5, leaving 0/1 as the single form of zero.
// kMin over 2^63 is divided by 2^63 and gives -1/1, although the magnitude of kMin does not fit a
// signed 64-bit number. A denominator of 1 is left out when printing.
const MakeCase kMakes[] = {
    {"Reduces", {6, 4}, {3, 2}, "3/2"},
    {"KeepsSignOnNumerator", {-6, 4}, {-3, 2}, "-3/2"},
    {"ZeroIsZeroOverOne", {0, 5}, {0, 1}, "0"},
    {"WholeNumberPrintsBare", {4, 2}, {2, 1}, "2"},
    {"MostNegativeOverTwoTo63", {kMin, 1ull << 63}, {-1, 1}, "-1"},
    {"MostNegativeStays", {kMin, 1}, {kMin, 1}, "-9223372036854775808"},
    {"MaximalDenominator", {1, kMaxDen}, {1, kMaxDen}, "1/18446744073709551615"},
};
class PointsMake : public ::testing::TestWithParam<MakeCase> {};

TEST_P(PointsMake, StoresLowestTermsAndPrints) {
    const MakeCase& c = GetParam();
    auto made = Points::make(c.given.num, c.given.den);
    ASSERT_TRUE(made.ok()) << made.error().message();
    // Numerator and denominator are read separately, because comparing with another Points would
    // hide a missing reduction.
    EXPECT_EQ(made.value().numerator(), c.stored.num);
    EXPECT_EQ(made.value().denominator(), c.stored.den);
    EXPECT_EQ(fmt::format("{}", made.value()), c.printed);
}
INSTANTIATE_TEST_SUITE_P(Edges, PointsMake, ::testing::ValuesIn(kMakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointsMake, RefusesZeroDenominator) {
    auto made = Points::make(5, 0);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().code(), "DOM_POINTS_ZERO_DENOMINATOR");
    EXPECT_EQ(made.error().message(), "points denominator must not be zero");
}

// Wide fractions come from exact sums and products in 128 bits; only the reduced fraction must
// fit a points value.
TEST(PointsMake, WideFractionsReduceBeforeTheyMustFit) {
    using i128 = __int128;
    using u128 = unsigned __int128;
    struct Case {
        const char* name;
        i128 numerator;
        u128 denominator;
        std::optional<Fraction> made;  // empty: refused with its code
        const char* code = "";
    };
    // 3·2^100 over 2^101 shares the divisor 2^100 and becomes 3/2. The range is tested afterwards:
    // a numerator of 2^63 is one too large while -2^63 just fits, and a denominator of 2^64 is one
    // too large. Zero as denominator keeps its own code rather than counting as overflow.
    const Case cases[] = {
        {"BothWideButReducible", i128(3) << 100, u128(1) << 101, Fraction{3, 2}},
        {"NegativeAndWide", -(i128(5) << 70), u128(10) << 70, Fraction{-1, 2}},
        {"NumeratorBeyondSixtyFourBits", i128(1) << 63, 1, std::nullopt, "DOM_POINTS_OVERFLOW"},
        {"MostNegative", -(i128(1) << 63), 1, Fraction{kMin, 1}},
        {"DenominatorBeyondSixtyFourBits", 1, u128(1) << 64, std::nullopt, "DOM_POINTS_OVERFLOW"},
        {"ZeroDenominator", 1, 0, std::nullopt, "DOM_POINTS_ZERO_DENOMINATOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = Points::make_wide(c.numerator, c.denominator);
        if (!c.made) {
            ASSERT_FALSE(made.ok());
            EXPECT_EQ(made.error().code(), c.code);
            continue;
        }
        ASSERT_TRUE(made.ok()) << made.error().message();
        EXPECT_EQ(made.value(), points(*c.made));
    }
}

enum class Op { Add, Sub, Mul };

struct ArithmeticCase {
    const char* name;
    Op op;
    Fraction a, b;
    std::optional<Fraction> result;  // empty: refused with DOM_POINTS_OVERFLOW
};
void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.name; }
// 1/3 + 1/6 is 9/18, reduced to 1/2. 1/2^32 + 1/2^32 is 2^33/2^64: that denominator needs more
// than 64 bits, but the reduced 1/2^31 fits. Multiplying the same operands gives 1/2^64, which
// cannot be reduced and is refused. Subtraction refuses kMin on the right because it cannot be
// negated, even for -1 - kMin, whose exact value is kMax. By contrast, -1 - kMax lands exactly on
// kMin.
const ArithmeticCase kArithmetic[] = {
    {"ThirdPlusSixth", Op::Add, {1, 3}, {1, 6}, Fraction{1, 2}},
    {"HalfMinusHalf", Op::Sub, {1, 2}, {1, 2}, Fraction{0, 1}},
    {"TwoThirdsTimesThreeQuarters", Op::Mul, {2, 3}, {3, 4}, Fraction{1, 2}},
    {"MaxPlusOne", Op::Add, {kMax, 1}, {1, 1}, std::nullopt},
    {"MinPlusMinusOne", Op::Add, {kMin, 1}, {-1, 1}, std::nullopt},
    {"MinPlusZeroFits", Op::Add, {kMin, 1}, {0, 1}, Fraction{kMin, 1}},
    {"WideDenominatorsReduceFirst", Op::Add, {1, 1ull << 32}, {1, 1ull << 32}, Fraction{1, 1ull << 31}},
    {"SumDenominatorAtLeastTwoTo127", Op::Add, {1, kMaxDen}, {1, (1ull << 63) + 1}, std::nullopt},
    // The product of the denominators is tested before anything is reduced: the exact sum 0 and
    // the exact product 1/9 would fit, yet both are refused.
    {"WideDenominatorsRefusedBeforeReducingTheSum", Op::Add, {1, kMaxDen}, {-1, kMaxDen}, std::nullopt},
    {"WideDenominatorsRefusedBeforeReducingTheProduct", Op::Mul, {1ll << 62, kMaxDen},
     {6148914691236517205, 3ull << 62}, std::nullopt},
    {"SubtrahendCannotBeNegated", Op::Sub, {-1, 1}, {kMin, 1}, std::nullopt},
    {"SubtrahendMinRefusedEvenIfDifferenceFits", Op::Sub, {kMin, 1}, {kMin, 1}, std::nullopt},
    {"MinusOneMinusMaxFits", Op::Sub, {-1, 1}, {kMax, 1}, Fraction{kMin, 1}},
    {"ReducedDenominatorTwoTo64", Op::Mul, {1, 1ull << 32}, {1, 1ull << 32}, std::nullopt},
    {"DenominatorProductAtLeastTwoTo127", Op::Mul, {1, kMaxDen}, {1, kMaxDen}, std::nullopt},
    {"MinTimesMinusOneOverflows", Op::Mul, {kMin, 1}, {-1, 1}, std::nullopt},
    {"MinTimesOneFits", Op::Mul, {kMin, 1}, {1, 1}, Fraction{kMin, 1}},
    {"ProductReducesBelowRange", Op::Mul, {kMax, 2}, {2, kMax}, Fraction{1, 1}},
};
class PointsArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(PointsArithmetic, IsExactOrRefused) {
    const ArithmeticCase& c = GetParam();
    Points a = points(c.a), b = points(c.b);
    auto result = c.op == Op::Add ? a.checked_add(b) : c.op == Op::Sub ? a.checked_sub(b) : a.checked_mul(b);
    if (!c.result) {
        ASSERT_FALSE(result.ok());
        // Any refusal of arithmetic is an overflow, since both operands were already valid points.
        EXPECT_EQ(result.error().code(), "DOM_POINTS_OVERFLOW");
        EXPECT_EQ(result.error().message(), "points value out of range");
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(result.value(), points(*c.result));
}
INSTANTIATE_TEST_SUITE_P(Edges, PointsArithmetic, ::testing::ValuesIn(kArithmetic),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointsOrder, ComparesRationalValues) {
    EXPECT_LT(points({1, 3}), points({1, 2}));
    // With negative values the order of the denominators turns round: -1/3 is greater than -1/2.
    EXPECT_GT(points({-1, 3}), points({-1, 2}));
    EXPECT_EQ(points({2, 4}), points({1, 2}));
    // kMin must be below all of these, including its neighbour kMin + 1 and the value with the
    // same numerator over the largest denominator, which is about -1/2. Cross products there reach
    // 2^63·(2^64 - 1), just under 2^127.
    const Fraction others[] = {{kMin + 1, 1}, {-1, kMaxDen}, {0, 1}, {kMax, 1}, {kMin, kMaxDen}};
    for (Fraction other : others) EXPECT_LT(points({kMin, 1}), points(other));
}

TEST(PointsPrint, DebugNamesTheFields) {
    // Unlike the formatted text, debug() spells out both fields.
    EXPECT_EQ(points({-3, 2}).debug(), "Points { numerator: -3, denominator: 2 }");
}

}  // namespace
}  // namespace quorvane_core::domain::points

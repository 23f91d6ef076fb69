/*
 * Pins down how criterion measures are ordered and when they cannot be compared at all. A table of
 * left, right and expected ordering drives one parameterised test, which puts each row through
 * both comparison functions and then through the reversed comparison. An empty expectation means
 * that the kinds differ, which one function reports as an empty optional and the other as an error
 * holding both kinds. Separate tests cover how a vector of points arranges its values and how a
 * measure describes its own kind.
 */
#include "quorvane_core/evaluation/measure.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::evaluation::measure {
namespace {

using domain::points::Points;
using M = CriterionMeasure;

// Builds the fraction n/d, or a whole number when d is left out. The result is unwrapped directly,
// so the arguments must form a fraction that make accepts.
Points pts(std::int64_t n, std::uint64_t d = 1) { return Points::make(n, d).value(); }

PointsVector vec(VectorOrder order, std::vector<Points> values) { return PointsVector::make(order, values); }

struct OrderCase {
    const char* name;
    M left;
    M right;
    std::optional<std::strong_ordering> expected;  // empty: kinds differ
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// a raw dump of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// With N = INT64_MAX, the row on large denominators compares 1 - 1/N with 1 - 1/(N-1); the first
// is greater, though both round to 1.0 as doubles. Length is treated in two ways: a vector that is
// a prefix of a longer one is less, while tuples of different lengths have different kinds. A
// tuple is also checked to its end: in {1, true} against {2, 0} the first member would decide, but
// the second mismatches, so there is no order.
const OrderCase kOrders[] = {
    {"CountsNumerically", M::count(3), M::count(5), std::strong_ordering::less},
    {"FalseBeforeTrue", M::boolean(false), M::boolean(true), std::strong_ordering::less},
    {"PointsExactly", M::points(pts(1, 2)), M::points(pts(2, 3)), std::strong_ordering::less},
    {"NegativePoints", M::points(pts(-1, 2)), M::points(pts(1, 3)), std::strong_ordering::less},
    {"EqualPoints", M::points(pts(1, 2)), M::points(pts(1, 2)), std::strong_ordering::equal},
    // Large denominators would mislead a floating-point comparison.
    {"PointsBeyondDoublePrecision", M::points(pts(INT64_MAX - 1, INT64_MAX)),
     M::points(pts(INT64_MAX - 2, INT64_MAX - 1)), std::strong_ordering::greater},
    {"ShorterVectorIsLessEvenBeforeZero",
     M::vector(vec(VectorOrder::AsGiven, {pts(1), pts(1, 2)})),
     M::vector(vec(VectorOrder::AsGiven, {pts(1), pts(1, 2), pts(0)})), std::strong_ordering::less},
    {"VectorFirstDifferenceDecides",
     M::vector(vec(VectorOrder::AsGiven, {pts(1), pts(0)})),
     M::vector(vec(VectorOrder::AsGiven, {pts(1, 2), pts(5)})), std::strong_ordering::greater},
    {"VectorModesDiffer",
     M::vector(vec(VectorOrder::SortedDescending, {pts(1), pts(0)})),
     M::vector(vec(VectorOrder::SortedAscending, {pts(1), pts(0)})), std::nullopt},
    {"VariantsDiffer", M::count(0), M::boolean(false), std::nullopt},
    {"TupleLengthsDiffer", M::tuple({M::count(1), M::count(1)}),
     M::tuple({M::count(1), M::count(1), M::count(1)}), std::nullopt},
    {"TupleMismatchAfterDecidingMember", M::tuple({M::count(1), M::boolean(true)}),
     M::tuple({M::count(2), M::count(0)}), std::nullopt},
    {"TupleFirstDifferenceDecides", M::tuple({M::count(1), M::count(9)}),
     M::tuple({M::count(1), M::count(2)}), std::strong_ordering::greater},
    {"NestedTuples", M::tuple({M::tuple({M::count(1)}), M::boolean(false)}),
     M::tuple({M::tuple({M::count(1)}), M::boolean(true)}), std::strong_ordering::less},
    {"EmptyTuplesEqual", M::tuple({}), M::tuple({}), std::strong_ordering::equal},
};

class MeasureOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MeasureOrder, ComparesSameKindsOnly) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(M::cmp_same_kind(c.left, c.right), c.expected);
    auto tried = M::try_cmp(c.left, c.right);
    if (!c.expected) {
        ASSERT_FALSE(tried.ok());
        EXPECT_EQ(tried.error().left, c.left.kind());
        EXPECT_EQ(tried.error().right, c.right.kind());
        // The remaining checks dereference the expectation, which is empty for rows of differing
        // kinds.
        return;
    }
    ASSERT_TRUE(tried.ok());
    EXPECT_EQ(tried.value(), *c.expected);
    // The reverse comparison is the mirror image.
    EXPECT_EQ(M::cmp_same_kind(c.right, c.left), 0 <=> *c.expected);
}
// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Edges, MeasureOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointsVector, OrdersValuesByItsMode) {
    std::vector<Points> given = {pts(1, 2), pts(1), pts(0)};
    EXPECT_EQ(vec(VectorOrder::SortedDescending, given).values(), (std::vector<Points>{pts(1), pts(1, 2), pts(0)}));
    EXPECT_EQ(vec(VectorOrder::SortedAscending, given).values(), (std::vector<Points>{pts(0), pts(1, 2), pts(1)}));
    EXPECT_EQ(vec(VectorOrder::AsGiven, given).values(), given);
}

TEST(CriterionMeasure, KindIsRecursive) {
    // A kind keeps the shape and drops the values: the counts lose their numbers, while the vector
    // keeps its order mode even though it is empty.
    M measure = M::tuple({M::count(1), M::tuple({M::vector(vec(VectorOrder::AsGiven, {})), M::boolean(true)})});
    MeasureKind expected = MeasureKind::tuple(
        {MeasureKind::count(), MeasureKind::tuple({MeasureKind::vector(VectorOrder::AsGiven), MeasureKind::boolean()})});
    EXPECT_EQ(measure.kind(), expected);
    EXPECT_EQ(measure.kind().debug(), "Tuple[Count, Tuple[Vector(AsGiven), Boolean]]");
}

}  // namespace
}  // namespace quorvane_core::evaluation::measure

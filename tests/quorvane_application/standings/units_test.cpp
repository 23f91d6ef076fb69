/*
 * Checks exact integer arithmetic: a common denominator held in 64 bits, and sums and products in
 * 128 bits, with a result that does not fit refused instead of wrapped.
 */
#include "quorvane_application/standings/units.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace quorvane_application::standings::units {
namespace {

TEST(CommonDenominator, IsTheLeastCommonMultipleUntilItLeavesSixtyFourBits) {
    CommonDenominator common;
    for (std::uint64_t denominator : {1u, 2u, 4u, 6u, 3u}) EXPECT_TRUE(common.take(denominator));
    EXPECT_EQ(common.value(), 12u);
    // A prime above 2^32 still fits; 2^32 - 1 then takes the multiple past 2^64 - 1.
    EXPECT_TRUE(common.take(4294967311u));
    // 4294967295 shares the factor 3 with 12, so the new multiple would be 4 * 4294967311 *
    // 4294967295, about 2^66.
    EXPECT_FALSE(common.take(4294967295u));
    EXPECT_EQ(common.value(), 12u * 4294967311u) << "a refused denominator changes nothing";
}

TEST(UnitArithmetic, IsExactOrRefusedAtOneHundredTwentyEightBits) {
    constexpr Units kLargest = std::numeric_limits<Units>::max();
    // The cast comes before the shift because a plain int cannot be shifted by 100 bits.
    EXPECT_EQ(add(Units(1) << 100, Units(1) << 100).value(), Units(1) << 101);
    EXPECT_EQ(multiply(Units(1) << 80, -(Units(1) << 40)).value(), -(Units(1) << 120));
    EXPECT_EQ(add(kLargest, 1).error().code(), "DOM_POINTS_OVERFLOW");
    EXPECT_EQ(multiply(Units(1) << 64, Units(1) << 64).error().code(), "DOM_POINTS_OVERFLOW");
}

}  // namespace
}  // namespace quorvane_application::standings::units

/*
 * Does checked arithmetic on 128-bit whole numbers, turning an overflow into an error result, and
 * grows a least common multiple within 64 bits.
 */
#include "quorvane_application/standings/units.hpp"

#include <numeric>

namespace quorvane_application::standings::units {

using quorvane_core::fail;
using quorvane_core::domain::error::PointsOverflow;

Result<Units, DomainError> add(Units a, Units b) {
    Units sum;
    if (__builtin_add_overflow(a, b, &sum)) return fail(PointsOverflow{});
    return sum;
}

Result<Units, DomainError> multiply(Units a, Units b) {
    Units product;
    if (__builtin_mul_overflow(a, b, &product)) return fail(PointsOverflow{});
    return product;
}

bool CommonDenominator::take(std::uint64_t denominator) {
    if (value_ % denominator == 0) return true;
    // Dividing by the gcd first gives the least multiple: 4 taking in 6 uses 6 / 2 = 3 and becomes
    // 12.
    const std::uint64_t reduced = denominator / std::gcd(value_, denominator);
    std::uint64_t multiple;
    if (__builtin_mul_overflow(value_, reduced, &multiple)) return false;
    value_ = multiple;
    return true;
}

}  // namespace quorvane_application::standings::units

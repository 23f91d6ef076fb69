/*
 * Computes with exact fractions by widening to 128 bits, reducing, and only then fitting the
 * result back into 64. Sums, products and wide fractions end in reduce_and_fit, and a difference
 * is the sum with the negated value. Zero denominators and results out of range come back as error
 * values.
 */
#include "quorvane_core/domain/points.hpp"

#include <fmt/format.h>

namespace quorvane_core::domain::points {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// A product of two 64-bit denominators can come close to 2^128; from this bound on it is refused
// before any reduction.
constexpr u128 kTwoTo127 = u128(1) << 127;

u128 magnitude(i128 value) {
    // Negating in unsigned arithmetic gives 2^127 for the most negative value without overflow.
    return value < 0 ? u128(0) - static_cast<u128>(value) : static_cast<u128>(value);
}

// Euclid's algorithm: (6, 4) becomes (4, 2), then (2, 0), giving 2. The callers rule out a zero
// denominator, so the divisor is never 0.
u128 gcd(u128 a, u128 b) {
    while (b != 0) {
        u128 remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

}  // namespace

Result<Points, error::DomainError> Points::make(std::int64_t numerator, std::uint64_t denominator) {
    if (denominator == 0) return fail(error::ZeroPointsDenominator{});
    // 6/4 has divisor 2 and becomes 3/2; 0/5 has divisor 5 and becomes 0/1, the one form of zero.
    u128 divisor = gcd(magnitude(numerator), denominator);
    // The divisor divides the magnitude, so the signed quotient is exact; for -2^63 over a
    // divisor of 1 the quotient is the numerator itself.
    std::int64_t reduced = divisor == 1 ? numerator
                                        : static_cast<std::int64_t>(static_cast<i128>(numerator) /
                                                                    static_cast<i128>(divisor));
    return Points(reduced, static_cast<std::uint64_t>(denominator / divisor));
}

Result<Points, error::DomainError> Points::make_wide(i128 numerator, u128 denominator) {
    if (denominator == 0) return fail(error::ZeroPointsDenominator{});
    return reduce_and_fit(numerator, denominator);
}

Result<Points, error::DomainError> Points::reduce_and_fit(i128 numerator, u128 denominator) {
    u128 divisor = gcd(magnitude(numerator), denominator);  // a zero numerator gives the denominator
    u128 reduced_magnitude = magnitude(numerator) / divisor;
    u128 reduced_denominator = denominator / divisor;
    if (reduced_denominator > UINT64_MAX) return fail(error::PointsOverflow{});
    bool negative = numerator < 0;
    // The negative side reaches one further: 2^63 fits as the most negative value but not as a
    // positive one.
    if (negative ? reduced_magnitude > (u128(1) << 63) : reduced_magnitude > u128(INT64_MAX))
        return fail(error::PointsOverflow{});
    std::int64_t reduced_numerator =
        negative ? static_cast<std::int64_t>(u128(0) - reduced_magnitude)
                 : static_cast<std::int64_t>(reduced_magnitude);
    // Already in lowest terms: no second reduction.
    return Points(reduced_numerator, static_cast<std::uint64_t>(reduced_denominator));
}

Result<Points, error::DomainError> Points::checked_add(Points other) const {
    // Each product stays below 2^127 in magnitude, so only their sum can overflow. For 1/2 + 1/3
    // the sum is 3 + 2 over 6.
    i128 left = static_cast<i128>(numerator_) * static_cast<i128>(other.denominator_);
    i128 right = static_cast<i128>(other.numerator_) * static_cast<i128>(denominator_);
    i128 sum;
    if (__builtin_add_overflow(left, right, &sum)) return fail(error::PointsOverflow{});
    u128 denominator = static_cast<u128>(denominator_) * static_cast<u128>(other.denominator_);
    if (denominator >= kTwoTo127) return fail(error::PointsOverflow{});
    return reduce_and_fit(sum, denominator);
}

Result<Points, error::DomainError> Points::checked_sub(Points other) const {
    // The most negative numerator has no positive counterpart in 64 bits, so negating it would
    // overflow.
    if (other.numerator_ == INT64_MIN) return fail(error::PointsOverflow{});
    return checked_add(Points(-other.numerator_, other.denominator_));
}

Result<Points, error::DomainError> Points::checked_mul(Points other) const {
    u128 denominator = static_cast<u128>(denominator_) * static_cast<u128>(other.denominator_);
    if (denominator >= kTwoTo127) return fail(error::PointsOverflow{});
    // At most 2^126 in magnitude, so it needs no overflow check.
    i128 product = static_cast<i128>(numerator_) * static_cast<i128>(other.numerator_);
    return reduce_and_fit(product, denominator);
}

std::string Points::display() const {
    // Lowest terms store 4/2 as 2/1, so whole numbers are recognised by denominator 1.
    if (denominator_ == 1) return fmt::format("{}", numerator_);
    return fmt::format("{}/{}", numerator_, denominator_);
}

std::string Points::debug() const {
    return fmt::format("Points {{ numerator: {}, denominator: {} }}", numerator_, denominator_);
}

}  // namespace quorvane_core::domain::points

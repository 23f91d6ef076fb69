#pragma once

// Exact rational points. Every score, award, bye value and points parameter is a Points value:
// a signed 64-bit numerator over a positive 64-bit denominator, always in lowest terms, with
// checked arithmetic that never rounds and never wraps.

#include <compare>
#include <cstdint>
#include <string>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::domain::points {

class Points {
public:
    /// The value in lowest terms; refused only for a zero denominator. Any numerator, the most
    /// negative one included, is accepted.
    static Result<Points, error::DomainError> make(std::int64_t numerator, std::uint64_t denominator);
    /// The fraction of a wide numerator and denominator in lowest terms: for exact arithmetic
    /// done in 128 bits whose result is wanted as points. ZeroPointsDenominator for a zero
    /// denominator, PointsOverflow when the reduced fraction does not fit.
    static Result<Points, error::DomainError> make_wide(__int128 numerator, unsigned __int128 denominator);
    static constexpr Points zero() { return Points(0, 1); }
    static constexpr Points integer(std::int64_t value) { return Points(value, 1); }

    constexpr std::int64_t numerator() const { return numerator_; }
    constexpr std::uint64_t denominator() const { return denominator_; }

    /// The exact sum in lowest terms, or PointsOverflow when it does not fit.
    Result<Points, error::DomainError> checked_add(Points other) const;
    /// The exact difference; refused when the subtrahend's numerator cannot be negated.
    Result<Points, error::DomainError> checked_sub(Points other) const;
    /// The exact product in lowest terms, or PointsOverflow when it does not fit.
    Result<Points, error::DomainError> checked_mul(Points other) const;

    // Lowest terms make field-wise equality the equality of the fractions.
    constexpr bool operator==(const Points&) const = default;
    constexpr std::strong_ordering operator<=>(const Points& other) const {
        // An i64 times a u64 cannot overflow 128 bits, and positive denominators keep the order.
        return static_cast<__int128>(numerator_) * static_cast<__int128>(other.denominator_) <=>
               static_cast<__int128>(other.numerator_) * static_cast<__int128>(denominator_);
    }

    /// The numerator as i64, then the denominator as u64. Lowest terms make equal values give
    /// equal bytes.
    void encode(encoding::canonical::CanonicalWriter& writer) const {
        writer.i64(numerator_).u64(denominator_);
    }

    /// "3", "-2", "0", "1/2", "-3/2": never a mixed number, never spaces.
    std::string display() const;
    /// "Points { numerator: 1, denominator: 2 }".
    std::string debug() const;

private:
    constexpr Points(std::int64_t numerator, std::uint64_t denominator)
        : numerator_(numerator), denominator_(denominator) {}
    /// Reduces a wide fraction N/D (D > 0) to lowest terms, or PointsOverflow when it does not fit.
    static Result<Points, error::DomainError> reduce_and_fit(__int128 numerator, unsigned __int128 denominator);

    std::int64_t numerator_;
    std::uint64_t denominator_;
};

}  // namespace quorvane_core::domain::points

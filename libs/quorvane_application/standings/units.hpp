#pragma once

// Tie-break arithmetic in whole units. Every points value of a standings view is a whole multiple
// of one fraction 1/D, D the least common multiple of their denominators (`View::denominator`),
// so a score, a Buchholz sum or a progressive score is a whole number of these units and a
// Sonneborn-Berger product a whole number of 1/D². Counted in signed 128 bits they have room to
// spare at every scoring a tournament accepts (a score of at most 2^40 units, D at most 2^32: a sum
// over 2^32 rounds stays below 2^72, a product of two scores below 2^80), and every operation is
// checked all the same. A value becomes `Points` (`Points::make_wide`) only where the standings
// hold it: in lowest terms, or refused when it does not fit them.

#include <cstdint>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"

namespace quorvane_application::standings::units {

using quorvane_core::Result;
using quorvane_core::domain::error::DomainError;

/// A whole number of units of a view's common fraction.
using Units = __int128;

/// The exact sum; PointsOverflow when it leaves 128 bits.
Result<Units, DomainError> add(Units a, Units b);
/// The exact product; PointsOverflow when it leaves 128 bits.
Result<Units, DomainError> multiply(Units a, Units b);

/// The least common multiple of denominators, taken in one at a time.
class CommonDenominator {
public:
    /// Takes one more denominator (not 0) in; false, with the multiple unchanged, when it would
    /// pass 2^64 - 1.
    bool take(std::uint64_t denominator);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 1;
};

}  // namespace quorvane_application::standings::units

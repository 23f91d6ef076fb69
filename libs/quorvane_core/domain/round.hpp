/*
 * Gives rounds a number type of their own on top of PositiveNumber, starting at 1 and stepping
 * through next, which fails at the end of the range.
 */
#pragma once

#include <cstdint>
#include <string>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/detail/positive_number.hpp"
#include "quorvane_core/domain/error.hpp"

namespace quorvane_core::domain::round {

/// A round number; rounds count from 1.
class RoundNumber : public detail::PositiveNumber<RoundNumber, std::uint32_t> {
public:
    // InvalidRoundNumber for 0; every other value is accepted.
    static Result<RoundNumber, error::DomainError> make(std::uint32_t value);
    // Needs no Result, since 1 meets the rule.
    static constexpr RoundNumber first() { return RoundNumber(1); }
    /// The following round; refused after round 4294967295.
    Result<RoundNumber, error::DomainError> next() const;
    /// "RoundNumber(3)".
    std::string debug() const { return fmt::format("RoundNumber({})", value()); }

private:
    using PositiveNumber::PositiveNumber;
};

}  // namespace quorvane_core::domain::round

/*
 * Builds round numbers, refusing 0 and any step past the largest 32-bit value.
 */
#include "quorvane_core/domain/round.hpp"

#include <limits>

namespace quorvane_core::domain::round {

Result<RoundNumber, error::DomainError> RoundNumber::make(std::uint32_t value) {
    if (value == 0) return fail(error::InvalidRoundNumber{});
    return RoundNumber(value);
}

Result<RoundNumber, error::DomainError> RoundNumber::next() const {
    // Without this check the addition would wrap to 0, which make refuses.
    if (value() == std::numeric_limits<std::uint32_t>::max()) return fail(error::RoundNumberOverflow{});
    return RoundNumber(value() + 1);
}

}  // namespace quorvane_core::domain::round

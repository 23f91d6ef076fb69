#pragma once

// The checks behind the encounter constructors that do not depend on the role type.

#include <span>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/result.hpp"

namespace quorvane_core::domain::detail {

/// At least two seats, and no participant in two of them; the smallest participant named twice
/// is the one reported.
Result<void, error::DomainError> check_seat_participants(std::vector<ids::ParticipantId> participants);

/// The outcomes of a completed encounter taken together, tested in this order: any Other
/// realization accepts the list as it stands; a lone Played side; a forfeit win without a side
/// that did not appear; Unplayed for some but not all; two or more wins.
Result<void, error::DomainError> check_outcomes(std::span<const result::ParticipantOutcome> outcomes);

}  // namespace quorvane_core::domain::detail

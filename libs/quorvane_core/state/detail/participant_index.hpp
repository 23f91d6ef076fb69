#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "quorvane_core/domain/ids.hpp"

namespace quorvane_core::state::detail {

/// The position of a participant in an ascending list of distinct identifiers, or none. Lists
/// numbered without gaps (the common case: participants 1 to n) are answered at once; any
/// other list by bisection.
std::optional<std::size_t> position_of(std::span<const domain::ids::ParticipantId> ascending,
                                       domain::ids::ParticipantId participant);

}  // namespace quorvane_core::state::detail

#pragma once

// One round that bars a player from the pairing-allocated bye (C.04.1 Art. 4). Kept apart from
// the rest of the bye record so that the departures of a relaxed round can name it.

#include <compare>

#include "quorvane_core/domain/round.hpp"

namespace quorvane_core::systems::swiss::common::pab {

/// He received that bye in the round (scored false), or he scored at least a win's points there
/// without playing (scored true). Ordered by scored (false first), then round.
struct PabIneligibility {
    bool scored;
    domain::round::RoundNumber round;

    auto operator<=>(const PabIneligibility&) const = default;
};

}  // namespace quorvane_core::systems::swiss::common::pab

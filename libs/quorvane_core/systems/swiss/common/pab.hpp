#pragma once

// The pairing-allocated bye record of a player (C.04.1 Art. 4): the rounds that make him
// ineligible for the pairing-allocated bye.

#include <compare>

#include "quorvane_core/domain/round.hpp"

namespace quorvane_core::systems::swiss::common::pab {

/// One round that makes a player ineligible for the pairing-allocated bye: he received that bye
/// in the round (scored false), or he scored at least a win's points there without playing
/// (scored true). Ordered by scored (false first), then round.
struct PabIneligibility {
    bool scored;
    domain::round::RoundNumber round;

    auto operator<=>(const PabIneligibility&) const = default;
};

}  // namespace quorvane_core::systems::swiss::common::pab

#pragma once

// The pairing-allocated bye record of a player (C.04.1 Art. 4): the rounds that make him
// ineligible for the pairing-allocated bye.

#include <compare>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/result.hpp"
#include "quorvane_core/state/participant_state.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::pab {

/// One round that makes a player ineligible for the pairing-allocated bye: he received that bye
/// in the round (scored false), or he scored at least a win's points there without playing
/// (scored true). Ordered by scored (false first), then round.
struct PabIneligibility {
    bool scored;
    domain::round::RoundNumber round;

    auto operator<=>(const PabIneligibility&) const = default;
};

/// Every round of the participant's history that makes him ineligible, in history order: a
/// pairing-allocated bye, or a round without a played game (a forfeit, an unplayed game, another
/// participation, no record) whose points are at least `win`. A game without result is
/// SWS_RESULT_MISSING (participant, round of that game).
Result<std::vector<PabIneligibility>, error::SwissError> pab_ineligibilities(
    const state::participant_state::ParticipantState<chess::colour::ChessColour>& participant,
    domain::points::Points win);

}  // namespace quorvane_core::systems::swiss::common::pab

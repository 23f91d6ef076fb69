#pragma once

// The pairing-allocated bye record of a player (C.04.1 Art. 4): the rounds that make him
// ineligible for the pairing-allocated bye, and whether he may still receive it.

#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/state/participant_state.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::pab {

using procedures::relaxation::PabIneligibility;

/// Every round of the participant's history that makes him ineligible, in history order: a
/// pairing-allocated bye, or a round without a played game (a forfeit, an unplayed game, another
/// participation, no record) whose points are at least `win`. A game without result is
/// SWS_RESULT_MISSING (participant, round of that game).
Result<std::vector<PabIneligibility>, error::SwissError> pab_ineligibilities(
    const state::participant_state::ParticipantState<chess::colour::ChessColour>& participant,
    domain::points::Points win);

/// Whether the player may receive the bye in `round`: admitted without any ineligibility; with
/// some, a departure from C.04.1 Art. 4 (the ineligibilities sorted and each once, the profile's
/// maximum) when a profile is given and permits ineligible byes; otherwise rejected for C2.
admission::Admission admit_bye(domain::round::RoundNumber round, domain::ids::ParticipantId participant,
                                std::vector<PabIneligibility> ineligibilities,
                                const std::optional<procedures::relaxation_profile::RelaxationProfile>& profile);

}  // namespace quorvane_core::systems::swiss::common::pab

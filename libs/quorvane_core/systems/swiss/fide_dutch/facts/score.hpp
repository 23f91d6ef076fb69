#pragma once

// A participant's pairing score before a round: the points of its earlier rounds, an adjourned
// game counting as a draw (C.04.2 Art. 3.1). The standings read the recorded results, never
// this score.

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/participant_state.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts::score {

using chess::colour::ChessColour;
using common::error::SwissError;
using domain::points::Points;
using domain::round::RoundNumber;

/// The exact sum over the history entries of rounds before `round`: an adjourned game counts
/// `draw`, a completed one its outcome's points, a round without a game its participation's
/// points (0 without a record). A game without result is SWS_RESULT_MISSING (participant, round
/// of that game); a sum that does not fit is SWS_SCORE_OVERFLOW naming the participant.
Result<Points, SwissError> pairing_score(const state::participant_state::ParticipantState<ChessColour>& participant,
                                         RoundNumber round, Points draw);

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::score

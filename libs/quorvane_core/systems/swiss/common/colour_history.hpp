#pragma once

// The colour a participant had in each earlier round: the colour of a game it played, nothing
// for a round without a played game (a forfeit, an unplayed game, a bye, an absence). Only
// played games give colours (C.04.3 Art. 1.6).

#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/state/participant_state.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::colour_history {

using chess::colour::ChessColour;
using error::SwissError;

struct ColourHistory {
    /// One element per history entry, in history order; none for a round without a played game.
    std::vector<std::optional<ChessColour>> colours;

    /// The colours of the participant's history; a game without result there is
    /// SWS_RESULT_MISSING (participant, round of that game). An adjourned game counts as played.
    static Result<ColourHistory, SwissError> of(const state::participant_state::ParticipantState<ChessColour>& participant);

    bool operator==(const ColourHistory&) const = default;
};

}  // namespace quorvane_core::systems::swiss::common::colour_history

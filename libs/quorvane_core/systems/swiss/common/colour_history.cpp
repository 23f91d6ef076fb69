/*
 * Walks a participant's history once and builds a list of the same length, with the role of each
 * played game in its place and an empty slot for the other entries, or stops at the first game
 * without result.
 */
#include "quorvane_core/systems/swiss/common/colour_history.hpp"

#include <variant>

namespace quorvane_core::systems::swiss::common::colour_history {

Result<ColourHistory, SwissError> ColourHistory::of(
    const state::participant_state::ParticipantState<ChessColour>& participant) {
    using state::history::PlayState;
    ColourHistory history;
    history.colours.reserve(participant.history.size());
    for (const auto& entry : participant.history) {
        const auto* game = std::get_if<state::history::Game<ChessColour>>(&entry.activity);
        // Tested before the colours, because such a game would otherwise fall to the else branch
        // and look like a round without a played game.
        if (game != nullptr && game->played == PlayState::NoResult)
            return fail(error::ResultMissing{participant.participant, entry.round});
        if (game != nullptr && game->played == PlayState::Played) history.colours.emplace_back(game->role);
        else history.colours.emplace_back(std::nullopt);
    }
    return history;
}

}  // namespace quorvane_core::systems::swiss::common::colour_history

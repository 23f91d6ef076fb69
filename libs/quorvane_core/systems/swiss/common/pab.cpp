#include "quorvane_core/systems/swiss/common/pab.hpp"

#include <variant>

namespace quorvane_core::systems::swiss::common::pab {

Result<std::vector<PabIneligibility>, error::SwissError> pab_ineligibilities(
    const state::participant_state::ParticipantState<chess::colour::ChessColour>& participant,
    domain::points::Points win) {
    using chess::colour::ChessColour;
    using domain::participation::ParticipationKind;
    using state::history::PlayState;

    std::vector<PabIneligibility> ineligibilities;
    for (const auto& entry : participant.history) {
        if (const auto* bye = std::get_if<state::history::Participation>(&entry.activity);
            bye && bye->kind.kind() == ParticipationKind::Kind::PairingAllocatedBye) {
            ineligibilities.push_back({false, entry.round});
            continue;
        }
        if (const auto* game = std::get_if<state::history::Game<ChessColour>>(&entry.activity)) {
            if (game->played == PlayState::NoResult)
                return fail(error::ResultMissing{participant.participant, entry.round});
            if (game->played == PlayState::Played) continue;
        }
        if (entry.points() >= win) ineligibilities.push_back({true, entry.round});
    }
    return ineligibilities;
}

}  // namespace quorvane_core::systems::swiss::common::pab

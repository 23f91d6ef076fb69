/*
 * Decides about the pairing-allocated bye in two steps. The first collects from a player's history
 * the rounds that count against him, and the second turns that list, with an optional relaxation
 * profile, into an admission, a rejection or a recorded departure. An empty list is what admits a
 * player outright.
 */
#include "quorvane_core/systems/swiss/common/pab.hpp"

#include <algorithm>
#include <variant>

#include "quorvane_core/systems/swiss/common/admission.hpp"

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
            // This bye bars the player whatever points it gave, and the continue keeps the same
            // round from being listed again as scored.
            ineligibilities.push_back({false, entry.round});
            continue;
        }
        if (const auto* game = std::get_if<state::history::Game<ChessColour>>(&entry.activity)) {
            if (game->played == PlayState::NoResult)
                return fail(error::ResultMissing{participant.participant, entry.round});
            // Points from a played game do not count against the player, so it skips the threshold
            // below.
            if (game->played == PlayState::Played) continue;
        }
        // With a win worth 1, a forfeit that gave 1 point is listed, while an unplayed round that
        // gave a half is not.
        if (entry.points() >= win) ineligibilities.push_back({true, entry.round});
    }
    return ineligibilities;
}

admission::Admission admit_bye(domain::round::RoundNumber round, domain::ids::ParticipantId participant,
                                std::vector<PabIneligibility> ineligibilities,
                                const std::optional<procedures::relaxation_profile::RelaxationProfile>& profile) {
    using procedures::relaxation_profile::DepartureKind;
    if (ineligibilities.empty()) return admission::Admission::Admitted{};
    if (!profile || !profile->permits(DepartureKind::IneligibleBye))
        return admission::Admission::Rejected{common::admission::AbsoluteCriterion::C2};
    // std::unique removes only equal neighbours, so the sort has to come first: {true, 2}, {false,
    // 5}, {true, 2} becomes {false, 5}, {true, 2}.
    std::sort(ineligibilities.begin(), ineligibilities.end());
    ineligibilities.erase(std::unique(ineligibilities.begin(), ineligibilities.end()), ineligibilities.end());
    return procedures::relaxation::Departure::with_rule(round, {participant}, {"C.04.1", "4"},
                                            procedures::relaxation::IneligibleBye{std::move(ineligibilities)},
                                            profile->entry(DepartureKind::IneligibleBye).maximum);
}

}  // namespace quorvane_core::systems::swiss::common::pab

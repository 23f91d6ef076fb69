/*
 * Sums a participant's points over the rounds before a given one, so one history can yield the
 * score as it stood before any round.
 */
#include "quorvane_core/systems/swiss/fide_dutch/facts/score.hpp"

#include <variant>

namespace quorvane_core::systems::swiss::fide_dutch::facts::score {

Result<Points, SwissError> pairing_score(const state::participant_state::ParticipantState<ChessColour>& participant,
                                         RoundNumber round, Points draw) {
    using domain::encounter::StateKind;
    Points score = Points::zero();
    for (const auto& entry : participant.history) {
        // For round 4 only rounds 1 to 3 count, and a game still scheduled in round 4 raises no
        // error.
        if (!(entry.round < round)) continue;
        Points points = entry.points();
        if (const auto* game = std::get_if<state::history::Game<ChessColour>>(&entry.activity)) {
            if (game->state == StateKind::Scheduled)
                return fail(common::error::ResultMissing{participant.participant, entry.round});
            // The draw replaces whatever points the entry itself carries.
            if (game->state == StateKind::Adjourned) points = draw;
        }
        auto sum = score.checked_add(points);
        if (!sum.ok()) return fail(common::error::ScoreOverflow{participant.participant});
        score = sum.value();
    }
    return score;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::score

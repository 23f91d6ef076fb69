/*
 * Classifies each history entry of one player by what it did to the player's place in the score
 * order. A played game is decided by comparing both players' pairing scores; other entries are
 * decided by the kind of participation, then by points. Each entry adds exactly one element or
 * ends the derivation with an error, which keeps the result aligned with the history.
 */
#include "quorvane_core/systems/swiss/fide_dutch/facts/floats.hpp"

#include "quorvane_core/systems/swiss/fide_dutch/facts/score.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts::floats {

Result<FloatHistory, DutchError> FloatHistory::of(
    const state::derive::DerivedState<ChessColour>& state,
    const state::participant_state::ParticipantState<ChessColour>& participant, Points draw, Points loss) {
    using domain::participation::ParticipationKind;
    using state::history::PlayState;

    FloatHistory floats{{}, state.round};
    floats.rounds.reserve(participant.history.size());
    for (const auto& entry : participant.history) {
        if (const auto* game = std::get_if<state::history::Game<ChessColour>>(&entry.activity)) {
            if (game->played == PlayState::NoResult)
                return fail(common::error::ResultMissing{participant.participant, entry.round});
            if (game->played == PlayState::Played) {
                if (game->opponents.size() != 1) return fail(error::NotATwoPlayerGame{participant.participant, entry.round});
                const ParticipantId opponent = game->opponents.front();
                const auto* other = state.find(opponent);
                if (other == nullptr) return fail(common::error::UnknownParticipant{opponent});
                // Both scores are taken as they stood before the entry's round, so later results
                // never change an earlier float. With 2 points against an opponent's 2.5, own <
                // theirs records an upward float.
                const Points own = TRY(score::pairing_score(participant, entry.round, draw));
                const Points theirs = TRY(score::pairing_score(*other, entry.round, draw));
                if (own == theirs) floats.rounds.emplace_back(NoFloat{});
                else floats.rounds.emplace_back(Float{opponent, own < theirs});
                continue;
            }
        }
        // A game that was neither played nor without result also arrives here; bye is then null
        // and the points decide. The bye is tested before the points, so it is recorded as a bye
        // whatever it scored.
        if (const auto* bye = std::get_if<state::history::Participation>(&entry.activity);
            bye && bye->kind.kind() == ParticipationKind::Kind::PairingAllocatedBye) {
            floats.rounds.emplace_back(PairingAllocatedBye{});
            continue;
        }
        // C.04.3 Art. 1.4.3: more than a loss's points without playing counts as a downfloat.
        if (entry.points() > loss) floats.rounds.emplace_back(ScoredWithoutPlaying{});
        else floats.rounds.emplace_back(NoFloat{});
    }
    return floats;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts::floats

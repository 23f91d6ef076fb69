/*
 * Classifies a game twice, for one participant from its own outcome and for the encounter from all
 * seats' outcomes; the derivation stores both in each seat's `Game`, and they can differ, as when
 * an Other realization marked played gives Played beside Special.
 */
#include "quorvane_core/state/history.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::state::history {

using domain::result::ResultRealization;

PlayState play_state(StateKind state, const std::optional<ParticipantOutcome>& outcome) {
    switch (state) {
        case StateKind::Scheduled: return PlayState::NoResult;
        case StateKind::Adjourned: return PlayState::Played;
        case StateKind::Completed: break;
    }
    // Scheduled and adjourned games have returned by now, so callers may pass no outcome for them.
    if (!outcome) unreachable("a completed encounter without the participant's outcome");
    const ResultRealization& realization = outcome->realization();
    switch (realization.kind()) {
        case ResultRealization::Kind::Played: return PlayState::Played;
        case ResultRealization::Kind::ForfeitWin:
        case ResultRealization::Kind::ForfeitLoss:
        case ResultRealization::Kind::Withdrew:
        case ResultRealization::Kind::Unplayed: return PlayState::NotPlayed;
        case ResultRealization::Kind::Other:
            return realization.other_details()->played ? PlayState::Played : PlayState::NotPlayed;
    }
    unreachable("result realization out of range");
}

ResultKind result_kind(const domain::encounter::State& state) {
    if (state.kind() != StateKind::Completed) return ResultKind::Pending;
    const auto& outcomes = state.outcomes();
    // True for an empty list too, so the tests below rely on a completed encounter holding one
    // outcome per seat.
    auto all = [&](auto&& predicate) { return std::all_of(outcomes.begin(), outcomes.end(), predicate); };
    auto realized = [](ResultRealization::Kind kind) {
        return [kind](const ParticipantOutcome& o) { return o.realization().kind() == kind; };
    };
    // Tested first because a single Other side decides the whole result, even when the opposite
    // side is Played.
    if (std::any_of(outcomes.begin(), outcomes.end(), realized(ResultRealization::Kind::Other))) return ResultKind::Special;
    if (all(realized(ResultRealization::Kind::Played))) return ResultKind::Played;
    if (all(realized(ResultRealization::Kind::Unplayed))) return ResultKind::Unplayed;
    if (all([](const ParticipantOutcome& o) { return o.realization().did_not_appear(); })) return ResultKind::DoubleForfeit;
    // Left for mixed sides of which at least one appeared, such as Played beside Unplayed.
    return ResultKind::Forfeit;
}

}  // namespace quorvane_core::state::history

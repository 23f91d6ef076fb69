/*
 * Builds the facts of every player a round is paired from and looks them up by participant. The
 * derivation numbers the players, checks the round against the declared count, then gathers
 * pairing score, colour facts, float history and bye record player by player; the first failure
 * ends the whole build. The index is filled only after the sort, because it stores positions in
 * the sorted vector. The lookups go through that index, so reordering the players afterwards would
 * make them return the wrong player.
 */
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

#include <algorithm>
#include <utility>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/colour_history.hpp"
#include "quorvane_core/systems/swiss/common/tpn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts/score.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::facts {

namespace {

/// Half the maximum score possible before the last of `rounds` rounds, win x (rounds - 1) / 2,
/// the topscorer threshold (C.04.3 Art. 1.8), exact and in lowest terms.
Result<Points, DutchError> threshold_of(Points win, std::uint32_t rounds) {
    // The count is widened to signed 64 bits before the subtraction, so it cannot wrap. With a win
    // worth 1 and 9 rounds this gives 8/2 = 4 and a threshold of 4 points; with 8 rounds it stays
    // the exact fraction 7/2.
    const Points half_the_rounds_before =
        cant_fail(Points::make(static_cast<std::int64_t>(rounds) - 1, 2), "a round count over two is a fraction");
    auto threshold = win.checked_mul(half_the_rounds_before);
    if (!threshold.ok()) return fail(error::MaximumScoreOverflow{rounds});
    return threshold.value();
}

}  // namespace

Result<RoundFacts, DutchError> RoundFacts::derive(const state::derive::DerivedState<ChessColour>& state,
                                                  const common::eligibility::RoundEligibility& eligibility,
                                                  const ScoringPoints& scoring, std::uint32_t number_of_rounds) {
    const common::tpn::TpnIndex numbers = TRY(common::tpn::TpnIndex::for_round(state, eligibility));

    const RoundNumber round = state.round;
    if (round.value() > number_of_rounds) return fail(common::error::RoundBeyondDeclared{round, number_of_rounds});
    RoundFacts facts{std::nullopt, {}, {}, round};
    // In other rounds the threshold stays empty, which makes the topscorer test below false for
    // every player.
    if (round.value() == number_of_rounds) facts.topscorer_threshold = TRY(threshold_of(scoring.win, number_of_rounds));

    facts.players.reserve(eligibility.players.size());
    for (ParticipantId player : eligibility.players) {
        const auto* participant = state.find(player);
        if (participant == nullptr) return fail(common::error::UnknownParticipant{player});
        const Points score = TRY(score::pairing_score(*participant, round, scoring.draw));
        const auto tpn = numbers.by_participant.find(player);
        if (tpn == numbers.by_participant.end()) return fail(common::error::UnknownParticipant{player});
        ColourFacts colour = ColourFacts::from_history(TRY(common::colour_history::ColourHistory::of(*participant)));
        // Strictly above: with a threshold of 4, a score of 4 does not make a topscorer and 4.5
        // does.
        const bool topscorer = facts.topscorer_threshold && score > *facts.topscorer_threshold;
        FloatHistory floats = TRY(FloatHistory::of(state, *participant, scoring.draw, scoring.loss));
        // C.04.1 Art. 4: the earliest bar to the bye decides eligibility; all are kept for the
        // departures of a relaxed round.
        std::vector<PabIneligibility> ineligibilities = TRY(common::pab::pab_ineligibilities(*participant, scoring.win));
        std::optional<PabIneligibility> first;
        // The list runs in history order, so its front is the earliest bar. It is copied out here,
        // before the list itself is moved into the player's facts.
        if (!ineligibilities.empty()) first = ineligibilities.front();
        facts.players.push_back(PlayerFacts{player, tpn->second, score, topscorer, std::move(colour), std::move(floats),
                                            std::move(ineligibilities), first});
    }

    std::stable_sort(facts.players.begin(), facts.players.end(), criteria::absolute::ranks_above);
    for (std::size_t position = 0; position < facts.players.size(); ++position)
        facts.index.emplace(facts.players[position].participant, position);
    return facts;
}

const PlayerFacts* RoundFacts::player(ParticipantId participant) const {
    const auto found = index.find(participant);
    return found == index.end() ? nullptr : &players[found->second];
}

// The reference points into the players vector, so it must not outlive these facts.
const PlayerFacts& RoundFacts::at(ParticipantId participant, const char* invariant) const {
    const PlayerFacts* found = player(participant);
    if (found == nullptr) throw Defect(invariant);
    return *found;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::facts

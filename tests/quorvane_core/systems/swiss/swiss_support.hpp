#pragma once

// Builders of Swiss rounds for the Dutch engine's tests: a tournament's earlier rounds as
// compact tables, the derived state before the next round, and that round's eligibility and
// facts. A refused build or derivation throws, so a bad fixture fails its test with the
// refusal's message instead of producing a wrong state.

#include <cstdint>
#include <set>
#include <vector>

#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::testing_support {

using ChessState = state::derive::DerivedState<Colour>;
using ChessParticipantState = state::participant_state::ParticipantState<Colour>;

/// Win 1, draw 1/2, loss 0.
systems::swiss::common::parameters::ScoringPoints swiss_scoring();

/// One board of a round table: white, black and the played result.
struct Board {
    std::uint64_t white;
    std::uint64_t black;
    chess::result::PlayedResult result = chess::result::PlayedResult::Draw;
};

/// A round of played games, board b getting encounter number * 100 + b (from 1), with the
/// participation records after them.
ChessRound games(std::uint32_t number, const std::vector<Board>& boards,
                 std::vector<domain::participation::ParticipationRecord> records = {});

/// A pairing-allocated bye of the given points.
domain::participation::ParticipationRecord pairing_bye(std::uint64_t participant,
                                               domain::points::Points points = domain::points::Points::integer(1));

/// The snapshot built and derived before `round`.
ChessState derived(ChessBuilder builder, std::uint32_t round);

/// The state before `round` of participants 1, 2, ... whose first round gave them the listed
/// points as requested byes, the rounds after it up to `round` - 1 being empty; round 1 has no
/// earlier round, and its participants no points.
ChessState scored(const std::vector<domain::points::Points>& scores, std::uint32_t round);

/// The eligibility of the derived round with the given participants announced absent.
systems::swiss::common::eligibility::RoundEligibility eligible(const ChessState& state,
                                                               const std::set<std::uint64_t>& absent = {});

/// The facts of the derived round among `number_of_rounds` rounds, every enrolled participant
/// not excluded being a player.
systems::swiss::fide_dutch::facts::RoundFacts round_facts(
    const ChessState& state, std::uint32_t number_of_rounds,
    const systems::swiss::common::parameters::ScoringPoints& scoring = swiss_scoring());

/// The participants' identifiers as values, for comparing lists of participants.
std::vector<domain::ids::ParticipantId> pids(const std::vector<std::uint64_t>& ids);

}  // namespace quorvane_core::testing_support

#pragma once

// Proposed rounds for the validation tests: a tournament's snapshot before the round, the
// engine's own pairing of that round, and proposals written as compact lists of boards.

#include <cstdint>
#include <set>
#include <vector>

#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/engine_selector_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"
#include "quorvane_core/validation/level1.hpp"

namespace quorvane_core::testing_support {

using ChessProposal = validation::level1::ProposedRound<Colour>;

/// The snapshot of the builder's facts under the configuration; a refusal throws.
ChessSnapshot snapshot_of(ChessBuilder builder, const SwissSettings& settings = {});

/// Participants 1 to n before round 1.
ChessSnapshot first_round(std::uint64_t players, const SwissSettings& settings = {});

/// Eight players after a round 1 that White won on every board (1-2, 3-4, 5-6, 7-8): 1, 3, 5 and
/// 7 on one point, each wanting Black; 2, 4, 6 and 8 on none, each wanting White.
ChessSnapshot second_round(const SwissSettings& settings = {});

/// The engine's pairing of the snapshot's next round with `absent` left out; a failure throws.
RoundPairing engine_pairing(const ChessSnapshot& snapshot, const std::set<std::uint64_t>& absent = {});

/// One proposed board: White and Black.
struct Seats {
    std::uint64_t white;
    std::uint64_t black;
};

/// A proposal for `round`: board b (from 1) is encounter round · 100 + b, then the records.
ChessProposal proposal(std::uint32_t round, const std::vector<Seats>& boards,
                       std::vector<domain::participation::ParticipationRecord> records = {});

/// The engine's pairing as a proposal: its boards in its order, its bye with its points, then
/// an absence record for each absent participant.
ChessProposal proposal_of(const RoundPairing& pairing, const std::set<std::uint64_t>& absent = {});

/// The boards of a proposal as White and Black.
std::vector<Seats> seats_of(const ChessProposal& proposal);

}  // namespace quorvane_core::testing_support

#pragma once

// Small builders of chess tournament facts for the snapshot, consistency and derivation tests.

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::testing_support {

using Colour = chess::colour::ChessColour;
using ChessEncounter = domain::encounter::Encounter<Colour>;
using ChessBuilder = state::snapshot::SnapshotBuilder<Colour>;
using ChessSnapshot = state::snapshot::TournamentSnapshot<Colour>;
using ChessRound = state::snapshot::RoundRecord<Colour>;

domain::ids::ParticipantId pid(std::uint64_t n);
domain::ids::EncounterId eid(std::uint64_t n);
domain::round::RoundNumber rnd(std::uint32_t n);
domain::points::Points pts(std::int64_t numerator, std::uint64_t denominator = 1);

/// The ruleset every test snapshot names.
rules::ruleset::RulesetId fide_dutch();

/// Win 1, draw 1/2, loss 0, forfeit loss 0.
chess::result::ChessScoring scoring();

state::snapshot::Enrolment enrolment(std::uint64_t participant, std::uint32_t pairing_number, std::uint32_t entry = 1,
                                     std::optional<std::uint32_t> withdrawal = std::nullopt);
/// Participants 1 to n with pairing numbers 1 to n, entering in round 1.
std::vector<state::snapshot::Enrolment> enrolments(std::uint64_t n);

/// A builder of tournament 1 under the Dutch ruleset with the chess layout.
ChessBuilder builder();
ChessRound round(std::uint32_t number);

chess::result::ChessPairing board(std::uint64_t encounter, std::uint64_t white, std::uint64_t black);
ChessEncounter played(std::uint64_t encounter, std::uint64_t white, std::uint64_t black,
                      chess::result::PlayedResult result = chess::result::PlayedResult::Draw);
ChessEncounter scheduled(std::uint64_t encounter, std::uint64_t white, std::uint64_t black);

domain::participation::ParticipationRecord record(std::uint64_t participant, domain::participation::ParticipationKind kind,
                                                  domain::points::Points points = domain::points::Points::zero());

}  // namespace quorvane_core::testing_support

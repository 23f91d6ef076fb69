#pragma once

// The bye measures of a set of players still to be paired: the lowest score at which the
// pairing-allocated bye can be given while everybody else can still be paired, and how many
// rounds the player a bracket candidate leaves for the bye has gone without a game
// (C.04.3 Art. 2.3.1 and 2.4.4).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility/graph.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {

using compatibility::graph::CompatibilityGraph;
using context::CandidateContext;
using domain::ids::ParticipantId;
using domain::points::Points;

struct PabScore {
    Points score;
    /// The vertices of that score that may take the bye, ascending.
    std::vector<std::size_t> vertices;
    bool operator==(const PabScore&) const = default;
};

/// `scores` holds the score of every vertex of `graph`, in vertex order. The lowest score, among
/// those of the vertices admissible to the bye, at which one of them can sit out while all other
/// vertices are paired (under relaxation: with the graph's least departure), with the vertices
/// of that score that may take the bye. None when no vertex may take it, or none can.
std::optional<PabScore> lowest_pab_score(const CompatibilityGraph& graph, std::span<const Points> scores);

/// The entries of the player's colour history without a played game.
std::uint64_t unplayed_rounds(const facts::PlayerFacts& player);

/// The player a candidate leaves for the pairing-allocated bye, with his rounds without a game.
struct PabAssignee {
    ParticipantId participant;
    /// The entries of his colour history without a played game.
    std::uint64_t unplayed;
    bool operator==(const PabAssignee&) const = default;
};

/// The candidate's one downfloater when he is who gets the bye: an odd number of players is left
/// (the context has a lowest PAB score), the candidate leaves exactly one downfloater, he may
/// take the bye (strictly: no round bars him; under relaxation: the graph of the players left
/// admits him) and his score is the lowest PAB score. None otherwise.
std::optional<PabAssignee> pab_assignee_unplayed_games(const CandidateContext& candidate);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab

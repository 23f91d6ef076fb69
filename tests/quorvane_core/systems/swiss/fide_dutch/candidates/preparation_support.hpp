#pragma once

// A bracket written by its shape alone, for the tests of candidate preparation, sequences and
// ordinals: N players, the first M0 of them moved down, with bracket parameters given directly
// (MaxPairs, M1, the MDP scores and the Limbo scores). The participants' identifiers differ
// from their BSNs, so a test that reads pairs back in BSNs also checks the mapping between the
// two. The fixture is made in place and never moved: its preparation borrows it.

#include <cstdint>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"

namespace quorvane_core::testing_support {

using BsnPairs = std::vector<std::pair<std::size_t, std::size_t>>;

struct BracketShape {
    std::uint64_t players;
    std::uint64_t max_pairs;
    std::uint64_t m1 = 0;
    /// One per MDP; their number is M0.
    std::vector<domain::points::Points> mdp_scores = {};
    std::vector<domain::points::Points> limbo_scores = {};
};

class ShapedBracket {
public:
    explicit ShapedBracket(const BracketShape& shape);
    ShapedBracket(const ShapedBracket&) = delete;
    ShapedBracket& operator=(const ShapedBracket&) = delete;

    systems::swiss::fide_dutch::brackets::bracket::Bracket bracket;
    systems::swiss::fide_dutch::brackets::parameters::BracketParameters parameters;

    /// The bracket's preparation; a refusal throws.
    systems::swiss::fide_dutch::candidates::prepare::CandidatePreparation preparation() const;

    /// The participant of a bracket BSN, and back.
    static domain::ids::ParticipantId participant(std::size_t bsn);
    std::size_t bsn(domain::ids::ParticipantId participant) const;
    /// The candidate's pairs and unpaired players in bracket BSNs, in the candidate's order.
    BsnPairs pairs(const systems::swiss::fide_dutch::candidates::candidate::Candidate& candidate) const;
    std::vector<std::size_t> unpaired(
        const systems::swiss::fide_dutch::candidates::candidate::Candidate& candidate) const;
};

/// A random bracket of up to ten players: MDPs with scores of three values in any order, a
/// Limbo of some of their scores (now and then a score no MDP has), MaxPairs anywhere from 0
/// to what the residents can fill.
BracketShape random_shape(std::mt19937_64& random);

/// Fixture builders that throw on a refused value.
systems::swiss::fide_dutch::candidates::position::Exchange exchange(std::vector<std::size_t> from_s1,
                                                                    std::vector<std::size_t> from_s2);
systems::swiss::fide_dutch::candidates::position::MdpSet mdp_set(std::vector<std::size_t> bsns);
systems::swiss::fide_dutch::candidates::position::SequencePosition position(
    std::vector<std::size_t> mdp_set, std::vector<std::size_t> mdp_transposition,
    systems::swiss::fide_dutch::candidates::position::Exchange exchange, std::vector<std::size_t> transposition);

}  // namespace quorvane_core::testing_support

namespace quorvane_core::systems::swiss::fide_dutch::candidates::position {

/// "3,4<->5,8", for failure messages.
void PrintTo(const Exchange& exchange, std::ostream* out);
/// "mdp set 1 / mdp transposition 5 / exchange - / transposition 4,5".
void PrintTo(const SequencePosition& position, std::ostream* out);

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::position

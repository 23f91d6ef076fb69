#pragma once

// A bracket candidate (C.04.3 Art. 3): the pairing that a position of the bracket's rule-order
// sequence names, and the canonical form of a pairing: which players meet and who is left
// unpaired, whatever order the pairs and their players were listed in. Two pairings with equal
// identities pair the same players together and leave the same players unpaired.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate {

using domain::ids::ParticipantId;
using position::SequencePosition;

struct Candidate {
    /// The position that names it.
    SequencePosition position;
    /// The MDP-pairing's pairs first (the MDP first in each), then the remainder's (the S1 member
    /// first in each).
    std::vector<std::pair<ParticipantId, ParticipantId>> pairs;
    /// The downfloaters: the Limbo first, then the remainder's unpaired S2 members, each by
    /// ascending BSN.
    std::vector<ParticipantId> unpaired;
    /// How many of the first `pairs` form the MDP-pairing.
    std::size_t mdp_pair_count = 0;

    bool operator==(const Candidate&) const = default;
};

struct CandidateIdentity {
    /// Each pair with the smaller participant first; the pairs ascending.
    std::vector<std::pair<ParticipantId, ParticipantId>> pairs;
    /// Ascending.
    std::vector<ParticipantId> downfloaters;

    static CandidateIdentity of(std::span<const std::pair<ParticipantId, ParticipantId>> pairs,
                                std::span<const ParticipantId> downfloaters);

    bool operator==(const CandidateIdentity&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate

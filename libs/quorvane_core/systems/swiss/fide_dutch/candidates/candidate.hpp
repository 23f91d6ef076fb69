#pragma once

// The canonical form of a bracket candidate's pairing: which players meet and who is left
// unpaired, whatever order the pairs and their players were listed in. Two pairings with equal
// identities pair the same players together and leave the same players unpaired.

#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/domain/ids.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate {

using domain::ids::ParticipantId;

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

/*
 * Orders the two players within each pair first and the list of pairs afterwards, so two listings
 * of one pairing compare equal field by field.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"

#include <algorithm>

namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate {

CandidateIdentity CandidateIdentity::of(std::span<const std::pair<ParticipantId, ParticipantId>> pairs,
                                        std::span<const ParticipantId> downfloaters) {
    CandidateIdentity identity;
    identity.pairs.reserve(pairs.size());
    // Must come before the sort: (b, a) and (a, b) have to be the same entry to land in the same
    // place.
    for (const auto& [first, second] : pairs)
        identity.pairs.emplace_back(std::min(first, second), std::max(first, second));
    // Equal entries are indistinguishable, so an unstable sort gives the one canonical order.
    std::sort(identity.pairs.begin(), identity.pairs.end());
    identity.downfloaters.assign(downfloaters.begin(), downfloaters.end());
    std::sort(identity.downfloaters.begin(), identity.downfloaters.end());
    return identity;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate

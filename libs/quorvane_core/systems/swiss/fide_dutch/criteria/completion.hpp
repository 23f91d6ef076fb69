#pragma once

// Criterion C4 (C.04.3 Art. 2.2.1): the players not yet paired must still admit a legal pairing
// of them all. When they do not, the check names the obstruction: the players without any
// admissible partner, and either an odd number of players of whom nobody may take the
// pairing-allocated bye, or a partner shortage in the sense of the Gallai-Edmonds decomposition
// (odd groups of players that can only be completed through a small set of partners). Under a
// relaxation profile it also finds the least departure from C1 to C3 with which the players can
// be completed, or says why relaxation does not help.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/common/pab.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion {

using procedures::relaxation::PabIneligibility;
using procedures::relaxation::Departure;
using procedures::relaxation::DepartureMeasure;
using procedures::relaxation::RelaxationRefusal;
using compatibility::CompatibilityGraph;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using domain::ids::ParticipantId;
using error::DutchError;

/// A pairing of every player: pairs with the higher-ranked player (smaller vertex) first, in
/// ascending order of that vertex, and the player left for the bye when the count is odd.
struct LegalCompletion {
    std::vector<ParticipantPair> pairs;
    std::optional<ParticipantId> bye;
    bool operator==(const LegalCompletion&) const = default;
};

/// The number of players is odd and none of them may receive the pairing-allocated bye: every
/// player in vertex order with his first bye ineligibility.
struct NoByeCandidate {
    struct Entry {
        ParticipantId participant;
        PabIneligibility ineligibility;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> players;
    bool operator==(const NoByeCandidate&) const = default;
};

/// An odd component of the players once the partners are removed.
struct OddGroup {
    /// In vertex order.
    std::vector<ParticipantId> players;
    /// One of them may receive the pairing-allocated bye.
    bool can_take_bye;
    bool operator==(const OddGroup&) const = default;
};

/// More odd groups than partners to complete them: `partners` are the players that every maximum
/// matching covers but that neighbour a player some maximum matching misses; `groups` the odd
/// components left without them, in the order of their first player.
struct PartnerShortage {
    std::vector<ParticipantId> partners;
    std::vector<OddGroup> groups;
    /// The number of players is odd and some group holds a player who may take the bye.
    bool bye_possible;
    bool operator==(const PartnerShortage&) const = default;
};

using Obstruction = std::variant<NoByeCandidate, PartnerShortage>;

/// Why no legal pairing of the players exists.
struct Incompleteness {
    /// The players without any admissible partner, in vertex order.
    std::vector<ParticipantId> unpartnered;
    Obstruction obstruction;
    /// The number of players checked.
    std::size_t players;
    bool operator==(const Incompleteness&) const = default;
};

/// A complete pairing of least departure under the profile.
struct LeastCompletion {
    std::vector<ParticipantPair> pairs;
    std::optional<ParticipantId> bye;
    /// The departures of those pairs and that bye, sorted.
    std::vector<Departure> departures;
    bool operator==(const LeastCompletion&) const = default;
};

/// No legal pairing exists, but the profile permits the least departure of one.
struct RelaxedCompletion {
    /// The strict check's answer, so that the obstruction can still be reported.
    Incompleteness incompleteness;
    LeastCompletion least_completion;

    /// The measure of the least completion's departures.
    DepartureMeasure least() const;
    bool operator==(const RelaxedCompletion&) const = default;
};

/// Legal: the players can be paired without departure. Incomplete: they cannot, not even within
/// the profile. Relaxed: only with the departures the profile permits.
using Completion = std::variant<LegalCompletion, Incompleteness, RelaxedCompletion>;

/// The completion of all players of the round, in round order.
Result<Completion, DutchError> check_round(const PairCompatibility& compatibility);

/// The completion of the players: strictly, or, when the strict check fails and the compatibility
/// has a profile, with the least departure the profile permits.
Result<Completion, DutchError> check_completion(const PairCompatibility& compatibility,
                                                std::span<const ParticipantId> players);

/// The strict completion of the players (never Relaxed); a profile of `compatibility` is ignored.
Result<Completion, DutchError> check_strict(const PairCompatibility& compatibility,
                                            std::span<const ParticipantId> players);

/// A pairing of every vertex that departs from nothing; none when there is none.
std::optional<LegalCompletion> legal_completion(const CompatibilityGraph& graph);
/// Whether `legal_completion` finds one, without building it.
bool has_legal_completion(const CompatibilityGraph& graph);

/// Whether the players admit a legal completion under the compatibility.
Result<bool, DutchError> completion_possible(const PairCompatibility& compatibility,
                                             std::span<const ParticipantId> players);

/// The least-departure completion of a relaxed graph built from `compatibility`; none on a strict
/// graph or when the graph has no complete matching.
Result<std::optional<LeastCompletion>, DutchError> least_completion(const PairCompatibility& compatibility,
                                                                    const CompatibilityGraph& graph);

/// Why the players cannot be paired even under the compatibility's profile: no complete pairing
/// with every departure it permits, or a least departure beyond what it allows. None without a
/// profile, when a legal completion exists, or when the profile permits the least departure.
Result<std::optional<RelaxationRefusal>, DutchError> relaxation_refusal(const PairCompatibility& compatibility,
                                                                        std::span<const ParticipantId> players);

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion

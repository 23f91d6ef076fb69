#pragma once

// Where a pairing of one bracket, given from outside, stands in the bracket's rule-order
// candidate sequence (C.04.3 Art. 3 and 4). Either it is a candidate, and its place is the
// sequence position whose preparation gives exactly this pairing, with its number in the
// sequence; or it breaks one of the basic requirements of a candidate, each an article of
// C.04.3. It is the inverse of the candidate preparation and checks itself against it: the
// position it computes is prepared again and must give back the very pairing it came from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::place {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using candidates::position::SequencePosition;
using compatibility::ParticipantPair;
using domain::ids::ParticipantId;
using fide_dutch::error::DutchError;

/// A candidate's place in its bracket's sequence.
struct Place {
    /// Its 0-based number in the rule order; absent when it does not fit 64 bits.
    std::optional<std::uint64_t> ordinal;
    SequencePosition position;

    bool operator==(const Place&) const = default;
};

/// The first basic requirement of a bracket candidate that a pairing breaks.
class NotACandidate {
public:
    /// Two moved-down players meet each other (C.04.3 Art. 3.3.3); `first` has the lower BSN.
    struct MdpsPairedTogether {
        ParticipantId first;
        ParticipantId second;
        bool operator==(const MdpsPairedTogether&) const = default;
    };
    /// The number of pairs is not MaxPairs (Art. 3.1.2).
    struct PairCount {
        std::size_t count;
        std::uint64_t max_pairs;
        bool operator==(const PairCount&) const = default;
    };
    /// The number of moved-down players paired is not M1 (Art. 3.1.3).
    struct MdpPairCount {
        std::size_t count;
        std::uint64_t m1;
        bool operator==(const MdpPairCount&) const = default;
    };
    /// The moved-down players left unpaired do not have the Limbo's scores (Art. 4.4.1).
    struct LimboScores {
        bool operator==(const LimboScores&) const = default;
    };
    using Case = std::variant<MdpsPairedTogether, PairCount, MdpPairCount, LimboScores>;

    template <class C>
        requires std::constructible_from<Case, C>
    NotACandidate(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    /// The article of C.04.3 the requirement stands for: "3.3.3", "3.1.2", "3.1.3" or "4.4.1".
    std::string_view article() const;

    bool operator==(const NotACandidate&) const = default;

private:
    Case case_;
};

/// The pairing's place, or the requirement it breaks.
using Placement = std::variant<Place, NotACandidate>;

/// The place of the pairs (in any order, each in either orientation) in the bracket's sequence
/// under its parameters. The first failure, in this order: DUT_PARAMETERS_OF_ANOTHER_BRACKET
/// when the parameters are not the bracket's; the errors of `Bracket::downfloaters` for a paired
/// player outside the bracket or named twice; then, as an answer and not an error, the first
/// requirement broken, checked in the order MDPs together, number of pairs, number of MDP pairs,
/// Limbo scores; DUT_NOT_IN_SEQUENCE for an exchange that is not one; DUT_PLACE_MISMATCH when
/// the position computed does not prepare to the pairing; the ordinal's errors.
Result<Placement, DutchError> place(const Bracket& bracket, const BracketParameters& parameters,
                                    std::span<const ParticipantPair> pairs);

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::place

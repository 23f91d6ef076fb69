#pragma once

// The rule-order sequence of a whole bracket (C.04.3 Art. 3.7): every valid set of MDPs to pair
// in lexicographic order; for each, every transposition of the residents that meets the set's
// MDPs (Art. 3.7.2, in the order of Art. 4.2.2); for each such MDP-pairing, the distinct
// candidates of its remainder (Art. 3.6). A bracket without MDPs has one valid set and one
// MDP-pairing, both empty, so its sequence is the walk of the whole bracket. Nothing is
// generated before it is asked for, and the walk holds one candidate at a time.

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/count.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/homogeneous.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/mdp_sets.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/transposition.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using candidates::bsn::Bsn;
using candidates::position::MdpSet;
using candidates::prepare::CandidatePreparation;
using count::Count;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using homogeneous::GeneratedCandidate;
using homogeneous::HomogeneousCandidates;
using mdp_sets::ValidMdpSets;
using transposition::Transpositions;

/// A candidate of a bracket's sequence.
struct BracketCandidate {
    GeneratedCandidate generated;
    /// Its number in the bracket's sequence, from 0.
    std::uint64_t ordinal;
    /// 0 for the first valid MDP set, counting every set.
    std::uint64_t mdp_set_ordinal;
    /// 0 for the first MDP transposition under its set, counting every one.
    std::uint64_t mdp_transposition_ordinal;

    /// Records the candidate as candidate `x` of the bracket's sequence. Without MDPs, as its
    /// remainder's candidate (C.04.3 Art. 3.6.1); otherwise under Art. 3.7, with its MDP
    /// transposition ordinal (Art. 3.7.2) when it pairs MDPs, then its exchange and
    /// transposition ordinals. The context names the bracket by its number.
    void trace(TraceSink& sink, const TraceContext& context, const Bracket& bracket, std::uint64_t x) const;

    bool operator==(const BracketCandidate&) const = default;
};

/// The candidates of one bracket in rule order, each yielded once. Borrows the preparation,
/// which must outlive it.
class BracketCandidates {
public:
    /// The walk from its start: no MDP set in force yet.
    explicit BracketCandidates(const CandidatePreparation& preparation);

    /// The next candidate; none once the sequence is over, and from then on.
    std::optional<BracketCandidate> next();

private:
    /// Starts the remainder walk of the next MDP-pairing; false when none is left.
    bool next_pairing();

    const CandidatePreparation* preparation_;
    ValidMdpSets sets_;
    /// The residents' BSNs, M0 + 1 to N.
    std::vector<Bsn> residents_;
    /// The set in force and its ordinal; none before the first set.
    MdpSet set_ = MdpSet::none();
    std::optional<std::uint64_t> set_ordinal_;
    /// The MDP transpositions of the set in force; none while no set is in force.
    std::optional<Transpositions> mdp_transpositions_;
    /// The ordinal of the MDP-pairing formed; none while the set in force has none yet.
    std::optional<std::uint64_t> mdp_transposition_ordinal_;
    /// The remainder walk of the MDP-pairing formed.
    std::optional<HomogeneousCandidates> remainder_;
    std::uint64_t next_ordinal_ = 0;
};

/// The number of candidates of the bracket's sequence: the valid MDP sets times the ordered
/// choices of the residents that meet them times the distinct pairings of the remainder,
/// C(R - M1, 2p)·(2p - 1)!!, with R the residents and p = MaxPairs - M1. Overflowed when it
/// does not fit in 128 bits; 0 for parameters that fit no bracket (M1 above MaxPairs or M0,
/// more MDPs than players).
Count candidate_count(const BracketParameters& parameters);

/// The distinct pairings of a remainder of `players` with S1 of size p: C(players, 2p)·(2p - 1)!!.
Count remainder_count(std::uint64_t players, std::uint64_t p);

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous

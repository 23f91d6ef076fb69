#pragma once

// The number of a candidate in its bracket's rule-order sequence, computed from its position
// alone instead of walking to it: the sequence can be astronomically long (39!! candidates for
// 40 players in 20 pairs), so the number is assembled from closed formulas and two small
// dynamic-programming tables over sums of BSNs.
//
// The sequence nests three orders: the valid MDP sets (C.04.3 Art. 3.7.1), the transpositions
// of the residents that meet the set's MDPs (Art. 3.7.2), and the distinct pairings of the
// remainder in the order of its exchanges (Art. 4.3.2) and transpositions (Art. 4.2.2). With m,
// t and h the ranks within them, P(r, M1) the number of MDP transpositions and C the number of
// remainder candidates, the ordinal is (m·P(r, M1) + t)·C + h.

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/count.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal {

using candidates::bsn::Bsn;
using candidates::position::SequencePosition;
using candidates::prepare::CandidatePreparation;
using error::DutchError;
using sequence::count::Count;

/// Counts by the sum of the BSNs of a group.
using SumTable = std::map<std::int64_t, Count>;

/// The 0-based number of the position's candidate in the bracket's sequence; none when it is
/// 2^64 or more, or a count it depends on overflowed 128 bits. A position the sequence does not
/// hold is refused rather than numbered: the preparation's errors; DUT_NOT_IN_SEQUENCE
/// (mdp_set) for an MDP set that leaves other scores in Limbo than the parameters' and
/// (exchange) for a remainder pairing that an earlier exchange already produced, which the
/// sequence skips.
Result<std::optional<std::uint64_t>, DutchError> ordinal(const CandidatePreparation& preparation,
                                                         const SequencePosition& position);

/// For a remainder of R players whose S1 is 1 to p: by sum s, the sum of weight1(A) over the
/// K-subsets A of S1 with sum s, weight1(A) counting the pairings that the exchange moving A
/// produces first on S1's side. With `given`, only over the subsets A other than it whose
/// highest BSN where they differ belongs to A: the exchanges that come before it by the third
/// key of C.04.3 Art. 4.3.2.
SumTable a_table(std::uint64_t remainder, std::uint64_t p, std::uint64_t k,
                 std::optional<std::span<const Bsn>> given = std::nullopt);

/// By sum s, the sum of weight2(B) over the K-subsets B of S2 (p + 1 to R) with sum s,
/// weight2(B) counting the ways the players moving from S2 meet higher players who stay there.
SumTable b_table(std::uint64_t remainder, std::uint64_t p, std::uint64_t k);

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::ordinal

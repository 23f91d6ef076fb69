#pragma once

// The transpositions of S2 in the order of C.04.3 Art. 4.2.2: the lists of S2 members that meet
// S1[1], S1[2], ... in turn, ascending in their lexicographic value. Generated one at a time,
// each when it is asked for.

#include <cstddef>
#include <optional>
#include <vector>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition {

using candidates::bsn::Bsn;

/// The n-permutations of S2's distinct BSNs in lexicographic order. Only the n players that
/// meet S1 are listed; the S2 members left out are implied.
class Transpositions {
public:
    /// Repeated BSNs of `s2` are dropped. n = 0 gives exactly one transposition, the empty one;
    /// n above the number of distinct BSNs gives none.
    Transpositions(std::vector<Bsn> s2, std::size_t n);

    /// The next transposition; none once they are used up, and from then on.
    std::optional<std::vector<Bsn>> next();

private:
    void advance();

    std::vector<Bsn> values_;
    /// Indices into `values_` of the transposition to yield next; none when exhausted.
    std::optional<std::vector<std::size_t>> current_;
    /// Scratch flags of the indices in use, one per value, all clear between steps.
    std::vector<char> taken_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::transposition

#pragma once

// Bracket sequence numbers (C.04.3 Art. 3.1): a player's place in his bracket counted from 1, the
// moved-down players first in their order, then the residents in theirs. A remainder is
// renumbered from 1 in the same order. 0 names nobody.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

namespace quorvane_core::systems::swiss::fide_dutch::candidates::bsn {

using Bsn = std::size_t;

/// The BSNs `first` to `last`, ascending; empty when `last` is below `first`.
inline std::vector<Bsn> bsn_range(Bsn first, Bsn last) {
    std::vector<Bsn> bsns;
    if (last < first) return bsns;
    bsns.resize(last - first + 1);
    std::iota(bsns.begin(), bsns.end(), first);
    return bsns;
}

/// The BSNs sorted ascending, each once.
inline std::vector<Bsn> ascending_distinct(std::vector<Bsn> bsns) {
    std::sort(bsns.begin(), bsns.end());
    bsns.erase(std::unique(bsns.begin(), bsns.end()), bsns.end());
    return bsns;
}

/// Whether the ascending list holds the BSN.
inline bool holds(std::span<const Bsn> ascending, Bsn bsn) {
    return std::binary_search(ascending.begin(), ascending.end(), bsn);
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::bsn

#pragma once

// Bracket sequence numbers (C.04.3 Art. 3.1): a player's place in his bracket counted from 1, the
// moved-down players first in their order, then the residents in theirs. A remainder is
// renumbered from 1 in the same order. 0 names nobody.

#include <cstddef>

namespace quorvane_core::systems::swiss::fide_dutch::candidates::bsn {

using Bsn = std::size_t;

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::bsn

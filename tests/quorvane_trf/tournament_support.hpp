#pragma once

// A TRF file of a whole tournament as a pairing program would export it: the header records,
// then one player record per player with every round's game, and bye records. Pairings are
// reciprocal (each game appears on both players' lines), an odd player out gets the
// pairing-allocated bye, points add up. The benchmark parses it too.

#include <cstdint>

#include "quorvane_trf/record.hpp"

namespace quorvane_trf::testing_support {

record::TrfFile tournament(std::uint32_t players, std::uint32_t rounds, std::uint64_t seed);

}  // namespace quorvane_trf::testing_support

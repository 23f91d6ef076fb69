#pragma once

// The simulator's own check of a paired round, from its own record of the tournament and not
// from the engine's reading of it: what any arbiter would check on the pairing sheet.

#include <optional>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "simulator/error.hpp"
#include "simulator/tournament.hpp"

namespace bench::simulator {

using quorvane_core::procedures::relaxation::Departure;

/// The colour a player must receive next, his absolute colour preference: the other colour when
/// his whites and blacks differ by more than 1, or when his last two played games had the same
/// colour. None otherwise, and for a player without played games.
std::optional<ChessColour> absolute_preference(const History& history);

/// Checks the round the plan announced, paired as `pairing`, against `before`, the tournament
/// as recorded up to the round before. In this order, the first failure being reported as
/// SIM_ILLEGAL_ROUND: boards numbered 1, 2, 3 ... with two different players each; every player
/// to be paired on exactly one board or given the bye, and nobody else; a bye exactly when they
/// are odd in number; the colour rule C.04.3 Art. 5.2.5 (the initial colour) exactly for the
/// boards of two players without a played game; then the absolute criteria: no bye to a player
/// who had one or scored a win without playing (C2), then board by board no two players who
/// played each other (C1) and no two players who must both have the same colour unless one is a
/// topscorer of the final round (C3). A breach is legal only in a relaxed round that declares it among its
/// `departures`.
quorvane_core::Result<void, SimulationError> check_round(const Tournament& before, const RoundPlan& plan,
                                                         const RoundPairing& pairing,
                                                         const std::vector<Departure>& departures);

}  // namespace bench::simulator

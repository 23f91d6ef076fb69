#pragma once

// The fixed seeded tournaments of the bench signature. Like a chess engine's bench node count,
// their signature changes exactly when the engine pairs any of their rounds otherwise; the
// value is recorded in bench/signature.txt and checked by the tests, so a change of it is a
// deliberate act, explained in the commit that records the new value.

#include <span>
#include <string>

#include "quorvane_core/base/result.hpp"
#include "simulator/error.hpp"
#include "simulator/simulation.hpp"
#include "simulator/tournament.hpp"

namespace bench::simulator {

/// The tournaments the simulator pairs when run without arguments.
std::span<const TournamentSpec> bench_set();

/// The signature of every pairing of the tournaments, in order, paired with the selector and
/// checked round by round; `on_tournament` hears of each tournament once it is played.
quorvane_core::Result<std::string, SimulationError> signature_of(
    std::span<const TournamentSpec> tournaments, BracketSelector selector,
    const std::function<void(const TournamentSpec&, std::chrono::nanoseconds)>& on_tournament = nullptr);

}  // namespace bench::simulator

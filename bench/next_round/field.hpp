#pragma once

// A seeded tournament of the simulator held by the tournament service: before each round the
// simulator's record becomes a tournament of the service with the round's absences and requested
// byes announced, the service pairs the round as it would for the arbiter, and the simulator
// records it with its drawn results. The TRF tests compare files exported from it with the
// service's own pairing; the field tool writes such files for timing the pairing of one round.

#include <cstdint>

#include "next_round/next_round.hpp"
#include "quorvane_application/tournament.hpp"
#include "simulator/tournament.hpp"

namespace bench::next_round {

/// The simulated tournament as the service holds it before the planned round: its recorded
/// rounds, late entries numbered after every player of the first round, the initial colour the
/// simulator drew by lot before its first round (held as supplied from outside, as an import
/// holds it), and the round's absences and requested byes announced.
quorvane_application::tournament::Tournament service_tournament(const simulator::Tournament& simulated,
                                                                const simulator::RoundPlan& plan);

/// The service's round in the simulator's terms, to be recorded with drawn results.
simulator::RoundPairing simulated_round(const NextRound& round,
                                        const quorvane_application::tournament::Tournament& tournament);

/// The service's tournament before round `round` (from 1 to the last round) of the seeded field:
/// every earlier round paired by the service and recorded with the simulator's results. The
/// service's refusal of an earlier round is returned as its failure.
quorvane_core::Result<quorvane_application::tournament::Tournament, Failure> before_round(
    const simulator::TournamentSpec& spec, std::uint32_t round);

}  // namespace bench::next_round

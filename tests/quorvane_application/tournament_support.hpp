#pragma once

// Tournaments and snapshots the aggregate's tests share.

#include <cstdint>
#include <vector>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"

namespace quorvane_application::testing_support {

using tournament::Snapshot;
using tournament::TournamentConfiguration;

types::Points points(std::int64_t numerator, std::uint64_t denominator = 1);
types::PlayerId player(std::uint64_t id);
types::Round round(std::uint32_t number);
types::GameId game(std::uint64_t id);
/// Game `id` with `white` against `black`, to be given its state.
quorvane_core::chess::result::ChessPairing board(std::uint64_t id, std::uint64_t white, std::uint64_t black);

/// A configuration holding "swiss.number_of_rounds" as tournament defined.
TournamentConfiguration with_rounds(std::int64_t rounds);

/// Four participants (pairing numbers 4, 3, 2, 1 for identifiers 1 to 4; participant 4
/// withdrawn from round 3 on) and two rounds under the given ruleset: round 1 with game 1 (1
/// against 2, White wins) and game 2 (3 against 4, drawn), round 2 with game 3 (2 against 3,
/// scheduled) and game 4 (4 against 1, adjourned).
Snapshot two_rounds(TournamentConfiguration configuration,
                    quorvane_core::rules::ruleset::RulesetId ruleset =
                        quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch);

}  // namespace quorvane_application::testing_support

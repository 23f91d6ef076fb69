#pragma once

// The initial colour, drawn by lot before the pairing of the first round unless it was given at
// set-up (C.04.3 Art. 5.1). The draw is recorded in the tournament's configuration as a random
// event, so the pairing engine reads it as a randomly determined value and every later reader can
// see how it was obtained. The random source itself lives below the aggregate; its names are
// offered here as well.

#include <optional>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/configuration.hpp"

namespace quorvane_application::services::random_events {

using errors::ApplicationError;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::rules::config::configuration::TournamentConfiguration;
using random::source::kSystemRandomMethod;
using random::source::RandomSource;
using random::source::SystemRandom;
using tournament::Tournament;

/// Draws the initial colour with one pick of bound 2 (0 white, 1 black), records it as a random
/// event before the tournament's next round with the method "app:system_random", and stores it.
/// APP_ALREADY_DETERMINED when a colour is configured already, APP_INVALID_DRAW when the source
/// answers outside 0 to 1; the tournament is unchanged on any refusal.
Result<ChessColour, ApplicationError> draw_initial_colour(Tournament& tournament, RandomSource& source);

/// The initial colour as stored in the configuration (no default applies): White for "white",
/// Black for "black", nothing for no value or any other.
std::optional<ChessColour> initial_colour(const Tournament& tournament);

/// APP_ALREADY_DETERMINED when "swiss.initial_colour" has a value of any source.
Result<void, ApplicationError> check_undetermined(const Tournament& tournament);

/// Rebuilds the tournament's snapshot with the configuration and gives the initial colour it
/// holds; APP_INCONSISTENT, the tournament unchanged, when the snapshot would be inconsistent.
/// The configuration must hold an initial colour.
Result<ChessColour, ApplicationError> store_configuration(Tournament& tournament,
                                                          TournamentConfiguration configuration);

}  // namespace quorvane_application::services::random_events

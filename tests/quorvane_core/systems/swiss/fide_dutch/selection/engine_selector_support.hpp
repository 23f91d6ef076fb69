#pragma once

// The bracket selector with which the tests of every test program take the engine's own pairing
// of a round (the pairing a proposed round is validated against), named in this one place.

#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

namespace quorvane_core::testing_support {

/// The engine's own selection, the one the application pairs with: the accelerated search,
/// confirmed bracket by bracket by the rule-order walk's judge.
inline constexpr systems::swiss::fide_dutch::selection::BracketSelector kEngineSelector =
    systems::swiss::fide_dutch::round::pair_round::default_selector;

}  // namespace quorvane_core::testing_support

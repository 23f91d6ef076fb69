#pragma once

// The bracket selector with which the tests of every test program take the engine's own pairing
// of a round (the pairing a proposed round is validated against), named in this one place.

#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

namespace quorvane_core::testing_support {

/// The rule-order walk: the rule-by-rule definition of the system, which any faster selector
/// must agree with. The fixtures that use it stay small enough for the walk.
inline constexpr systems::swiss::fide_dutch::selection::BracketSelector kEngineSelector =
    systems::swiss::fide_dutch::selection::reference::select_reference;

}  // namespace quorvane_core::testing_support

#pragma once

// The FIDE Dutch System as a registered ruleset: "fide:dutch:2026-02-01", the FIDE rules C.04.1,
// C.04.2 and C.04.3 effective from 1 February 2026 with the TEC terms C.04.3 refers to, under
// the Swiss configuration schema.

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/error.hpp"
#include "quorvane_core/rules/registry.hpp"
#include "quorvane_core/rules/ruleset.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::ruleset {

inline constexpr rules::ruleset::RulesetId kFideDutch{"fide:dutch:2026-02-01"};

/// Registers the FIDE Dutch ruleset and gives the registry's answer unchanged: true when it was
/// registered already, false when added, RSL_CONFLICTING_REGISTRATION when the identifier holds
/// other content. On an empty registry a refusal is a defect of the program.
Result<bool, rules::error::RulesetError> register_ruleset(rules::registry::RulesetRegistry& registry);

}  // namespace quorvane_core::systems::swiss::fide_dutch::ruleset

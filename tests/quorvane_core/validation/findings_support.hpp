#pragma once

// Findings written as short texts, so that a test states the findings it expects in one line
// each and a failure shows them readably: "L2 DUT_VAL_C1_REMATCH error p1 p2 e201 C.04.3/2.1.1"
// (level, code, severity, then the references in their order: participant p, encounter e,
// round r, rule document/article).

#include <string>
#include <vector>

#include "quorvane_core/validation/result.hpp"

namespace quorvane_core::testing_support {

std::string described(const validation::result::Finding& finding);
std::vector<std::string> described(const validation::result::ValidationResult& result);

}  // namespace quorvane_core::testing_support

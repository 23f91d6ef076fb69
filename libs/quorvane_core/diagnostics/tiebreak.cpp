#include "quorvane_core/diagnostics/tiebreak.hpp"

namespace quorvane_core::diagnostics::tiebreak {

bool is_supported(const TiebreakPolicy& policy) {
    // The identifier is compared byte for byte, all 34 bytes.
    return policy.id.text() == tiebreak_policy::kCanonicalSha256 && policy.version.value() == 1;
}

}  // namespace quorvane_core::diagnostics::tiebreak

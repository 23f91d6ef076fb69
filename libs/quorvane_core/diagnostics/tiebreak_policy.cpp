#include "quorvane_core/diagnostics/tiebreak_policy.hpp"

namespace quorvane_core::diagnostics::tiebreak_policy {

TiebreakPolicy TiebreakPolicy::canonical_sha256_v1() {
    // Stops the build if this literal drifts from kCanonicalSha256, the text is_supported compares
    // with; otherwise select would refuse this policy.
    static_assert(ImplementationPolicyId("quorvane.tiebreak.canonical-sha256").text() == kCanonicalSha256);
    return {ImplementationPolicyId("quorvane.tiebreak.canonical-sha256"), ImplementationPolicyVersion::make(1).value()};
}

}  // namespace quorvane_core::diagnostics::tiebreak_policy

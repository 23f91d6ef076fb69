#include "quorvane_core/diagnostics/tiebreak_policy.hpp"

namespace quorvane_core::diagnostics::tiebreak_policy {

TiebreakPolicy TiebreakPolicy::canonical_sha256_v1() {
    return {ImplementationPolicyId(kCanonicalSha256), ImplementationPolicyVersion::make(1).value()};
}

}  // namespace quorvane_core::diagnostics::tiebreak_policy

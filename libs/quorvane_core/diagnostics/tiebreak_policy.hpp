#pragma once

// An implementation tie-break policy: the rule by which the implementation settles a decision
// that the rules and the configuration leave open, named by an identifier and a version.

#include <string>
#include <string_view>

#include "quorvane_core/rules/versions.hpp"

namespace quorvane_core::diagnostics::tiebreak_policy {

using rules::versions::ImplementationPolicyId;
using rules::versions::ImplementationPolicyVersion;

/// The one policy implemented: the candidate with the smallest canonical SHA-256 digest wins.
inline constexpr std::string_view kCanonicalSha256 = "quorvane.tiebreak.canonical-sha256";

struct TiebreakPolicy {
    ImplementationPolicyId id;
    ImplementationPolicyVersion version;

    /// "quorvane.tiebreak.canonical-sha256", version 1.
    static TiebreakPolicy canonical_sha256_v1();

    /// The identifier, '.', 'v' and the version: "quorvane.tiebreak.canonical-sha256.v1".
    std::string display() const { return id.display_with(version); }

    auto operator<=>(const TiebreakPolicy&) const = default;
    bool operator==(const TiebreakPolicy&) const = default;
};

}  // namespace quorvane_core::diagnostics::tiebreak_policy

#pragma once

// The configuration fingerprint: the digest that stamps every scheduling run and explanation
// with exactly the configuration it was made under.

#include "quorvane_core/diagnostics/canonical.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::diagnostics::fingerprint {

/// One entry of a configuration's values as the configuration encoding writes it, borrowed from
/// the map entry.
struct ValueEntry {
    const rules::config::parameter::ParameterId& parameter;
    const rules::config::parameter::ScopeKey& at;
    const rules::config::parameter::ConfiguredValue& value;

    /// The identifier (text), the scope key, the value, then the source's name as text.
    void encode(canonical::CanonicalWriter& writer) const;
};

class ConfigurationFingerprint {
public:
    /// SHA-256 over the byte 0x01 and the configuration's canonical encoding.
    static canonical::CandidateDigest of(const rules::config::configuration::TournamentConfiguration& configuration) {
        return canonical::CandidateDigest::of(configuration);
    }
};

}  // namespace quorvane_core::diagnostics::fingerprint

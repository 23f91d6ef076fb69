#pragma once

// The configuration fingerprint: the digest that stamps every scheduling run and explanation
// with exactly the configuration it was made under.

#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/config/configuration.hpp"

namespace quorvane_core::diagnostics::fingerprint {

class ConfigurationFingerprint {
public:
    /// SHA-256 over the byte 0x01 and the configuration's canonical encoding.
    static encoding::canonical::CandidateDigest of(const rules::config::configuration::TournamentConfiguration& configuration) {
        return encoding::canonical::CandidateDigest::of(configuration);
    }
};

}  // namespace quorvane_core::diagnostics::fingerprint

#pragma once

// Why a round was paired by hand against the engine's pairing: the arbiter's reason and
// explanation, and the rule at which the hand-made pairing departs from the FIDE Dutch pairing.
// The tournament keeps one record per round recorded so, in the order recorded, for the round
// history; nothing removes them.

#include <string>
#include <vector>

#include "quorvane_application/types.hpp"

namespace quorvane_application::services::manual::override_record {

/// Why a departing manual pairing was recorded. The fields are in the order of the keys of its
/// record in the tournament document.
struct OverrideRecord {
    types::Round round;
    std::string reason_code;
    std::string explanation;
    /// The rules the pairing departs from, each written "{document} Art. {article}".
    std::vector<std::string> rules;

    bool operator==(const OverrideRecord&) const = default;
};

}  // namespace quorvane_application::services::manual::override_record

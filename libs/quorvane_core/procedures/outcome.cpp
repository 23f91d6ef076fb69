/*
 * Sorts one read log by result: reads with a value become determining inputs unless exempt, and
 * reads without one form the missing set.
 */
#include "quorvane_core/procedures/outcome.hpp"

namespace quorvane_core::procedures::outcome {

DeterminingInputs determining_inputs(const ReadLog& reads, const std::vector<RelaxationProfile>& profiles) {
    DeterminingInputs inputs;
    for (const auto& [key, read] : reads) {
        if (!read.resolved || read.determinacy_exempt) continue;
        inputs.values.insert({read.parameter, read.at, read.resolved->value, read.resolved->source});
    }
    inputs.relaxation_profiles.insert(profiles.begin(), profiles.end());
    return inputs;
}

MissingSet missing_values(const ReadLog& reads) {
    // Being a set, it holds one entry when two reads miss the same parameter at the same scope
    // key.
    MissingSet missing;
    for (const auto& [key, read] : reads)
        if (!read.resolved) missing.insert({read.parameter, read.at});
    return missing;
}

}  // namespace quorvane_core::procedures::outcome

/*
 * Builds the messages of the decision errors whose text depends on their fields; the fixed
 * messages stand beside their types.
 */
#include "quorvane_core/procedures/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::procedures::error {

std::string MissingInputNotRead::message() const {
    return fmt::format("decision {} reported a missing input but read no missing parameter", decision);
}

std::string UnsupportedTiebreakPolicy::message() const {
    return fmt::format("implementation tie-break policy {} is not implemented", policy);
}

std::string NothingToSelect::message() const {
    return fmt::format("decision {} has no candidate to select", decision);
}

std::string IndistinguishableCandidates::message() const {
    return fmt::format("decision {} has distinct candidates with the same canonical encoding", decision);
}

// The wrapped error's whole message is embedded here, whereas arguments() passes on only its code,
// as the cause.
std::string ConfigurationFailure::message() const {
    return fmt::format("decision {} read the configuration wrongly: {}", decision, error.message());
}

}  // namespace quorvane_core::procedures::error

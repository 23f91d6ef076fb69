/*
 * Formats the messages of the errors that name a decision, with the id put into the text by fmt,
 * so DecisionId has to stay formattable; the fixed messages are written inline in the header.
 */
#include "quorvane_core/diagnostics/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::diagnostics::error {

std::string NotAnAmbiguity::message() const { return fmt::format("decision {} is not undetermined", decision); }

std::string ContextMismatch::message() const {
    return fmt::format("the context of decision {} names another decision", decision);
}

std::string IndistinguishableCandidates::message() const {
    return fmt::format("decision {} has distinct candidates with equal digests", decision);
}

std::string FallbackMismatch::message() const {
    return fmt::format("the implementation selection does not match the candidates of decision {}", decision);
}

}  // namespace quorvane_core::diagnostics::error

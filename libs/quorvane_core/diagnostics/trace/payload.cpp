/*
 * Checks the parts of the payloads that have a rule to keep; the constructors are private, so make
 * is the way to build one from parts.
 */
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_core::diagnostics::trace::payload {

Result<BracketFormed, TraceError> BracketFormed::make(std::uint32_t number, Points score,
                                                      std::vector<ParticipantId> residents,
                                                      std::vector<ParticipantId> moved_down,
                                                      std::optional<BracketTargets> targets) {
    // Equality passes: with max_pairs 4, an m1 of 4 is accepted and 5 refused. Absent targets skip
    // the check.
    if (targets && targets->m1 > targets->max_pairs) return fail(TraceError::InvalidBracketTargets);
    return BracketFormed(number, score, std::move(residents), std::move(moved_down), targets);
}

Result<ProceduralStep, TraceError> ProceduralStep::make(std::string_view text, std::vector<RuleReference> rules) {
    if (text.empty()) return fail(TraceError::InvalidProceduralStep);
    // Only a view is stored, so the characters must outlive the payload.
    return ProceduralStep(text, std::move(rules));
}

Result<CodeNoted, TraceError> CodeNoted::make(std::string_view code) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test comes first because front() on an empty view is undefined.
    if (code.empty() || !upper(code.front())) return fail(TraceError::InvalidCode);
    // For a one-letter code substr(1) is empty, so "A" passes.
    for (char c : code.substr(1))
        if (!upper(c) && !digit(c) && c != '_') return fail(TraceError::InvalidCode);
    return CodeNoted(code);
}

}  // namespace quorvane_core::diagnostics::trace::payload

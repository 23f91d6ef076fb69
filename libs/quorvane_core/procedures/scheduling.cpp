/*
 * Cross-checks a result's diagnostics and returns the first disagreement: differing rulesets, then
 * an aggregate determinacy that does not match the ambiguity reports, then a selection made under
 * another tie-break than the policy's.
 */
#include "quorvane_core/procedures/scheduling.hpp"

namespace quorvane_core::procedures::scheduling {

Result<void, SchedulingError> SchedulingEngine::check_diagnostics(std::string_view snapshot_ruleset,
                                                                  std::string_view result_ruleset,
                                                                  const Determinacy& aggregate,
                                                                  const ExecutionRecords& records,
                                                                  const DecisionPolicy& policy) {
    using scheduling_error::DiagnosticsFailed;
    if (snapshot_ruleset != result_ruleset) return fail(DiagnosticsFailed{diagnostics::error::RulesetMismatch{}});

    // Underdetermined exactly when some decision was reported, and the reports' fallbacks are,
    // in order, the aggregate's selections.
    bool consistent = aggregate.is_underdetermined() == !records.ambiguities.empty();
    std::vector<diagnostics::determinacy::ImplementationSelection> fallbacks;
    for (const auto& report : records.ambiguities)
        if (report.fallback()) fallbacks.push_back(*report.fallback());
    auto selections = aggregate.selections();
    // The sizes are compared first because this form of std::equal takes no end for the second
    // range and would read past shorter selections.
    consistent = consistent && fallbacks.size() == selections.size() &&
                 std::equal(fallbacks.begin(), fallbacks.end(), selections.begin());
    if (!consistent) return fail(DiagnosticsFailed{diagnostics::error::InconsistentDeterminacy{}});

    for (const auto& selection : selections)
        if (selection.policy() != policy.tiebreak) return fail(DiagnosticsFailed{diagnostics::error::PolicyMismatch{}});
    return {};
}

}  // namespace quorvane_core::procedures::scheduling

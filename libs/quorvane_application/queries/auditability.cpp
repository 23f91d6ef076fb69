/*
 * Condenses a diagnostic record into the facts an arbiter is shown. The determinacy part supplies
 * the parameters and the first reading of both flags; the trace, if there is one, is then read
 * event by event and may still set the implementation flag. Rejections and the selection of one
 * decision arrive as separate events and are joined in one entry through candidates_for. Other
 * payloads are passed over.
 */
#include "quorvane_application/queries/auditability.hpp"

#include <algorithm>
#include <variant>

namespace quorvane_application::queries::auditability {

namespace {
using diagnostics::data::PayloadData;
}  // namespace

// The reference points into the vector, so a later call that appends can invalidate it. Use it at
// once, as Auditability::of does, and do not keep it.
CandidateFacts& candidates_for(std::vector<CandidateFacts>& facts, std::string_view decision) {
    auto found =
        std::find_if(facts.begin(), facts.end(), [&](const CandidateFacts& f) { return f.decision == decision; });
    if (found != facts.end()) return *found;
    return facts.emplace_back(CandidateFacts{std::string(decision), std::nullopt, {}});
}

Auditability Auditability::of(const diagnostics::record::DiagnosticRecord& record) {
    const auto& determinacy = record.determinacy();
    Auditability audit{};
    audit.ruleset = record.versions().ruleset;
    audit.normatively_unique = determinacy.status != diagnostics::data::Status::Underdetermined;
    audit.implementation_rule_used = !determinacy.selections.empty();
    for (const auto& input : determinacy.inputs) {
        audit.determining_parameters.push_back(input.parameter);
        if (input.source == diagnostics::data::ValueSource::RandomlyDetermined)
            audit.randomly_determined.push_back(input.parameter);
    }
    // Without a trace, the implementation flag rests on the recorded selections alone.
    if (!record.trace()) return audit;

    for (const auto& event : record.trace()->events) {
        const PayloadData::Case& payload = event.payload.which();
        if (const auto* group = std::get_if<PayloadData::ScoreGroupFormed>(&payload)) {
            audit.score_groups.push_back({group->members});
        } else if (const auto* rejected = std::get_if<PayloadData::CandidateRejected>(&payload)) {
            // Rejections whose event names no decision are gathered in one shared entry called
            // "unknown".
            std::string_view decision = event.context.decision ? std::string_view(*event.context.decision) : "unknown";
            candidates_for(audit.candidates, decision).rejected.push_back({rejected->criterion, rejected->candidate});
        } else if (const auto* made = std::get_if<PayloadData::DecisionMade>(&payload)) {
            // The last decision-made event of a decision gives its selection.
            candidates_for(audit.candidates, made->decision).selected = made->selected;
        } else if (std::holds_alternative<PayloadData::ImplementationSelected>(payload)) {
            audit.implementation_rule_used = true;
        }
    }
    return audit;
}

}  // namespace quorvane_application::queries::auditability

#pragma once

// The conversion of the engine's execution diagnostics into the service's own diagnostic data:
// field by field, texts copied, lists in the engine's order, sets and maps as lists in their key
// order. Only a trace event can fail: a relaxation applied to the round has no recorded form.

#include "quorvane_application/diagnostics/data.hpp"
#include "quorvane_application/diagnostics/error.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/event.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/rules/config/access.hpp"

namespace quorvane_application::diagnostics::convert {

data::Digest digest(const quorvane_core::encoding::canonical::CandidateDigest& digest);
/// The status, the determining values in key order (relaxation profiles have no recorded form)
/// and, when underdetermined, the implementation selections in order.
data::DeterminacyData determinacy(const quorvane_core::diagnostics::determinacy::Kind& kind);
data::SelectionData selection(const quorvane_core::diagnostics::determinacy::ImplementationSelection& selection);
data::AmbiguityData ambiguity(const quorvane_core::diagnostics::ambiguity::AmbiguityReport& report);
/// DIA_UNSUPPORTED_FACT ("a trace event") for a relaxation applied to the round.
quorvane_core::Result<data::EventData, error::DiagnosticsError> event(
    const quorvane_core::diagnostics::trace::event::TraceEvent& event);
data::ContextData context(const quorvane_core::diagnostics::trace::context::TraceContext& context);
data::RuleData rule(const quorvane_core::procedures::decision::RuleReference& rule);
data::ReadData read(const quorvane_core::rules::config::access::ParameterRead& read);
data::SummaryItemData summary_item(const quorvane_core::diagnostics::ambiguity::SummaryItem& item);
data::MeasureData measure(const quorvane_core::evaluation::measure::CriterionMeasure& measure);

}  // namespace quorvane_application::diagnostics::convert

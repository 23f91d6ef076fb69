#pragma once

// The self-contained record of one pairing run: how determined the round was, every ambiguity
// the rules left and how it was settled, the trace when one was kept, and the version stamp that
// ties the record to exactly the facts and rules it was made from.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/versions.hpp"

namespace quorvane_core::diagnostics::execution {

using ambiguity::AmbiguityReport;
using encoding::canonical::CandidateDigest;
using determinacy::Determinacy;
using rules::versions::EngineBuildVersion;
using tiebreak_policy::TiebreakPolicy;
using trace::sink::Trace;

struct ExecutionDiagnostics {
    /// The aggregate determinacy of all decisions of the run.
    Determinacy determinacy;
    /// One report per undetermined decision, in decision order.
    std::vector<AmbiguityReport> ambiguities;
    /// Absent when the run kept no trace.
    std::optional<Trace> trace;
    std::string_view ruleset;
    TiebreakPolicy tiebreak_policy;
    EngineBuildVersion engine_build;
    CandidateDigest configuration_fingerprint;
    CandidateDigest snapshot_digest;

    /// The same diagnostics with the given trace, replacing one already present.
    ExecutionDiagnostics with_trace(Trace new_trace) && {
        trace = std::move(new_trace);
        return std::move(*this);
    }

    bool operator==(const ExecutionDiagnostics&) const = default;
};

}  // namespace quorvane_core::diagnostics::execution

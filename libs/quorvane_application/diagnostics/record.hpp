#pragma once

// The explain-round record: a self-contained, checked copy of everything that explains one
// pairing run: the versions of the engine, ruleset and tie-break policy that made it, the
// tournament's decision policy, the snapshot the round was paired from with its digests, the
// players known to be absent from the round, the games read as adjourned (C.04.2 Art. 3.1), the
// determinacy of the run, every ambiguity report and the trace. A record is identified by the
// SHA-256 digest of a short canonical encoding whose tag carries the record's version; the
// encoding leaves out the snapshot (only its digest enters), the time and the events' contents,
// so two records of one run made at different times have one identity.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/diagnostics/data.hpp"
#include "quorvane_application/diagnostics/error.hpp"
#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/execution.hpp"
#include "quorvane_core/procedures/policy.hpp"

namespace quorvane_application::diagnostics::record {

using data::AmbiguityData;
using data::DeterminacyData;
using data::Digest;
using data::TraceData;
using error::DiagnosticsError;
using missing_results::facts::MissingResultsFacts;
using quorvane_core::Result;
using quorvane_core::diagnostics::execution::ExecutionDiagnostics;
using quorvane_core::procedures::policy::DecisionPolicy;
using tournament::Snapshot;
using tournament::Tournament;

/// The versions that made the pairing.
struct RecordedVersions {
    /// MAJOR.MINOR.PATCH with an optional "+revision".
    std::string engine_build;
    std::string ruleset;
    /// The policy that settles decisions the rules leave open.
    std::string implementation_policy;
    /// Never 0.
    std::uint32_t implementation_policy_version;
    bool operator==(const RecordedVersions&) const = default;
};

/// Everything a record holds but its identity.
struct RecordParts {
    /// Absent when the run kept no trace.
    std::optional<TraceData> trace;
    RecordedVersions versions;
    /// The snapshot the round was paired from: with games read as adjourned, the copy in which
    /// every game without a result is adjourned.
    Snapshot snapshot;
    /// Participant identifiers, strictly ascending.
    std::vector<std::uint64_t> known_absences;
    /// The games read as adjourned and the rounds they came from; empty for a run made from the
    /// tournament's current facts.
    MissingResultsFacts reading;
    DeterminacyData determinacy;
    /// In the engine's order.
    std::vector<AmbiguityData> ambiguities;
    DecisionPolicy decision_policy;
    /// Milliseconds since the Unix epoch.
    std::uint64_t recorded_at;
    Digest configuration_fingerprint;
    Digest snapshot_digest;
    bool operator==(const RecordParts&) const = default;
};

/// Version 3 when games were read as adjourned, else version 2 when a player was known absent,
/// else version 1.
enum class RecordVersion : std::uint8_t { V1 = 1, V2 = 2, V3 = 3 };

/// "quorvane.diagnostics.execution.v1", ".v2" or ".v3".
std::string_view tag(RecordVersion version);

class DiagnosticRecord {
public:
    /// The record of the parts with its identity, after these checks, the first failing one
    /// deciding: the snapshot's ruleset is the recorded one; the engine build is a version; the
    /// policy version is not 0; the snapshot's digest and configuration fingerprint are the
    /// recorded ones (DIA_SNAPSHOT_MISMATCH); the known absences ascend strictly and each takes
    /// part in the round paired (DIA_ABSENT_NOT_IN_ROUND); each game read as adjourned is an
    /// adjourned game of its round, named once; the run is underdetermined exactly when it has
    /// a report; a determined run has no selection, and inputs exactly when configuration
    /// determined; the reports' fallbacks are the selections, in order; a truncated trace
    /// dropped something and kept exactly its limit. DIA_INCONSISTENT_RECORD otherwise.
    static Result<DiagnosticRecord, DiagnosticsError> from_parts(RecordParts parts);

    /// The record of a run made from the tournament's current facts: `of_execution_with_reading`
    /// with nothing read as adjourned.
    static Result<DiagnosticRecord, DiagnosticsError> of_execution(const Tournament& tournament,
                                                                   const ExecutionDiagnostics& diagnostics,
                                                                   std::uint64_t recorded_at);

    /// The record of a run of the tournament's next round, made at `recorded_at` under the
    /// reading: when it names games read as adjourned, the run was made from the copy of the
    /// snapshot with every game without a result adjourned (DIA_INCONSISTENT_RECORD naming the
    /// service's error when that copy cannot be made), otherwise from the snapshot itself. The
    /// record keeps that snapshot, the tournament's decision policy and the round's known
    /// absences. DIA_SNAPSHOT_MISMATCH, before anything is converted, when the diagnostics carry
    /// another snapshot digest or configuration fingerprint; DIA_UNSUPPORTED_FACT for a
    /// relaxation in the trace; otherwise as `from_parts`.
    static Result<DiagnosticRecord, DiagnosticsError> of_execution_with_reading(const Tournament& tournament,
                                                                                const ExecutionDiagnostics& diagnostics,
                                                                                std::uint64_t recorded_at,
                                                                                MissingResultsFacts reading);

    const std::optional<TraceData>& trace() const { return parts_.trace; }
    const RecordedVersions& versions() const { return parts_.versions; }
    const Snapshot& snapshot() const { return parts_.snapshot; }
    const std::vector<std::uint64_t>& known_absences() const { return parts_.known_absences; }
    const MissingResultsFacts& reading() const { return parts_.reading; }
    const DeterminacyData& determinacy() const { return parts_.determinacy; }
    const std::vector<AmbiguityData>& ambiguities() const { return parts_.ambiguities; }
    const DecisionPolicy& decision_policy() const { return parts_.decision_policy; }
    std::uint64_t recorded_at() const { return parts_.recorded_at; }
    const Digest& configuration_fingerprint() const { return parts_.configuration_fingerprint; }
    const Digest& snapshot_digest() const { return parts_.snapshot_digest; }
    const Digest& identity() const { return identity_; }
    RecordVersion version() const;

    bool operator==(const DiagnosticRecord&) const = default;

private:
    DiagnosticRecord(RecordParts parts, Digest identity) : parts_(std::move(parts)), identity_(identity) {}

    RecordParts parts_;
    Digest identity_;
};

}  // namespace quorvane_application::diagnostics::record

#pragma once

// The scheduling engine, the one entry into pairing. Given a snapshot, a decision policy and a
// round pairing system, `schedule` pairs the snapshot's next round under an execution record,
// checks that the round's outcome agrees with what its decisions recorded, classifies it into a
// status, aggregates the determinacy of all decisions and, when asked, assembles the run's
// diagnostics stamped with the digests of the snapshot and its configuration. It keeps nothing
// between calls and never copies the snapshot.

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/error.hpp"
#include "quorvane_core/diagnostics/execution.hpp"
#include "quorvane_core/diagnostics/fingerprint.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/input_error.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/result.hpp"
#include "quorvane_core/procedures/scheduling_error.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_core::procedures::scheduling {

using diagnostics::determinacy::Determinacy;
using diagnostics::execution::ExecutionDiagnostics;
using domain::round::RoundNumber;
using input_error::InputError;
using pipeline::Execution;
using pipeline::ExecutionRecords;
using pipeline::Interrupt;
using pipeline::RelaxationOutcome;
using pipeline::StopReason;
using policy::DecisionPolicy;
using result::Compliance;
using result::kFideDutchRuleset;
using result::PairingResult;
using result::PairingStatus;
using rules::versions::EngineBuildVersion;
using scheduling_error::SchedulingError;
using state::snapshot::TournamentSnapshot;

/// A round pairing system over the role type R: one operation that pairs the given round of the
/// snapshot, taking every decision through the execution record.
template <class S, class R>
concept RoundPairingSystem =
    requires(const S& system, const TournamentSnapshot<R>& snapshot, RoundNumber round, Execution& execution) {
        typename S::Pairing;
        { system.pair_round(snapshot, round, execution) } -> std::same_as<Result<typename S::Pairing, Interrupt>>;
    };

/// Whether a call assembles diagnostics, and whether it keeps an in-memory trace for them.
enum class DiagnosticsRequest : std::uint8_t { None, WithoutTrace, WithTrace };

template <class R>
struct ScheduleRequest {
    /// How many events the in-memory trace keeps; absent: no limit.
    std::optional<std::uint64_t> trace_limit;
    DecisionPolicy policy;
    const TournamentSnapshot<R>& snapshot;
    DiagnosticsRequest diagnostics;
};

/// Every successful call gives exactly one element in `rounds`.
template <class P>
struct ScheduleResult {
    /// Present unless none were asked for or the ruleset did not match.
    std::optional<ExecutionDiagnostics> diagnostics;
    std::vector<PairingResult<P>> rounds;
};

class SchedulingEngine {
public:
    explicit SchedulingEngine(EngineBuildVersion build) : build_(std::move(build)) {}

    const EngineBuildVersion& build() const { return build_; }

    /// Pairs the snapshot's next round. Problems of the input are results with the status
    /// invalid input; errors of the call are the wrapped decision and diagnostics errors, the
    /// system's defects (an internal defect it throws among them) and the cross-checks between a
    /// round and its execution. A failed call gives no partial result.
    template <class R, class System>
        requires RoundPairingSystem<System, R>
    Result<ScheduleResult<typename System::Pairing>, SchedulingError> schedule(const System& system,
                                                                               const ScheduleRequest<R>& request) const;

private:
    template <class P>
    PairingResult<P> stamped(const DecisionPolicy& policy, PairingStatus status) const {
        return PairingResult<P>{std::nullopt, std::nullopt, std::nullopt, std::move(status), kFideDutchRuleset,
                                policy.tiebreak, build_, std::nullopt, std::nullopt};
    }

    /// The system's round; an internal defect it meets becomes its system defect, so that it
    /// ends the call as an error instead of escaping it.
    template <class R, class System>
    static Result<typename System::Pairing, Interrupt> pair_guarded(const System& system,
                                                                    const TournamentSnapshot<R>& snapshot,
                                                                    RoundNumber round, Execution& execution) {
        try {
            return system.pair_round(snapshot, round, execution);
        } catch (const Defect& defect) {
            return fail(Interrupt(Interrupt::Scheduling{SchedulingError::internal_defect(defect)}));
        }
    }

    template <class P>
    Result<PairingResult<P>, SchedulingError> classify(const DecisionPolicy& policy, RoundNumber round,
                                                       Result<P, Interrupt> paired, ExecutionRecords& records,
                                                       const Determinacy& aggregate) const;

    /// The diagnostics checks, in order: ruleset, determinacy against the reports' fallbacks,
    /// and the policy of every selection.
    static Result<void, SchedulingError> check_diagnostics(std::string_view snapshot_ruleset,
                                                           std::string_view result_ruleset,
                                                           const Determinacy& aggregate,
                                                           const ExecutionRecords& records,
                                                           const DecisionPolicy& policy);

    EngineBuildVersion build_;
};

template <class R, class System>
    requires RoundPairingSystem<System, R>
Result<ScheduleResult<typename System::Pairing>, SchedulingError> SchedulingEngine::schedule(
    const System& system, const ScheduleRequest<R>& request) const {
    using P = typename System::Pairing;
    const TournamentSnapshot<R>& snapshot = request.snapshot;
    const DecisionPolicy& policy = request.policy;

    // 1. Ruleset: another ruleset is one invalid-input result and nothing else runs.
    if (snapshot.ruleset().text() != kFideDutchRuleset) {
        ScheduleResult<P> refused;
        refused.rounds.push_back(stamped<P>(
            policy, PairingStatus::InvalidInput{{InputError::ruleset_mismatch(kFideDutchRuleset, snapshot.ruleset().text())}}));
        return refused;
    }

    // 2. Trace sink: an in-memory trace only when the diagnostics keep one.
    diagnostics::trace::sink::NoTrace no_trace;
    std::optional<diagnostics::trace::sink::InMemoryTrace> memory;
    diagnostics::trace::sink::TraceSink* sink = &no_trace;
    if (request.diagnostics == DiagnosticsRequest::WithTrace) sink = &memory.emplace(request.trace_limit, policy.trace_level);

    ExecutionRecords records;
    // The aggregate of no decision, until the round has run.
    Determinacy aggregate = Determinacy::ruleset_determined();
    std::optional<PairingResult<P>> paired_result;
    // 3. Round number: the round after the last recorded one, or round 1.
    auto next = snapshot.next_round();
    if (!next.ok()) {
        paired_result = stamped<P>(policy, PairingStatus::InvalidInput{{InputError::from(next.error())}});
    } else {
        RoundNumber round = next.value();
        // 4 and 5. One execution record for the round; the system takes every decision through it.
        Execution execution(policy, snapshot.configuration(), *sink, round);
        Result<P, Interrupt> paired = pair_guarded(system, snapshot, round, execution);
        // 6. Collect.
        records = std::move(execution).into_records();
        aggregate = Determinacy::aggregate(records.determinacies);
        // 7 and 8. Classify and build the one result.
        paired_result = TRY(classify<P>(policy, round, std::move(paired), records, aggregate));
    }

    ScheduleResult<P> scheduled;
    scheduled.rounds.push_back(std::move(*paired_result));
    // 9. Diagnostics, only when asked for: no digest is computed otherwise.
    if (request.diagnostics == DiagnosticsRequest::None) return scheduled;
    TRY(check_diagnostics(snapshot.ruleset().text(), scheduled.rounds.front().ruleset, aggregate, records, policy));
    ExecutionDiagnostics diagnostics{std::move(aggregate),
                                     std::move(records.ambiguities),
                                     std::nullopt,
                                     kFideDutchRuleset,
                                     policy.tiebreak,
                                     build_,
                                     diagnostics::fingerprint::ConfigurationFingerprint::of(snapshot.configuration()),
                                     encoding::canonical::CandidateDigest::of(snapshot)};
    if (memory) diagnostics = std::move(diagnostics).with_trace(std::move(*memory).finish());
    scheduled.diagnostics = std::move(diagnostics);
    return scheduled;
}

template <class P>
Result<PairingResult<P>, SchedulingError> SchedulingEngine::classify(const DecisionPolicy& policy, RoundNumber round,
                                                                     Result<P, Interrupt> paired,
                                                                     ExecutionRecords& records,
                                                                     const Determinacy& aggregate) const {
    const auto& stop = records.stop;
    const auto& relaxation = records.relaxation;
    auto mismatch = [] { return SchedulingError(scheduling_error::RelaxationMismatch{}); };

    if (paired.ok()) {
        if (stop) return fail(scheduling_error::StopIgnored{stop->decision});
        PairingResult<P> result = stamped<P>(policy, PairingStatus::Success{});
        if (relaxation) {
            const auto* applied = std::get_if<RelaxationOutcome::Applied>(&relaxation->which());
            if (applied == nullptr) return fail(mismatch());
            result.status = PairingStatus::Relaxed{applied->relaxation};
            result.compliance = Compliance::Relaxed;
        } else {
            result.compliance = Compliance::Strict;
        }
        result.pairing = std::move(paired).value();
        result.determinacy = aggregate;
        result.round = round;
        return result;
    }

    auto interrupt = std::move(paired).error();
    auto which = std::move(interrupt).which();
    if (std::holds_alternative<Interrupt::Stopped>(which)) {
        // The recorded stop decides, not the interrupt the system returned.
        if (!stop) return fail(scheduling_error::UnrecordedStop{});
        PairingResult<P> result = stamped<P>(policy, PairingStatus::Success{});
        if (const auto* missing = std::get_if<StopReason::MissingInput>(&stop->reason.which())) {
            if (relaxation) return fail(mismatch());
            result.status = PairingStatus::ConfigurationIncomplete{missing->missing};
        } else {
            const auto& rule = std::get<StopReason::Rule>(stop->reason.which());
            result.status = PairingStatus::NoFidePairing{stop->decision, rule.rule};
            if (!policy.relaxation) {
                if (relaxation) return fail(mismatch());
            } else {
                const auto* refused = relaxation ? std::get_if<RelaxationOutcome::Refused>(&relaxation->which()) : nullptr;
                if (refused == nullptr) return fail(mismatch());
                result.relaxation_refusal = refused->refusal;
            }
        }
        result.determinacy = aggregate;
        result.round = round;
        return result;
    }
    if (auto* invalid = std::get_if<Interrupt::InvalidInput>(&which)) {
        if (stop) return fail(scheduling_error::StopIgnored{stop->decision});
        if (relaxation) return fail(mismatch());
        if (invalid->problems.empty()) return fail(scheduling_error::EmptyInvalidInput{});
        PairingResult<P> result = stamped<P>(policy, PairingStatus::InvalidInput{std::move(invalid->problems)});
        result.round = round;
        return result;
    }
    return fail(std::get<Interrupt::Scheduling>(std::move(which)).error);
}

}  // namespace quorvane_core::procedures::scheduling

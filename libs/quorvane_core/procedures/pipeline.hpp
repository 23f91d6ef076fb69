#pragma once

// The execution record: the one road every decision of a round takes. It runs the procedure with
// a fresh configuration access, resolves its result, records the decision's determinacy, reports
// an undetermined decision and settles it by the canonical tie-break or stops the round, and
// emits the decision's trace events. It also records how the round ended: a stop with its
// reason, and the relaxation the round applied or refused. The scheduling engine creates one per
// round and reads it afterwards; the round pairing driver calls `decide` for every decision.

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/tiebreak.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/error.hpp"
#include "quorvane_core/procedures/input_error.hpp"
#include "quorvane_core/procedures/missing.hpp"
#include "quorvane_core/procedures/outcome.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/procedures/scheduling_error.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::procedures::pipeline {

using decision::DecisionId;
using decision::RuleReference;
using diagnostics::ambiguity::AmbiguityReport;
using diagnostics::ambiguity::SummarizeCandidate;
using encoding::canonical::CanonicalEncode;
using diagnostics::determinacy::Determinacy;
using diagnostics::error::DiagnosticsError;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using domain::round::RoundNumber;
using error::DecisionError;
using input_error::InputError;
using missing::MissingSet;
using policy::DecisionPolicy;
using policy::MissingParametersPolicy;
using procedure::NormativeProcedure;
using procedure::ProcedureResult;
using relaxation_profile::RelaxationProfile;
using rules::config::access::ConfigurationAccess;
using rules::config::access::ReadLog;
using rules::config::configuration::TournamentConfiguration;
using rules::config::schema::ConfigurationSchema;
using scheduling_error::SchedulingError;
using procedures::relaxation::RelaxationRefusal;
using procedures::relaxation::RoundRelaxation;

/// Why a decision stopped the round.
class StopReason {
public:
    /// The rules admit no candidate.
    struct Rule {
        RuleReference rule;
        bool operator==(const Rule&) const = default;
    };
    /// Configuration values the decision needs have no value.
    struct MissingInput {
        MissingSet missing;
        bool operator==(const MissingInput&) const = default;
    };
    using Case = std::variant<Rule, MissingInput>;

    template <class C>
        requires std::constructible_from<Case, C>
    StopReason(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const StopReason&) const = default;

private:
    Case case_;
};

/// The stop of a round: the decision that stopped it and why.
struct Stop {
    DecisionId decision;
    StopReason reason;
    bool operator==(const Stop&) const = default;
};

/// How the round dealt with relaxation.
class RelaxationOutcome {
public:
    struct Applied {
        RoundRelaxation relaxation;
        bool operator==(const Applied&) const = default;
    };
    struct Refused {
        RelaxationRefusal refusal;
        bool operator==(const Refused&) const = default;
    };
    using Case = std::variant<Applied, Refused>;

    template <class C>
        requires std::constructible_from<Case, C>
    RelaxationOutcome(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const RelaxationOutcome&) const = default;

private:
    Case case_;
};

/// Why a round's pairing was cut short. The driver passes every interrupt on unchanged.
class Interrupt {
public:
    /// Stopped by a decision; given by `stop`, and by `decide` once a stop is recorded.
    struct Stopped {
        DecisionId decision;
        StopReason reason;
        bool operator==(const Stopped&) const = default;
    };
    /// The snapshot cannot be paired as it is.
    struct InvalidInput {
        std::vector<InputError> problems;
        bool operator==(const InvalidInput&) const = default;
    };
    /// An error of deciding, of diagnostics or of relaxation, or a defect of the pairing system.
    struct Scheduling {
        SchedulingError error;
        bool operator==(const Scheduling&) const = default;
    };
    using Case = std::variant<Stopped, InvalidInput, Scheduling>;

    template <class C>
        requires std::constructible_from<Case, C>
    Interrupt(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    static Interrupt decision_failed(DecisionError error) {
        return Scheduling{scheduling_error::DecisionFailed{std::move(error)}};
    }
    static Interrupt diagnostics_failed(DiagnosticsError error) {
        return Scheduling{scheduling_error::DiagnosticsFailed{std::move(error)}};
    }

    const Case& which() const& { return case_; }
    Case&& which() && { return std::move(case_); }
    bool operator==(const Interrupt&) const = default;

private:
    Case case_;
};

/// What a decision's candidates must offer: equality, a canonical encoding (for the tie-break
/// and the digests of reports) and a summary (for reports).
template <class C>
concept DecisionCandidate = std::equality_comparable<C> && CanonicalEncode<C> && SummarizeCandidate<C>;

/// What the scheduling engine takes out of a finished record.
struct ExecutionRecords {
    std::vector<Determinacy> determinacies;
    std::vector<AmbiguityReport> ambiguities;
    std::optional<Stop> stop;
    std::optional<RelaxationOutcome> relaxation;
};

class Execution {
public:
    /// An empty record: no decision, no stop, no relaxation outcome. The configuration and the
    /// trace sink are borrowed for the round.
    Execution(DecisionPolicy policy, const TournamentConfiguration& configuration, TraceSink& trace,
              std::optional<RoundNumber> round)
        : policy_(std::move(policy)), configuration_(configuration), trace_(trace), round_(round) {}

    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    /// Runs one decision and gives the chosen candidate, or the interrupt that ends the round.
    template <class P, class S, class T>
        requires NormativeProcedure<P, S, T> && DecisionCandidate<typename P::Candidate>
    Result<typename P::Candidate, Interrupt> decide(const P& procedure, const S& state,
                                                    const ConfigurationSchema<T>& schema, TraceContext context) {
        using C = typename P::Candidate;
        if (stop_) return fail(stopped());
        ConfigurationAccess<T> access(schema, configuration_);
        ProcedureResult<C> result = procedure.run(state, access);
        return settle<C>(P::kDecision, std::move(result), std::move(access).into_reads(),
                         procedure::own_profiles(procedure), schema, std::move(context));
    }

    /// The bracket decision ("dutch.bracket.candidate_selection"): the candidates come from the
    /// bracket selector, never empty, in its order; the decision reads no configuration.
    template <DecisionCandidate C, class T>
    Result<C, Interrupt> decide_selected(std::vector<C> candidates, const ConfigurationSchema<T>& schema,
                                         TraceContext context) {
        if (stop_) return fail(stopped());
        if (candidates.empty()) throw Defect("a bracket selection gives at least one candidate");
        return settle<C>(decision::kBracketCandidateSelection, ProcedureResult<C>::candidates(std::move(candidates)),
                         ReadLog{}, {}, schema, std::move(context));
    }

    /// Whether an undetermined decision that lacks configuration values may be settled by the
    /// tie-break. Never without candidates. Under REJECT never, but the first missing parameter
    /// must be defined by the schema (else DET_CONFIGURATION_ERROR wrapping
    /// CFG_UNDEFINED_PARAMETER). Under IMPLEMENTATION_SELECT every missing parameter must be
    /// defined, not determinacy-exempt, and a truth value or a choice.
    template <class T>
    static Result<bool, DecisionError> selectable(MissingParametersPolicy policy, DecisionId decision,
                                                  const ConfigurationSchema<T>& schema, const MissingSet& missing,
                                                  std::size_t candidates) {
        using Type = rules::config::parameter::ValueType;
        if (candidates == 0) return false;
        // The distinct identifiers in ascending order: the set is ordered by identifier first.
        std::vector<rules::config::parameter::ParameterId> parameters;
        for (const auto& value : missing)
            if (parameters.empty() || parameters.back() != value.parameter) parameters.push_back(value.parameter);
        auto undefined = [decision](rules::config::parameter::ParameterId parameter) {
            return DecisionError(error::ConfigurationFailure{decision, rules::config::error::UndefinedParameter{parameter}});
        };
        if (policy == MissingParametersPolicy::Reject) {
            if (!parameters.empty() && schema.find(parameters.front().text()) == nullptr)
                return fail(undefined(parameters.front()));
            return false;
        }
        for (auto parameter : parameters) {
            const auto* definition = schema.find(parameter.text());
            if (definition == nullptr) return fail(undefined(parameter));
            if (definition->determinacy_exempt) return false;
            const auto& type = definition->value_type.which();
            if (!std::holds_alternative<Type::Boolean>(type) && !std::holds_alternative<Type::Choice>(type))
                return false;
        }
        return true;
    }

    /// Records a decision as made: the decision-made event, with the number of candidates and
    /// the chosen one's place in the rule order (none when the decision chose none), then its
    /// determinacy.
    void made(const TraceContext& context, DecisionId decision, Determinacy determinacy, std::uint64_t candidates,
              std::optional<std::uint64_t> selected);
    /// Records the stop of the round, replacing any earlier one, and gives the Stopped interrupt.
    Interrupt stop(DecisionId decision, StopReason reason);
    /// Records the relaxation the round applied; RelaxationMismatch when the policy permits no
    /// relaxation, the relaxation's profile is not the policy's, or an outcome is recorded.
    Result<void, Interrupt> relaxation_applied(RoundRelaxation relaxation);
    /// Records why no relaxed round exists; RelaxationMismatch when the policy permits no
    /// relaxation or an outcome is recorded.
    Result<void, Interrupt> relaxation_refused(RelaxationRefusal refusal);

    const DecisionPolicy& policy() const { return policy_; }
    const TournamentConfiguration& configuration() const { return configuration_; }
    TraceSink& trace() const { return trace_; }
    const std::optional<RoundNumber>& round() const { return round_; }
    const std::vector<Determinacy>& determinacies() const { return determinacies_; }
    const std::vector<AmbiguityReport>& ambiguities() const { return ambiguities_; }
    const std::optional<Stop>& recorded_stop() const { return stop_; }
    const std::optional<RelaxationOutcome>& relaxation() const { return relaxation_; }

    /// Takes the lists, the stop and the relaxation outcome out of the record.
    ExecutionRecords into_records() &&;

private:
    Interrupt stopped() const { return Interrupt::Stopped{stop_->decision, stop_->reason}; }

    /// The chosen candidate's place in the rule order of its decision: the number it carries
    /// when it has one (a bracket candidate's place in its bracket's sequence), otherwise its
    /// place among the candidates the procedure offered, which come in the procedure's order.
    template <class C>
    static std::optional<std::uint64_t> place_of(const outcome::Determined<C>& chosen) {
        if constexpr (procedures::candidates::NumberedCandidate<C>)
            return chosen.candidate.walk_number();
        else
            return chosen.offered_at;
    }

    /// Steps 3 to 12 of a decision, shared by both forms.
    template <class C, class T>
    Result<C, Interrupt> settle(DecisionId d, ProcedureResult<C> result, ReadLog reads,
                                std::vector<RelaxationProfile> profiles, const ConfigurationSchema<T>& schema,
                                TraceContext context);

    void emit_undetermined(const TraceContext& context, DecisionId decision, std::uint64_t candidates,
                           const MissingSet* missing);
    void emit_selection(const TraceContext& context, const diagnostics::determinacy::ImplementationSelection& selection);

    std::vector<Determinacy> determinacies_;
    std::vector<AmbiguityReport> ambiguities_;
    std::optional<RelaxationOutcome> relaxation_;
    DecisionPolicy policy_;
    const TournamentConfiguration& configuration_;
    TraceSink& trace_;
    std::optional<Stop> stop_;
    std::optional<RoundNumber> round_;
};

template <class C, class T>
Result<C, Interrupt> Execution::settle(DecisionId d, ProcedureResult<C> result, ReadLog reads,
                                       std::vector<RelaxationProfile> profiles, const ConfigurationSchema<T>& schema,
                                       TraceContext context) {
    using outcome::NormativeOutcome;
    using R = ProcedureResult<C>;

    // A configuration error of the procedure ends the decision unrecorded.
    if (const auto* failed = std::get_if<typename R::ConfigurationFailed>(&result.which()))
        return fail(Interrupt::decision_failed(error::ConfigurationFailure{d, failed->error}));

    auto resolved = NormativeOutcome<C>::resolve_with_policy(d, std::move(result), reads, std::move(profiles));
    if (!resolved.ok()) return fail(Interrupt::decision_failed(std::move(resolved).error()));
    outcome::Decision<C> decided{std::move(resolved).value(), d, std::move(reads)};

    context.decision = d;
    if (!context.round) context.round = round_;

    auto& which = decided.outcome.which();
    if (auto* determined = std::get_if<outcome::Determined<C>>(&which)) {
        const auto place = place_of(*determined);
        made(context, d, std::move(determined->determinacy), 1, place);
        return std::move(determined->candidate);
    }
    if (auto* none = std::get_if<typename NormativeOutcome<C>::NoCandidate>(&which)) {
        RuleReference rule = none->rule;
        auto inputs = outcome::determining_inputs(decided.reads, {});
        Determinacy determinacy = Determinacy::ruleset_determined();
        if (!inputs.empty()) {
            auto configured = Determinacy::configuration_determined(std::move(inputs));
            if (!configured.ok()) return fail(Interrupt::decision_failed(std::move(configured).error()));
            determinacy = std::move(configured).value();
        }
        made(context, d, std::move(determinacy), 0, std::nullopt);
        return fail(stop(d, StopReason::Rule{rule}));
    }

    // Undetermined: report before anything settles it.
    auto report = AmbiguityReport::from_decision(context, decided);
    if (!report.ok()) return fail(Interrupt::diagnostics_failed(std::move(report).error()));
    auto undetermined = std::get<outcome::Undetermined<C>>(std::move(decided.outcome).which());
    const std::uint64_t count = undetermined.candidates.size();
    emit_undetermined(context, d, count, undetermined.missing.parameters());

    if (const MissingSet* missing = undetermined.missing.parameters()) {
        auto allowed = selectable(policy_.missing_parameters, d, schema, *missing, undetermined.candidates.size());
        if (!allowed.ok()) return fail(Interrupt::decision_failed(std::move(allowed).error()));
        if (!allowed.value()) {
            ambiguities_.push_back(std::move(report).value());
            made(context, d, Determinacy::underdetermined({}, undetermined.inputs), count, std::nullopt);
            return fail(stop(d, StopReason::MissingInput{*missing}));
        }
    }

    auto settled = diagnostics::tiebreak::select(policy_.tiebreak, d, std::move(undetermined));
    if (!settled.ok()) return fail(Interrupt::decision_failed(std::move(settled).error()));
    auto chosen = std::move(settled).value();
    AmbiguityReport kept = std::move(report).value();
    if (chosen.determinacy.is_underdetermined() && chosen.determinacy.selections().size() == 1) {
        const auto& selection = chosen.determinacy.selections().front();
        emit_selection(context, selection);
        auto with_fallback = AmbiguityReport::with_fallback(std::move(kept), selection);
        if (!with_fallback.ok()) return fail(Interrupt::diagnostics_failed(std::move(with_fallback).error()));
        kept = std::move(with_fallback).value();
    }
    ambiguities_.push_back(std::move(kept));
    const auto place = place_of(chosen);
    made(context, d, std::move(chosen.determinacy), count, place);
    return std::move(chosen.candidate);
}

}  // namespace quorvane_core::procedures::pipeline

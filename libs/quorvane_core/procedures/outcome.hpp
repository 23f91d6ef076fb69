#pragma once

// How a procedure's result becomes the decision's outcome: no candidate by a rule; determined,
// with exactly one candidate and what determined it; or undetermined, with the candidates among
// which the rules do not choose and why. Resolving classifies; it does not apply the decision
// policy, which the execution record does afterwards.

#include <cstddef>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/error.hpp"
#include "quorvane_core/procedures/missing.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/rules/config/access.hpp"

namespace quorvane_core::procedures::outcome {

using decision::DecisionId;
using decision::RuleReference;
using diagnostics::determinacy::Determinacy;
using diagnostics::determinacy::DeterminingInputs;
using error::DecisionError;
using missing::MissingSet;
using procedure::ProcedureResult;
using relaxation_profile::RelaxationProfile;
using rules::config::access::ReadLog;

/// Why an outcome is undetermined: configuration values the decision read and did not find, or
/// nothing but the equivalence of the candidates under the rules.
class MissingDeterminant {
public:
    struct Parameters {
        MissingSet missing;  // never empty
        bool operator==(const Parameters&) const = default;
    };
    struct Unknown {
        bool operator==(const Unknown&) const = default;
    };
    using Case = std::variant<Parameters, Unknown>;

    template <class C>
        requires std::constructible_from<Case, C>
    MissingDeterminant(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    /// The missing values; null for Unknown.
    const MissingSet* parameters() const {
        const auto* p = std::get_if<Parameters>(&case_);
        return p ? &p->missing : nullptr;
    }
    bool operator==(const MissingDeterminant&) const = default;

private:
    Case case_;
};

template <class C>
struct Determined {
    /// Ruleset- or configuration-determined as resolving makes it; underdetermined when the
    /// implementation tie-break chose.
    Determinacy determinacy;
    C candidate;
    /// The candidate's place, from 0, in the list the procedure offered, in the procedure's order.
    std::size_t offered_at = 0;
};

template <class C>
struct Undetermined {
    MissingDeterminant missing;
    /// In the procedure's order: at least two for Unknown, any number for Parameters.
    std::vector<C> candidates;
    DeterminingInputs inputs;
};

/// The determining inputs of a decision: every read that found a value of a parameter that is
/// not determinacy-exempt, and the given relaxation profiles.
DeterminingInputs determining_inputs(const ReadLog& reads, const std::vector<RelaxationProfile>& profiles);

/// Every read that found no value, exempt parameters included.
MissingSet missing_values(const ReadLog& reads);

template <class C>
class NormativeOutcome {
public:
    struct NoCandidate {
        RuleReference rule;
    };
    using Case = std::variant<NoCandidate, Determined<C>, Undetermined<C>>;

    template <class V>
        requires std::constructible_from<Case, V>
    NormativeOutcome(V v) : case_(std::in_place_type<V>, std::move(v)) {}

    /// Classifies the procedure's result given the reads it made and the relaxation profiles the
    /// decision depends on. A read without value makes the outcome undetermined, with the
    /// procedure's candidates (even one) or none. Otherwise one candidate is determined (by the
    /// rules alone when there are no determining inputs), several are undetermined, and
    /// MissingInput without any read lacking a value is DET_MISSING_INPUT_NOT_READ.
    static Result<NormativeOutcome, DecisionError> resolve_with_policy(DecisionId decision, ProcedureResult<C> result,
                                                                       const ReadLog& reads,
                                                                       std::vector<RelaxationProfile> profiles) {
        using R = ProcedureResult<C>;
        auto inputs = determining_inputs(reads, profiles);
        MissingSet missing = missing_values(reads);
        auto which = std::move(result).which();
        if (std::holds_alternative<typename R::ConfigurationFailed>(which))
            throw Defect("a configuration failure is reported before the result is resolved");
        if (!missing.empty()) {
            std::vector<C> candidates;
            if (auto* list = std::get_if<typename R::Candidates>(&which)) candidates = std::move(list->candidates);
            return NormativeOutcome(Undetermined<C>{MissingDeterminant::Parameters{std::move(missing)},
                                                    std::move(candidates), std::move(inputs)});
        }
        if (auto* none = std::get_if<typename R::NoCandidate>(&which)) return NormativeOutcome(NoCandidate{none->rule});
        if (std::holds_alternative<typename R::MissingInput>(which))
            return fail(error::MissingInputNotRead{decision});
        auto& list = std::get<typename R::Candidates>(which).candidates;
        if (list.empty()) throw Defect("a procedure's candidate list is never empty");
        if (list.size() == 1) {
            Determinacy determinacy = inputs.empty() ? Determinacy::ruleset_determined()
                                                     : TRY(Determinacy::configuration_determined(std::move(inputs)));
            return NormativeOutcome(Determined<C>{std::move(determinacy), std::move(list.front())});
        }
        return NormativeOutcome(
            Undetermined<C>{MissingDeterminant::Unknown{}, std::move(list), std::move(inputs)});
    }

    const Case& which() const& { return case_; }
    Case& which() & { return case_; }
    Case&& which() && { return std::move(case_); }

private:
    Case case_;
};

/// The record of one resolved decision: its outcome, its identifier and the reads it made.
template <class C>
struct Decision {
    NormativeOutcome<C> outcome;
    DecisionId decision;
    ReadLog reads;
};

}  // namespace quorvane_core::procedures::outcome

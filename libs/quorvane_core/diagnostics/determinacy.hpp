#pragma once

// What determined a decision: the rules alone, the rules with configuration values the decision
// read (and, for the relaxation permission, the profile it applied), or neither, in which case
// the implementation chose among equivalent candidates by its tie-break. Each decision records
// one determinacy; a round aggregates them.

#include <compare>
#include <set>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/error.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::diagnostics::determinacy {

using encoding::canonical::CandidateDigest;
using procedures::decision::DecisionId;
using procedures::error::DecisionError;
using procedures::relaxation_profile::RelaxationProfile;
using rules::config::parameter::ParameterId;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using tiebreak_policy::TiebreakPolicy;

/// The order of values among determining inputs: by variant, then false before true, integers
/// and points numerically, choices by their option text.
std::strong_ordering compare_values(const ParameterValue& left, const ParameterValue& right);

/// A configuration value that determined a decision.
struct DeterminingValue {
    ParameterId parameter;
    ScopeKey at;
    ParameterValue value;
    ValueSource source;

    // By parameter text, scope key, value, then source.
    std::strong_ordering operator<=>(const DeterminingValue& other) const;
    bool operator==(const DeterminingValue&) const = default;
};

struct DeterminingInputs {
    std::set<DeterminingValue> values;
    std::set<RelaxationProfile> relaxation_profiles;

    bool empty() const { return values.empty() && relaxation_profiles.empty(); }
    /// The parameters of the values, each once, in text order; profiles contribute nothing.
    std::set<ParameterId> parameters() const;
    /// Set union with the other inputs.
    void extend(const DeterminingInputs& other);

    bool operator==(const DeterminingInputs&) const = default;
};

/// The shared empty inputs.
const DeterminingInputs& no_inputs();

/// The record of one choice the implementation made among equivalent candidates.
class ImplementationSelection {
public:
    /// Sorts the digests ascending; refused with DET_INVALID_IMPLEMENTATION_SELECTION when two
    /// are equal or the selected one is not among them (so never for an empty list).
    static Result<ImplementationSelection, DecisionError> make(DecisionId decision, TiebreakPolicy policy,
                                                               std::vector<CandidateDigest> candidates,
                                                               const CandidateDigest& selected);

    DecisionId decision() const { return decision_; }
    const TiebreakPolicy& policy() const { return policy_; }
    /// Strictly ascending.
    const std::vector<CandidateDigest>& candidates() const { return candidates_; }
    const CandidateDigest& selected() const { return selected_; }

    bool operator==(const ImplementationSelection&) const = default;

private:
    ImplementationSelection(DecisionId decision, TiebreakPolicy policy, std::vector<CandidateDigest> candidates,
                            CandidateDigest selected)
        : decision_(decision), policy_(policy), candidates_(std::move(candidates)), selected_(selected) {}

    DecisionId decision_;
    TiebreakPolicy policy_;
    std::vector<CandidateDigest> candidates_;
    CandidateDigest selected_;
};

/// The kind of a determinacy with its data, ordered by strength of determination.
class Kind {
public:
    struct RulesetDetermined {
        bool operator==(const RulesetDetermined&) const = default;
    };
    /// The inputs are never empty.
    struct ConfigurationDetermined {
        DeterminingInputs inputs;
        bool operator==(const ConfigurationDetermined&) const = default;
    };
    /// None or one selection for a decision; all selections of its decisions, in order, for an
    /// aggregate. The inputs may be empty.
    struct Underdetermined {
        std::vector<ImplementationSelection> selections;
        DeterminingInputs inputs;
        bool operator==(const Underdetermined&) const = default;
    };
    using Case = std::variant<RulesetDetermined, ConfigurationDetermined, Underdetermined>;

    template <class C>
        requires std::constructible_from<Case, C>
    Kind(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    const Case& which() const { return case_; }
    /// "RULESET_DETERMINED", "CONFIGURATION_DETERMINED" or "UNDERDETERMINED".
    std::string_view name() const;
    bool operator==(const Kind&) const = default;

private:
    Case case_;
};

class Determinacy {
public:
    static Determinacy ruleset_determined() { return Determinacy(Kind::RulesetDetermined{}); }
    /// Refused with DET_NO_DETERMINING_INPUT when both sets of the inputs are empty.
    static Result<Determinacy, DecisionError> configuration_determined(DeterminingInputs inputs);
    static Determinacy underdetermined(std::vector<ImplementationSelection> selections, DeterminingInputs inputs) {
        return Determinacy(Kind::Underdetermined{std::move(selections), std::move(inputs)});
    }

    /// Any underdetermined decision makes the aggregate underdetermined (with every selection,
    /// in order); otherwise any configuration-determined one makes it configuration-determined;
    /// inputs are merged. No decision at all is ruleset-determined.
    static Determinacy aggregate(std::span<const Determinacy> determinacies);

    /// A copy of the kind with its data.
    Kind kind() const { return kind_; }
    const Kind& which() const { return kind_; }
    bool is_underdetermined() const { return std::holds_alternative<Kind::Underdetermined>(kind_.which()); }
    /// The inputs: empty for a ruleset-determined decision.
    const DeterminingInputs& inputs() const;
    /// The implementation selections: empty unless underdetermined.
    std::span<const ImplementationSelection> selections() const;

    bool operator==(const Determinacy&) const = default;

private:
    explicit Determinacy(Kind kind) : kind_(std::move(kind)) {}
    Kind kind_;
};

}  // namespace quorvane_core::diagnostics::determinacy

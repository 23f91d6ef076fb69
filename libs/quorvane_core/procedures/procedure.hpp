#pragma once

// A normative procedure takes one pairing decision: given the state it decides on and a read
// handle on the configuration, it proposes the candidates the rules admit, or says why it has
// none. It reads every configuration value through the access, which logs each read; the logged
// reads are what make a decision ruleset- or configuration-determined. Procedures are resolved
// statically: the execution record is instantiated per procedure type.

#include <concepts>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/error.hpp"

namespace quorvane_core::procedures::procedure {

using decision::DecisionId;
using decision::RuleReference;
using relaxation_profile::RelaxationProfile;
using rules::config::access::ConfigurationAccess;
using rules::config::error::ConfigurationError;

/// What a procedure gives back, over its candidate type C.
template <class C>
class ProcedureResult {
public:
    /// The rules admit no candidate; the cited rule is why the round cannot be paired.
    struct NoCandidate {
        RuleReference rule;
    };
    /// The candidates the rules admit, never empty, in the procedure's order.
    struct Candidates {
        std::vector<C> candidates;
    };
    /// A configuration value the decision needs has no value.
    struct MissingInput {};
    /// Reading the configuration failed.
    struct ConfigurationFailed {
        ConfigurationError error;
    };
    using Case = std::variant<NoCandidate, Candidates, MissingInput, ConfigurationFailed>;

    template <class V>
        requires std::constructible_from<Case, V>
    ProcedureResult(V v) : case_(std::in_place_type<V>, std::move(v)) {}

    static ProcedureResult no_candidate(RuleReference rule) { return NoCandidate{rule}; }
    static ProcedureResult candidates(std::vector<C> list) { return Candidates{std::move(list)}; }
    static ProcedureResult missing_input() { return MissingInput{}; }
    static ProcedureResult configuration_failed(ConfigurationError error) { return ConfigurationFailed{std::move(error)}; }

    const Case& which() const& { return case_; }
    Case&& which() && { return std::move(case_); }

private:
    Case case_;
};

/// A procedure over the state S that reads a schema of the state type T. It names its candidate
/// type and its decision, and runs once per decision with a fresh access.
template <class P, class S, class T>
concept NormativeProcedure = requires(const P& procedure, const S& state, const ConfigurationAccess<T>& access) {
    typename P::Candidate;
    { P::kDecision } -> std::convertible_to<DecisionId>;
    { procedure.run(state, access) } -> std::same_as<ProcedureResult<typename P::Candidate>>;
};

/// The relaxation profiles a procedure brings as determining inputs of its own: the relaxation
/// permission names the profile under which it permits departures; every other procedure none.
template <class P>
std::vector<RelaxationProfile> own_profiles(const P& procedure) {
    if constexpr (requires { { procedure.determining_profiles() } -> std::convertible_to<std::vector<RelaxationProfile>>; })
        return procedure.determining_profiles();
    else
        return {};
}

}  // namespace quorvane_core::procedures::procedure

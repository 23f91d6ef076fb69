#pragma once

// The errors of deciding. A decision error has a code, an English message and arguments like a
// refusal, but it never travels alone: the execution record wraps it into the scheduling error,
// which keeps its code.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/rules/config/error.hpp"

namespace quorvane_core::procedures::error {

using arguments::Argument;
using decision::DecisionId;
using diagnostics::tiebreak_policy::TiebreakPolicy;
using rules::config::error::ConfigurationError;

struct InvalidDecisionId {
    std::string_view code() const { return "DET_INVALID_DECISION_ID"; }
    std::string message() const { return "invalid decision identifier"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidDecisionId&) const = default;
};

struct InvalidRuleReference {
    std::string_view code() const { return "DET_INVALID_RULE_REFERENCE"; }
    std::string message() const { return "invalid rule reference"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRuleReference&) const = default;
};

struct NoDeterminingInput {
    std::string_view code() const { return "DET_NO_DETERMINING_INPUT"; }
    std::string message() const { return "a configuration-determined decision needs a determining input"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NoDeterminingInput&) const = default;
};

/// A procedure claimed a missing input, yet every read it made found a value.
struct MissingInputNotRead {
    DecisionId decision;
    std::string_view code() const { return "DET_MISSING_INPUT_NOT_READ"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const MissingInputNotRead&) const = default;
};

struct InvalidImplementationSelection {
    std::string_view code() const { return "DET_INVALID_IMPLEMENTATION_SELECTION"; }
    std::string message() const { return "invalid implementation selection"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidImplementationSelection&) const = default;
};

/// The policy is written as its identifier, '.', 'v' and version, in the message and in the
/// argument: "quorvane.tiebreak.canonical-sha256.v2".
struct UnsupportedTiebreakPolicy {
    TiebreakPolicy policy;
    std::string_view code() const { return "DET_UNSUPPORTED_TIEBREAK_POLICY"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("policy", policy)}; }
    bool operator==(const UnsupportedTiebreakPolicy&) const = default;
};

struct NothingToSelect {
    DecisionId decision;
    std::string_view code() const { return "DET_NOTHING_TO_SELECT"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const NothingToSelect&) const = default;
};

/// Two different candidates with one canonical encoding: no rule on the values can choose.
struct IndistinguishableCandidates {
    DecisionId decision;
    std::string_view code() const { return "DET_INDISTINGUISHABLE_CANDIDATES"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const IndistinguishableCandidates&) const = default;
};

/// A procedure read the configuration wrongly, or a missing parameter of an undetermined
/// decision is not defined by the schema.
struct ConfigurationFailure {
    DecisionId decision;
    ConfigurationError error;
    std::string_view code() const { return "DET_CONFIGURATION_ERROR"; }
    std::string message() const;
    /// The decision as text, then the wrapped error's code as `cause`.
    std::vector<Argument> arguments() const {
        return {Argument::text("decision", decision), Argument::code("cause", error.code())};
    }
    bool operator==(const ConfigurationFailure&) const = default;
};

// Every case is trivially copyable, so a decision error moves as plain bytes.
class DecisionError
    : public ErrorCases<InvalidDecisionId, InvalidRuleReference, NoDeterminingInput, MissingInputNotRead,
                        InvalidImplementationSelection, UnsupportedTiebreakPolicy, NothingToSelect,
                        IndistinguishableCandidates, ConfigurationFailure> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::procedures::error

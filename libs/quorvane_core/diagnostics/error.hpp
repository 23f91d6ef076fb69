/*
 * Gives each diagnostics failure a small value type with a fixed code, a message and arguments,
 * and joins them in DiagnosticsError so that they travel as one error type. The first four concern
 * a single decision and carry its id, from which both the message and the argument named
 * "decision" are built. The other three carry no data, so their messages are constant and their
 * argument lists empty.
 */
#pragma once

// The errors of building a run's diagnostics: the ambiguity reports and the scheduling engine's
// checks of determinacy, reports and version stamp. Messages carry no code prefix.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/procedures/decision.hpp"

namespace quorvane_core::diagnostics::error {

using arguments::Argument;
using procedures::decision::DecisionId;

struct NotAnAmbiguity {
    DecisionId decision;
    // The view refers to a string literal, so it stays valid after the error object is gone.
    std::string_view code() const { return "TRC_NOT_AN_AMBIGUITY"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const NotAnAmbiguity&) const = default;
};

struct ContextMismatch {
    // The decision whose context is wrong, not the one that the context names.
    DecisionId decision;
    std::string_view code() const { return "TRC_CONTEXT_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const ContextMismatch&) const = default;
};

// Equal digests leave no order between the candidates. Tie-break selection reports the same
// condition under its own DET_ code, through a type of the same name in procedures::error.
struct IndistinguishableCandidates {
    DecisionId decision;
    std::string_view code() const { return "TRC_INDISTINGUISHABLE_CANDIDATES"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const IndistinguishableCandidates&) const = default;
};

// An ImplementationSelection keeps its own sorted list of digests, which is why it can disagree
// with the candidates.
struct FallbackMismatch {
    DecisionId decision;
    std::string_view code() const { return "TRC_FALLBACK_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const FallbackMismatch&) const = default;
};

struct RulesetMismatch {
    std::string_view code() const { return "TRC_RULESET_MISMATCH"; }
    std::string message() const { return "the snapshot's ruleset is not the version stamp's"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const RulesetMismatch&) const = default;
};

struct InconsistentDeterminacy {
    std::string_view code() const { return "TRC_INCONSISTENT_DETERMINACY"; }
    std::string message() const { return "determinacy, ambiguity reports and implementation selections disagree"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InconsistentDeterminacy&) const = default;
};

// TiebreakPolicy equality covers identifier and version, so the same identifier at another version
// is another policy.
struct PolicyMismatch {
    std::string_view code() const { return "TRC_POLICY_MISMATCH"; }
    std::string message() const { return "an implementation selection used another policy than the stamp's"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const PolicyMismatch&) const = default;
};

// A new error type has to be added to this list before a DiagnosticsError can hold it.
class DiagnosticsError
    : public ErrorCases<NotAnAmbiguity, ContextMismatch, IndistinguishableCandidates, FallbackMismatch,
                        RulesetMismatch, InconsistentDeterminacy, PolicyMismatch> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::diagnostics::error

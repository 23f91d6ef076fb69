#pragma once

// The errors of a scheduling call: failures of deciding and of assembling diagnostics, defects
// of the pairing system, and the cross-checks between a round's outcome and what its decisions
// recorded. Wrapped errors keep their codes, messages and arguments; the four own cross-checks
// print their code before the sentence.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/diagnostics/error.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/error.hpp"

namespace quorvane_core::procedures::scheduling_error {

using arguments::Argument;
using decision::DecisionId;
using diagnostics::error::DiagnosticsError;
using error::DecisionError;

struct DecisionFailed {
    DecisionError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const DecisionFailed&) const = default;
};

struct DiagnosticsFailed {
    DiagnosticsError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const DiagnosticsFailed&) const = default;
};

/// A round returned a pairing after one of its decisions stopped it.
struct StopIgnored {
    DecisionId decision;
    std::string_view code() const { return "SCH_STOP_IGNORED"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("decision", decision)}; }
    bool operator==(const StopIgnored&) const = default;
};

struct UnrecordedStop {
    std::string_view code() const { return "SCH_UNRECORDED_STOP"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const UnrecordedStop&) const = default;
};

struct EmptyInvalidInput {
    std::string_view code() const { return "SCH_EMPTY_INVALID_INPUT"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const EmptyInvalidInput&) const = default;
};

struct RelaxationMismatch {
    std::string_view code() const { return "SCH_RELAXATION_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const RelaxationMismatch&) const = default;
};

/// A defect of the pairing system, keeping its error's code, message and arguments.
struct SystemDefect {
    std::string message_text;
    std::vector<Argument> stored_arguments;
    std::string_view stored_code;
    std::string_view code() const { return stored_code; }
    std::string message() const { return "defect of the pairing system: " + message_text; }
    std::vector<Argument> arguments() const { return stored_arguments; }
    bool operator==(const SystemDefect&) const = default;
};

class SchedulingError : public ErrorCases<DecisionFailed, DiagnosticsFailed, StopIgnored, UnrecordedStop,
                                           EmptyInvalidInput, RelaxationMismatch, SystemDefect> {
public:
    using ErrorCases::ErrorCases;

    /// Wraps an error of the pairing system under the given code (callers pass the error's own).
    template <class E>
    static SchedulingError system_defect_of(std::string_view code, const E& error) {
        return SystemDefect{std::string(error.message()), error.arguments(), code};
    }
    /// An internal defect the pairing system met (one of its invariants broken), under the code
    /// SCH_INTERNAL_DEFECT with the defect's text and no arguments.
    static SchedulingError internal_defect(const Defect& defect) {
        return SystemDefect{defect.what(), {}, "SCH_INTERNAL_DEFECT"};
    }

    std::string display() const { return message(); }
};

}  // namespace quorvane_core::procedures::scheduling_error

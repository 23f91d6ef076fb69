#pragma once

// The error of making a diagnostic record: the run's diagnostics were not made from the
// tournament's facts, the parts of the record disagree with one another, a player recorded as
// known absent does not take part in the round, or the run holds a fact this version cannot keep.
// The printed form and the message are the code, ": " and the sentence; the service carries the
// error whole as its own diagnostics failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_application::diagnostics::error {

using quorvane_core::arguments::Argument;

/// Why the parts of a record disagree; each has its fixed sentence.
enum class Inconsistency : std::uint8_t {
    RulesetDiffers,
    EngineBuildNotAVersion,
    PolicyVersionZero,
    AbsencesNotAscending,
    NotAnAdjournedGame,
    ReportsDisagreeWithStatus,
    DeterminedWithSelection,
    InputsDisagreeWithStatus,
    SelectionsNotFallbacks,
    TruncationMismatch,
};

/// The sentence of the inconsistency.
std::string_view reason(Inconsistency inconsistency);

struct SnapshotMismatch {
    std::string_view code() const { return "DIA_SNAPSHOT_MISMATCH"; }
    std::string sentence() const { return "the execution's diagnostics were not made from this tournament's facts"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const SnapshotMismatch&) const = default;
};

struct InconsistentRecord {
    std::string reason;
    std::string_view code() const { return "DIA_INCONSISTENT_RECORD"; }
    std::string sentence() const { return reason; }
    std::vector<Argument> arguments() const { return {Argument::text("reason", reason)}; }
    bool operator==(const InconsistentRecord&) const = default;
};

struct AbsentNotInRound {
    std::uint64_t player;
    std::string_view code() const { return "DIA_ABSENT_NOT_IN_ROUND"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const { return {Argument::participant("player", player)}; }
    bool operator==(const AbsentNotInRound&) const = default;
};

struct UnsupportedFact {
    std::string fact;
    std::string_view code() const { return "DIA_UNSUPPORTED_FACT"; }
    std::string sentence() const { return fact + " cannot be persisted by this version"; }
    std::vector<Argument> arguments() const { return {Argument::text("fact", fact)}; }
    bool operator==(const UnsupportedFact&) const = default;
};

class DiagnosticsError
    : public quorvane_core::ErrorCases<SnapshotMismatch, InconsistentRecord, AbsentNotInRound, UnsupportedFact> {
public:
    using ErrorCases::ErrorCases;

    /// DIA_INCONSISTENT_RECORD with the inconsistency's sentence.
    static DiagnosticsError inconsistent(Inconsistency inconsistency);
    /// DIA_INCONSISTENT_RECORD for a snapshot whose games without a result could not be read as
    /// adjourned: the sentence followed by the printed form of the service's error.
    static DiagnosticsError unreadable_snapshot(const errors::ApplicationError& error);

    /// The code, ": " and the sentence.
    std::string message() const;
    std::string display() const { return message(); }
};

}  // namespace quorvane_application::diagnostics::error

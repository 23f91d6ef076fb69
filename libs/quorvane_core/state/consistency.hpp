#pragma once

// The consistency check of a tournament snapshot: every participant enrolled once with its own
// pairing number and a sensible entry and withdrawal, rounds numbered 1, 2, 3 ... without gaps
// or repeats, every game and participation naming enrolled participants inside their window,
// every game with exactly the tournament's roles, nobody twice in a round, and a configuration
// that addresses only enrolled participants. It never stops at the first problem: it returns
// every violation, sorted and without repeats, so the same facts always give the same list.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/ruleset.hpp"

namespace quorvane_core::state::snapshot {
struct Enrolment;
template <domain::encounter::Role R>
class SnapshotBuilder;
}  // namespace quorvane_core::state::snapshot

namespace quorvane_core::state::consistency {

using arguments::Argument;
using domain::ids::EncounterId;
using domain::ids::PairingNumber;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;

// One struct per violation. The fields are declared in the order that sorts the violations of
// one kind, and each struct's defaulted comparison follows it.

struct DuplicateParticipant {
    ParticipantId participant;
    std::string_view code() const { return "SNP_DUPLICATE_PARTICIPANT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const DuplicateParticipant&) const = default;
};

struct DuplicatePairingNumber {
    PairingNumber pairing_number;
    std::string_view code() const { return "SNP_DUPLICATE_PAIRING_NUMBER"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const DuplicatePairingNumber&) const = default;
};

struct DuplicateEncounter {
    EncounterId encounter;
    std::string_view code() const { return "SNP_DUPLICATE_ENCOUNTER"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const DuplicateEncounter&) const = default;
};

struct DuplicateRound {
    RoundNumber round;
    std::string_view code() const { return "SNP_DUPLICATE_ROUND"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const DuplicateRound&) const = default;
};

struct RoundsNotContiguous {
    RoundNumber expected;
    RoundNumber found;
    std::string_view code() const { return "SNP_ROUNDS_NOT_CONTIGUOUS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const RoundsNotContiguous&) const = default;
};

struct UnknownParticipant {
    RoundNumber round;
    ParticipantId participant;
    std::string_view code() const { return "SNP_UNKNOWN_PARTICIPANT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const UnknownParticipant&) const = default;
};

struct ConfigurationUnknownParticipant {
    ParticipantId participant;
    std::string_view code() const { return "SNP_CONFIG_UNKNOWN_PARTICIPANT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const ConfigurationUnknownParticipant&) const = default;
};

struct UnregisteredRuleset {
    rules::ruleset::RulesetId ruleset;
    std::string_view code() const { return "SNP_UNREGISTERED_RULESET"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const UnregisteredRuleset&) const = default;
};

struct ParticipantTwiceInRound {
    RoundNumber round;
    ParticipantId participant;
    std::string_view code() const { return "SNP_PARTICIPANT_TWICE_IN_ROUND"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const ParticipantTwiceInRound&) const = default;
};

struct EncounterArity {
    RoundNumber round;
    EncounterId encounter;
    std::uint64_t expected;  // the layout's number of roles
    std::uint64_t found;     // the encounter's number of seats
    std::string_view code() const { return "SNP_ENCOUNTER_ARITY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const EncounterArity&) const = default;
};

struct EncounterRoles {
    RoundNumber round;
    EncounterId encounter;
    std::string_view code() const { return "SNP_ENCOUNTER_ROLES"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const EncounterRoles&) const = default;
};

struct LayoutTooSmall {
    std::string_view code() const { return "SNP_LAYOUT_TOO_SMALL"; }
    std::string message() const { return "an encounter layout needs at least two roles"; }
    std::vector<Argument> arguments() const { return {}; }
    auto operator<=>(const LayoutTooSmall&) const = default;
};

struct WithdrawalNotAfterEntry {
    ParticipantId participant;
    RoundNumber entry_round;
    RoundNumber withdrawal_round;
    std::string_view code() const { return "SNP_WITHDRAWAL_NOT_AFTER_ENTRY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const WithdrawalNotAfterEntry&) const = default;
};

struct PairedBeforeEntry {
    RoundNumber round;
    ParticipantId participant;
    RoundNumber entry_round;
    std::string_view code() const { return "SNP_PAIRED_BEFORE_ENTRY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const PairedBeforeEntry&) const = default;
};

struct PairedAfterWithdrawal {
    RoundNumber round;
    ParticipantId participant;
    RoundNumber withdrawal_round;
    std::string_view code() const { return "SNP_PAIRED_AFTER_WITHDRAWAL"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const PairedAfterWithdrawal&) const = default;
};

struct NotYetEnteredAfterEntry {
    RoundNumber round;
    ParticipantId participant;
    RoundNumber entry_round;
    std::string_view code() const { return "SNP_NOT_YET_ENTERED_AFTER_ENTRY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const NotYetEnteredAfterEntry&) const = default;
};

struct WithdrawnBeforeWithdrawal {
    RoundNumber round;
    ParticipantId participant;
    std::string_view code() const { return "SNP_WITHDRAWN_BEFORE_WITHDRAWAL"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const WithdrawnBeforeWithdrawal&) const = default;
};

struct WithdrewNotWithdrawn {
    RoundNumber round;
    EncounterId encounter;
    ParticipantId participant;
    std::string_view code() const { return "SNP_WITHDREW_NOT_WITHDRAWN"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    auto operator<=>(const WithdrewNotWithdrawn&) const = default;
};

/// A violation of snapshot consistency. Violations order by kind in the order of the variant,
/// then by their fields in declared order; the check returns them in this order.
class SnapshotError
    : public ErrorCases<DuplicateParticipant, DuplicatePairingNumber, DuplicateEncounter, DuplicateRound,
                        RoundsNotContiguous, UnknownParticipant, ConfigurationUnknownParticipant,
                        UnregisteredRuleset, ParticipantTwiceInRound, EncounterArity, EncounterRoles, LayoutTooSmall,
                        WithdrawalNotAfterEntry, PairedBeforeEntry, PairedAfterWithdrawal, NotYetEnteredAfterEntry,
                        WithdrawnBeforeWithdrawal, WithdrewNotWithdrawn> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }

    // Unlike other errors, violations are ordered: the check sorts them and drops repeats.
    bool operator==(const SnapshotError&) const = default;
    std::strong_ordering operator<=>(const SnapshotError& other) const { return which() <=> other.which(); }
};

/// The refusal of a snapshot builder: every violation found, sorted and without repeats.
class InconsistentSnapshot {
public:
    /// The list must not be empty; an empty one is a defect of the caller.
    explicit InconsistentSnapshot(std::vector<SnapshotError> errors);

    const std::vector<SnapshotError>& errors() const { return errors_; }
    /// The codes of the errors, in list order.
    std::vector<std::string_view> codes() const;
    /// "inconsistent tournament snapshot: " and each error as its code, ": " and its message,
    /// separated by "; ".
    std::string display() const;

    bool operator==(const InconsistentSnapshot&) const = default;

private:
    std::vector<SnapshotError> errors_;
};

/// Every violation of the builder's fields, sorted and without repeats; empty when they are
/// consistent.
template <domain::encounter::Role R>
std::vector<SnapshotError> check(const snapshot::SnapshotBuilder<R>& builder);

/// The window of a participant who takes part in a round: before its entry round, or at or
/// after its withdrawal round, is a violation. A participant plays in the rounds from its entry
/// up to, not including, its withdrawal.
void check_takes_part(RoundNumber round, const snapshot::Enrolment& enrolment, std::vector<SnapshotError>& errors);

/// The window of a participation record, by its kind: byes and absences as taking part; not
/// yet entered only before the entry round; withdrawn only from the withdrawal round on; other
/// kinds anywhere.
void check_record_window(RoundNumber round, const domain::participation::ParticipationRecord& record,
                         const snapshot::Enrolment& enrolment, std::vector<SnapshotError>& errors);

}  // namespace quorvane_core::state::consistency

// The check reads the builder's fields.
#include "quorvane_core/state/snapshot.hpp"

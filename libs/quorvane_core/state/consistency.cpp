/*
 * Words the snapshot violations and judges whether a round lies inside a participant's window.
 * Each violation struct gives its facts twice: as an English message, and as named arguments for
 * callers that need the values. The two window functions at the end are called by the check while
 * it walks the rounds; they append to the caller's list and neither sort it nor drop repeats,
 * which the check does once at its end. A non-empty list can then be wrapped in
 * InconsistentSnapshot, which prints all of it.
 */
#include "quorvane_core/state/consistency.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::state::consistency {

namespace {

using domain::participation::ParticipationKind;

Argument participant(ParticipantId id) { return Argument::participant("participant", id.value()); }
// Takes the argument's name from the caller because one violation can carry several rounds, such
// as an entry round and a withdrawal round, which must stay distinguishable.
Argument round_argument(std::string_view name, RoundNumber round) { return Argument::integer(name, round.value()); }
// Encounter identifiers and counts are unsigned 64-bit; an argument saturates at 2^63 - 1 while
// the message keeps the exact number.
Argument encounter(EncounterId id) { return Argument::count("encounter", id.value()); }

}  // namespace

std::string DuplicateParticipant::message() const {
    return fmt::format("participant {} is listed more than once", participant.value());
}
// Inside the member function the field hides the helper of the same name, so the call has to be
// qualified with the namespace.
std::vector<Argument> DuplicateParticipant::arguments() const { return {consistency::participant(participant)}; }

std::string DuplicatePairingNumber::message() const {
    return fmt::format("pairing number {} is used more than once", pairing_number.value());
}
std::vector<Argument> DuplicatePairingNumber::arguments() const {
    return {Argument::integer("pairing_number", pairing_number.value())};
}

std::string DuplicateEncounter::message() const {
    return fmt::format("encounter {} occurs more than once", encounter.value());
}
std::vector<Argument> DuplicateEncounter::arguments() const { return {consistency::encounter(encounter)}; }

std::string DuplicateRound::message() const { return fmt::format("round {} is recorded more than once", round.value()); }
std::vector<Argument> DuplicateRound::arguments() const { return {round_argument("round", round)}; }

// Recorded rounds 1, 2, 4 give expected 3 and found 4. Numbers after the first gap are not
// reported.
std::string RoundsNotContiguous::message() const {
    return fmt::format("expected round {} next but found round {}", expected.value(), found.value());
}
std::vector<Argument> RoundsNotContiguous::arguments() const {
    return {round_argument("expected", expected), round_argument("found", found)};
}

std::string UnknownParticipant::message() const {
    return fmt::format("round {} names unknown participant {}", round.value(), participant.value());
}
std::vector<Argument> UnknownParticipant::arguments() const {
    return {round_argument("round", round), consistency::participant(participant)};
}

std::string ConfigurationUnknownParticipant::message() const {
    return fmt::format("configuration addresses unknown participant {}", participant.value());
}
std::vector<Argument> ConfigurationUnknownParticipant::arguments() const {
    return {consistency::participant(participant)};
}

std::string UnregisteredRuleset::message() const { return fmt::format("ruleset {} is not registered", ruleset); }
std::vector<Argument> UnregisteredRuleset::arguments() const { return {Argument::text("ruleset", ruleset)}; }

std::string ParticipantTwiceInRound::message() const {
    return fmt::format("participant {} appears twice in round {}", participant.value(), round.value());
}
// The arguments follow the declared order of the fields, round first, although the message names
// the participant first. The two orders are independent, so rewording a message need not move an
// argument.
std::vector<Argument> ParticipantTwiceInRound::arguments() const {
    return {round_argument("round", round), consistency::participant(participant)};
}

// With a layout of two roles, an encounter 7 of round 2 that seats three reads "encounter 7 of
// round 2 has 3 participants, expected 2".
std::string EncounterArity::message() const {
    return fmt::format("encounter {} of round {} has {} participants, expected {}", encounter.value(), round.value(),
                       found, expected);
}
std::vector<Argument> EncounterArity::arguments() const {
    return {round_argument("round", round), consistency::encounter(encounter), Argument::count("expected", expected),
            Argument::count("found", found)};
}

// Raised only when the number of seats is right but some role differs; a wrong number of seats
// gives EncounterArity instead. It is added once per encounter, however many seats differ.
std::string EncounterRoles::message() const {
    return fmt::format("encounter {} of round {} does not have the tournament's roles", encounter.value(),
                       round.value());
}
std::vector<Argument> EncounterRoles::arguments() const {
    return {round_argument("round", round), consistency::encounter(encounter)};
}

// Equal rounds count as well: entering in round 3 and withdrawing from round 3 would leave no
// round to play, because the withdrawal round itself is outside the window.
std::string WithdrawalNotAfterEntry::message() const {
    return fmt::format("participant {} withdraws from round {}, not after entering in round {}", participant.value(),
                       withdrawal_round.value(), entry_round.value());
}
std::vector<Argument> WithdrawalNotAfterEntry::arguments() const {
    return {consistency::participant(participant), round_argument("entry_round", entry_round),
            round_argument("withdrawal_round", withdrawal_round)};
}

std::string PairedBeforeEntry::message() const {
    return fmt::format("participant {} takes part in round {}, before entering in round {}", participant.value(),
                       round.value(), entry_round.value());
}
std::vector<Argument> PairedBeforeEntry::arguments() const {
    return {round_argument("round", round), consistency::participant(participant),
            round_argument("entry_round", entry_round)};
}

// The withdrawal round itself is included, so a participant who withdraws from round 5 and is
// seated in round 5 gets this message with 5 in both places.
std::string PairedAfterWithdrawal::message() const {
    return fmt::format("participant {} takes part in round {}, after withdrawing from round {}", participant.value(),
                       round.value(), withdrawal_round.value());
}
std::vector<Argument> PairedAfterWithdrawal::arguments() const {
    return {round_argument("round", round), consistency::participant(participant),
            round_argument("withdrawal_round", withdrawal_round)};
}

std::string NotYetEnteredAfterEntry::message() const {
    return fmt::format("participant {} is recorded as not yet entered in round {}, but entered in round {}",
                       participant.value(), round.value(), entry_round.value());
}
std::vector<Argument> NotYetEnteredAfterEntry::arguments() const {
    return {round_argument("round", round), consistency::participant(participant),
            round_argument("entry_round", entry_round)};
}

// Covers two cases with the same wording: the withdrawal round lies later, or the enrolment has
// none. That is why no withdrawal round is carried as a field.
std::string WithdrawnBeforeWithdrawal::message() const {
    return fmt::format("participant {} is recorded as withdrawn in round {}, before their withdrawal",
                       participant.value(), round.value());
}
std::vector<Argument> WithdrawnBeforeWithdrawal::arguments() const {
    return {round_argument("round", round), consistency::participant(participant)};
}

// Depends only on the enrolment having no withdrawal round at all. Where there is one,
// check_takes_part compares it with the round of the encounter.
std::string WithdrewNotWithdrawn::message() const {
    return fmt::format("encounter {} of round {} records a withdrawal of participant {}, who has no withdrawal round",
                       encounter.value(), round.value(), participant.value());
}
std::vector<Argument> WithdrewNotWithdrawn::arguments() const {
    return {round_argument("round", round), consistency::encounter(encounter), consistency::participant(participant)};
}

// The emptiness test reads the member, since the parameter has already been moved from. The list
// is kept in the order given and is not sorted here, so the caller must pass it already sorted and
// without repeats.
InconsistentSnapshot::InconsistentSnapshot(std::vector<SnapshotError> errors) : errors_(std::move(errors)) {
    if (errors_.empty()) throw Defect("an inconsistent snapshot needs at least one violation");
}

// Holds one entry per error, so position i belongs to errors()[i], and a code appears as often as
// there are violations of its kind.
std::vector<std::string_view> InconsistentSnapshot::codes() const {
    std::vector<std::string_view> codes;
    codes.reserve(errors_.size());
    for (const SnapshotError& error : errors_) codes.push_back(error.code());
    return codes;
}

std::string InconsistentSnapshot::display() const {
    std::string text = "inconsistent tournament snapshot: ";
    for (std::size_t i = 0; i < errors_.size(); ++i) {
        // The separator goes in front of every error but the first, so the text never ends in ";
        // ".
        if (i > 0) text += "; ";
        text += fmt::format("{}: {}", errors_[i].code(), errors_[i].message());
    }
    return text;
}

// The two tests are independent, and one call can add both violations. With entry round 5 and
// withdrawal round 3, round 4 is both before the entry and past the withdrawal. With entry 3 and
// withdrawal 6, rounds 3, 4 and 5 pass, while 2 and 6 are reported.
void check_takes_part(RoundNumber round, const snapshot::Enrolment& enrolment, std::vector<SnapshotError>& errors) {
    if (round < enrolment.entry_round) errors.push_back(PairedBeforeEntry{round, enrolment.participant, enrolment.entry_round});
    // Without a withdrawal round the window has no end. The optional is tested first because
    // reading an empty one is undefined.
    if (enrolment.withdrawal_round && round >= *enrolment.withdrawal_round)
        errors.push_back(PairedAfterWithdrawal{round, enrolment.participant, *enrolment.withdrawal_round});
}

// The enrolment must be the one of the record's participant, which the caller looks up first; some
// violations below take the identifier from the record and others from the enrolment.
void check_record_window(RoundNumber round, const domain::participation::ParticipationRecord& record,
                         const snapshot::Enrolment& enrolment, std::vector<SnapshotError>& errors) {
    switch (record.kind.kind()) {
        case ParticipationKind::Kind::PairingAllocatedBye:
        case ParticipationKind::Kind::RequestedBye:
        case ParticipationKind::Kind::Absence:
            check_takes_part(round, enrolment, errors);
            return;
        case ParticipationKind::Kind::NotYetEntered:
            // With entry round 3, such a record fits rounds 1 and 2 and is reported from round 3
            // on, exactly where taking part becomes allowed.
            if (round >= enrolment.entry_round)
                errors.push_back(NotYetEnteredAfterEntry{round, record.participant, enrolment.entry_round});
            return;
        case ParticipationKind::Kind::Withdrawn:
            // The opposite of the upper bound in check_takes_part: with withdrawal round 4 the
            // record is reported in round 3 and accepted from round 4. Without a withdrawal round
            // it fits nowhere, and the short circuit keeps the empty optional from being read.
            if (!enrolment.withdrawal_round || round < *enrolment.withdrawal_round)
                errors.push_back(WithdrawnBeforeWithdrawal{round, record.participant});
            return;
        case ParticipationKind::Kind::Other:
            return;
    }
}

}  // namespace quorvane_core::state::consistency

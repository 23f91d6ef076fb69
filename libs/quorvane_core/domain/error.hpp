/*
 * Gives each way a domain value can be refused its own small struct and joins them in DomainError,
 * the error type the checks and make functions return. The structs share one shape: a code, a
 * message and a list of arguments, which is empty except for the duplicate participant. Equality
 * compares fields, so two errors of the same struct without fields are equal.
 */
#pragma once

// The one error type of the kernel's value types: identifiers, round numbers, points, result
// codes, outcomes and encounters. Messages carry no code prefix.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_core::domain::error {

using arguments::Argument;

/// The three identifier types, in this order.
enum class IdentifierKind : std::uint8_t { Tournament, Participant, Encounter };

// The lower-case noun that opens the message of InvalidIdentifier.
std::string_view word(IdentifierKind kind);

// Returned by the three identifier make functions for 0. The kind picks both the code and the
// first word of the message: Participant gives DOM_INVALID_PARTICIPANT_ID and "participant
// identifier must be positive".
struct InvalidIdentifier {
    IdentifierKind kind;
    std::string_view code() const;
    std::string message() const;
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidIdentifier&) const = default;
};

// The refused number is not kept, so the message can only state the rule.
struct InvalidRoundNumber {
    std::string_view code() const { return "DOM_INVALID_ROUND_NUMBER"; }
    std::string message() const { return "round numbers start at 1"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRoundNumber&) const = default;
};

// Returned by PairingNumber::make for 0. It is a case of its own and not an IdentifierKind, so
// code that handles InvalidIdentifier does not cover it.
struct InvalidPairingNumber {
    std::string_view code() const { return "DOM_INVALID_PAIRING_NUMBER"; }
    std::string message() const { return "pairing numbers must be positive"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidPairingNumber&) const = default;
};

// Concerns the range of round numbers, while InvalidRoundNumber concerns their start at 1.
struct RoundNumberOverflow {
    std::string_view code() const { return "DOM_ROUND_NUMBER_OVERFLOW"; }
    std::string message() const { return "round number out of range"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const RoundNumberOverflow&) const = default;
};

// Kept apart from PointsOverflow: a fraction over zero has no value at all, whereas an overflow is
// a value that does not fit.
struct ZeroPointsDenominator {
    std::string_view code() const { return "DOM_POINTS_ZERO_DENOMINATOR"; }
    std::string message() const { return "points denominator must not be zero"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const ZeroPointsDenominator&) const = default;
};

struct PointsOverflow {
    std::string_view code() const { return "DOM_POINTS_OVERFLOW"; }
    std::string message() const { return "points value out of range"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const PointsOverflow&) const = default;
};

// One case stands for a bad length and a bad character alike, so the error does not tell which it
// was. By the stated rule an empty code, one of 65 characters and one with a capital letter are
// all refused.
struct InvalidResultCode {
    std::string_view code() const { return "DOM_INVALID_RESULT_CODE"; }
    std::string message() const {
        return "result code must be 1 to 64 characters from a-z, 0-9, '_', '.', ':', '-'";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidResultCode&) const = default;
};

// Returned by check_seat_participants for zero or one seat, before it looks for duplicates.
struct EncounterTooFewParticipants {
    std::string_view code() const { return "DOM_ENCOUNTER_TOO_FEW_PARTICIPANTS"; }
    std::string message() const { return "an encounter needs at least two participants"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const EncounterTooFewParticipants&) const = default;
};

// Holds a plain integer and not a ParticipantId, because ids.hpp includes this header and
// including it back would make a cycle.
struct DuplicateEncounterParticipant {
    std::uint64_t participant;  // only the identifier; the application adds pairing number and name
    std::string_view code() const { return "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT"; }
    std::string message() const;
    // Hands over the number by name, so a reader of the error need not parse it out of the
    // message.
    std::vector<Argument> arguments() const { return {Argument::participant("participant", participant)}; }
    bool operator==(const DuplicateEncounterParticipant&) const = default;
};

// A rule about one side's own outcome, which check_outcomes does not test. Where it holds, each
// forfeit win also counts as a nominal win there.
struct ForfeitWinNotWin {
    std::string_view code() const { return "DOM_RESULT_FORFEIT_WIN_NOT_WIN"; }
    std::string message() const { return "a forfeit win must have the nominal outcome win"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const ForfeitWinNotWin&) const = default;
};

// Also about a single side: its nominal outcome has to agree with its absence. check_outcomes does
// not test this either.
struct AbsentSideNotLoss {
    std::string_view code() const { return "DOM_RESULT_ABSENT_SIDE_NOT_LOSS"; }
    std::string message() const { return "a side that did not appear must have the nominal outcome loss"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const AbsentSideNotLoss&) const = default;
};

// The rule bars only awards above zero, so it leaves zero points open to an absent side.
struct AbsentSidePositiveAward {
    std::string_view code() const { return "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD"; }
    std::string message() const { return "a side that did not appear cannot be awarded positive points"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const AbsentSidePositiveAward&) const = default;
};

// Returned when exactly one outcome is Played. No Played side at all passes this test, as do two
// or more.
struct LonePlayedParticipant {
    std::string_view code() const { return "DOM_RESULT_LONE_PLAYED_PARTICIPANT"; }
    std::string message() const { return "a game cannot be played by a single participant"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const LonePlayedParticipant&) const = default;
};

// With one forfeit win beside one Played side, LonePlayedParticipant is returned instead, since
// that test comes first.
struct ForfeitWinWithoutAbsentSide {
    std::string_view code() const { return "DOM_RESULT_FORFEIT_WIN_WITHOUT_ABSENT_SIDE"; }
    std::string message() const { return "a forfeit win needs a side that did not appear"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const ForfeitWinWithoutAbsentSide&) const = default;
};

// Returned when the Unplayed count lies strictly between zero and the number of outcomes; with two
// sides, that means exactly one.
struct MixedUnplayed {
    std::string_view code() const { return "DOM_RESULT_MIXED_UNPLAYED"; }
    std::string message() const { return "an unplayed encounter must be unplayed for every participant"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const MixedUnplayed&) const = default;
};

// The last rule check_outcomes tests, so it is reported only when the earlier ones hold. An
// encounter without a winner passes.
struct MultipleWins {
    std::string_view code() const { return "DOM_RESULT_MULTIPLE_WINS"; }
    std::string message() const { return "at most one participant of an encounter can win"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const MultipleWins&) const = default;
};

// A new error struct has to join this list before a function returning DomainError can fail with
// it. The inherited constructors are those of ErrorCases.
class DomainError
    : public ErrorCases<InvalidIdentifier, InvalidRoundNumber, InvalidPairingNumber, RoundNumberOverflow,
                        ZeroPointsDenominator, PointsOverflow, InvalidResultCode, EncounterTooFewParticipants,
                        DuplicateEncounterParticipant, ForfeitWinNotWin, AbsentSideNotLoss, AbsentSidePositiveAward,
                        LonePlayedParticipant, ForfeitWinWithoutAbsentSide, MixedUnplayed, MultipleWins> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::domain::error

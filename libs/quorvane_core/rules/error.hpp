/*
 * Defines the failures of the rules code as one small struct per case, gathered into a single
 * RulesetError. The cases share one shape: code() gives a stable identifier, message() a sentence
 * for people, arguments() the values behind that sentence, and a defaulted equality compares the
 * fields. A function that fails builds the case that fits and passes it to fail(), and its Result
 * carries it as a RulesetError. Cases with fields hold strings of their own or an enum, so they do
 * not depend on the text that was rejected.
 */
#pragma once

// The one error type of rulesets, the registry and versions. Messages carry no code prefix; the
// printed form is the message alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_core::rules::error {

using arguments::Argument;

/// The departures from the absolute criteria C1, C2 and C3 that a relaxation may permit.
enum class DepartureKind : std::uint8_t { RepeatedGame = 0, IneligibleBye = 1, ColourConflict = 2 };

/// "REPEATED_GAME", "INELIGIBLE_BYE", "COLOUR_CONFLICT".
std::string_view name(DepartureKind kind);

// Has no fields, so the rejected text is not reported and two values of this case always compare
// equal. The same holds for the other cases without fields.
struct InvalidPairingSystemId {
    std::string_view code() const { return "RSL_INVALID_PAIRING_SYSTEM_ID"; }
    std::string message() const {
        return "pairing system identifier must be `authority:name`, each of a-z, 0-9 and '_' starting with a letter";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidPairingSystemId&) const = default;
};

// Given by RulesetRegistry::resolve before it searches, when the text does not have the right
// form. For example, "fide:dutch" fails because no ':' and version follow the name.
struct InvalidRulesetId {
    std::string_view code() const { return "RSL_INVALID_RULESET_ID"; }
    std::string message() const {
        return "ruleset identifier must be `authority:name:version`, for example `fide:dutch:2026-02-01`";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRulesetId&) const = default;
};

// The version part of a ruleset identifier obeys this same rule in is_valid_ruleset_id, but a
// breach found there makes resolve report InvalidRulesetId instead.
struct InvalidRulesetVersion {
    std::string_view code() const { return "RSL_INVALID_RULESET_VERSION"; }
    std::string message() const { return "ruleset version must be a-z or 0-9 followed by a-z, 0-9, '.', '_' or '-'"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRulesetVersion&) const = default;
};

// The second failure of resolve: the text is well formed, but no registered identifier equals it.
// The comparison covers the whole text, so a known authority and name with an unregistered version
// also ends here.
struct UnknownRulesetName {
    std::string_view code() const { return "RSL_UNKNOWN_RULESET_NAME"; }
    std::string message() const { return "the registry knows no ruleset of this name"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const UnknownRulesetName&) const = default;
};

// Given by RulesetRegistry::entry, which starts from a RulesetId and not from text. Holding an
// identifier does not prove that this particular registry has an entry for it.
struct UnregisteredRuleset {
    std::string ruleset;  // the printed identifier
    std::string_view code() const { return "RSL_UNREGISTERED_RULESET"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("ruleset", ruleset)}; }
    bool operator==(const UnregisteredRuleset&) const = default;
};

// Given by register_ruleset when the identifier is taken and the new definition is not identical.
// A different state type is enough, even if the content compares equal; the existing entry stays
// as it was.
struct ConflictingRegistration {
    std::string ruleset;  // the printed identifier
    std::string_view code() const { return "RSL_CONFLICTING_REGISTRATION"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("ruleset", ruleset)}; }
    bool operator==(const ConflictingRegistration&) const = default;
};

// Given by Entry::definition<S>() when the stored std::any does not hold a RulesetDefinition<S>.
// It concerns reading an entry back, whereas a differing state type at registration is a
// ConflictingRegistration.
struct StateTypeMismatch {
    std::string ruleset;  // the printed identifier
    std::string_view code() const { return "RSL_STATE_TYPE_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("ruleset", ruleset)}; }
    bool operator==(const StateTypeMismatch&) const = default;
};

// Two hexadecimal digits make one byte, so 64 digits fill the 32 bytes of
// DocumentReference::digest.
struct InvalidDigest {
    std::string_view code() const { return "RSL_INVALID_DIGEST"; }
    std::string message() const { return "SHA-256 digest must be 64 lowercase hexadecimal digits"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidDigest&) const = default;
};

struct EmptyManifest {
    std::string_view code() const { return "RSL_EMPTY_MANIFEST"; }
    std::string message() const { return "a manifest must list a document"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const EmptyManifest&) const = default;
};

struct InvalidDocument {
    std::string_view code() const { return "RSL_INVALID_DOCUMENT"; }
    std::string message() const {
        return "manifest location and document code, title and file must be non-empty printable ASCII";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidDocument&) const = default;
};

struct DuplicateDocument {
    std::string name;  // the repeated document name
    std::string_view code() const { return "RSL_DUPLICATE_DOCUMENT"; }
    std::string message() const;
    std::vector<Argument> arguments() const { return {Argument::text("name", name)}; }
    bool operator==(const DuplicateDocument&) const = default;
};

// By this rule "quorvane.tiebreak.canonical-sha256" passes with three segments, while "quorvane"
// alone fails for want of a second.
struct InvalidPolicyId {
    std::string_view code() const { return "RSL_INVALID_POLICY_ID"; }
    std::string message() const {
        return "implementation policy identifier must be at least two dot-separated segments of a-z, 0-9, '_' "
               "and '-', each starting with a letter";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidPolicyId&) const = default;
};

// ImplementationPolicyVersion::make gives this for 0, the one value of its unsigned parameter that
// it refuses.
struct InvalidPolicyVersion {
    std::string_view code() const { return "RSL_INVALID_POLICY_VERSION"; }
    std::string message() const { return "implementation policy versions start at 1"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidPolicyVersion&) const = default;
};

// EngineVersion::parse uses this one case for a missing part, a leading zero, a stray character
// and a number beyond 32 bits alike.
struct InvalidEngineVersion {
    std::string_view code() const { return "RSL_INVALID_ENGINE_VERSION"; }
    std::string message() const { return "engine version must be MAJOR.MINOR.PATCH"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidEngineVersion&) const = default;
};

// An empty segment also counts as invalid, so "a..b" is refused although each of its characters is
// allowed.
struct InvalidSourceRevision {
    std::string_view code() const { return "RSL_INVALID_SOURCE_REVISION"; }
    std::string message() const {
        return "source revision must be 1 to 64 characters: dot-separated identifiers of 0-9, A-Z, a-z and '-'";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidSourceRevision&) const = default;
};

// Keeps the kind so that the caller can tell which limit was zero. For RepeatedGame the message
// says REPEATED_GAME and the argument carries "repeated_game". Permitting none is expressed by
// omitting the kind, never by a maximum of 0.
struct RelaxationZeroMaximum {
    DepartureKind kind;
    std::string_view code() const { return "RSL_RELAXATION_ZERO_MAXIMUM"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RelaxationZeroMaximum&) const = default;
};

struct RelaxationEmptyProfile {
    std::string_view code() const { return "RSL_RELAXATION_EMPTY_PROFILE"; }
    std::string message() const { return "a relaxation profile must permit at least one kind"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const RelaxationEmptyProfile&) const = default;
};

// The example in the message leaves C2 out, which is how a profile permits no departure of that
// kind.
struct InvalidRelaxationProfile {
    std::string_view code() const { return "RSL_INVALID_RELAXATION_PROFILE"; }
    std::string message() const {
        return "a relaxation profile must be written in its canonical form, for example "
               "`brenmoor.relaxation.v1;C1=2;C3=*`";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRelaxationProfile&) const = default;
};

// A new case must be added to this list before a RulesetError can hold it. The inherited
// constructors let a RulesetError be built the way ErrorCases is.
class RulesetError
    : public ErrorCases<InvalidPairingSystemId, InvalidRulesetId, InvalidRulesetVersion, UnknownRulesetName,
                        UnregisteredRuleset, ConflictingRegistration, StateTypeMismatch, InvalidDigest, EmptyManifest,
                        InvalidDocument, DuplicateDocument, InvalidPolicyId, InvalidPolicyVersion,
                        InvalidEngineVersion, InvalidSourceRevision, RelaxationZeroMaximum, RelaxationEmptyProfile,
                        InvalidRelaxationProfile> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::rules::error

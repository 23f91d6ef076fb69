/*
 * Describes the ways a configuration, its schema or an access to it can fail, as small structs
 * joined into one class. Code that finds a failure builds the matching struct and passes it to
 * `fail`, as the schema and `ValueType::check` do, and the caller receives it as a
 * ConfigurationError inside a Result. A struct that concerns a parameter holds a ParameterId,
 * which only refers to text, so that text must outlive the error.
 */
#pragma once

// The one error type of configurations, their schemas and their access. Messages carry no code
// prefix; the printed form is the message alone.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::rules::config::error {

using arguments::Argument;
using parameter::ParameterId;
using parameter::Scope;
using parameter::ValueSource;

struct InvalidParameterId {
    std::string_view code() const { return "CFG_INVALID_PARAMETER_ID"; }
    std::string message() const {
        return "parameter identifier must be at least two dot-separated segments of a-z, 0-9 and '_', "
               "each starting with a letter";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidParameterId&) const = default;
};

// Carries no name, unlike UndefinedParameter, which needs a ParameterId to exist already.
struct UnknownParameterName {
    std::string_view code() const { return "CFG_UNKNOWN_PARAMETER_NAME"; }
    std::string message() const { return "the schema defines no parameter of this name"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const UnknownParameterName&) const = default;
};

// Raised by the schema's lookup before scopes are compared. As no definition was found, it carries
// the identifier the caller passed, where later checks use the definition's own.
struct UndefinedParameter {
    ParameterId parameter;
    std::string_view code() const { return "CFG_UNDEFINED_PARAMETER"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UndefinedParameter&) const = default;
};

// Raised by `make` while it fills its map, before any definition is validated. For the identifiers
// a.b, c.d, a.b the third insertion fails and a.b is named.
struct DuplicateParameter {
    ParameterId parameter;
    std::string_view code() const { return "CFG_DUPLICATE_PARAMETER"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DuplicateParameter&) const = default;
};

// `ValueType::is_valid` accepts an integer type whose minimum exceeds its maximum, so validating a
// schema does not raise this case.
struct InvalidIntegerRange {
    std::string_view code() const { return "CFG_INVALID_INTEGER_RANGE"; }
    std::string message() const { return "integer range minimum exceeds its maximum"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidIntegerRange&) const = default;
};

// Concerns choice types alone: no options, a malformed option or a repeated one. The other types
// pass `is_valid` unconditionally.
struct InvalidValueType {
    ParameterId parameter;
    std::string_view code() const { return "CFG_INVALID_VALUE_TYPE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidValueType&) const = default;
};

// Covers several causes: a source other than RulesetDerived or ImplementationDefault, a fixed
// value that fails its type's check (this case replaces the more specific error), or a reference
// to a parameter that is undefined, not tournament-scoped or of a different value type.
struct InvalidDefault {
    ParameterId parameter;
    std::string_view code() const { return "CFG_INVALID_DEFAULT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidDefault&) const = default;
};

struct DefaultCycle {
    ParameterId parameter;
    std::string_view code() const { return "CFG_DEFAULT_CYCLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DefaultCycle&) const = default;
};

// Raised for an `Always` or `When` condition on a definition whose scope is not Tournament; an
// `Unspecified` condition goes with any scope.
struct ApplicabilityScopeMismatch {
    ParameterId parameter;
    std::string_view code() const { return "CFG_APPLICABILITY_SCOPE_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ApplicabilityScopeMismatch&) const = default;
};

// Decided by variant position alone, before bounds or options are looked at. An integer given for
// a Points type lands here and is not converted.
struct ValueTypeMismatch {
    ParameterId parameter;
    std::string_view code() const { return "CFG_VALUE_TYPE_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ValueTypeMismatch&) const = default;
};

// Both bounds belong to the range: for 1 to 9, the values 0 and 10 are refused while 1 and 9 pass.
struct ValueOutOfRange {
    ParameterId parameter;
    std::string_view code() const { return "CFG_VALUE_OUT_OF_RANGE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ValueOutOfRange&) const = default;
};

// Options are compared byte for byte, so "White" is unknown to a type that offers "white".
struct UnknownChoice {
    ParameterId parameter;
    std::string_view code() const { return "CFG_UNKNOWN_CHOICE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownChoice&) const = default;
};

/// A parameter used at a scope key of another kind than its definition's scope.
struct ScopeMismatch {
    ParameterId parameter;
    Scope expected;  // the definition's scope
    Scope actual;    // the kind of the key that was used
    std::string_view code() const { return "CFG_SCOPE_MISMATCH"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ScopeMismatch&) const = default;
};

// The last check of `check_value`, so when it is raised there the scope and the value's type have
// already passed.
struct SourceNotAllowed {
    ParameterId parameter;
    ValueSource source;
    std::string_view code() const { return "CFG_SOURCE_NOT_ALLOWED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const SourceNotAllowed&) const = default;
};

struct RandomValueWithoutEvent {
    ParameterId parameter;
    std::string_view code() const { return "CFG_RANDOM_VALUE_WITHOUT_EVENT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RandomValueWithoutEvent&) const = default;
};

struct AlreadySet {
    ParameterId parameter;
    parameter::ScopeKey at;
    std::string_view code() const { return "CFG_ALREADY_SET"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AlreadySet&) const = default;
};

struct InvalidRandomMethod {
    std::string_view code() const { return "CFG_INVALID_RANDOM_METHOD"; }
    std::string message() const {
        return "random method must be 1 to 64 characters from a-z, 0-9, '_', '.', ':', '-'";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidRandomMethod&) const = default;
};

// Inherits the constructors of ErrorCases and adds no state of its own. A case struct has to be in
// this list before functions returning this error type can pass it to `fail`.
class ConfigurationError
    : public ErrorCases<InvalidParameterId, UnknownParameterName, UndefinedParameter, DuplicateParameter,
                        InvalidIntegerRange, InvalidValueType, InvalidDefault, DefaultCycle,
                        ApplicabilityScopeMismatch, ValueTypeMismatch, ValueOutOfRange, UnknownChoice, ScopeMismatch,
                        SourceNotAllowed, RandomValueWithoutEvent, AlreadySet, InvalidRandomMethod> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::rules::config::error

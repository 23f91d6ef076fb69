/*
 * Turns each configuration error into a readable sentence and a list of arguments. Most cases
 * concern one parameter and share a helper for their arguments; a wrong scope, a refused source
 * and an occupied key carry further details and build their own lists. Sentences use display
 * names, while arguments use keywords, so the wording can change without touching the arguments.
 */
#include "quorvane_core/rules/config/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::rules::config::error {

namespace {

// Uses the same "parameter" key as the longer lists below, so the parameter is found under one key
// whichever error occurred.
std::vector<Argument> naming(ParameterId parameter) {
    return {Argument::parameter("parameter", parameter.text())};
}

}  // namespace

std::string UndefinedParameter::message() const {
    return fmt::format("parameter {} is not defined by the schema", parameter.text());
}
std::vector<Argument> UndefinedParameter::arguments() const { return naming(parameter); }

std::string DuplicateParameter::message() const {
    return fmt::format("parameter {} is defined more than once", parameter.text());
}
std::vector<Argument> DuplicateParameter::arguments() const { return naming(parameter); }

std::string InvalidValueType::message() const {
    return fmt::format("parameter {} has an invalid value type", parameter.text());
}
std::vector<Argument> InvalidValueType::arguments() const { return naming(parameter); }

std::string InvalidDefault::message() const {
    return fmt::format("parameter {} has an invalid default", parameter.text());
}
std::vector<Argument> InvalidDefault::arguments() const { return naming(parameter); }

// Names a single parameter even when the cycle runs through others, as when A defaults to B and B
// to A.
std::string DefaultCycle::message() const {
    return fmt::format("the default of parameter {} depends on itself", parameter.text());
}
std::vector<Argument> DefaultCycle::arguments() const { return naming(parameter); }

std::string ApplicabilityScopeMismatch::message() const {
    return fmt::format("the applicability condition of parameter {} does not fit its scope", parameter.text());
}
std::vector<Argument> ApplicabilityScopeMismatch::arguments() const { return naming(parameter); }

std::string ValueTypeMismatch::message() const {
    return fmt::format("value has the wrong type for parameter {}", parameter.text());
}
std::vector<Argument> ValueTypeMismatch::arguments() const { return naming(parameter); }

std::string ValueOutOfRange::message() const {
    return fmt::format("value is out of range for parameter {}", parameter.text());
}
std::vector<Argument> ValueOutOfRange::arguments() const { return naming(parameter); }

std::string UnknownChoice::message() const {
    return fmt::format("value is not an option of parameter {}", parameter.text());
}
std::vector<Argument> UnknownChoice::arguments() const { return naming(parameter); }

// The expected scope comes first; swapping the two would reverse what the sentence says.
std::string ScopeMismatch::message() const {
    return fmt::format("parameter {} has scope {}, not {}", parameter.text(), parameter::name(expected),
                       parameter::name(actual));
}
// Each keyword travels with the full set of scope keywords it belongs to.
std::vector<Argument> ScopeMismatch::arguments() const {
    return {Argument::parameter("parameter", parameter.text()),
            Argument::keyword("expected", parameter::keyword(expected), parameter::scope_keywords()),
            Argument::keyword("actual", parameter::keyword(actual), parameter::scope_keywords())};
}

std::string SourceNotAllowed::message() const {
    return fmt::format("parameter {} does not accept values with source {}", parameter.text(),
                       parameter::name(source));
}
// The keyword set must match the kind of value: sources here, not scopes.
std::vector<Argument> SourceNotAllowed::arguments() const {
    return {Argument::parameter("parameter", parameter.text()),
            Argument::keyword("source", parameter::keyword(source), parameter::source_keywords())};
}

// The sentence points to record_random_event, which stores the value and its event together.
std::string RandomValueWithoutEvent::message() const {
    return fmt::format("a random value for parameter {} must be recorded as a random event", parameter.text());
}
std::vector<Argument> RandomValueWithoutEvent::arguments() const { return naming(parameter); }

// Names the scope key too, because insert refuses only the exact pair: a parameter set at one key
// can still be set at another.
std::string AlreadySet::message() const {
    return fmt::format("parameter {} already has a value at {}", parameter.text(), at.display());
}
// The key is passed as plain text in the same display form as the sentence, so both show the same
// place.
std::vector<Argument> AlreadySet::arguments() const {
    return {Argument::parameter("parameter", parameter.text()), Argument::text("at", at.display())};
}

}  // namespace quorvane_core::rules::config::error

#pragma once

// Why a proposed round could not be judged at all. Findings are never errors: an error means
// the validation could not reach a verdict, and, like the round driver does for a round it
// cannot pair, the validation says whose fault that is. A problem of the tournament's data or
// configuration (a parameter missing or of the wrong type, an earlier game without a result, a
// score that overflows, a round after the declared number of rounds) is invalid input, which
// the arbiter can correct; every other error means that the engine contradicts itself or that
// the engine's pairing handed in does not belong to the round, a defect of the engine. Either
// case carries the Dutch error unchanged, so its code, message and arguments are the engine's.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::error {

using arguments::Argument;
using fide_dutch::error::DutchError;

/// The tournament's data or configuration cannot be validated from as they stand.
struct InvalidInput {
    DutchError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const InvalidInput&) const = default;
};

/// The engine contradicts itself, or the engine's pairing is not one of the round.
struct EngineDefect {
    DutchError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const EngineDefect&) const = default;
};

class ValidationError : public ErrorCases<InvalidInput, EngineDefect> {
public:
    using ErrorCases::ErrorCases;

    /// The printed form is the Dutch error's message.
    std::string display() const { return message(); }
};

/// A failed reading of the tournament's data or configuration.
template <class T, class E>
Result<T, ValidationError> as_input(Result<T, E> read) {
    if (!read.ok()) return fail(InvalidInput{DutchError(std::move(read).error())});
    return std::move(read).value();
}
template <class E>
Result<void, ValidationError> as_input(Result<void, E> read) {
    if (!read.ok()) return fail(InvalidInput{DutchError(std::move(read).error())});
    return {};
}

/// A failed step of the engine's own judgement.
template <class T>
Result<T, ValidationError> as_defect(Result<T, DutchError> step) {
    if (!step.ok()) return fail(EngineDefect{std::move(step).error()});
    return std::move(step).value();
}
inline Result<void, ValidationError> as_defect(Result<void, DutchError> step) {
    if (!step.ok()) return fail(EngineDefect{std::move(step).error()});
    return {};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::error

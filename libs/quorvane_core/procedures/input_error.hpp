#pragma once

// A problem of the facts a round is paired from. Such problems are results of pairing (status
// invalid input), not errors of the call.

#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/domain/error.hpp"

namespace quorvane_core::procedures::input_error {

using arguments::Argument;

class InputError {
public:
    InputError(std::string_view code, std::string message, std::vector<Argument> arguments)
        : message_(std::move(message)), arguments_(std::move(arguments)), code_(code) {}

    /// The snapshot names another ruleset than the one the engine pairs under.
    static InputError ruleset_mismatch(std::string_view expected, std::string_view found);
    /// A domain error of the snapshot, with its code, message and arguments.
    static InputError from(const domain::error::DomainError& error);

    std::string_view code() const { return code_; }
    const std::string& message() const { return message_; }
    /// A copy of the list.
    std::vector<Argument> arguments() const { return arguments_; }
    std::string display() const { return message_; }

    bool operator==(const InputError&) const = default;

private:
    std::string message_;
    std::vector<Argument> arguments_;
    std::string_view code_;
};

}  // namespace quorvane_core::procedures::input_error

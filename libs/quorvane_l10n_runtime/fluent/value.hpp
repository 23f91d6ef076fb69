#pragma once

// The values a pattern's placeables resolve to: texts and numbers. A number keeps a 64-bit
// integer exactly when it was given one, so that a count beyond 2^53 still prints digit for
// digit; any other number is a double.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace quorvane_l10n_runtime::fluent::value {

class Number {
public:
    static Number of(double value) { return Number(value, std::nullopt); }
    static Number of(std::int64_t value) { return Number(static_cast<double>(value), value); }

    /// The value as a double (rounded to the nearest double for a wide integer).
    double value() const { return value_; }
    /// The integer the number was made from, exactly; none for a number made from a double.
    std::optional<std::int64_t> integer() const { return integer_; }

    /// The default form: an integer in decimal; a double in the shortest fixed-point decimal that
    /// reads back as the same double, without exponent ("3", "0.1", "-2.5").
    std::string display() const;

private:
    Number(double value, std::optional<std::int64_t> integer) : value_(value), integer_(integer) {}
    double value_;
    std::optional<std::int64_t> integer_;
};

using Value = std::variant<std::string, Number>;

/// The text a value is written as in a message.
std::string as_text(const Value& value);

/// What a function answers: its value, or none when it cannot take the arguments it was given
/// (the call is then reported as an error of the message).
using FunctionResult = std::optional<Value>;

}  // namespace quorvane_l10n_runtime::fluent::value

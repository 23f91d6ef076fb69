#pragma once

// The JSON value of the command channel: the arguments the page sends, parsed once per request.
// An object keeps its members ordered by key, ascending byte by byte, and a key the text repeats
// keeps its last value, so readers examine members in key order whatever order the page wrote
// them in. A number written with a fraction or an exponent is a floating-point number even when
// its value is whole ("2.0", "1e3"); the others are integers, signed when negative.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvane_core/base/result.hpp"

namespace quorvane_app::wire::value {

using Json = nlohmann::json;

/// Why a text is not JSON: a sentence naming the byte where reading stopped.
struct ParseError {
    std::string text;
};

/// The value of a JSON text, or why the text is not one.
quorvane_core::Result<Json, ParseError> parse(std::string_view text);

/// A found value as the failure texts describe it: "null", "boolean `true`", "integer `-1`",
/// "floating point `9.5`", "string \"x\"", "sequence" or "map".
std::string describe(const Json& value);

/// A floating-point number in its shortest decimal form that reads back as the same number,
/// without an exponent and with ".0" when it has no fraction ("9.5", "2.0", "1000.0").
std::string decimal(double number);

/// Accepted names in a failure text, in the order given: "`a`", "`a` or `b`", "one of `a`, `b`,
/// `c`".
std::string name_list(const std::vector<std::string_view>& names);

}  // namespace quorvane_app::wire::value

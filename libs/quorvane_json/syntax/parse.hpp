#pragma once

// The strict JSON parser (RFC 8259). It accepts exactly the grammar and nothing around it:
//
//   - white space between tokens is space, tab, line feed and carriage return only; a byte-order
//     mark or any other character before the value is an error at line 1, column 1;
//   - the text is UTF-8 and every string is checked strictly: overlong forms, surrogates, code
//     points above U+10FFFF and stray continuation bytes are errors, and so is an escape \u for
//     an unpaired surrogate; control characters U+0000 to U+001F must be escaped;
//   - a number without fraction or exponent that fits a signed or an unsigned 64-bit integer is
//     an integer (-0 is the integer 0); every other number is a double, and one too large for a
//     double (1e400) is an error; numbers too small for a double read as 0;
//   - arrays and objects nest at most `kMaxDepth` (127) deep; the parser keeps its own stack and
//     never recurses.
//
// Repeated keys are kept, in text order, for the record readers to refuse.

#include <cstddef>
#include <string>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_json::syntax {

/// Why a text is not JSON: the description ("expected `,` or `}`"), and the offset and position
/// of the character where the parser stopped (the text's end for a text cut short).
struct SyntaxError {
    std::string description;
    std::size_t offset;
    Position position;
    bool operator==(const SyntaxError&) const = default;
};

/// Parses the one value the text starts with, after optional white space. What follows the value
/// is left for the caller to judge: `Document::trailing` tells where anything other than white
/// space starts.
quorvane_core::Result<Document, SyntaxError> parse_value(std::string_view text);

/// Parses a whole text: one value with nothing but white space around it; anything after the
/// value is the error "trailing characters".
quorvane_core::Result<Document, SyntaxError> parse(std::string_view text);

}  // namespace quorvane_json::syntax

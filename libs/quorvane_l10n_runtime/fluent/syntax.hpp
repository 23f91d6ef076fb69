#pragma once

// A strict subset of the Fluent syntax for message catalogs, read line by line:
//
//     ### A resource comment, ## a group comment, # a comment ('#' signs, then a space or the end)
//     message-id = Text with { $variable }, { -term } and { FUNCTION($a, $b) } placeables
//     -term-id = A term's value, same pattern syntax
//
// Every entry is one line that starts in column 1: an identifier ([a-zA-Z][a-zA-Z0-9_-]*, a term's
// with a leading '-'), optional spaces, '=', optional spaces and a pattern that is not empty.
// Leading spaces of the pattern and its trailing spaces are not part of it. Text is any character
// but '{', '}' and the line end; lines end with LF or CR LF. A function's arguments are variables
// only (none is fine). Everything else Fluent has is refused, each with its line and column:
// patterns, attributes and variants on indented lines, select expressions, message references,
// literals, named arguments, term arguments and attributes, nested placeables. A blank line
// (spaces only) is ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"

namespace quorvane_l10n_runtime::fluent::syntax {

struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
struct VariableReference {
    std::string name;  // without the '$'
    bool operator==(const VariableReference&) const = default;
};
struct TermReference {
    std::string name;  // without the '-'
    bool operator==(const TermReference&) const = default;
};
struct FunctionCall {
    std::string name;
    std::vector<VariableReference> arguments;
    bool operator==(const FunctionCall&) const = default;
};

using Element = std::variant<Text, VariableReference, TermReference, FunctionCall>;
/// Text elements never stand side by side and are never empty.
using Pattern = std::vector<Element>;

/// A message or a term: its identifier (a term's without the '-') and its value.
struct Entry {
    std::string id;
    Pattern value;
    std::uint32_t line;
    bool operator==(const Entry&) const = default;
};

/// The entries of one catalog in file order, messages and terms apart.
struct Resource {
    std::vector<Entry> messages;
    std::vector<Entry> terms;
};

enum class Problem : std::uint8_t {
    InvalidUtf8,
    ExpectedEntry,
    BadComment,
    ExpectedEquals,
    MissingValue,
    IndentedLine,
    UnbalancedBrace,
    UnclosedPlaceable,
    SelectExpression,
    UnsupportedExpression,
};

/// What the parser refuses, and where: line and column are 1-based, the column counted in code
/// points.
struct ParseError {
    Problem problem;
    std::uint32_t line;
    std::uint32_t column;
    bool operator==(const ParseError&) const = default;
    /// "line 3, column 7: ..." with the problem's sentence.
    std::string message() const;
};

/// The resource, or every line's first problem (a refused line does not stop the lines after it
/// from being read).
quorvane_core::Result<Resource, std::vector<ParseError>> parse(std::string_view text);

}  // namespace quorvane_l10n_runtime::fluent::syntax

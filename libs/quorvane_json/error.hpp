#pragma once

// Every problem the JSON layer finds is a `FieldError`: where it lies in the text (a path), a
// fixed upper-case code, one English sentence and typed arguments for the user interface. A read
// or a conversion returns its problems as a `CodecError`, an ordered list of them.
//
// Paths name values from the top down: member keys joined by ".", array positions in brackets
// with nothing before them, the empty path for the whole text or section
// (`snapshot.rounds[2].encounters[0].seats[1].outcome`).
//
// `ReadFailure` is how the reader reports the one failure that ends a read (syntax or the record
// rules); the codec frame classifies it into a field error (codec.hpp).

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_json::error {

using quorvane_core::arguments::Argument;

// The codes of the JSON layer's own refusals.
inline constexpr std::string_view kSyntax = "JSN_SYNTAX";
inline constexpr std::string_view kMissingField = "JSN_MISSING_FIELD";
inline constexpr std::string_view kUnknownField = "JSN_UNKNOWN_FIELD";
inline constexpr std::string_view kUnknownVariant = "JSN_UNKNOWN_VARIANT";
inline constexpr std::string_view kInvalidType = "JSN_INVALID_TYPE";
inline constexpr std::string_view kInvalidValue = "JSN_INVALID_VALUE";
inline constexpr std::string_view kMissingSchemaVersion = "JSN_MISSING_SCHEMA_VERSION";
inline constexpr std::string_view kUnsupportedSchemaVersion = "JSN_UNSUPPORTED_SCHEMA_VERSION";

class FieldError {
public:
    /// A field error without arguments. A message that starts with this very code and ": " is
    /// stored without that start, so that no message repeats its code.
    FieldError(std::string path, std::string_view code, std::string_view message);

    /// JSN_MISSING_FIELD at the path, with the one text argument "field": the path's last member
    /// name (after its last ".", before its first "[").
    static FieldError missing_field(std::string path, std::string_view message);

    /// Any refusal of the engine, the service or the document layer, at the path: its code, its
    /// message and its arguments.
    template <quorvane_core::arguments::Refusal R>
    static FieldError of(std::string path, const R& refusal) {
        return FieldError(std::move(path), refusal.code(), refusal.message()).with_arguments(refusal.arguments());
    }
    /// The same error under another path.
    static FieldError of(std::string path, const FieldError& error);

    /// This error with its arguments replaced.
    FieldError with_arguments(std::vector<Argument> arguments) const&;
    FieldError with_arguments(std::vector<Argument> arguments) &&;

    const std::string& path() const { return path_; }
    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    const std::vector<Argument>& arguments() const { return arguments_; }

    /// "path: message [CODE]", "(document)" standing for the empty path.
    std::string display() const;

    /// By path, code and message byte by byte, then the arguments pair by pair (name, then
    /// value); a prefix comes first.
    std::strong_ordering operator<=>(const FieldError& other) const;
    bool operator==(const FieldError& other) const;

private:
    std::string path_;
    std::string code_;
    std::string message_;
    std::vector<Argument> arguments_;
};

/// The problems of a failed read or conversion, in the order their producer leaves them: a
/// reader that stops at its first problem gives one; a conversion that collects gives them
/// sorted, without repeats.
class CodecError {
public:
    CodecError() = default;
    CodecError(FieldError error) { errors_.push_back(std::move(error)); }
    explicit CodecError(std::vector<FieldError> errors) : errors_(std::move(errors)) {}

    const std::vector<FieldError>& errors() const { return errors_; }

    /// With exactly one field error, that error's arguments replaced; otherwise unchanged.
    CodecError with_arguments(std::vector<Argument> arguments) &&;

    /// Every error moved under a section: "section.path", or the section alone for an error at
    /// the empty path. Codes, messages, arguments and order stay.
    CodecError under(std::string_view section) const;

    /// The text form of each error, one per line, without a line feed after the last.
    std::string display() const;

    bool operator==(const CodecError&) const = default;

private:
    std::vector<FieldError> errors_;
};

/// The one failure that ends a read, as the reader reports it: the situation, the path of the
/// innermost value whose reading failed (already including the member for a missing one), a
/// description in words, the position where the reader noticed it, and the names it concerns.
struct ReadFailure {
    enum class Situation : std::uint8_t {
        /// The text is not JSON, nests too deep, or holds a number no double represents; also a
        /// record given as an array with more elements than members, a word given as neither a
        /// string nor an object, and trailing characters.
        Syntax,
        MissingField,
        UnknownField,
        UnknownVariant,
        /// A JSON type the value does not take.
        InvalidType,
        /// A member given twice in one object.
        RepeatedField,
        /// An integer beyond the range of its member.
        OutOfRange,
        /// Any other refusal of well-formed JSON (an array of the wrong length, a value matching
        /// none of its forms).
        InvalidValue,
    };

    Situation situation;
    std::string path;
    std::string description;
    std::optional<syntax::Position> position;
    /// The member name, word or integer the failure concerns.
    std::optional<std::string> field;
    /// The accepted words, in their declared order.
    std::vector<std::string> expected;

    bool operator==(const ReadFailure&) const = default;
};

/// The arguments a failure carries, in this order, each only when it applies: "line" and
/// "column" (capped at 4294967295; a column of 0 becomes 1), "field", "expected".
std::vector<Argument> parse_arguments(const ReadFailure& failure);

}  // namespace quorvane_json::error

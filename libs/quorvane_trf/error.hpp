#pragma once

// The lexical errors of TRF text: what the parser refuses in a file and the writer in a record,
// each naming a line and a column (both 1-based; the column counts characters). Every message
// starts "line {line}, column {column}: "; every argument list starts with `line` and `column`.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_trf::error {

using quorvane_core::arguments::Argument;

/// The field labels the parser and the writer name in their errors.
namespace label {
inline constexpr std::string_view kStartingRank = "starting rank";
inline constexpr std::string_view kSex = "sex";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kRating = "rating";
inline constexpr std::string_view kFederation = "federation";
inline constexpr std::string_view kFideNumber = "FIDE number";
inline constexpr std::string_view kBirthDate = "birth date";
inline constexpr std::string_view kPoints = "points";
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kOpponent = "opponent";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kByeType = "bye type";
inline constexpr std::string_view kByeRound = "bye round";
inline constexpr std::string_view kByeRecord = "bye record (240)";
inline constexpr std::string_view kTournamentRecord = "tournament record";
inline constexpr std::string_view kRecord = "record";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kNumberOfRounds = "number of rounds (142)";
inline constexpr std::string_view kInitialColour = "initial colour (152)";
inline constexpr std::string_view kScoringPointSystem = "scoring point system (162)";
}  // namespace label

/// The keyword that names a field label in the arguments; the label is compared exactly, and
/// any text that is not one of the labels gives "other".
std::string_view field_word(std::string_view label);
/// The allowed keywords of the `field` argument, "other" last.
std::span<const std::string_view> field_keywords();

/// The text in double quotes, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text);

/// Where a lexical error was found.
struct At {
    std::uint64_t line;
    std::uint64_t column;
    bool operator==(const At&) const = default;
};

namespace detail {

/// "line {line}, column {column}: " and the text.
std::string at_message(At at, std::string_view text);
/// `line` and `column`, then the case's own arguments.
std::vector<Argument> at_arguments(At at, std::vector<Argument> more = {});
/// "{field}: " and the text.
std::string field_text(std::string_view field, std::string_view text);
Argument field_argument(std::string_view field);

/// A case that names nothing but its position. `Kind` gives the code and the text.
template <class Kind>
struct PlainCase {
    At at;
    std::string_view code() const { return Kind::kCode; }
    std::string message() const { return at_message(at, Kind::kText); }
    std::vector<Argument> arguments() const { return at_arguments(at); }
    bool operator==(const PlainCase&) const = default;
};

/// A case that names a field by its label (static text, one of `label`).
template <class Kind>
struct FieldCase {
    At at;
    std::string_view field;
    std::string_view code() const { return Kind::kCode; }
    std::string message() const { return at_message(at, field_text(field, Kind::kText)); }
    std::vector<Argument> arguments() const { return at_arguments(at, {field_argument(field)}); }
    bool operator==(const FieldCase&) const = default;
};

#define QUORVANE_TRF_CASE_KIND(name, code_text, message_text)  \
    struct name {                                             \
        static constexpr std::string_view kCode = code_text;  \
        static constexpr std::string_view kText = message_text; \
    };
QUORVANE_TRF_CASE_KIND(BlankLineKind, "TRF_BLANK_LINE", "blank line")
QUORVANE_TRF_CASE_KIND(MissingSeparatorKind, "TRF_MISSING_SEPARATOR", "expected a blank after the record identifier")
QUORVANE_TRF_CASE_KIND(ExpectedBlankKind, "TRF_EXPECTED_BLANK", "expected a blank")
QUORVANE_TRF_CASE_KIND(InvalidNumberKind, "TRF_INVALID_NUMBER", "not a number")
QUORVANE_TRF_CASE_KIND(NumberOutOfRangeKind, "TRF_NUMBER_OUT_OF_RANGE", "number out of range")
QUORVANE_TRF_CASE_KIND(InvalidPointsKind, "TRF_INVALID_POINTS", "not a points value")
QUORVANE_TRF_CASE_KIND(InvalidColourKind, "TRF_INVALID_COLOUR", "colour must be w, b or -")
QUORVANE_TRF_CASE_KIND(InvalidResultKind, "TRF_INVALID_RESULT", "not a result code")
QUORVANE_TRF_CASE_KIND(InvalidCodeKind, "TRF_INVALID_CODE", "not an allowed code")
QUORVANE_TRF_CASE_KIND(MissingFieldKind, "TRF_MISSING_FIELD", "missing")
QUORVANE_TRF_CASE_KIND(PointsNotRepresentableKind, "TRF_POINTS_NOT_REPRESENTABLE",
                       "points cannot be written in four characters")
QUORVANE_TRF_CASE_KIND(ControlCharacterKind, "TRF_CONTROL_CHARACTER", "contains a control character")
#undef QUORVANE_TRF_CASE_KIND

}  // namespace detail

using BlankLine = detail::PlainCase<detail::BlankLineKind>;
using MissingSeparator = detail::PlainCase<detail::MissingSeparatorKind>;
using ExpectedBlank = detail::PlainCase<detail::ExpectedBlankKind>;
using InvalidColour = detail::PlainCase<detail::InvalidColourKind>;
using InvalidResult = detail::PlainCase<detail::InvalidResultKind>;
using InvalidNumber = detail::FieldCase<detail::InvalidNumberKind>;
using NumberOutOfRange = detail::FieldCase<detail::NumberOutOfRangeKind>;
using InvalidPoints = detail::FieldCase<detail::InvalidPointsKind>;
using InvalidCode = detail::FieldCase<detail::InvalidCodeKind>;
using MissingField = detail::FieldCase<detail::MissingFieldKind>;
using PointsNotRepresentable = detail::FieldCase<detail::PointsNotRepresentableKind>;
using ControlCharacter = detail::FieldCase<detail::ControlCharacterKind>;

struct UnknownRecord {
    At at;
    std::string identifier;  // as read, or the code of the record being written
    std::string_view code() const { return "TRF_UNKNOWN_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownRecord&) const = default;
};

struct FieldTooLong {
    At at;
    std::string_view field;
    std::uint64_t width;  // characters
    std::string_view code() const { return "TRF_FIELD_TOO_LONG"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const FieldTooLong&) const = default;
};

/// A text beyond the size limit of TRF text, found at the character that holds the first byte
/// past the limit. Refused before the text is cut into records, so that a huge input cannot
/// make the parser build a huge file, and by the writer, which never writes what the parser
/// refuses.
struct TextTooLarge {
    At at;
    std::uint64_t limit;  // bytes
    std::string_view code() const { return "TRF_TEXT_TOO_LARGE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TextTooLarge&) const = default;
};

class TrfError
    : public quorvane_core::ErrorCases<BlankLine, UnknownRecord, MissingSeparator, ExpectedBlank, InvalidNumber,
                                       NumberOutOfRange, InvalidPoints, InvalidColour, InvalidResult, InvalidCode,
                                       MissingField, FieldTooLong, PointsNotRepresentable, ControlCharacter,
                                       TextTooLarge> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
    std::uint64_t line() const { return position().line; }
    std::uint64_t column() const { return position().column; }

private:
    At position() const {
        return std::visit([](const auto& c) { return c.at; }, which());
    }
};

}  // namespace quorvane_trf::error

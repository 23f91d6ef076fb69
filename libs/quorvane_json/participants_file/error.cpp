/*
 * Words the refusals and findings of the participants-file import, as a message for people and as
 * named arguments for programs. Enumeration values become keywords by their position in the tables
 * below, and the table goes into the argument beside the word. Refusals derive message and
 * arguments from their own fields when asked, while the `Finding` functions build code, message
 * and arguments at once. These functions get line numbers and values rather than the row itself,
 * so an effect they state, such as "not selected", has to be carried out on the row by the caller.
 */
#include "quorvane_json/participants_file/error.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/participants_file/text.hpp"

namespace quorvane_json::participants_file::error {

namespace {

// The words of these tables stand in the order of the enumerators, because `entry` uses the value
// as index. A new enumerator needs its word at the same position and a larger array size; a size
// raised without a word would leave an empty one at the end.
constexpr std::array<std::string_view, 4> kBounds = {"file_size", "rows", "columns", "cell_length"};
constexpr std::array<std::string_view, 2> kMappingProblems = {"unknown_column", "repeated"};
constexpr std::array<std::string_view, 3> kRowProblems = {"quoting", "cells", "cell_length"};
constexpr std::array<std::string_view, 2> kDuplicateBy = {"fide_id", "name_and_birth_date"};
// Keywords use underscores, while the messages spell the same encodings with hyphens: "utf_32le"
// here, "utf-32le" in the text.
constexpr std::array<std::string_view, 2> kWideEncodings = {"utf_32le", "utf_32be"};
constexpr std::array<std::string_view, 6> kLineBreaks = {"carriage_return", "vertical_tab",   "form_feed",
                                                          "next_line",       "line_separator", "paragraph_separator"};
constexpr std::array<std::string_view, 3> kLikelyEncodings = {"windows_1250", "windows_1252", "unknown"};
constexpr std::array<std::string_view, 3> kEffects = {"not_added", "not_selected", "none"};

/// The character as a message names it.
std::string_view described(LineBreak character) {
    // The switch has no default, so a compiler can warn about an enumerator without a case. A
    // value outside the list falls through to the throw instead of leaving the function without a
    // result.
    switch (character) {
        case LineBreak::CarriageReturn: return "carriage return";
        case LineBreak::VerticalTab: return "vertical tab";
        case LineBreak::FormFeed: return "form feed";
        case LineBreak::NextLine: return "NEXT LINE (U+0085)";
        case LineBreak::LineSeparator: return "LINE SEPARATOR (U+2028)";
        case LineBreak::ParagraphSeparator: return "PARAGRAPH SEPARATOR (U+2029)";
    }
    throw quorvane_core::Defect("a line break outside its list");
}

// The array size is deduced, so one function serves tables of different lengths.
template <class Enum, std::size_t N>
std::string_view entry(const std::array<std::string_view, N>& words, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    // Reading past the table would be undefined behavior. With the two words of `kDuplicateBy`,
    // value 1 gives "name_and_birth_date" and value 2 throws; a negative value turns into a huge
    // index and throws too.
    if (index >= N) throw quorvane_core::Defect("a participants-file keyword outside its list");
    return words[index];
}

Argument line_argument(std::uint64_t line) { return Argument::count("line", line); }

/// The arguments of a finding about one cell: its line, its column, the field it is read as and its
/// text.
std::vector<Argument> cell_arguments(std::uint64_t line, std::uint64_t column, Field field, std::string_view cell) {
    // The cell is copied into a string of its own, so the argument does not depend on the text
    // that the view points to.
    return {line_argument(line), Argument::count("column", column),
            Argument::keyword("field", options::keyword(field), options::field_keywords()),
            Argument{"text", {quorvane_core::arguments::TextArgument{std::string(cell)}}}};
}

/// The arguments of a byte of the file read in an encoding.
std::vector<Argument> encoding_and_offset(Encoding encoding, std::uint64_t offset) {
    // Arguments take `options::argument_keyword` with its own list, whereas the messages print
    // `options::keyword`; word and list have to come from the same pair.
    return {Argument::keyword("encoding", options::argument_keyword(encoding), options::encoding_argument_keywords()),
            Argument::count("offset", offset)};
}

}  // namespace

// The enumeration's type picks the overload and with it the table. Where a word goes into an
// argument, the same table has to be passed beside it as the list of possible words.
std::string_view word(Bound bound) { return entry(kBounds, bound); }
std::string_view word(MappingProblem problem) { return entry(kMappingProblems, problem); }
std::string_view word(RowProblem problem) { return entry(kRowProblems, problem); }
std::string_view word(DuplicateBy by) { return entry(kDuplicateBy, by); }
std::string_view word(WideEncoding encoding) { return entry(kWideEncodings, encoding); }
std::string_view word(LineBreak character) { return entry(kLineBreaks, character); }
std::string_view word(LikelyEncoding encoding) { return entry(kLikelyEncodings, encoding); }
std::string_view word(Effect effect) { return entry(kEffects, effect); }

std::string TooLarge::message() const {
    switch (bound) {
        case Bound::FileSize: return fmt::format("the file is larger than {} bytes", limit);
        case Bound::Rows: return fmt::format("line {}: the file has more than {} rows", line, limit);
        case Bound::Columns: return fmt::format("line {} has more than {} cells", line, limit);
        case Bound::CellLength: return fmt::format("line {} has a cell longer than {} bytes", line, limit);
    }
    throw quorvane_core::Defect("a bound outside its list");
}

std::vector<Argument> TooLarge::arguments() const {
    // The arguments are the same three for each bound, so the line is included for `FileSize` too,
    // although that message names none.
    return {Argument::keyword("bound", word(bound), kBounds), Argument::count("limit", limit), line_argument(line)};
}

std::string EncodingRequired::message() const {
    // The offset points at the byte that breaks UTF-8, so the arbiter can look it up before naming
    // an encoding.
    return fmt::format("the file is not UTF-8 (byte {}) and has no byte-order mark; name its encoding", offset);
}

std::vector<Argument> EncodingRequired::arguments() const { return {Argument::count("offset", offset)}; }

std::string EncodingUnsupported::message() const {
    return fmt::format("the file begins with the byte-order mark of {}, an encoding that is not read",
                       encoding == WideEncoding::Utf32Le ? "utf-32le" : "utf-32be");
}

std::vector<Argument> EncodingUnsupported::arguments() const {
    return {Argument::keyword("encoding", word(encoding), kWideEncodings)};
}

std::string EncodingInvalid::message() const {
    return fmt::format("byte {} is not valid in the encoding {}", offset, options::keyword(encoding));
}

std::vector<Argument> EncodingInvalid::arguments() const { return encoding_and_offset(encoding, offset); }

std::string NulCharacter::message() const {
    // UTF-16 text read in a single-byte encoding or as UTF-8 shows up this way, since a plain
    // Latin letter there has a zero byte: "A" is 41 00 in little-endian order.
    return fmt::format("byte {} is a NUL, which no name holds: the file is likely in another encoding than {}", offset,
                       options::keyword(encoding));
}

std::vector<Argument> NulCharacter::arguments() const { return encoding_and_offset(encoding, offset); }

std::string HeaderQuoting::message() const {
    return fmt::format("line {}: a quoted cell of the header row does not end properly", line);
}

std::vector<Argument> HeaderQuoting::arguments() const { return {line_argument(line)}; }

std::string HeaderCarriageReturn::message() const {
    return fmt::format("line {}: a carriage return stands before the end of a line up to the header row; a file "
                       "whose lines end in carriage returns alone is not read",
                       line);
}

std::vector<Argument> HeaderCarriageReturn::arguments() const { return {line_argument(line)}; }

std::string HeaderLineBreak::message() const {
    // The message takes the readable name and the argument the keyword: `NextLine` gives "NEXT
    // LINE (U+0085)" here and "next_line" below. A new line break needs both.
    return fmt::format("line {}: a {} stands before the end of a line up to the header row; a file whose lines end "
                       "in such characters is not read",
                       line, described(character));
}

std::vector<Argument> HeaderLineBreak::arguments() const {
    return {line_argument(line), Argument::keyword("character", word(character), kLineBreaks)};
}

std::string MappingInvalid::message() const {
    // The column is the number asked for in the mapping; for `UnknownColumn` the header has no
    // such column, so there is no label to name.
    switch (problem) {
        case MappingProblem::UnknownColumn: return fmt::format("the header has no column {} to map", column);
        case MappingProblem::Repeated: return fmt::format("column {} is mapped twice", column);
    }
    throw quorvane_core::Defect("a mapping problem outside its list");
}

std::vector<Argument> MappingInvalid::arguments() const {
    return {Argument::count("column", column), Argument::keyword("problem", word(problem), kMappingProblems)};
}

std::string FieldRepeated::message() const {
    // The column named is the one that loses the field. The column that keeps it is mentioned
    // without its number, in the message and in the arguments alike.
    return fmt::format("column {} is read as {}, which another column is read as already; it is not read", column,
                       options::keyword(field));
}

std::vector<Argument> FieldRepeated::arguments() const {
    return {Argument::keyword("field", options::keyword(field), options::field_keywords()),
            Argument::count("column", column)};
}

std::string UnknownRow::message() const { return fmt::format("no row of participants is on line {}", line); }
std::vector<Argument> UnknownRow::arguments() const { return {line_argument(line)}; }

std::string RowNotAddable::message() const {
    // Both causes are named because the refusal holds just the line and cannot tell which one
    // applied.
    return fmt::format("the row on line {} cannot be added: it was not read or has no surname", line);
}
std::vector<Argument> RowNotAddable::arguments() const { return {line_argument(line)}; }

std::string RowWithoutTpn::message() const {
    // Raised by `add` when the numbering is `FromFile`; with other numberings a row without a
    // number is accepted there.
    return fmt::format("the file's numbers are asked for, and the row on line {} has none", line);
}
std::vector<Argument> RowWithoutTpn::arguments() const { return {line_argument(line)}; }

// The refusal's code, message and arguments are taken over unchanged, so a problem reads the same
// whether it is shown as a finding or returned as an error.
Finding Finding::of_columns(const AddError& problem) {
    return {std::string(problem.code()), problem.message(), problem.arguments()};
}

Finding Finding::column_not_read(std::uint64_t column, std::string_view label) {
    // The label is quoted for the message but goes into the argument as it stands, so a program
    // gets the text without the quoting.
    return {"PFL_COLUMN_NOT_READ",
            fmt::format("column {} ({}) is not read: no field has its name", column, text::quoted(label)),
            {Argument::count("column", column), Argument{"label", {quorvane_core::arguments::TextArgument{std::string(label)}}}}};
}

// The field tells what the cell was read as, and the text keeps what stood there, because the
// value itself is not taken into the row.
Finding Finding::value_invalid(std::uint64_t line, std::uint64_t column, Field field, std::string_view cell) {
    return {"PFL_VALUE_INVALID",
            fmt::format("line {}, column {}: {} is not a valid {}; it is not taken", line, column, text::quoted(cell),
                        options::keyword(field)),
            cell_arguments(line, column, field, cell)};
}

// The length and the limit stand in for the cell's text, which could be very long. Both count
// characters here, unlike the cell limit of `TooLarge`, which counts bytes.
Finding Finding::value_too_long(std::uint64_t line, std::uint64_t column, Field field, std::uint64_t length,
                                std::uint64_t limit) {
    return {"PFL_VALUE_TOO_LONG",
            fmt::format("line {}, column {}: the {} has {} characters, more than the {} it may have; it is not taken",
                        line, column, options::keyword(field), length, limit),
            {line_argument(line), Argument::count("column", column),
             Argument::keyword("field", options::keyword(field), options::field_keywords()),
             Argument::count("length", length), Argument::count("limit", limit)}};
}

Finding Finding::row_not_read(std::uint64_t line, RowProblem problem) {
    // `CellLength` is the branch left over at the end, so a further `RowProblem` would get its
    // wording until it has a branch of its own.
    const std::string_view why = problem == RowProblem::Quoting ? "a quoted cell does not end properly"
                                 : problem == RowProblem::Cells
                                     ? "it has more cells than the header has columns"
                                     : "a quoted cell over several lines is longer than a cell may be";
    return {"PFL_ROW_NOT_READ", fmt::format("line {} is not read: {}", line, why),
            {line_argument(line), Argument::keyword("problem", word(problem), kRowProblems)}};
}

Finding Finding::row_several_lines(std::uint64_t line, std::uint64_t last_line) {
    return {"PFL_ROW_SEVERAL_LINES",
            fmt::format("lines {} to {} are one row: a quoted cell holds line breaks", line, last_line),
            {line_argument(line), Argument::count("last_line", last_line)}};
}

namespace {

/// The message of a line of a row holding the character, by what it keeps the row from.
std::string line_break_message(std::uint64_t line, LineBreak character, Effect effect) {
    // The effects run from strongest to weakest: the row cannot be added, the row is left
    // unselected but may still be chosen, or the character stays inside a quoted cell that is not
    // read and holds nothing back.
    switch (effect) {
        case Effect::NotAdded:
            return fmt::format("line {} holds a {} before its end, where another line may begin; it is not added", line,
                               described(character));
        case Effect::NotSelected:
            return fmt::format("line {} holds a {} before its end, in a cell that is not read, where another line may "
                               "begin; it is not selected",
                               line, described(character));
        case Effect::None:
            return fmt::format("line {} holds a {} in a quoted cell that is not read, which keeps it; it may be added",
                               line, described(character));
    }
    throw quorvane_core::Defect("an effect outside its list");
}

}  // namespace

// The carriage return has a code of its own, so no argument has to say which character was found.
Finding Finding::row_carriage_return(std::uint64_t line, Effect effect) {
    return {"PFL_ROW_CARRIAGE_RETURN", line_break_message(line, LineBreak::CarriageReturn, effect),
            {line_argument(line), Argument::keyword("effect", word(effect), kEffects)}};
}

Finding Finding::row_line_break(std::uint64_t line, LineBreak character, Effect effect) {
    // Passing the carriage return on keeps it under one code whichever of the two functions the
    // caller uses.
    if (character == LineBreak::CarriageReturn) return row_carriage_return(line, effect);
    return {"PFL_ROW_LINE_BREAK", line_break_message(line, character, effect),
            {line_argument(line), Argument::keyword("character", word(character), kLineBreaks),
             Argument::keyword("effect", word(effect), kEffects)}};
}

Finding Finding::row_control_character(std::uint64_t line, char32_t code_point, LikelyEncoding likely, Effect effect) {
    // The wording below knows two outcomes. `NotSelected` would come out as "it may be added" and
    // hide that the row was left unselected, so it is rejected first.
    if (effect == Effect::NotSelected) throw quorvane_core::Defect("a control character that only keeps a row unselected");
    // The character is named by its code point because it has no visible form. At least four
    // hexadecimal digits are written, so 0x85 becomes "U+0085"; the cast gives the formatter a
    // plain integer.
    const std::string character = fmt::format("U+{:04X}", static_cast<std::uint32_t>(code_point));
    const std::string_view where = effect == Effect::NotAdded ? "" : " in a cell that is not read";
    const std::string likely_in =
        likely == LikelyEncoding::Unknown
            ? std::string()
            : fmt::format(": the file is likely in {}", likely == LikelyEncoding::Windows1250 ? "windows-1250" : "windows-1252");
    return {"PFL_ROW_CONTROL_CHARACTER",
            fmt::format("line {} holds the control character {}{}, which no name holds{}; {}", line, character, where,
                        likely_in, effect == Effect::NotAdded ? "it is not added" : "it may be added"),
            {line_argument(line), Argument{"character", {quorvane_core::arguments::TextArgument{character}}},
             Argument::keyword("likely", word(likely), kLikelyEncodings),
             Argument::keyword("effect", word(effect), kEffects)}};
}

Finding Finding::quote_left_open(std::uint64_t line, std::uint64_t open_line, std::uint64_t closing_line) {
    return {"PFL_QUOTE_LEFT_OPEN",
            fmt::format("line {} may be part of the quoted cell that line {} leaves open, up to its closing quote on "
                        "line {}; it is not selected",
                        line, open_line, closing_line),
            {line_argument(line), Argument::count("open_line", open_line),
             Argument::count("closing_line", closing_line)}};
}

// The message leaves the field out, so a program learns what the column was read as from the
// arguments alone.
Finding Finding::stray_quote(std::uint64_t line, std::uint64_t column, Field field, std::string_view cell) {
    return {"PFL_STRAY_QUOTE",
            fmt::format("line {}, column {}: {} holds a double quote outside a quoted cell, as the end of a cell broken "
                        "over lines does; the row is not selected",
                        line, column, text::quoted(cell)),
            cell_arguments(line, column, field, cell)};
}

// No field argument is given, since the code already says that the cell was read as a title. The
// text is passed on because the arbiter has to choose a title from it.
Finding Finding::title_not_recognized(std::uint64_t line, std::uint64_t column, std::string_view cell) {
    return {"PFL_TITLE_NOT_RECOGNIZED",
            fmt::format("line {}, column {}: {} is not one of FIDE's titles; it is kept as an unrecognized title "
                        "for the arbiter to choose",
                        line, column, text::quoted(cell)),
            {line_argument(line), Argument::count("column", column),
             Argument{"text", {quorvane_core::arguments::TextArgument{std::string(cell)}}}}};
}

Finding Finding::row_without_name(std::uint64_t line) {
    return {"PFL_ROW_WITHOUT_NAME", fmt::format("line {} has no surname; it is not added", line),
            {line_argument(line)}};
}

// Both numbers are lines of the same file, so the other one is a plain count and needs no
// tournament to resolve it.
Finding Finding::duplicate_row(std::uint64_t line, DuplicateBy by, std::uint64_t other_line) {
    std::string message =
        by == DuplicateBy::FideId
            ? fmt::format("line {} has the FIDE ID of line {}", line, other_line)
            : fmt::format("line {} has the surname, given name and birth date of line {}", line, other_line);
    return {"PFL_DUPLICATE_ROW", std::move(message),
            {line_argument(line), Argument::keyword("by", word(by), kDuplicateBy),
             Argument::count("other_line", other_line)}};
}

// The player goes in as a participant argument, not as a count, so that
// `Tournament::resolve_arguments` can tell it from a plain number; the message itself prints the
// id it was given.
Finding Finding::duplicate_participant(std::uint64_t line, DuplicateBy by, std::uint64_t player) {
    const std::string_view basis = by == DuplicateBy::FideId ? "FIDE ID" : "surname, given name and birth date";
    return {"PFL_DUPLICATE_PARTICIPANT",
            fmt::format("line {} has the {} of player {} of the tournament", line, basis, player),
            {line_argument(line), Argument::keyword("by", word(by), kDuplicateBy),
             Argument::participant("player", player)}};
}

}  // namespace quorvane_json::participants_file::error

#pragma once

// What a read of a participants file reports. A `FileError` is a file that cannot be read at all
// and ends the read; a `Finding` is an observation about the file or one of its rows that never
// stops the read; an `AddError` is why the chosen rows cannot be added. Line numbers count the
// lines of the decoded text from 1; offsets count the bytes of the file from 0, a byte-order
// mark included. Integer arguments saturate at 2^63 - 1.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_json/participants_file/options.hpp"

namespace quorvane_json::participants_file::error {

using options::Encoding;
using options::Field;
using quorvane_core::arguments::Argument;

/// The limit a file broke.
enum class Bound : std::uint8_t { FileSize, Rows, Columns, CellLength };
/// "file_size", "rows", "columns", "cell_length".
std::string_view word(Bound bound);

/// The encodings of more than two bytes a character that a file may announce with its byte-order
/// mark (FF FE 00 00 and 00 00 FE FF) and that are not read.
enum class WideEncoding : std::uint8_t { Utf32Le, Utf32Be };
/// "utf_32le", "utf_32be".
std::string_view word(WideEncoding encoding);

/// The characters besides the line feed that end a line in some files: in a participants file,
/// where lines end at line feeds only, one of them before the end of a line may hide another.
enum class LineBreak : std::uint8_t {
    CarriageReturn,      // U+000D
    VerticalTab,         // U+000B
    FormFeed,            // U+000C
    NextLine,            // U+0085
    LineSeparator,       // U+2028
    ParagraphSeparator,  // U+2029
};
/// "carriage_return", "vertical_tab", "form_feed", "next_line", "line_separator",
/// "paragraph_separator".
std::string_view word(LineBreak character);

/// Why a column mapping was refused.
enum class MappingProblem : std::uint8_t { UnknownColumn, Repeated };
/// "unknown_column", "repeated".
std::string_view word(MappingProblem problem);

/// A bound crossed, at the line on which it was crossed: the first line of the row past the row
/// bound; the line of the separator after the last cell the column bound allows, or of the cell
/// too long, in whichever line of a row of several lines it stands.
struct TooLarge {
    Bound bound;
    std::uint64_t limit;
    std::uint64_t line;  // 0 for the file size
    std::string_view code() const { return "PFL_TOO_LARGE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TooLarge&) const = default;
};

/// Nothing named the encoding, there is no byte-order mark, and the file is not UTF-8.
struct EncodingRequired {
    std::uint64_t offset;  // the first byte of the first sequence that is not UTF-8
    std::string_view code() const { return "PFL_ENCODING_REQUIRED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EncodingRequired&) const = default;
};

/// The file begins with the byte-order mark of UTF-32, which is not read. (Read as UTF-16, its
/// mark FF FE 00 00 would give every character a NUL after it.)
struct EncodingUnsupported {
    WideEncoding encoding;
    std::string_view code() const { return "PFL_ENCODING_UNSUPPORTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EncodingUnsupported&) const = default;
};

/// A byte, or a sequence of bytes, that the encoding in use does not define.
struct EncodingInvalid {
    Encoding encoding;
    std::uint64_t offset;
    std::string_view code() const { return "PFL_ENCODING_INVALID"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EncodingInvalid&) const = default;
};

/// The first NUL of the text, read in the encoding in use (UTF-8 when nothing named one): every
/// encoding defines it, but no name holds one, and it says the file is in another encoding
/// (UTF-16 read as UTF-8 or a code page, UTF-32 read as UTF-16).
struct NulCharacter {
    Encoding encoding;
    std::uint64_t offset;  // of its first byte
    std::string_view code() const { return "PFL_NUL_CHARACTER"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NulCharacter&) const = default;
};

struct NoHeader {
    std::string_view code() const { return "PFL_NO_HEADER"; }
    std::string message() const { return "the file has no header row"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NoHeader&) const = default;
};

struct HeaderQuoting {
    std::uint64_t line;
    std::string_view code() const { return "PFL_HEADER_QUOTING"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const HeaderQuoting&) const = default;
};

/// A line up to the header row holds a carriage return before its end. Lines end at line feeds
/// only, so a file whose lines end in carriage returns alone is one line, its players hidden in
/// the header row; no row would be read from it.
struct HeaderCarriageReturn {
    std::uint64_t line;  // the first line that holds one
    std::string_view code() const { return "PFL_HEADER_CARRIAGE_RETURN"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const HeaderCarriageReturn&) const = default;
};

/// A line up to the header row holds a vertical tab, form feed, NEXT LINE, LINE SEPARATOR or
/// PARAGRAPH SEPARATOR before its end: some files end their lines so, and such a file would be one
/// header row holding every player, as for carriage returns alone.
struct HeaderLineBreak {
    std::uint64_t line;     // the first line that holds one
    LineBreak character;    // the first such character of that line; never a carriage return
    std::string_view code() const { return "PFL_HEADER_LINE_BREAK"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const HeaderLineBreak&) const = default;
};

struct MappingInvalid {
    std::uint64_t column;
    MappingProblem problem;
    std::string_view code() const { return "PFL_MAPPING_INVALID"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MappingInvalid&) const = default;
};

/// A participants file that cannot be read at all.
class FileError
    : public quorvane_core::ErrorCases<TooLarge, EncodingRequired, EncodingUnsupported, EncodingInvalid, NulCharacter,
                                       NoHeader, HeaderQuoting, HeaderCarriageReturn, HeaderLineBreak, MappingInvalid> {
public:
    using ErrorCases::ErrorCases;
    std::string display() const { return message(); }
};

// ---------------------------------------------------------------------------------------------
// The refusals of adding rows. Two of them are also the header problems a read records.

/// The file cannot be read.
struct File {
    FileError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const File&) const = default;
};

/// A column reads a field that an earlier column reads already, or a name where a surname or a
/// given name is read (or the other way round).
struct FieldRepeated {
    std::uint64_t column;
    Field field;
    std::string_view code() const { return "PFL_FIELD_REPEATED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const FieldRepeated&) const = default;
};

struct NoNameColumn {
    std::string_view code() const { return "PFL_NO_NAME_COLUMN"; }
    std::string message() const { return "no column is read as the surname or the name"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NoNameColumn&) const = default;
};

struct UnknownRow {
    std::uint64_t line;
    std::string_view code() const { return "PFL_UNKNOWN_ROW"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownRow&) const = default;
};

struct RowNotAddable {
    std::uint64_t line;
    std::string_view code() const { return "PFL_ROW_NOT_ADDABLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RowNotAddable&) const = default;
};

struct NoTpnColumn {
    std::string_view code() const { return "PFL_NO_TPN_COLUMN"; }
    std::string message() const { return "the file's numbers are asked for, and no column is read as the TPN"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NoTpnColumn&) const = default;
};

struct RowWithoutTpn {
    std::uint64_t line;
    std::string_view code() const { return "PFL_ROW_WITHOUT_TPN"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RowWithoutTpn&) const = default;
};

/// The tournament refused the players; it is left as it was.
struct Application {
    quorvane_application::errors::ApplicationError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const Application&) const = default;
};

/// Why the chosen rows of a participants file are not added.
class AddError : public quorvane_core::ErrorCases<File, FieldRepeated, NoNameColumn, UnknownRow, RowNotAddable,
                                                  NoTpnColumn, RowWithoutTpn, Application> {
public:
    using ErrorCases::ErrorCases;
    AddError(FileError error) : ErrorCases(File{std::move(error)}) {}
    AddError(quorvane_application::errors::ApplicationError error) : ErrorCases(Application{std::move(error)}) {}
    std::string display() const { return message(); }
};

// ---------------------------------------------------------------------------------------------
// Findings.

/// Why a data line is not read: a quoted cell does not end properly, the row has more cells than
/// the header has columns, or a quoted cell over several lines is longer than a cell may be.
enum class RowProblem : std::uint8_t { Quoting, Cells, CellLength };
/// "quoting", "cells", "cell_length".
std::string_view word(RowProblem problem);

/// The encoding a file likely is in when a row holds a C1 control (U+0080 to U+009F): the code
/// page whose letters those bytes are, where the file was read in the ISO code page beside it;
/// none to name where the text itself holds the control.
enum class LikelyEncoding : std::uint8_t { Windows1250, Windows1252, Unknown };
/// "windows_1250", "windows_1252", "unknown".
std::string_view word(LikelyEncoding encoding);

/// What a character that a row's finding names keeps the row from, by where it stands: being added
/// (a cell read as a field holds it, or the row is not read), being selected (a cell that is not
/// read and not quoted holds it, and there it may have ended a line), or nothing (a quoted cell
/// that is not read keeps it, as spreadsheets write a note's line break; what such a cell holds is
/// no part of the player).
enum class Effect : std::uint8_t { NotAdded, NotSelected, None };
/// "not_added", "not_selected", "none".
std::string_view word(Effect effect);

/// How a row was found to repeat a player.
enum class DuplicateBy : std::uint8_t { FideId, NameAndBirthDate };
/// "fide_id", "name_and_birth_date".
std::string_view word(DuplicateBy by);

/// An observation about the file or a row: what was not taken, and why.
struct Finding {
    std::string code;
    std::string message;
    std::vector<Argument> arguments;

    /// The finding of a header problem, with its code, message and arguments.
    static Finding of_columns(const AddError& problem);
    /// A column that no field is read from: PFL_COLUMN_NOT_READ.
    static Finding column_not_read(std::uint64_t column, std::string_view label);
    /// A cell that is not a valid value of its column's field: PFL_VALUE_INVALID.
    static Finding value_invalid(std::uint64_t line, std::uint64_t column, Field field, std::string_view cell);
    /// A text longer than a tournament keeps for its field (`length` characters, more than
    /// `limit`): PFL_VALUE_TOO_LONG. The text itself is left out of the message: it is long.
    static Finding value_too_long(std::uint64_t line, std::uint64_t column, Field field, std::uint64_t length,
                                  std::uint64_t limit);
    /// PFL_ROW_NOT_READ, naming the row's first line; a row of several lines names them all in a
    /// PFL_ROW_SEVERAL_LINES after it.
    static Finding row_not_read(std::uint64_t line, RowProblem problem);
    /// A row read from the lines `line` to `last_line`, a quoted cell holding the line breaks
    /// between them: PFL_ROW_SEVERAL_LINES. Spreadsheets write a note of several lines so, and a
    /// quote left open takes the players of the lines after it so: the finding names them all.
    static Finding row_several_lines(std::uint64_t line, std::uint64_t last_line);
    /// A line of a row holding a carriage return before its end: PFL_ROW_CARRIAGE_RETURN. Lines
    /// end at line feeds only, so a line ended by a carriage return alone is read as part of the
    /// one before, its player hidden in a cell; what that keeps the row from is `effect`.
    static Finding row_carriage_return(std::uint64_t line, Effect effect);
    /// A line of a row holding another character that ends lines in some files before its end:
    /// PFL_ROW_CARRIAGE_RETURN for a carriage return, PFL_ROW_LINE_BREAK naming the character for
    /// the others, with what it keeps the row from.
    static Finding row_line_break(std::uint64_t line, LineBreak character, Effect effect);
    /// A line of a row holding a C1 control (`code_point`, U+0080 to U+009F), which no name holds:
    /// PFL_ROW_CONTROL_CHARACTER. A code page's letter read in the ISO code page gives one, so the
    /// finding names the encoding the file is likely in. The row is not added when the control
    /// stands in a cell read as a field (`effect` NotAdded) and may be otherwise (None); it cannot
    /// have ended a line, so it never only keeps the row from being selected.
    static Finding row_control_character(std::uint64_t line, char32_t code_point, LikelyEncoding likely, Effect effect);
    /// A row on a line within a quoted cell read as a field that the line `open_line` leaves open,
    /// up to its closing quote on the line `closing_line`: PFL_QUOTE_LEFT_OPEN. Spreadsheets write
    /// a line break in a name so, and the row may be the rest of that name; it is not selected and
    /// stays addable.
    static Finding quote_left_open(std::uint64_t line, std::uint64_t open_line, std::uint64_t closing_line);
    /// A cell read as `field` holding a double quote outside a quoted cell: PFL_STRAY_QUOTE. The end
    /// of a quoted cell broken over lines reads so on the line after its break (the tail of a name,
    /// or a name moved into the next column), so the row is not selected; it stays addable.
    static Finding stray_quote(std::uint64_t line, std::uint64_t column, Field field, std::string_view cell);
    /// PFL_TITLE_NOT_RECOGNIZED.
    static Finding title_not_recognized(std::uint64_t line, std::uint64_t column, std::string_view cell);
    /// PFL_ROW_WITHOUT_NAME.
    static Finding row_without_name(std::uint64_t line);
    /// PFL_DUPLICATE_ROW: the row repeats the player of an earlier row of the file.
    static Finding duplicate_row(std::uint64_t line, DuplicateBy by, std::uint64_t other_line);
    /// PFL_DUPLICATE_PARTICIPANT: the row repeats a participant of the tournament.
    static Finding duplicate_participant(std::uint64_t line, DuplicateBy by, std::uint64_t player);

    bool operator==(const Finding&) const = default;
};

}  // namespace quorvane_json::participants_file::error

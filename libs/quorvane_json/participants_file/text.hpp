#pragma once

// The text of a participants file: its bytes decoded into UTF-8 text, the text cut into lines
// and a line into cells, and the quoted form in which messages show a cell.
//
// Decoding follows a byte-order mark first (EF BB BF for UTF-8, FF FE for UTF-16 little-endian,
// FE FF for UTF-16 big-endian; the marks of UTF-32, FF FE 00 00 and 00 00 FE FF, refuse the file
// as an encoding that is not read where what follows them can be UTF-32: FF FE 00 00 is also
// UTF-16's mark before a NUL), then the encoding the caller names, and otherwise requires
// the whole file to be UTF-8. A NUL is no character of any name: text in UTF-16 or UTF-32 read in
// another encoding holds one beside nearly every letter, and read so it would give every player as
// letters between spaces. So the first NUL of the text fails the read, whatever the mark or the
// encoding named, and so does the first byte that cannot be decoded, each at its offset in the
// file and named for what it is.
// Nothing else is removed or replaced while decoding: any other control character stays part of
// the text.
//
// A row of the file is cut into cells at the separator (see `Records` for where a row ends). A
// cell that begins with a double quote is quoted: two double quotes in it stand for one, the
// separator is part of it, and its closing quote must be followed by the separator or the end of
// the line. Every run of white space in a cell (the characters below U+0020, the space, NO-BREAK
// SPACE and DELETE, line breaks included) becomes one space, and such runs at either end are
// removed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_json/participants_file/error.hpp"
#include "quorvane_json/participants_file/options.hpp"

namespace quorvane_json::participants_file::text {

using error::FileError;
using options::Encoding;
using options::EncodingSource;
using quorvane_core::Result;

/// The bytes 0x80 to 0xFF of a single-byte code page: the code point of each, none where the
/// code page leaves the byte undefined.
using CodePage = std::array<std::optional<char32_t>, 128>;

/// The table of windows-1250, windows-1252, ISO-8859-1 or ISO-8859-2, from ICU's converter of
/// that name; asking for a UTF encoding is a defect.
CodePage code_page(Encoding encoding);

/// The bytes through the table (0x01 to 0x7F stand for themselves), or PFL_ENCODING_INVALID
/// naming `encoding` at the first undefined byte, or PFL_NUL_CHARACTER at the first NUL, counted
/// from `offset`.
Result<std::string, FileError> single_byte(std::span<const std::uint8_t> bytes, const CodePage& table,
                                           Encoding encoding, std::uint64_t offset = 0);

enum class ByteOrder : std::uint8_t { LittleEndian, BigEndian };

/// UTF-16 code units of two bytes in the byte order, `offset` being the file offset of the first
/// byte. PFL_ENCODING_INVALID naming `encoding`: at an odd last byte; at a low surrogate
/// without a high one before it; at a high surrogate not followed by a low one. PFL_NUL_CHARACTER
/// at a NUL.
Result<std::string, FileError> utf16(std::span<const std::uint8_t> bytes, std::uint64_t offset, ByteOrder order,
                                     Encoding encoding);

/// The position of the first byte of the first sequence that is not well-formed UTF-8 (an
/// invalid, overlong, surrogate or incomplete one); none when all bytes are UTF-8.
std::optional<std::size_t> first_invalid_utf8(std::span<const std::uint8_t> bytes);

/// The file as text, with the encoding used and why.
struct Decoded {
    std::string text;
    Encoding encoding;
    EncodingSource source;
};

/// A byte-order mark wins over the named encoding, and a mark of UTF-32 followed by what can be
/// UTF-32 (whole units of at most U+10FFFF, none a surrogate) fails with PFL_ENCODING_UNSUPPORTED;
/// without both the file must be UTF-8 (PFL_ENCODING_REQUIRED at the
/// first byte that is not). The first NUL, before any byte that is not valid, is
/// PFL_NUL_CHARACTER with the encoding in use (UTF-8 when none was named); any other failure is
/// PFL_ENCODING_INVALID with the encoding in use.
Result<Decoded, FileError> decode(std::span<const std::uint8_t> bytes, std::optional<Encoding> named);

/// One line of the text, numbered from 1.
struct Line {
    std::uint64_t number;
    std::string_view text;
};

/// One record of the text: the line it begins on, its text (the lines it takes, with the line
/// breaks inside its quoted cells as they stand and without the line break that ends it, nor one
/// carriage return before that), and the number of lines it takes. A record that begins on a line
/// within a cell read as a field that an earlier line left open (see `Records`) names that line
/// and the line of the quote that closes the cell, and how much of its text the cell holds.
struct Record {
    std::uint64_t line;
    std::string_view text;
    std::uint64_t lines;
    /// The line that left open the cell this record's first line continues; 0 when it continues
    /// none.
    std::uint64_t left_open_on = 0;
    /// The line of that cell's closing quote; 0 when it continues none.
    std::uint64_t closed_on = 0;
    /// The length of the text at the record's start that belongs to that cell, through its closing
    /// quote (all of a line before the line of that quote): no quoted cell opens within it.
    std::size_t plain = 0;
};

/// The columns of the data rows, by position from 0: whether each is read as a field (columns
/// past the list are not read); and the longest a cell may be in UTF-8 bytes, as far as the quote
/// that closes a cell read and left open by its line is looked for.
struct RowColumns {
    std::vector<bool> read;
    std::uint64_t cell_length = options::Bounds::kMaxCellLength;
};

/// The text cut into lines and data rows. Its lines: one line feed at the very end is dropped, the
/// rest is cut at every line feed, and one carriage return at the end of a line is dropped; a
/// carriage return anywhere else stays in its line (see `lines_with_line_break`), and the empty
/// text is one empty line. The header row and the comment lines before it are lines.
///
/// Where a data row ends. It begins on a line and takes its cells from left to right; a double
/// quote opens a quoted cell only as the first character of the row or right after a separator,
/// and the first later double quote that is not one of a pair closes it.
/// - A cell of a column read as a field (a name, a number, a rating, a title, a federation, an
///   identifier, a date, a sex) ends at its line. A quoted one that its line does not close, or
///   closes badly (the closing quote followed by neither the separator nor the line's end), ends
///   the row with that line: the row is not read, and the lines after it are rows of their own.
/// - A quoted cell read as a field that its line leaves open is remembered up to its closing quote,
///   looked for no further than a cell may be long (the cell's text, each pair of quotes standing
///   for one, at most the cell length; past that nothing closes it). Each line from the one after
///   its opening through the one holding its closing quote is a row of its own, cut as any row
///   except that no quoted cell opens within the cell's text: its closing quote is an ordinary
///   character of the row it stands in, and never opens a quoted cell. Each such record names the
///   line that left the cell open and the line of its closing quote (`Record`). After the closing
///   quote its line goes on as any row does.
/// - A quoted cell of a column that is not read (a note), and of a column past the header's, may
///   hold line breaks, as spreadsheets write a note of several lines: the row takes every line up
///   to its closing quote, however far, and goes on after it. Closed badly, the row ends with the
///   first line at whose end the quotes from the opening one are even in number, as a spreadsheet
///   pairs them (it is not read). A quote that nothing closes, or that no line brings to an even
///   number, ends the row with its own line.
/// - Otherwise the row ends at the end of its line.
/// Every line a row takes is its own: none of them is a row, and the row's findings name them.
///
/// A file is cut in time linear in its length: a row looks past the lines it takes only for the
/// closing quote of a note, and the text up to the next quote that can close one is looked at once
/// (the next row's note cannot be closed before it); a quote that nothing closes, or a parity
/// that never comes even, is found once for the rest of the text. The closing quote of a cell read
/// and left open is looked for within a cell's length, and no quote before it opens another cell,
/// so the text it looks at is looked at once.
class Records {
public:
    explicit Records(std::string_view text);
    /// The next line as it stands, without taking it; none after the last.
    std::optional<Line> line() const;
    /// Takes the next line alone.
    void skip_line();
    /// Takes the data row that begins on the next line; none after the last line.
    std::optional<Record> next(char separator, const RowColumns& columns);

private:
    /// How a quoted cell ends: closed properly (`after` is the position after its closing quote),
    /// with its own line (closed badly in a column whose cells end there; or never closed), left
    /// open by its line in a column whose cells end there, or broken over lines (a note closed
    /// badly).
    enum class QuotedEnd : std::uint8_t { Closed, OwnLine, Open, Broken };
    struct QuotedCell {
        QuotedEnd end;
        std::size_t after;
    };
    /// A cell read as a field that its line left open: that line, and the position and line of the
    /// quote that closes it.
    struct OpenCell {
        std::uint64_t line;
        std::size_t closing;
        std::uint64_t closing_line;
    };

    /// Where the row that begins at `from` ends: the position of its closing line feed, or the end
    /// of the text. No quote before `plain_to` opens a quoted cell.
    std::size_t row_end(std::size_t from, std::size_t plain_to, char separator, const RowColumns& columns);
    /// Remembers the cell read as a field that opens at `opening`, on the line numbered `line`,
    /// and that its line leaves open, when a quote closes it within `cell_length`.
    void remember_open_cell(std::size_t opening, std::uint64_t line, std::uint64_t cell_length);
    /// The quoted cell opened at `opening`; `runs_on` when it may hold line breaks.
    QuotedCell quoted_cell(std::size_t opening, char separator, bool runs_on);
    /// Where the row ends whose note, opened at `opening`, closes badly.
    std::size_t broken_end(std::size_t opening);
    /// The number of double quotes in a row from `at`.
    std::size_t quotes_at(std::size_t at) const;
    /// The position of the line feed that ends the line holding `at`, or the end of the text.
    std::size_t line_end(std::size_t at) const;

    std::string_view text_;  // without the one line feed at its very end
    std::size_t at_ = 0;     // where the next line begins
    std::uint64_t number_ = 1;
    bool done_ = false;
    // No odd run of quotes, which would close a cell, begins at or after this position.
    std::size_t unclosed_from_ = std::string_view::npos;
    // After the line ending here, the quotes of every line are even in number: a note broken on
    // a later line ends with its own.
    std::size_t parity_settled_after_ = std::string_view::npos;
    // The cell read as a field that a line left open and a later quote closes, until the record of
    // that quote's line is taken.
    std::optional<OpenCell> open_cell_;
};

using error::LineBreak;

/// The number of the line of a record that holds the character at `at` of its text.
std::uint64_t line_at(const Record& record, std::size_t at);

/// A line of a record and the first character of it that ends lines in other files.
struct LineBreakAt {
    std::uint64_t line;
    LineBreak character;
    bool operator==(const LineBreakAt&) const = default;
};

/// A run of characters of a record that end lines in other files, as `line_breaks` counts them:
/// its line, the character it is named by and that character's position in the record.
struct LineBreakIn {
    std::uint64_t line;
    LineBreak character;
    std::size_t offset;
    bool operator==(const LineBreakIn&) const = default;
};

/// The runs of characters that end lines in other files (carriage return, vertical tab, form
/// feed, NEXT LINE, LINE SEPARATOR or PARAGRAPH SEPARATOR) that a record holds before the end of
/// a line, in ascending order, each named by its first character. Such a character may end a line
/// of a file whose lines end so, and what follows it is then read as part of its line. A run of
/// them that only precedes the line's end (CR CR LF, as a text-mode stream makes of CR LF) ends
/// nothing more and is not counted, unless it holds a NEXT LINE, LINE SEPARATOR or PARAGRAPH
/// SEPARATOR: a cell keeps those, so the line's last cell would end in one (the first of them
/// names the run then).
std::vector<LineBreakIn> line_breaks(const Record& record);

/// The lines that hold the runs of `line_breaks`, each once with the character of its first run.
std::vector<LineBreakAt> lines_with_line_break(const Record& record);

/// A C1 control of a record: its line, its code point and its position in the record.
struct ControlIn {
    std::uint64_t line;
    char32_t code_point;
    std::size_t offset;
    bool operator==(const ControlIn&) const = default;
};

/// The C1 controls (U+0080 to U+009F) a record holds, in ascending order. No name holds one: they
/// come from a code page's letters read in the ISO code page beside it (0x8A, Š in windows-1252,
/// is U+008A in ISO-8859-1).
std::vector<ControlIn> c1_controls(const Record& record);

/// Why a record cannot be cut into cells.
enum class CellFailure : std::uint8_t {
    Quoting,       // a quoted cell does not end properly
    TooManyCells,  // the line holds the column bound's number of cells and a separator after them
    CellTooLong,   // a cell has more UTF-8 bytes than the bound, counted before white space is collapsed
    NoteTooLong,   // the same of a quoted cell holding a line break, which takes the lines of its row
};

/// Why a record cannot be cut into cells, and where in the record: for too many cells, the
/// separator after the last cell the bound allows; for a cell too long, its first character (it
/// holds no line feed, so the whole cell stands on that line); for a note too long or a quoted
/// cell that does not end properly, the cell's opening quote; so a bound is named at the line on
/// which it was crossed, whichever line of its record that is.
struct CellError {
    CellFailure failure;
    std::size_t at;
    bool operator==(const CellError&) const = default;
};

/// One cell of a record, white space collapsed, and where it stands in the record.
struct Cell {
    std::string text;
    /// A double quote stands in it outside a quoted cell: no quoted cell escaped it, as where a
    /// line ends a quoted cell broken over the line before.
    bool stray_quote = false;
    /// Its first position in the record (its opening quote when it is quoted) and the position
    /// after its last (after its closing quote; the separator after it is no part of it).
    std::size_t begin = 0;
    std::size_t end = 0;
    bool quoted = false;
    bool operator==(const Cell&) const = default;
};

/// The cells of a record (a line, or several lines held together by quoted cells), the empty cells
/// at its end included (`filled` leaves them out); no quoted cell opens in its first `plain` bytes
/// (see `Record::plain`). A column bound of 0 refuses every record at its start.
Result<std::vector<Cell>, CellError> split(std::string_view record, char separator, std::uint64_t columns,
                                             std::uint64_t cell_length, std::size_t plain = 0);

/// The number of cells up to the last that is not empty: a blank line has none.
std::size_t filled(const std::vector<Cell>& cells);

/// The texts of `split`'s cells, without the empty cells at the end.
Result<std::vector<std::string>, CellFailure> cells(std::string_view line, char separator, std::uint64_t columns,
                                                    std::uint64_t cell_length);

/// The text in double quotes for a message: a backslash before an inner double quote or
/// backslash; tab, carriage return, line feed and NUL as \t, \r, \n and \0; combining marks and
/// the characters that print nothing visible (controls, format characters, unassigned and
/// private-use code points, and the separators but the space) as \u{...} in lower-case hex.
std::string quoted(std::string_view text);

}  // namespace quorvane_json::participants_file::text

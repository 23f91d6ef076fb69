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
// A record (a row of the file) is split into cells at the separator. A cell that begins with a
// double quote is quoted: two double quotes in it stand for one, and the separator and line breaks
// are part of it, so a quoted cell may continue on the next lines and its record with it; the
// closing quote must be followed by the separator or the end of the record. A quoted cell that no
// later double quote closes properly is broken: its record cannot be split, and it takes the lines
// that close the quote it leaves open, so that none of them becomes a row of its own (the row that
// is not read names each of them). Every run of white space in a cell (the characters below U+0020,
// the space, NO-BREAK SPACE and DELETE, line breaks included) becomes one space, and such runs at
// either end are removed.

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
/// carriage return before that), and the number of lines it takes.
struct Record {
    std::uint64_t line;
    std::string_view text;
    std::uint64_t lines;
};

/// The text cut into records, from its first line on. Its lines: one line feed at the very end is
/// dropped, the rest is cut at every line feed, and one carriage return at the end of a line is
/// dropped; a carriage return anywhere else stays in its line (see `lines_with_line_break`),
/// and the empty text is one empty line. A record begins on a line and ends at the first line
/// feed outside a quoted cell, or at the end of the text. A quoted cell takes the lines up to its
/// closing quote when that quote ends the cell properly (the separator, the end of its line or of
/// the text follows it).
///
/// A quoted cell that no later quote closes, or closes badly, is broken and its record fails to
/// split. The record ends with the cell's own line, unless that line leaves a quote open (an odd
/// number of quotes from the opening one to its end): then the lines that close it are the
/// record's too, up to the one after which the number is even, as a spreadsheet would have read
/// a cell holding stray quotes and line breaks, so that no such line is offered as a row. A line
/// whose first quote opens a cell begins a record of its own instead, and no line is taken that
/// ends further from the opening quote than a cell may be long (`cell_length` bytes and its two
/// quotes).
///
/// A data row is cut more strictly (`RowColumns`): a quoted cell of a column that holds names
/// never goes on to the next line, and no quoted cell goes on over lines further than a cell may
/// be long. Such a cell ends its record with its own line, where it does not close: the line is a
/// row that is not read, and the lines after it are rows of their own, read as they stand. A
/// spreadsheet writes a note of several lines as one quoted cell, but no name, and a quote left
/// open in a name, or one that would take more lines than a cell may hold, would otherwise fold
/// the players of the lines after it into one row.
///
/// Where a record ends depends on the separator (a double quote opens a cell only as the first
/// character of the record or right after a separator), so it is given with every step.
/// A closing quote is looked for from each opening one only up to the next run of an odd number of
/// quotes, and the lines a broken cell takes only within the cell-length bound, so each character
/// is looked at a bounded number of times and a whole file is cut in time linear in its length.
/// A data row's cell that ends on its own line has looked at most a cell's length past it, and its
/// row is one that is not read, of which a file has no more than the bound of rows.
/// How the cells of data rows are cut: by column position from 0, whether a quoted cell of the
/// column ends on its own line (true for the columns read as names). Columns past the list may
/// hold line breaks.
struct RowColumns {
    std::vector<bool> one_line;
};

class Records {
public:
    Records(std::string_view text, std::uint64_t cell_length);
    /// The next line as it stands, without taking it; none after the last.
    std::optional<Line> line() const;
    /// Takes the next line alone (a blank line, which holds no double quote).
    void skip_line();
    /// The record that begins on the next line, without taking it; none after the last line.
    /// `rows` cuts it as a data row.
    std::optional<Record> peek(char separator, const RowColumns* rows = nullptr) const;
    /// Takes the record that begins on the next line; none after the last line.
    std::optional<Record> next(char separator, const RowColumns* rows = nullptr);

private:
    /// How a quoted cell ends: closed properly (the position after its closing quote), broken
    /// (closed badly or never), or on its own line, unclosed (a data row's cell that may not go
    /// on, or would go on too far).
    enum class QuotedEnd : std::uint8_t { Closed, Broken, OwnLine };
    struct QuotedCell {
        QuotedEnd end;
        std::size_t after;
    };

    /// Where the record that begins at `from` ends: the position of its closing line feed, or
    /// the end of the text.
    std::size_t record_end(std::size_t from, char separator, const RowColumns* rows) const;
    /// The quoted cell opened at `opening`; `bounded` for a data row's cell, `one_line` for one
    /// that ends on its own line.
    QuotedCell quoted_cell(std::size_t opening, char separator, bool bounded, bool one_line) const;
    /// Where the record ends whose quoted cell, opened at `opening`, does not end properly.
    std::size_t broken_end(std::size_t opening, char separator) const;
    /// The number of double quotes in a row from `at`.
    std::size_t quotes_at(std::size_t at) const;
    /// The position of the line feed that ends the line holding `at`, or the end of the text.
    std::size_t line_end(std::size_t at) const;

    std::string_view text_;  // without the one line feed at its very end
    std::uint64_t cell_length_;
    std::size_t at_ = 0;     // where the next line begins
    std::uint64_t number_ = 1;
    bool done_ = false;
};

using error::LineBreak;

/// A line of a record and the first character of it that ends lines in other files.
struct LineBreakAt {
    std::uint64_t line;
    LineBreak character;
    bool operator==(const LineBreakAt&) const = default;
};

/// A line of a record and its first C1 control.
struct ControlAt {
    std::uint64_t line;
    char32_t code_point;
    bool operator==(const ControlAt&) const = default;
};

/// The lines of a record that hold, before their end, a character that ends lines in other files
/// (carriage return, vertical tab, form feed, NEXT LINE, LINE SEPARATOR or PARAGRAPH SEPARATOR),
/// each once with the first such character, in ascending order. Such a character may end a line
/// of a file whose lines end so, and what follows it is then read as part of its line. A run of
/// them that only precedes the line's end (CR CR LF, as a text-mode stream makes of CR LF) ends
/// nothing more and is not counted, unless it holds a NEXT LINE, LINE SEPARATOR or PARAGRAPH
/// SEPARATOR: a cell keeps those, so the line's last cell would end in one (the first of them is
/// named then).
std::vector<LineBreakAt> lines_with_line_break(const Record& record);

/// The lines of a record that hold a C1 control (U+0080 to U+009F), each once with the first one,
/// in ascending order. No name holds one: they come from a code page's letters read in the ISO
/// code page beside it (0x8A, Š in windows-1252, is U+008A in ISO-8859-1).
std::vector<ControlAt> lines_with_c1_control(const Record& record);

/// Why a record cannot be cut into cells.
enum class CellFailure : std::uint8_t {
    Quoting,       // a quoted cell does not end properly
    TooManyCells,  // the line holds the column bound's number of cells and a separator after them
    CellTooLong,   // a cell has more UTF-8 bytes than the bound, counted before white space is collapsed
};

/// The cells of a record (a line, or several lines held together by quoted cells), white space
/// collapsed, without the empty cells at its end (so a blank line has none). A column bound of 0
/// refuses every record.
Result<std::vector<std::string>, CellFailure> cells(std::string_view line, char separator, std::uint64_t columns,
                                                    std::uint64_t cell_length);

/// The text in double quotes for a message: a backslash before an inner double quote or
/// backslash; tab, carriage return, line feed and NUL as \t, \r, \n and \0; combining marks and
/// the characters that print nothing visible (controls, format characters, unassigned and
/// private-use code points, and the separators but the space) as \u{...} in lower-case hex.
std::string quoted(std::string_view text);

}  // namespace quorvane_json::participants_file::text

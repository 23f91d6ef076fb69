#pragma once

// The text of a participants file: its bytes decoded into UTF-8 text, the text cut into lines
// and a line into cells, and the quoted form in which messages show a cell.
//
// Decoding follows a byte-order mark first (EF BB BF for UTF-8, FF FE for UTF-16 little-endian,
// FE FF for UTF-16 big-endian), then the encoding the caller names, and otherwise requires the
// whole file to be UTF-8. Nothing is removed or replaced while decoding: a NUL or any other
// control character stays part of the text, and the first byte that cannot be decoded fails
// the read at its offset in the file.
//
// A line is split into cells at the separator. A cell that begins with a double quote is quoted:
// two double quotes in it stand for one, and the separator is part of it; the closing quote
// must be followed by the separator or the end of the line, and a quoted cell never continues on
// the next line. Every run of white space in a cell (the characters below U+0020, the space,
// NO-BREAK SPACE and DELETE) becomes one space, and such runs at either end are removed.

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

/// The bytes through the table (0x00 to 0x7F stand for themselves), or PFL_ENCODING_INVALID
/// naming `encoding` at the first undefined byte, counted from `offset`.
Result<std::string, FileError> single_byte(std::span<const std::uint8_t> bytes, const CodePage& table,
                                           Encoding encoding, std::uint64_t offset = 0);

enum class ByteOrder : std::uint8_t { LittleEndian, BigEndian };

/// UTF-16 code units of two bytes in the byte order, `offset` being the file offset of the first
/// byte. PFL_ENCODING_INVALID naming `encoding`: at an odd last byte; at a low surrogate
/// without a high one before it; at a high surrogate not followed by a low one.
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

/// A byte-order mark wins over the named encoding; without both the file must be UTF-8
/// (PFL_ENCODING_REQUIRED at the first byte that is not). Any other failure is
/// PFL_ENCODING_INVALID with the encoding in use.
Result<Decoded, FileError> decode(std::span<const std::uint8_t> bytes, std::optional<Encoding> named);

/// One line of the text, numbered from 1.
struct Line {
    std::uint64_t number;
    std::string_view text;
};

/// The lines of a text, one after the other: one line feed at the very end is dropped, the rest
/// is cut at every line feed, and one carriage return at the end of a line is dropped. A
/// carriage return anywhere else is an ordinary character. The empty text is one empty line.
class Lines {
public:
    explicit Lines(std::string_view text);
    /// The next line; none after the last.
    std::optional<Line> next();

private:
    std::string_view rest_;
    std::uint64_t number_ = 0;
    bool done_ = false;
};

/// Why a line cannot be cut into cells.
enum class CellFailure : std::uint8_t {
    Quoting,       // a quoted cell does not end properly
    TooManyCells,  // the line holds the column bound's number of cells and a separator after them
    CellTooLong,   // a cell has more UTF-8 bytes than the bound, counted before white space is collapsed
};

/// The cells of the line, white space collapsed, without the empty cells at its end (so a blank
/// line has none). A column bound of 0 refuses every line.
Result<std::vector<std::string>, CellFailure> cells(std::string_view line, char separator, std::uint64_t columns,
                                                    std::uint64_t cell_length);

/// The text in double quotes for a message: a backslash before an inner double quote or
/// backslash; tab, carriage return, line feed and NUL as \t, \r, \n and \0; combining marks and
/// the characters that print nothing visible (controls, format characters, unassigned and
/// private-use code points, and the separators but the space) as \u{...} in lower-case hex.
std::string quoted(std::string_view text);

}  // namespace quorvane_json::participants_file::text

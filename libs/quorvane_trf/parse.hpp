#pragma once

// The TRF-2026 parser: text to records, refusing the first problem with its exact line and
// column. Lenient where the format allows (line ends, letter case of codes, blanks in the 240
// record), strict about columns.
//
// Lines end at a line feed, a carriage return, or a carriage return and a line feed; text after
// the last break is a line when it is not empty. A line of nothing but white space is skipped
// (its number noted in the file's blank lines); every other line becomes one record (see
// record.hpp for the kinds and layout.hpp for the columns). The text must be UTF-8: a line with
// a byte that is not, or with the zero bytes of UTF-16 text, is refused with TRF_INVALID_ENCODING;
// a zero byte on its own is UTF-8, the control character NUL, and no TRF text holds one: it is
// refused with TRF_CONTROL_CHARACTER naming the field that holds it. A line of a team
// tournament's record (013, 3xx, 801, 802) is kept as it stands, unchecked, for the import to
// refuse the file as a team tournament; and a line that cannot be read in a file that holds a
// record of a team tournament (record::team_evidence) gives that refusal, naming the first such
// record, instead of the line's own problem. A text of more than 64 MiB and a line longer than
// the longest record are refused before they are cut into records.

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::parse {

using error::TrfError;
using quorvane_core::Result;
using record::TrfFile;

/// The records of the text, or the first error met. Lines are numbered from 1. A UTF-8
/// byte-order mark at the very start of the text is skipped (columns of line 1 count from the
/// character after it); anywhere else it is an ordinary character.
Result<TrfFile, TrfError> parse(std::string_view text);

/// Refuses a text of more than 64 MiB with TRF_TEXT_TOO_LARGE at the character that holds its
/// first byte past the limit. `parse` calls it first; the writer checks its own text with it.
Result<void, TrfError> check_size(std::string_view text);

/// The value of 1 to 9 ASCII digits (nine cannot overflow 32 bits); none for anything else.
std::optional<std::uint32_t> parse_unsigned(std::string_view text);

/// A fixed-column number field, given as the characters of its columns that the line has:
/// none when only white space, else 1 to 9 digits between optional white space. Anything else
/// is TRF_INVALID_NUMBER at the first offending character.
Result<std::optional<std::uint32_t>, TrfError> parse_number_field(std::string_view field, std::uint64_t first_column,
                                                                  std::string_view label, std::uint64_t line);

}  // namespace quorvane_trf::parse

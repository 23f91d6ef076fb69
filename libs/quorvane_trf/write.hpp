#pragma once

// The TRF-2026 writer: records to text in the canonical layout (layout.hpp), or the first
// record it cannot write, with that record's line and the column of the field. Texts lose their
// trailing white space, no opponent is written as "0000", and a player line ends after its last
// field that is not blank; parsing the text gives back the same records apart from that.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::write {

using error::TrfError;
using quorvane_core::Result;
using record::TrfFile;

/// The text with every line, the last one included, ended by a carriage return and a line feed.
Result<std::string, TrfError> write(const TrfFile& file);
/// The text with lines ended by a line feed alone when asked, else as `write`.
Result<std::string, TrfError> write_with(const TrfFile& file, bool line_feed_only);

/// One line of a tournament or other record: the identifier alone when the text is only white
/// space, else the identifier, a blank and the text without trailing white space.
std::string with_text(std::string_view identifier, std::string_view text);

/// One character of a line being built, kept as its bytes.
struct Character {
    std::array<char, 4> bytes;
    std::uint8_t size;
};
using LineCharacters = std::vector<Character>;

/// Puts a field's value into its columns of the line, padding the line with blanks up to the
/// field's end and overwriting what is there: left-aligned at `start`, or right-aligned so that
/// it ends at `start + width - 1`. Refuses a value with a control character and one longer than
/// the width, naming the field's start column and `record` as the line.
Result<void, TrfError> place(LineCharacters& line, std::uint64_t record, std::size_t start, std::size_t width,
                             std::string_view label, std::string_view value, bool right_aligned);

}  // namespace quorvane_trf::write

#pragma once

// TRF files for the import's tests, written as text: player lines with their round blocks in
// the columns of the format, and files parsed from lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_trf/record.hpp"

namespace quorvane_trf::testing_support {

/// A player line: the starting rank, the name and the rating in their columns, then one round
/// block per element, each written as in the file ("0002 w 1", "0000 - H", "" for an empty one).
std::string player_line(std::uint32_t rank, std::vector<std::string_view> blocks, std::string_view name = "",
                        std::string_view rating = "");

/// A line of a record whose text puts `text` at the given column, blanks before it.
std::string record_line(std::string_view code, std::size_t column, std::string_view text);

/// The bytes of a file of tests/quorvane_trf/fixtures, unchanged.
std::string fixture(std::string_view name);

/// The records of the lines, joined by line feeds; a line the parser refuses is a defect of
/// the test.
record::TrfFile file_of(const std::vector<std::string>& lines);

}  // namespace quorvane_trf::testing_support

#pragma once

// Lines of TRF text built by column, so that a test names the columns it puts text in.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane_trf::testing_support {

/// A line with each text at its 1-based column (counted in characters), blanks in between.
std::string line_with(std::vector<std::pair<std::size_t, std::string_view>> fields);

}  // namespace quorvane_trf::testing_support

/*
 * Builds a test line from pairs of a column, counted from 1, and a text; gaps become blanks, and a
 * later pair overwrites an earlier one.
 */
#include "quorvane_trf/line_support.hpp"

#include "quorvane_trf/characters.hpp"

namespace quorvane_trf::testing_support {

std::string line_with(std::vector<std::pair<std::size_t, std::string_view>> fields) {
    // One string per character, so that a character of several bytes fills a single column.
    std::vector<std::string> line;
    for (const auto& [column, text] : fields) {
        std::size_t at = column - 1;
        for (std::size_t byte = 0; byte < text.size(); ++at) {
            const std::size_t size = characters::decode(text, byte).size;
            if (line.size() <= at) line.resize(at + 1, " ");
            line[at] = std::string(text.substr(byte, size));
            byte += size;
        }
    }
    std::string joined;
    for (const std::string& c : line) joined += c;
    return joined;
}

}  // namespace quorvane_trf::testing_support

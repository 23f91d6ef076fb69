#include "quorvane_trf/map_support.hpp"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/line_support.hpp"
#include "quorvane_trf/parse.hpp"

namespace quorvane_trf::testing_support {

std::string player_line(std::uint32_t rank, std::vector<std::string_view> blocks, std::string_view name,
                        std::string_view rating) {
    const std::string number = fmt::format("{:>4}", rank);
    std::vector<std::pair<std::size_t, std::string_view>> fields{
        {1, "001"}, {layout::kStartingRank.column, number}, {layout::kName.column, name},
        {layout::kRating.column, rating}};
    for (std::size_t k = 0; k < blocks.size(); ++k) fields.emplace_back(layout::first_round_column(k), blocks[k]);
    std::string line = line_with(std::move(fields));
    // Reach the last block's columns even when it is empty.
    if (!blocks.empty()) line.resize(std::max(line.size(), layout::first_round_column(blocks.size() - 1)), ' ');
    return line;
}

std::string record_line(std::string_view code, std::size_t column, std::string_view text) {
    return line_with({{1, code}, {column, text}});
}

std::string fixture(std::string_view name) {
    std::ifstream in(std::string(QUORVANE_TRF_FIXTURES) + "/" + std::string(name), std::ios::binary);
    if (!in) throw quorvane_core::Defect("the test's fixture cannot be read: " + std::string(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

record::TrfFile file_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    auto parsed = parse::parse(text);
    if (!parsed.ok()) throw quorvane_core::Defect("the test's file does not parse: " + parsed.error().message());
    return std::move(parsed).value();
}

}  // namespace quorvane_trf::testing_support

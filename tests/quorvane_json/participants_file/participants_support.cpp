#include "quorvane_json/participants_file/participants_support.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::participants_support {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

participants_file::Preview read_file(std::string_view text, const participants_file::ReadOptions& options) {
    auto read = participants_file::read(bytes_of(text), options);
    if (!read.ok()) throw quorvane_core::Defect("the test's file was refused: " + read.error().message());
    return std::move(read).value();
}

participants_file::FileError read_failure(std::string_view text, const participants_file::ReadOptions& options) {
    auto read = participants_file::read(bytes_of(text), options);
    if (read.ok()) throw quorvane_core::Defect("the test's file was read");
    return std::move(read).error();
}

std::vector<std::string> findings(const std::vector<participants_file::Finding>& list) {
    std::vector<std::string> out;
    for (const auto& finding : list) out.push_back(finding.code + ": " + finding.message);
    return out;
}

std::vector<std::string> arguments(const std::vector<quorvane_core::arguments::Argument>& list) {
    using namespace quorvane_core::arguments;
    std::vector<std::string> out;
    for (const Argument& argument : list) {
        std::string value = std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, IntArgument>) return fmt::format("{}", v.value);
                else if constexpr (std::is_same_v<V, TextArgument>) return v.text;
                else if constexpr (std::is_same_v<V, KeywordArgument>) return std::string(v.word);
                else if constexpr (std::is_same_v<V, ParticipantArgument>) return fmt::format("player {}", v.id);
                else return "?";
            },
            argument.value.value);
        out.push_back(fmt::format("{}={}", argument.name, value));
    }
    return out;
}

}  // namespace quorvane_json::participants_support

/*
 * Finds a detail by its word, tells rating details from the rest and renders taken values as text.
 */
#include "quorvane_application/registration/details.hpp"

#include <fmt/format.h>

namespace quorvane_application::registration::details {

std::optional<Detail> detail_from_word(std::string_view text) {
    // The bound relies on BirthDate being the last enumerator; a detail added after it would not
    // be found.
    for (std::uint8_t i = 0; i <= static_cast<std::uint8_t>(Detail::BirthDate); ++i) {
        const auto detail = static_cast<Detail>(i);
        if (word(detail) == text) return detail;
    }
    return std::nullopt;
}

bool is_rating(Detail detail) { return detail == Detail::InternationalRating || detail == Detail::NationalRating; }

std::string DetailValue::display() const {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::uint32_t>(&value)) return fmt::format("{}", *number);
    // Text and number are ruled out above, which leaves the title.
    return std::string(std::get<types::Title>(value).code());
}

}  // namespace quorvane_application::registration::details

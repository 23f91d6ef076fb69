/*
 * Converts rating choices to their words and back through one table, so the two directions cannot
 * disagree.
 */
#include "quorvane_application/registration/conversion.hpp"

#include <array>

namespace quorvane_application::registration::conversion {

namespace {

// The position is the enumerator's value: RapidOrStandard is 3 and finds "rapid_or_standard".
// Reordering the enum means reordering this table.
constexpr std::array<std::string_view, 6> kChoices = {"standard",          "rapid",           "blitz",
                                                       "rapid_or_standard", "blitz_or_standard", "none"};

}  // namespace

std::string_view word(RatingChoice choice) { return kChoices.at(static_cast<std::size_t>(choice)); }

quorvane_core::Result<RatingChoice, errors::ApplicationError> parse_rating_choice(std::string_view text) {
    // The comparison is exact, so "Rapid" is refused.
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        if (kChoices[i] == text) return static_cast<RatingChoice>(i);
    return quorvane_core::fail(errors::ApplicationError(errors::RatingChoiceInvalid{std::string(text)}));
}

}  // namespace quorvane_application::registration::conversion

#pragma once

// Which rating a registration takes from a list's entry: one kind of rating, a kind with another
// in its place when the entry has none, or none at all.

#include <cstdint>
#include <string_view>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::registration::conversion {

enum class RatingChoice : std::uint8_t { Standard, Rapid, Blitz, RapidOrStandard, BlitzOrStandard, None };
/// "standard", "rapid", "blitz", "rapid_or_standard", "blitz_or_standard", "none".
std::string_view word(RatingChoice choice);
/// The choice of exactly this word; REG_SETTING_INVALID with the text as given otherwise.
quorvane_core::Result<RatingChoice, errors::ApplicationError> parse_rating_choice(std::string_view text);

}  // namespace quorvane_application::registration::conversion

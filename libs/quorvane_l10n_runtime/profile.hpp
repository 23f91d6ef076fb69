#pragma once

// The language data the formatting functions read: how points, dates and lists are written.

#include <array>
#include <string>

namespace quorvane_l10n_runtime::profile {

struct FormattingProfile {
    std::string decimal_separator;
    /// Written after the whole part of a points value that ends in a half ("3½").
    std::string half_sign;
    /// "%d" the day, "%B" the month's name, "%Y" the year.
    std::string date_pattern;
    std::array<std::string, 12> month_names;  // January first
    /// "{0}" the items but the last, already joined by `list_separator`; "{1}" the last.
    std::string list_pattern;
    /// "{0}" and "{1}" the two items of a list of two.
    std::string two_item_list_pattern;
    std::string list_separator;

    static FormattingProfile english();
};

}  // namespace quorvane_l10n_runtime::profile

/*
 * Supplies the English formatting data; with these patterns the items A, B and C are written "A, B
 * and C", without a comma before the "and".
 */
#include "quorvane_l10n_runtime/profile.hpp"

namespace quorvane_l10n_runtime::profile {

FormattingProfile FormattingProfile::english() {
    return FormattingProfile{
        .decimal_separator = ".",
        .half_sign = "\u00BD",
        .date_pattern = "%d %B %Y",
        .month_names = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                        "October", "November", "December"},
        .list_pattern = "{0} and {1}",
        .two_item_list_pattern = "{0} and {1}",
        .list_separator = ", ",
    };
}

}  // namespace quorvane_l10n_runtime::profile

#pragma once

// The four functions a catalog's patterns may call, and the formatting of points, dates and
// lists they share with the renderer:
//
//     INT(number)     the number rounded half away from zero, in decimal
//     POINTS(number)  the number as points: halves with the half sign, else up to two decimals
//     DATE(text)      an ISO date "YYYY-MM-DD" as the profile writes dates
//     LIST(text)      the text itself: a list argument arrives already joined
//
// Each takes exactly one positional argument of its kind and answers no value for anything else.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_l10n_runtime/fluent/value.hpp"
#include "quorvane_l10n_runtime/profile.hpp"

namespace quorvane_l10n_runtime::functions {

/// Points as the arbiter reads them: "3", "3½", "½", "-½", "0.25", "0.3", "1.05". A fraction that
/// is neither whole nor a half is rounded to hundredths, halves away from zero, and written with
/// as few decimals as it needs. A zero denominator is a defect of the caller.
std::string format_points(std::int64_t numerator, std::uint64_t denominator, const profile::FormattingProfile& profile);

/// The date "YYYY-MM-DD" (a year may start with '+'; the day is not checked against the month)
/// written with the profile's date pattern, or the reason it is no such date: "not an ISO date:
/// ", "bad year in ", "bad month in ", "bad day in " or "month out of range in " followed by the
/// text.
quorvane_core::Result<std::string, std::string> format_date(std::string_view text,
                                                            const profile::FormattingProfile& profile);

/// The items as a sentence: none is empty, one is itself, two fill the two-item pattern, more
/// are joined by the separator but the last, which the list pattern adds. The items are
/// inserted as they are: an item that happens to read "{1}" is not filled in again.
std::string format_list(std::span<const std::string> items, const profile::FormattingProfile& profile);

fluent::value::FunctionResult int_function(std::span<const fluent::value::Value> positional);
fluent::value::FunctionResult points_function(std::span<const fluent::value::Value> positional,
                                              const profile::FormattingProfile& profile);
fluent::value::FunctionResult date_function(std::span<const fluent::value::Value> positional,
                                            const profile::FormattingProfile& profile);
fluent::value::FunctionResult list_function(std::span<const fluent::value::Value> positional);

}  // namespace quorvane_l10n_runtime::functions

/*
 * Formats numbers, points, dates and lists for message patterns. The *_function entry points check
 * that they got one argument of the right kind, then hand it to the shared formatters, which write
 * it with the profile's signs, names and patterns. Dates and lists both go through fill, which
 * replaces codes in a single pass. An argument that does not fit gives no value, while a zero
 * denominator throws, since only a calling error can cause it.
 */
#include "quorvane_l10n_runtime/functions.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::functions {
namespace {

using quorvane_core::fail;
using quorvane_core::Result;
using fluent::value::FunctionResult;
using fluent::value::Number;
using fluent::value::Value;

/// The pattern with each code replaced by its text, in one pass over the pattern: inserted text
/// is never searched for codes. At each place the first code of the list that starts there wins.
std::string fill(std::string_view pattern, std::initializer_list<std::pair<std::string_view, std::string_view>> codes) {
    // `at` moves through the pattern only, never through `out`, so a text that itself contains
    // "{1}" is copied as it stands.
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        bool replaced = false;
        for (const auto& [code, text] : codes) {
            if (pattern.substr(at).starts_with(code)) {
                out += text;
                // A code must not be empty: it would match everywhere and leave `at` in place, and
                // the loop would not end.
                at += code.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += pattern[at++];
    }
    return out;
}

/// Rounded half away from zero; saturated at the ends of the range; not-a-number gives 0.
std::int64_t saturating_round(double value) {
    // Converting not-a-number, or a value outside the range, to an integer is undefined in C++, so
    // these cases are answered before the cast.
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    // 2^63 is exact as a double; every double below it (and at or above -2^63) converts.
    if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

/// The whole text as a decimal number of type T, or none.
template <class T>
std::optional<T> decimal(std::string_view text) {
    // from_chars takes neither leading spaces nor a '+', and reports a value too large for T as an
    // error. The test of the end pointer refuses leftovers such as "12x". Leading zeros pass: "05"
    // is 5.
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (text.empty() || read.ec != std::errc() || read.ptr != end) return std::nullopt;
    return value;
}

// The pointer leads into the caller's span and lives no longer than its values.
const Number* one_number(std::span<const Value> positional) {
    return positional.size() == 1 ? std::get_if<Number>(&positional[0]) : nullptr;
}
const std::string* one_text(std::span<const Value> positional) {
    return positional.size() == 1 ? std::get_if<std::string>(&positional[0]) : nullptr;
}

}  // namespace

std::string format_points(std::int64_t numerator, std::uint64_t denominator, const profile::FormattingProfile& profile) {
    if (denominator == 0) throw quorvane_core::Defect("points formatted with the denominator 0");
    // 128 bits hold the quotient and remainder of any i64 by any u64 without overflow.
    const __int128 quotient = __int128(numerator) / __int128(denominator);
    const __int128 remainder = __int128(numerator) % __int128(denominator);
    const auto whole = static_cast<std::int64_t>(quotient);  // |quotient| <= |numerator|
    // Whole results leave before any floating-point step, so even the largest 64-bit integer
    // prints digit for digit.
    if (remainder == 0) return fmt::format("{}", whole);
    if (denominator == 2) {  // then the remainder is 1 or -1: a half
        // Division truncates toward zero, so -7 over 2 gives -3 and the sign comes with the whole
        // part. For -1 over 2 the whole part is 0 and has no sign, so the next line takes it from
        // the numerator.
        if (whole != 0) return fmt::format("{}{}", whole, profile.half_sign);
        return (numerator < 0 ? "-" : "") + profile.half_sign;
    }
    // The denominator is at least 3 here, so |v| < 2^62 and the whole part is exact.
    const double v = std::round(static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0) / 100.0;
    const double m = std::trunc(v);
    // The rounding matters: for 1.15 the difference times 100 comes out just below 15, and plain
    // truncation would give 14.
    const auto hundredths = static_cast<int>(std::round(std::fabs(v - m) * 100.0));
    // The sign is written apart, so that -0.25 keeps it though its whole part is 0.
    std::string text = fmt::format("{}{:.0f}", v < 0 ? "-" : "", std::fabs(m));
    // Also covers fractions that round to a whole: 1999 over 1000 gives "2". -1 over 1000 gives
    // "0" without a sign, because negative zero is not below 0.
    if (hundredths == 0) return text;
    if (hundredths % 10 == 0) return fmt::format("{}{}{}", text, profile.decimal_separator, hundredths / 10);
    // 30 hundredths were written above as one digit, "3"; here 5 hundredths need the padding to
    // become "05", or 1.05 would read as 1.5.
    return fmt::format("{}{}{:02}", text, profile.decimal_separator, hundredths);
}

Result<std::string, std::string> format_date(std::string_view text, const profile::FormattingProfile& profile) {
    std::vector<std::string_view> pieces;
    // Keeps empty pieces, so "2024-05-" has three and fails later on its day. A year with a
    // leading '-' makes a fourth piece and is refused by the count.
    for (std::size_t start = 0;;) {
        const std::size_t dash = text.find('-', start);
        pieces.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (pieces.size() != 3) return fail(fmt::format("not an ISO date: {}", text));
    std::string_view year_text = pieces[0];
    // Only one '+' is dropped, as decimal would refuse it; "++2024" is still a bad year.
    if (year_text.starts_with('+')) year_text.remove_prefix(1);
    const std::optional<std::int32_t> year = decimal<std::int32_t>(year_text);
    if (!year) return fail(fmt::format("bad year in {}", text));
    const std::optional<std::uint64_t> month = decimal<std::uint64_t>(pieces[1]);
    if (!month) return fail(fmt::format("bad month in {}", text));
    const std::optional<std::uint32_t> day = decimal<std::uint32_t>(pieces[2]);
    if (!day) return fail(fmt::format("bad day in {}", text));
    // Besides refusing the date, this keeps the index into month_names between 0 and 11. It runs
    // after the day is parsed, so "2024-13-x" is reported as a bad day.
    if (*month < 1 || *month > 12) return fail(fmt::format("month out of range in {}", text));
    // Printing the parsed numbers drops leading zeros: "05" is written as "5".
    const std::string day_text = fmt::format("{}", *day);
    const std::string year_digits = fmt::format("{}", *year);
    return fill(profile.date_pattern, {{"%d", day_text}, {"%B", profile.month_names[*month - 1]}, {"%Y", year_digits}});
}

std::string format_list(std::span<const std::string> items, const profile::FormattingProfile& profile) {
    switch (items.size()) {
        case 0: return "";
        case 1: return items[0];
        case 2: return fill(profile.two_item_list_pattern, {{"{0}", items[0]}, {"{1}", items[1]}});
        default: {
            std::string head;
            // Stops before the last item. For a, b and c, head becomes a and b with the separator
            // between them, and c goes into the pattern's {1}.
            for (std::size_t i = 0; i + 1 < items.size(); ++i) {
                if (i > 0) head += profile.list_separator;
                head += items[i];
            }
            return fill(profile.list_pattern, {{"{0}", head}, {"{1}", items.back()}});
        }
    }
}

FunctionResult int_function(std::span<const Value> positional) {
    const Number* number = one_number(positional);
    if (!number) return std::nullopt;
    // An exact integer skips the double, which would lose digits beyond 2^53. A double is rounded:
    // 2.5 gives 3 and -2.5 gives -3.
    const std::int64_t rounded = number->integer() ? *number->integer() : saturating_round(number->value());
    return Value(fmt::format("{}", rounded));
}

FunctionResult points_function(std::span<const Value> positional, const profile::FormattingProfile& profile) {
    const Number* number = one_number(positional);
    if (!number) return std::nullopt;
    if (number->integer()) return Value(format_points(*number->integer(), 1, profile));
    const double x = number->value();
    const double twice = 2.0 * x;
    // Doubling turns halves and wholes into integers: 3.5 becomes 7 over 2, a half, and 3.0
    // becomes 6 over 2, which prints as "3". The tolerance lets through values that arithmetic
    // left a hair off.
    if (std::fabs(twice - std::round(twice)) <= 1e-9) return Value(format_points(saturating_round(twice), 2, profile));
    // Anything else goes over in hundredths: 0.256 becomes 26 over 100, written as 0.26.
    return Value(format_points(saturating_round(100.0 * x), 100, profile));
}

FunctionResult date_function(std::span<const Value> positional, const profile::FormattingProfile& profile) {
    const std::string* text = one_text(positional);
    if (!text) return std::nullopt;
    Result<std::string, std::string> date = format_date(*text, profile);
    // The reason format_date gives is dropped, as a FunctionResult can only say that there is no
    // value.
    if (!date.ok()) return std::nullopt;
    return Value(std::move(date).value());
}

FunctionResult list_function(std::span<const Value> positional) {
    const std::string* text = one_text(positional);
    if (!text) return std::nullopt;
    return Value(*text);
}

}  // namespace quorvane_l10n_runtime::functions

/*
 * Checks the functions that write points, dates and lists by a formatting profile, and the catalog
 * functions built on them. The first three tests call the formatters directly with plain values
 * and look at exact texts and error messages. The table after them goes through the catalog
 * functions, which take a span of values and answer with a value or with nothing when they refuse.
 * All of it uses the English profile, apart from one changed copy for the list patterns.
 */
#include "quorvane_l10n_runtime/functions.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::functions {
namespace {

using fluent::value::Number;
using fluent::value::Value;

// Shared by the tests and const; a test that needs other patterns changes a copy.
const profile::FormattingProfile kEnglish = profile::FormattingProfile::english();

TEST(FormatPoints, WritesWholesHalvesAndHundredths) {
    struct Row {
        std::int64_t numerator;
        std::uint64_t denominator;
        const char* text;
    };
    const Row rows[] = {
        {7, 2, "3\u00BD"},
        {1, 2, "\u00BD"},
        {-1, 2, "-\u00BD"},
        {-3, 2, "-1\u00BD"},
        {1, 4, "0.25"},
        {3, 10, "0.3"},
        {21, 20, "1.05"},
        {6, 2, "3"},
        {-4, 2, "-2"},
        {0, 1, "0"},
        {std::numeric_limits<std::int64_t>::min(), 1, "-9223372036854775808"},
        // A half not in lowest terms is a fraction like any other.
        {2, 4, "0.5"},
        {-1, 4, "-0.25"},
        {-5, 4, "-1.25"},
        {1, 3, "0.33"},
        {2, 3, "0.67"},
        {-2, 3, "-0.67"},
        // Rounded to a whole: no decimals, and no sign on a zero.
        {1999, 1000, "2"},
        {1, 1000, "0"},
        {-1, 1000, "0"},
        {-1999, 1000, "-2"},
        // The widest fraction: as precise as doubles make it, and no overflow on the way.
        {std::numeric_limits<std::int64_t>::max(), 3, "3074457345618257920"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{} over {}", row.numerator, row.denominator));
        EXPECT_EQ(format_points(row.numerator, row.denominator, kEnglish), row.text);
    }
    // A zero denominator breaks the caller's side of the contract and throws; no text stands for
    // it.
    EXPECT_THROW(format_points(1, 0, kEnglish), quorvane_core::Defect);
}

TEST(FormatDate, WritesTheProfilesPatternOrSaysWhyNot) {
    struct Row {
        const char* text;
        const char* date;  // the formatted date, or the error text
        bool ok;
    };
    // The rows fix the order of the checks: three pieces between dashes, then year, month and day
    // read as numbers, then the month's range. "-02-01" has three pieces with an empty year, hence
    // "bad year", while "-2026-02-01" has four. One plus sign is allowed before the year but not
    // before the month. Limits differ by piece: 2^31 is too large for a year and 2^32 for a day,
    // whereas a month of 2^64 - 1 can be read and fails only on its range.
    const Row rows[] = {
        {"2026-02-01", "1 February 2026", true},
        {"2026-2-31", "31 February 2026", true},  // the day is not checked against the month
        {"2026-02-00", "0 February 2026", true},
        {"+2026-12-05", "5 December 2026", true},
        {"0099-01-01", "1 January 99", true},
        {"2026-13-01", "month out of range in 2026-13-01", false},
        {"2026-0-01", "month out of range in 2026-0-01", false},
        {"2026-18446744073709551615-01", "month out of range in 2026-18446744073709551615-01", false},
        {"2026/02/01", "not an ISO date: 2026/02/01", false},
        {"-2026-02-01", "not an ISO date: -2026-02-01", false},  // four pieces
        {"2026-02", "not an ISO date: 2026-02", false},
        {"", "not an ISO date: ", false},
        {"x-02-01", "bad year in x-02-01", false},
        {"-02-01", "bad year in -02-01", false},
        {"+-02-01", "bad year in +-02-01", false},
        {"++2026-02-01", "bad year in ++2026-02-01", false},
        {" 2026-02-01", "bad year in  2026-02-01", false},
        {"2147483648-01-01", "bad year in 2147483648-01-01", false},
        {"2026--01", "bad month in 2026--01", false},
        {"2026-+2-01", "bad month in 2026-+2-01", false},
        {"2026-18446744073709551616-01", "bad month in 2026-18446744073709551616-01", false},
        {"2026-02-1x", "bad day in 2026-02-1x", false},
        {"2026-02-4294967296", "bad day in 2026-02-4294967296", false},
        // The day is read before the month is checked.
        {"2026-13-x", "bad day in 2026-13-x", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto date = format_date(row.text, kEnglish);
        // Stops the row on a mismatch, because the next line reads the value or the error
        // according to row.ok.
        ASSERT_EQ(date.ok(), row.ok);
        EXPECT_EQ(row.ok ? date.value() : date.error(), row.date);
    }
}

TEST(FormatList, JoinsWithTheSeparatorAndThePatterns) {
    struct Row {
        std::vector<std::string> items;
        const char* text;
    };
    // The last two items are joined by a pattern and those before them by the separator. In the
    // row {"{1}", "b"}, filling the slots one after the other would find the "{1}" just inserted
    // and replace it with "b".
    const Row rows[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b"}, "a and b"},
        {{"a", "b", "c"}, "a, b and c"},
        {{"a", "b", "c", "d"}, "a, b, c and d"},
        // Items are inserted once: an item reading like a slot of the pattern is not filled in.
        {{"{1}", "b"}, "{1} and b"},
        {{"{0}", "x", "{1}"}, "{0}, x and {1}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(format_list(row.items, kEnglish), row.text);
    }
    profile::FormattingProfile swapped = kEnglish;
    // Slots may come in any order and more than once: with a and b this gives "b & a & b".
    swapped.two_item_list_pattern = "{1} & {0} & {1}";
    const std::vector<std::string> two = {"a", "b"};
    EXPECT_EQ(format_list(two, swapped), "b & a & b");
}

// The function is a plain pointer that takes only the arguments, so functions that also need a
// profile go into the table through the wrappers below.
struct FunctionCallCase {
    const char* name;
    fluent::value::FunctionResult (*function)(std::span<const Value>);
    std::vector<Value> arguments;
    std::optional<std::string> text;  // empty: the function refuses its arguments
};
void PrintTo(const FunctionCallCase& c, std::ostream* out) { *out << c.name; }

// Binds the English profile to give points_function the signature the table calls; date_english
// does the same for dates.
fluent::value::FunctionResult points_english(std::span<const Value> positional) {
    return points_function(positional, kEnglish);
}
fluent::value::FunctionResult date_english(std::span<const Value> positional) {
    return date_function(positional, kEnglish);
}

// Far outside the range of a 64-bit integer, so both signs reach the saturating cases.
constexpr double kMaxDouble = std::numeric_limits<double>::max();

const FunctionCallCase kFunctionCalls[] = {
    {"IntHalfUp", int_function, {Number::of(2.5)}, "3"},
    {"IntHalfDownAwayFromZero", int_function, {Number::of(-2.5)}, "-3"},
    {"IntBelowHalf", int_function, {Number::of(2.4999)}, "2"},
    {"IntWideIntegerExact", int_function, {Number::of(std::int64_t{9007199254740993})}, "9007199254740993"},
    {"IntSaturatesAbove", int_function, {Number::of(kMaxDouble)}, "9223372036854775807"},
    {"IntSaturatesBelow", int_function, {Number::of(-kMaxDouble)}, "-9223372036854775808"},
    {"IntNotANumber", int_function, {Number::of(std::nan(""))}, "0"},
    {"IntOfText", int_function, {Value("2")}, std::nullopt},
    {"IntWithoutArgument", int_function, {}, std::nullopt},
    {"IntOfTwo", int_function, {Number::of(1.0), Number::of(2.0)}, std::nullopt},
    {"PointsHalf", points_english, {Number::of(2.5)}, "2\u00BD"},
    {"PointsHundredths", points_english, {Number::of(0.333)}, "0.33"},
    {"PointsWhole", points_english, {Number::of(3.0)}, "3"},
    {"PointsNegativeHalf", points_english, {Number::of(-0.5)}, "-\u00BD"},
    {"PointsNearHalf", points_english, {Number::of(2.4999999999)}, "2\u00BD"},
    {"PointsSumOfTenths", points_english, {Number::of(0.1 + 0.2)}, "0.3"},
    {"PointsWideIntegerExact", points_english, {Number::of(std::int64_t{9007199254740993})}, "9007199254740993"},
    {"PointsOfText", points_english, {Value("1")}, std::nullopt},
    {"DateIso", date_english, {Value("2026-02-01")}, "1 February 2026"},
    {"DateNotOne", date_english, {Value("2026-13-01")}, std::nullopt},
    {"DateOfNumber", date_english, {Number::of(2026.0)}, std::nullopt},
    {"ListText", list_function, {Value("a, b and c")}, "a, b and c"},
    {"ListOfNumber", list_function, {Number::of(1.0)}, std::nullopt},
    {"ListOfTwo", list_function, {Value("a"), Value("b")}, std::nullopt},
};
class FunctionCallTest : public ::testing::TestWithParam<FunctionCallCase> {};

TEST_P(FunctionCallTest, GivesItsTextOrRefuses) {
    const FunctionCallCase& c = GetParam();
    fluent::value::FunctionResult result = c.function(c.arguments);
    if (!c.text) {
        EXPECT_FALSE(result.has_value());
        return;
    }
    // The result is dereferenced next, which needs a value.
    ASSERT_TRUE(result.has_value());
    // Compared as text, so a row does not tell whether the function gave a number or a string.
    EXPECT_EQ(fluent::value::as_text(*result), *c.text);
}
INSTANTIATE_TEST_SUITE_P(Catalog, FunctionCallTest, ::testing::ValuesIn(kFunctionCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_l10n_runtime::functions

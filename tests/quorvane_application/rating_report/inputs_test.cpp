/*
 * Tests how the inputs for the report are read and stored. Tables of texts go through the parsers
 * for round dates and time control codes, and a short loop does the same for the rating list; a
 * refused text must come back unchanged in an InvalidReportInput error that names the input. The
 * later tests store values in ReportInputs and then in a Tournament, whose setter for dates also
 * checks the round against the schedule. Comparing whole tournaments shows that a refused or
 * undone change leaves no trace.
 */
#include "quorvane_application/rating_report/inputs.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/tournament.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::rating_report::inputs {
namespace {

using errors::ReportInput;

struct DateCase {
    std::string_view name;
    std::string_view text;
    std::optional<std::string_view> shown;  // none: refused
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

class DateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateText, ReadsOnlyRealDatesInTheirExactForm) {
    const DateCase& c = GetParam();
    auto read = CalendarDate::parse(c.text);
    if (!c.shown) {
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), ApplicationError(errors::InvalidReportInput{ReportInput::RoundDate, std::string(c.text)}));
        return;
    }
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(fmt::format("{}", read.value()), *c.shown);
}

// A year divisible by 100 has a leap day only when 400 divides it as well: 2000-02-29 is read,
// 1900-02-29 is refused. Years run from 0001 to 9999. The form is held to the character:
// "+024-02-03" has ten characters and its dashes in place, and is still refused because a sign is
// not a digit.
const DateCase kDates[] = {
    {"LeapDayOfA400Year", "2000-02-29", "2000-02-29"},
    {"LeapDayOfA4Year", "2024-02-29", "2024-02-29"},
    {"NoLeapDayInACenturyYear", "1900-02-29", std::nullopt},
    {"NoLeapDayInAnOrdinaryYear", "2023-02-29", std::nullopt},
    {"LastFebruaryDayOfACenturyYear", "2100-02-28", "2100-02-28"},
    {"Largest", "9999-12-31", "9999-12-31"},
    {"Smallest", "0001-01-01", "0001-01-01"},
    {"YearZero", "0000-01-01", std::nullopt},
    {"ThirtyFirstOfAThirtyDayMonth", "2024-04-31", std::nullopt},
    {"MonthThirteen", "2024-13-01", std::nullopt},
    {"MonthZero", "2024-00-10", std::nullopt},
    {"DayZero", "2024-01-00", std::nullopt},
    {"OneDigitMonth", "2024-1-01", std::nullopt},
    {"LetterInDay", "2024-02-3a", std::nullopt},
    {"OtherSeparator", "2024/02/03", std::nullopt},
    {"SignForDigit", "+024-02-03", std::nullopt},
    {"LeadingBlank", " 2024-02-03", std::nullopt},
    {"Empty", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateText, ::testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarDate, ShowsTheYearWithLeadingZeros) {
    EXPECT_EQ(CalendarDate::make(987, 3, 9)->display(), "0987-03-09");
    // parse_with takes the separator from the caller, while parse holds to the dash and refuses
    // "2024/02/03" in the table above.
    EXPECT_EQ(CalendarDate::parse_with("2026/02/01", '/'), CalendarDate::make(2026, 2, 1));
    // make gives an empty result for a date out of range; the year 10000 would not fit four
    // digits.
    EXPECT_FALSE(CalendarDate::make(10000, 1, 1));
}

TEST(CalendarDate, RefusalQuotesTheTextAndNamesTheRule) {
    auto refused = CalendarDate::parse("2024-02-30");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "APP_INVALID_REPORT_INPUT");
    EXPECT_EQ(refused.error().message(),
              "APP_INVALID_REPORT_INPUT: \"2024-02-30\" is not a value of report.round.date: a date of the Gregorian "
              "calendar, YYYY-MM-DD");
}

// The two flags differ for a text with separate parts for White and Black: it is a time control
// code, but `periods` accepts just one run of periods and refuses it.
struct CodeCase {
    std::string_view name;
    std::string_view text;
    bool periods;  // `periods` of the text
    bool code;     // the text is a time control code
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class TimeControlText : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TimeControlText, FollowsTheGrammarOfRecord222) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(periods(c.text), c.periods);
    auto read = TimeControlCode::parse(c.text);
    ASSERT_EQ(read.ok(), c.code);
    if (c.code) EXPECT_EQ(read.value().text(), c.text);
    else
        EXPECT_EQ(read.error(),
                  ApplicationError(errors::InvalidReportInput{ReportInput::TimeControlCode, std::string(c.text)}));
}

// Colons part the periods; within one, a move count may stand before a slash and an increment
// after a plus. So "40/5400+30:1800+30" is 40 moves in 5400 with increment 30, then 1800 with
// increment 30. An empty period, a leading zero, a zero time or a blank refuses the whole text.
// The two-sided form is W, periods, -B, periods, and both parts must be there.
const CodeCase kCodes[] = {
    {"SecondsAndIncrement", "90+30", true, true},
    {"TwoPeriods", "40/5400+30:1800+30", true, true},
    {"MovesAndSeconds", "40/7200:3600", true, true},
    {"TrailingColon", "40/5400+30:", false, false},
    {"LeadingColon", ":5400", false, false},
    {"DoubleColon", "40/5400::1800", false, false},
    {"LeadingZero", "040/5400", false, false},
    {"ZeroSeconds", "40/0", false, false},
    {"DoubleSlash", "40//5400", false, false},
    {"DoublePlus", "90++30", false, false},
    {"Empty", "", false, false},
    {"Blank", "90 +30", false, false},
    {"WhiteAndBlack", "W90+30-B60+30", false, true},
    {"WhiteAndBlackPeriods", "W40/5400+30:1800+30-B40/5400+30:1800+30", false, true},
    {"WhiteWithoutBlack", "W90+30", false, false},
    {"BlackPartEmpty", "W90+30-B", false, false},
    {"WhitePartEmpty", "W-B90+30", false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TimeControlText, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RatingList, ExactlyOneOfThreeLowerCaseWords) {
    EXPECT_EQ(parse_rating_list("standard").value(), RatingList::Standard);
    EXPECT_EQ(parse_rating_list("rapid").value(), RatingList::Rapid);
    EXPECT_EQ(parse_rating_list("blitz").value(), RatingList::Blitz);
    // The word must match exactly: neither a capital nor a trailing blank is forgiven, and the
    // empty text is refused like an unknown word.
    for (std::string_view text : {"Standard", "standard ", "", "classical"}) {
        SCOPED_TRACE(text);
        auto refused = parse_rating_list(text);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), ApplicationError(errors::InvalidReportInput{ReportInput::RatingList, std::string(text)}));
    }
}

TEST(ReportInputs, SetsClearsAndReportsEmptiness) {
    // The with_ methods give a changed copy and leave `inputs` as it was. The last check rests on
    // this: clearing the code would not give empty inputs if a date or list from an earlier call
    // had stuck to `inputs`.
    ReportInputs inputs;
    EXPECT_TRUE(inputs.is_empty());
    const CalendarDate first = *CalendarDate::make(2026, 2, 1);
    const CalendarDate second = *CalendarDate::make(2026, 2, 2);

    // The second date for round 3 replaces the first. Round 1 is added last, yet it leads
    // round_dates(), which runs in order of the round.
    ReportInputs dated = inputs.with_round_date(3, first).with_round_date(3, second).with_round_date(1, first);
    EXPECT_EQ(dated.round_date(3), second);
    EXPECT_EQ(dated.round_date(2), std::nullopt);
    EXPECT_EQ(dated.round_dates().begin()->first, 1u);
    EXPECT_FALSE(dated.is_empty());
    // Clearing the date of a round that has none changes nothing.
    EXPECT_EQ(dated.with_round_date(2, std::nullopt), dated);
    EXPECT_TRUE(dated.with_round_date(1, std::nullopt).with_round_date(3, std::nullopt).is_empty());

    EXPECT_FALSE(inputs.with_rating_list(RatingList::Blitz).is_empty());
    ReportInputs coded = inputs.with_time_control_code(TimeControlCode::parse("90+30").value());
    EXPECT_FALSE(coded.is_empty());
    EXPECT_TRUE(coded.with_time_control_code(std::nullopt).is_empty());
}

TEST(TournamentReportInputs, RoundDatesUpToTheNumberOfRounds) {
    using namespace testing_support;
    const CalendarDate date = *CalendarDate::make(2026, 2, 1);
    auto nine = tournament::Tournament::import(two_rounds(with_rounds(9)), {}, tournament::default_decision_policy());
    ASSERT_TRUE(nine.ok());
    tournament::Tournament tournament = std::move(nine).value();

    // Round 9 of 9 is still allowed, the bound being inclusive; round 10 below is refused with the
    // round and the limit in the error.
    ASSERT_TRUE(tournament.set_round_date(round(9), date).ok());
    EXPECT_EQ(tournament.report_inputs().round_date(9), date);
    // Taken after the date of round 9 is set, so the comparisons below tell whether a later step
    // was refused or undone in full.
    const tournament::Tournament before = tournament;
    auto beyond = tournament.set_round_date(round(10), date);
    ASSERT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.error(), ApplicationError(errors::RoundBeyondSchedule{round(10), 9}));
    EXPECT_EQ(tournament, before);

    tournament.set_time_control_code(TimeControlCode::parse("90+30").value());
    // Equality of tournaments takes the report inputs into account; without that, the comparisons
    // after each undo would prove nothing.
    EXPECT_NE(tournament, before);
    EXPECT_EQ(tournament.report_inputs().time_control_code()->text(), "90+30");
    tournament.set_time_control_code(std::nullopt);
    EXPECT_EQ(tournament, before);
    tournament.set_rating_list(RatingList::Blitz);
    EXPECT_EQ(tournament.report_inputs().rating_list(), RatingList::Blitz);
    tournament.set_rating_list(std::nullopt);
    EXPECT_EQ(tournament, before);

    // Without a number of rounds every round is beyond the schedule.
    auto unset = tournament::Tournament::import(two_rounds(TournamentConfiguration{}), {},
                                                tournament::default_decision_policy());
    ASSERT_TRUE(unset.ok());
    tournament::Tournament open = std::move(unset).value();
    auto refused = open.set_round_date(round(1), date);
    ASSERT_FALSE(refused.ok());
    // A missing number of rounds is reported as a limit of 0.
    EXPECT_EQ(refused.error(), ApplicationError(errors::RoundBeyondSchedule{round(1), 0}));
}

}  // namespace
}  // namespace quorvane_application::rating_report::inputs

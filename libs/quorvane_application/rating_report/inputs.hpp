#pragma once

// The three facts of the FIDE rating report that the games do not hold: the date each round was
// played, the time control in the coded form of TRF record 222, and the rating list the
// tournament is rated for. Each is a small value that can only hold a valid value; the parsers
// refuse any other text with APP_INVALID_REPORT_INPUT. `ReportInputs` keeps them together as the
// tournament aggregate holds them.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::rating_report::inputs {

using errors::ApplicationError;
using quorvane_core::Result;

/// A date of the Gregorian calendar, years 1 to 9999.
class CalendarDate {
public:
    /// The date, when the month is 1 to 12 and the day within the month's length (29 February
    /// only in a leap year: divisible by 4 and not by 100, or by 400); none otherwise.
    static std::optional<CalendarDate> make(std::uint16_t year, std::uint8_t month, std::uint8_t day);
    /// Exactly ten bytes "YYYY?MM?DD", each Y, M and D a digit 0-9 and each ? the separator;
    /// none for any other text or an impossible date.
    static std::optional<CalendarDate> parse_with(std::string_view text, char separator);
    /// `parse_with` and "-"; APP_INVALID_REPORT_INPUT for the round date with the text.
    static Result<CalendarDate, ApplicationError> parse(std::string_view text);

    std::uint16_t year() const { return year_; }
    std::uint8_t month() const { return month_; }
    std::uint8_t day() const { return day_; }

    /// "YYYY-MM-DD", each part zero-padded ("0987-03-09").
    std::string display() const;

    bool operator==(const CalendarDate&) const = default;
    auto operator<=>(const CalendarDate&) const = default;

private:
    CalendarDate(std::uint16_t year, std::uint8_t month, std::uint8_t day) : year_(year), month_(month), day_(day) {}
    std::uint16_t year_;
    std::uint8_t month_;
    std::uint8_t day_;
};

/// Whether the text is one or more time-control periods joined by ":", each M/S, M/S+I, S or
/// S+I (moves, seconds, increment), every number positive and written without a leading zero.
/// Only the form is tested, not the values.
bool periods(std::string_view text);

/// A time control written as TRF record 222 codes it: periods, or "W" periods "-B" periods for
/// different controls of White and Black. The text is kept exactly as given.
class TimeControlCode {
public:
    /// The code of the text; APP_INVALID_REPORT_INPUT for the time control with the text.
    static Result<TimeControlCode, ApplicationError> parse(std::string_view text);

    const std::string& text() const { return text_; }
    std::string display() const { return text_; }

    bool operator==(const TimeControlCode&) const = default;

private:
    explicit TimeControlCode(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// The FIDE rating list a tournament is rated for.
enum class RatingList : std::uint8_t { Standard, Rapid, Blitz };

/// Exactly "standard", "rapid" or "blitz"; APP_INVALID_REPORT_INPUT for the rating list with any
/// other text.
Result<RatingList, ApplicationError> parse_rating_list(std::string_view text);
/// "standard", "rapid", "blitz".
std::string_view word(RatingList list);

/// The rating-report inputs of one tournament. The default holds nothing.
class ReportInputs {
public:
    /// The inputs with the round's date set (replacing an earlier one), or removed for none.
    ReportInputs with_round_date(std::uint32_t round, std::optional<CalendarDate> date) const;
    /// The inputs with the time control code replaced; none clears it.
    ReportInputs with_time_control_code(std::optional<TimeControlCode> code) const;
    /// The inputs with the rating list replaced; none clears it.
    ReportInputs with_rating_list(std::optional<RatingList> list) const;

    std::optional<CalendarDate> round_date(std::uint32_t round) const;
    /// The dates by round, in round order.
    const std::map<std::uint32_t, CalendarDate>& round_dates() const { return round_dates_; }
    const std::optional<TimeControlCode>& time_control_code() const { return time_control_code_; }
    const std::optional<RatingList>& rating_list() const { return rating_list_; }

    /// No round date, no time control code and no rating list.
    bool is_empty() const { return round_dates_.empty() && !time_control_code_ && !rating_list_; }

    bool operator==(const ReportInputs&) const = default;

private:
    std::optional<TimeControlCode> time_control_code_;
    std::map<std::uint32_t, CalendarDate> round_dates_;
    std::optional<RatingList> rating_list_;
};

}  // namespace quorvane_application::rating_report::inputs

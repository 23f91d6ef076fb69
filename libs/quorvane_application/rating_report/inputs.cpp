/*
 * Checks the report inputs typed as text and keeps the accepted ones as values. Dates, time
 * control codes and rating lists each pass through a parser that returns either the value or an
 * error carrying the refused text. ReportInputs then holds these values, and its with_ methods
 * leave the object they are called on unchanged and return an altered copy.
 */
#include "quorvane_application/rating_report/inputs.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::rating_report::inputs {

namespace {

using errors::ReportInput;
using quorvane_core::fail;

// 2024 and 2000 are leap years, 1900 is not.
bool is_leap_year(std::uint16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1 to 12, since any other number would get 31 days.
std::uint8_t days_in_month(std::uint16_t year, std::uint8_t month) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return is_leap_year(year) ? 29 : 28;
        default: return 31;
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// The value of the digits of the text (all checked to be digits by the caller).
unsigned digits_value(std::string_view text) {
    // No overflow check: the date parser passes at most four digits, so the value stays within
    // 9999.
    unsigned value = 0;
    for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

/// A positive whole number without a leading zero: "1", "40", "5400"; not "", "0", "040".
bool is_positive_number(std::string_view text) {
    // The empty test must come first, because front() needs at least one character.
    if (text.empty() || text.front() == '0') return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    return true;
}

/// S or S+I. A second "+" lands in I and is refused there.
bool is_seconds(std::string_view text) {
    std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) return is_positive_number(text);
    // With nothing after the "+", as in "30+", the second part is empty and is refused.
    return is_positive_number(text.substr(0, plus)) && is_positive_number(text.substr(plus + 1));
}

/// M/S, M/S+I, S or S+I. A second "/" lands in S and is refused there.
bool is_period(std::string_view text) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return is_seconds(text);
    // "40/5400+30" splits into "40" and "5400+30", and the latter is read as seconds with an
    // increment.
    return is_positive_number(text.substr(0, slash)) && is_seconds(text.substr(slash + 1));
}

ApplicationError invalid(ReportInput input, std::string_view text) {
    // Copies the text, so the error does not depend on the caller's buffer.
    return errors::InvalidReportInput{input, std::string(text)};
}

}  // namespace

std::optional<CalendarDate> CalendarDate::make(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    // The month is tested before days_in_month is called with it. 2023-02-29 fails on the last
    // test, as 29 exceeds 28.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return std::nullopt;
    return CalendarDate(year, month, day);
}

std::optional<CalendarDate> CalendarDate::parse_with(std::string_view text, char separator) {
    // The length comes first, so the fixed positions read below all exist.
    if (text.size() != 10 || text[4] != separator || text[7] != separator) return std::nullopt;
    for (std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!is_digit(text[at])) return std::nullopt;
    // The casts lose nothing: four digits reach 9999 at most and two digits 99. Values such as
    // month 13 are left to make.
    return make(static_cast<std::uint16_t>(digits_value(text.substr(0, 4))),
                static_cast<std::uint8_t>(digits_value(text.substr(5, 2))),
                static_cast<std::uint8_t>(digits_value(text.substr(8, 2))));
}

Result<CalendarDate, ApplicationError> CalendarDate::parse(std::string_view text) {
    std::optional<CalendarDate> date = parse_with(text, '-');
    if (!date) return fail(invalid(ReportInput::RoundDate, text));
    return *date;
}

// Zero padding keeps the text at ten characters, so parse accepts it again.
std::string CalendarDate::display() const { return fmt::format("{:04}-{:02}-{:02}", year_, month_, day_); }

bool periods(std::string_view text) {
    // Every part between colons is a period, the last one and empty ones included.
    for (;;) {
        std::size_t colon = text.find(':');
        // Without a colon the count is npos and substr takes the whole remaining text.
        if (!is_period(text.substr(0, colon))) return false;
        if (colon == std::string_view::npos) return true;
        // After a trailing colon the rest is empty, and the next pass refuses it.
        text.remove_prefix(colon + 1);
    }
}

Result<TimeControlCode, ApplicationError> TimeControlCode::parse(std::string_view text) {
    // "W...-B...": White's and Black's controls, split at the first "-B" after the "W".
    std::size_t split = text.starts_with('W') ? text.find("-B", 1) : std::string_view::npos;
    // "W5400+30-B3600+30" splits at 8, giving "5400+30" and "3600+30". A "W" without "-B" is read
    // whole and refused, since no period starts with a letter.
    bool valid = split == std::string_view::npos
                     ? periods(text)
                     : periods(text.substr(1, split - 1)) && periods(text.substr(split + 2));
    if (!valid) return fail(invalid(ReportInput::TimeControlCode, text));
    return TimeControlCode(std::string(text));
}

Result<RatingList, ApplicationError> parse_rating_list(std::string_view text) {
    // Compares with the words of word(), so reading and writing agree. The match is exact, so
    // "Rapid" is refused, and a new list must be added to this loop too.
    for (RatingList list : {RatingList::Standard, RatingList::Rapid, RatingList::Blitz})
        if (text == word(list)) return list;
    return fail(invalid(ReportInput::RatingList, text));
}

std::string_view word(RatingList list) {
    switch (list) {
        case RatingList::Standard: return "standard";
        case RatingList::Rapid: return "rapid";
        case RatingList::Blitz: return "blitz";
    }
    // The switch has no default, so only a value outside the enumerators gets here.
    quorvane_core::unreachable("a rating list outside its cases");
}

ReportInputs ReportInputs::with_round_date(std::uint32_t round, std::optional<CalendarDate> date) const {
    ReportInputs changed = *this;
    // Replaces a date already held for the round, where a plain insert would keep the old one. An
    // absent date removes the entry, and does nothing if there is none.
    if (date) changed.round_dates_.insert_or_assign(round, *date);
    else changed.round_dates_.erase(round);
    return changed;
}

ReportInputs ReportInputs::with_time_control_code(std::optional<TimeControlCode> code) const {
    ReportInputs changed = *this;
    changed.time_control_code_ = std::move(code);
    return changed;
}

ReportInputs ReportInputs::with_rating_list(std::optional<RatingList> list) const {
    ReportInputs changed = *this;
    changed.rating_list_ = list;
    return changed;
}

std::optional<CalendarDate> ReportInputs::round_date(std::uint32_t round) const {
    auto found = round_dates_.find(round);
    if (found == round_dates_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quorvane_application::rating_report::inputs

#include "quorvane_trf/report.hpp"

#include <fmt/format.h>

namespace quorvane_trf::report {

std::string round_dates_text(const std::vector<std::optional<CalendarDate>>& dates) {
    // Record 132's text starts at column 5 and the first round block at column 92.
    std::string text(92 - 5, ' ');
    for (std::size_t k = 0; k < dates.size(); ++k) {
        if (k > 0) text += "  ";
        const std::optional<CalendarDate>& date = dates[k];
        if (date) text += fmt::format("{:02}/{:02}/{:02}", date->year() % 100, date->month(), date->day());
        else text += std::string(8, ' ');
    }
    return text;
}

std::string round_dates_record(const std::vector<std::optional<CalendarDate>>& dates) {
    return "132 " + round_dates_text(dates);
}

}  // namespace quorvane_trf::report

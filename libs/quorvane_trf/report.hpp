#pragma once

// The rating-report file: the text of TRF records that the arbiter sends to the rating officer,
// written from the rating report's content. Its lines are built as text directly, not through
// the record model, and a few of its player columns differ from the TRF writer's.

#include <optional>
#include <string>
#include <vector>

#include "quorvane_application/rating_report/inputs.hpp"

namespace quorvane_trf::report {

using quorvane_application::rating_report::inputs::CalendarDate;

/// The text of record 132 after its identifier and blank: 87 blanks, then each round's date as
/// "YY/MM/DD" (eight blanks for a round without one), two blanks between dates, so that the date
/// of round k stands in the columns of round k's block in the player lines.
std::string round_dates_text(const std::vector<std::optional<CalendarDate>>& dates);

/// The line of record 132: "132", a blank and `round_dates_text`.
std::string round_dates_record(const std::vector<std::optional<CalendarDate>>& dates);

}  // namespace quorvane_trf::report

#pragma once

// The rating-report file: the TRF text the arbiter sends to the rating officer, written from the
// rating report's content (`quorvane_application::rating_report::content`, as the application
// clears it for a file) in one of two editions, "trf26" (the full edition) and "trf16" (which
// leaves out records 142 to 222). Its lines are built as text directly, not through the record
// model, and a few player columns differ from the TRF writer's: the title and the FIDE number
// are right-aligned, the rating is a number, an opponent is padded with blanks, and the rank is
// always written. Points are written in the content's one number format (`format_points`) and
// round codes as their characters (`character`). Every line loses its trailing blanks and ends
// with a carriage return and a line feed. The first field that cannot be written is refused
// with its line and column.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/rating_report/content.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_trf/error.hpp"

namespace quorvane_trf::report {

using error::TrfError;
using quorvane_application::rating_report::content::ReportContent;
using quorvane_application::rating_report::content::ReportPlayer;
using quorvane_application::rating_report::content::ReportRoundEntry;
using quorvane_application::rating_report::content::RoundCode;
using quorvane_application::rating_report::content::ScoringRecord;
using quorvane_application::rating_report::content::TieBreakRecord;
using quorvane_application::rating_report::inputs::CalendarDate;
using quorvane_application::types::Title;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::points::Points;

/// The two editions, in this order.
enum class ReportEdition : std::uint8_t { Trf26, Trf16 };

/// Exactly "trf26" or "trf16"; none for any other text (letter case included).
std::optional<ReportEdition> edition_of(std::string_view code);

/// The file's text in the edition, or the first field that cannot be written.
Result<std::string, TrfError> write_report(const ReportContent& content, ReportEdition edition);

/// The text of record 132 after its identifier and blank: 87 blanks, then each round's date as
/// "YY/MM/DD" (eight blanks for a round without one), two blanks between dates, so that the date
/// of round k stands in the columns of round k's block in the player lines.
std::string round_dates_text(const std::vector<std::optional<CalendarDate>>& dates);

/// The line of record 132: "132", a blank and `round_dates_text`.
std::string round_dates_record(const std::vector<std::optional<CalendarDate>>& dates);

/// The line of record 162: each letter W, D, L (and P when present) nine columns after the
/// previous one from column 6, its points right-aligned in the four columns after it; points
/// that cannot be written are refused at their first column.
Result<std::string, TrfError> scoring_record(std::uint64_t line, const ScoringRecord& scoring);

/// The line of record 202 or 212: the identifier, a blank and the descriptors joined by ",".
Result<std::string, TrfError> tie_break_record(std::uint64_t line, const TieBreakRecord& record);

/// The value padded with blanks to exactly the width (on the left when right-aligned); a control
/// character or more characters than the width are refused at the start column.
Result<std::string, TrfError> field(std::uint64_t line, std::size_t column, std::string_view label,
                                    std::size_t width, std::string_view value, bool right_aligned);

/// The value in decimal, right-aligned in four columns; 10000 or more is refused.
Result<std::string, TrfError> number(std::uint64_t line, std::size_t column, std::string_view label,
                                     std::uint32_t value);

}  // namespace quorvane_trf::report

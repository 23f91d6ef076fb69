#pragma once

// The rating report as the texts the user interface reads, and the request to write its file
// (records in exchange/dto/rating_report.hpp).
//
//   report_inputs_to_json(inputs)                    the reply of the report-inputs command
//   rating_report_to_json(report)                    the reply of the rating-report command
//   report_request_from_json(text)                   the request to write the file, checked
//   acknowledgements_of(request)                     its acknowledgements for the report's gate
//   report_file_to_json(for_file, edition, file)     what writing the file gave
//
// The records copy what the application gives them; only the request is checked here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/rating_report/check.hpp"
#include "quorvane_application/rating_report/content.hpp"
#include "quorvane_application/rating_report/findings.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/exchange/dto/rating_report.hpp"

namespace quorvane_json::exchange::rating_report {

using error::CodecError;
using error::FieldError;
using quorvane_application::rating_report::check::RatingReport;
using quorvane_application::rating_report::content::ReportContent;
using quorvane_application::rating_report::findings::Finding;
using quorvane_application::rating_report::findings::FindingCode;
using quorvane_application::rating_report::inputs::ReportInputs;
using quorvane_application::rating_report::writing::FindingAcknowledgement;
using quorvane_application::rating_report::writing::ReportForFile;
using quorvane_core::Result;

/// The accepted schema version of the report request: 1 only.
inline constexpr std::uint32_t kReportRequestVersion = 1;

/// The round dates in ascending round order, the coded time control and the rating list when set.
dto::rating_report::ReportInputsDto report_inputs_to_dto(const ReportInputs& inputs);
Result<std::string, CodecError> report_inputs_to_json(const ReportInputs& inputs);

/// The finding's code, class word, round, participant and field when it has them, and its
/// arguments (those of `Finding::arguments`) as argument records.
dto::rating_report::FindingDto finding_to_dto(const Finding& finding);
/// The content value by value: dates as "YYYY-MM-DD" (null for a round without one), colours as
/// "WHITE" or "BLACK", titles as their codes, results as their TRF characters.
dto::rating_report::ReportContentDto content_to_dto(const ReportContent& content);
/// The definition, every finding in the report's order, and the content when the report has one.
dto::rating_report::RatingReportDto rating_report_to_dto(const RatingReport& report);
Result<std::string, CodecError> rating_report_to_json(const RatingReport& report);

/// The definition, the edition as given, the acknowledged and all findings, and the file text.
dto::rating_report::ReportFileDto report_file_to_dto(const ReportForFile& report, std::string edition, std::string file);
Result<std::string, CodecError> report_file_to_json(const ReportForFile& report, std::string edition, std::string file);

/// The finding code whose full name is exactly the text ("RPT_FIDE_ID_MISSING"), or none.
std::optional<FindingCode> code_of(std::string_view text);

/// Checks the acknowledgements in order and appends each problem to `errors`, at
/// "acknowledged[i].code" for a text that names no finding code, at "acknowledged[i].participant"
/// for a participant 0, and at "acknowledged[i]" for the same code and participant as an item
/// accepted before; gives the items accepted, in their order, without a round.
std::vector<FindingAcknowledgement> acknowledgements_checked(
    const std::vector<dto::rating_report::AcknowledgementDto>& acknowledged, std::vector<FieldError>& errors);

/// Reads the request as a versioned document of version 1 (the reader's one error when it
/// fails), then checks it whole: a program that is nothing but white space, an edition other
/// than "trf26" and "trf16", and the acknowledgements. The errors come sorted and each once.
Result<dto::rating_report::ReportRequestDto, CodecError> report_request_from_json(std::string_view text);

/// The request's acknowledgements, in request order, or every problem of them sorted.
Result<std::vector<FindingAcknowledgement>, CodecError> acknowledgements_of(
    const dto::rating_report::ReportRequestDto& request);

}  // namespace quorvane_json::exchange::rating_report

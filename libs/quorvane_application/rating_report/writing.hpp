#pragma once

// The rating report of a tournament, and the gate a report passes before its file is written:
// no blocking finding, no required datum missing, every finding that needs the arbiter's
// acknowledgement acknowledged, and no acknowledgement of a finding that does not stand.
// Findings that are warnings or reminders never keep a file from being written.

#include <optional>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/rating_report/check.hpp"
#include "quorvane_application/rating_report/content.hpp"
#include "quorvane_application/rating_report/findings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::rating_report::writing {

using check::RatingReport;
using content::ReportContent;
using errors::ApplicationError;
using findings::Finding;
using findings::FindingCode;
using quorvane_core::Result;
using types::PlayerId;
using types::Round;

/// The arbiter's acknowledgement of a finding: it acknowledges exactly the findings of the code
/// with the same participant (or both none) and the same round (or both none). Ordered by code,
/// round and participant.
struct FindingAcknowledgement {
    FindingCode code;
    std::optional<PlayerId> player;
    std::optional<Round> round;

    bool acknowledges(const Finding& finding) const;

    bool operator==(const FindingAcknowledgement&) const = default;
    std::strong_ordering operator<=>(const FindingAcknowledgement& other) const;
};

/// A report cleared for writing its file.
struct ReportForFile {
    ReportContent content;
    /// The findings that needed an acknowledgement and received it, in the report's order.
    std::vector<Finding> acknowledged;
    /// All the report's findings, in their order.
    std::vector<Finding> findings;
    bool operator==(const ReportForFile&) const = default;
};

/// The gate, the first step that applies deciding: blocking findings (class 0) refuse with
/// reason blocking; the required data missing or invalid (the codes from the tournament's name
/// to a duplicate FIDE identifier, but a missing identifier) with reason required; the findings
/// of those codes and of a missing identifier, type code or tie-break sequence that no
/// acknowledgement acknowledges with reason not_acknowledged; the acknowledgements that
/// acknowledge none of those findings (sorted, each once) with reason acknowledged_not_standing.
/// Each refusal is APP_RATING_REPORT_REFUSED naming the findings or acknowledgements. Otherwise
/// the content with the acknowledged findings and all findings.
Result<ReportForFile, ApplicationError> for_file(const RatingReport& report,
                                                 const std::vector<FindingAcknowledgement>& acknowledgements);

/// The checked rating report of the tournament for the program text: the errors of the facts
/// and of the check, unchanged. Nothing of the tournament changes.
Result<RatingReport, ApplicationError> rating_report(const tournament::Tournament& tournament,
                                                     std::string_view program);

/// The rating report of the tournament through the gate of `for_file`.
Result<ReportForFile, ApplicationError> rating_report_for_file(
    const tournament::Tournament& tournament, std::string_view program,
    const std::vector<FindingAcknowledgement>& acknowledgements);

}  // namespace quorvane_application::rating_report::writing

/*
 * Turns a tournament into a checked rating report and decides whether that report may become a
 * file. The facts drawn from the tournament go through the check, which yields findings and
 * possibly content; for_file then sifts the findings in stages, and the first stage that selects
 * something ends the call with a refusal naming just what it selected. Findings and
 * acknowledgements are matched in both directions, first for findings left open, then for
 * acknowledgements that match nothing.
 */
#include "quorvane_application/rating_report/writing.hpp"

#include <algorithm>
#include <tuple>

#include "quorvane_application/rating_report/facts.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::rating_report::writing {

namespace {

using errors::RefusalReason;
using errors::Violation;
using quorvane_core::fail;
using quorvane_core::arguments::Argument;

/// The findings that must be settled before a file: the data it requires and those whose
/// absence the arbiter acknowledges (codes 8 to 26).
bool needs_settling(const Finding& finding) {
    // Class 0 has already led to a refusal when for_file asks this; a finding of a class above 2
    // passes into the result without needing an answer.
    return finding.finding_class() == 1 || finding.finding_class() == 2;
}

/// The data the file cannot do without: all of them but a missing FIDE identifier, which a
/// player new to the rating list lacks.
bool required(const Finding& finding) {
    return finding.finding_class() == 1 && finding.finding_code() != FindingCode::FideIdMissing;
}

Violation violation(const Finding& finding) {
    return Violation(finding.code(), finding.message(), finding.arguments());
}

// An acknowledgement holds no message of its own, so the general sentence of its code stands in,
// and only the parts that are present become arguments.
Violation violation(const FindingAcknowledgement& acknowledgement) {
    std::vector<Argument> arguments;
    if (acknowledgement.round) arguments.push_back(Argument::count("round", acknowledgement.round->value()));
    if (acknowledgement.player) arguments.push_back(Argument::participant("player", acknowledgement.player->value()));
    return Violation(findings::code_text(acknowledgement.code), std::string(findings::sentence(acknowledgement.code)),
                     std::move(arguments));
}

// The code texts and the full violations are filled in step, so the same index in both lists
// speaks of the same finding or acknowledgement.
ApplicationError refused(RefusalReason reason, const std::vector<Finding>& refused_findings,
                         const std::vector<FindingAcknowledgement>& stray = {}) {
    errors::RatingReportRefused refusal{reason, {}, {}};
    for (const Finding& finding : refused_findings) {
        refusal.findings.emplace_back(finding.code());
        refusal.refused_findings.push_back(violation(finding));
    }
    for (const FindingAcknowledgement& acknowledgement : stray) {
        refusal.acknowledgements.emplace_back(findings::code_text(acknowledgement.code));
        refusal.stray_acknowledgements.push_back(violation(acknowledgement));
    }
    return refusal;
}

// Copies in the order of the input, which keeps the acknowledged findings in the report's order.
std::vector<Finding> those(const std::vector<Finding>& findings, auto predicate) {
    std::vector<Finding> chosen;
    std::ranges::copy_if(findings, std::back_inserter(chosen), predicate);
    return chosen;
}

}  // namespace

bool FindingAcknowledgement::acknowledges(const Finding& finding) const {
    const std::optional<PlayerId> participant =
        finding.player() ? std::optional(finding.player()->player) : std::nullopt;
    // Two empty optionals are equal, but an empty one never equals a filled one: an
    // acknowledgement without a player does not cover the same code raised for player 7.
    return code == finding.finding_code() && player == participant && round == finding.round();
}

// Written out because the round ranks before the player, unlike the member order. An empty
// optional sorts before a filled one, so an acknowledgement without a round precedes one for round
// 1 of the same code.
std::strong_ordering FindingAcknowledgement::operator<=>(const FindingAcknowledgement& other) const {
    return std::tie(code, round, player) <=> std::tie(other.code, other.round, other.player);
}

Result<ReportForFile, ApplicationError> for_file(const RatingReport& report,
                                                 const std::vector<FindingAcknowledgement>& acknowledgements) {
    const std::vector<Finding>& all = report.findings;
    const std::vector<Finding> blocking = those(all, [](const Finding& f) { return f.finding_class() == 0; });
    if (!blocking.empty()) return fail(refused(RefusalReason::Blocking, blocking));
    // Tested before the acknowledgements are looked at, so acknowledging a required datum does not
    // get past its absence.
    const std::vector<Finding> missing = those(all, required);
    if (!missing.empty()) return fail(refused(RefusalReason::Required, missing));

    const std::vector<Finding> settling = those(all, needs_settling);
    // Matching uses nothing up: one acknowledgement settles every finding with its code, player
    // and round.
    const std::vector<Finding> unacknowledged = those(settling, [&](const Finding& finding) {
        return std::ranges::none_of(acknowledgements, [&](const auto& given) { return given.acknowledges(finding); });
    });
    if (!unacknowledged.empty()) return fail(refused(RefusalReason::NotAcknowledged, unacknowledged));

    std::vector<FindingAcknowledgement> stray;
    // Compared with the findings to be settled, not with all of them, so acknowledging a mere
    // warning counts as stray although the warning is in the report.
    std::ranges::copy_if(acknowledgements, std::back_inserter(stray), [&](const FindingAcknowledgement& given) {
        return std::ranges::none_of(settling, [&](const Finding& finding) { return given.acknowledges(finding); });
    });
    // std::unique drops only neighbouring equals, so the sort must come first: A, B, A becomes A,
    // A, B and then A, B.
    std::ranges::sort(stray);
    stray.erase(std::unique(stray.begin(), stray.end()), stray.end());
    if (!stray.empty()) return fail(refused(RefusalReason::AcknowledgedNotStanding, {}, stray));

    // Content is expected once no blocking finding stands; its absence here is a programming
    // error, not a refusal the arbiter could settle.
    if (!report.content) throw quorvane_core::Defect("a report without blocking findings has no content");
    return ReportForFile{*report.content, settling, all};
}

Result<RatingReport, ApplicationError> rating_report(const tournament::Tournament& tournament,
                                                     std::string_view program) {
    const facts::ReportFacts facts = TRY(facts::rating_report_facts(tournament, program));
    return RatingReport::check(facts);
}

Result<ReportForFile, ApplicationError> rating_report_for_file(
    const tournament::Tournament& tournament, std::string_view program,
    const std::vector<FindingAcknowledgement>& acknowledgements) {
    const RatingReport report = TRY(rating_report(tournament, program));
    return for_file(report, acknowledgements);
}

}  // namespace quorvane_application::rating_report::writing

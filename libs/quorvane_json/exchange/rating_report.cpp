/*
 * Converts the rating report and its inputs into exchange records and JSON, and reads the request
 * that asks for a report. On the way out, each *_to_json function builds a record with its
 * *_to_dto partner and passes it to the codec. On the way in, report_request_from_json decodes and
 * checks a request, and acknowledgements_of turns its acknowledged entries into application
 * values. Both run acknowledgements_checked, so they accept and refuse the same entries. Problems
 * found in the fields are gathered and returned together rather than one at a time.
 */
#include "quorvane_json/exchange/rating_report.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_json/arguments.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/document.hpp"
#include "quorvane_json/exchange/points.hpp"

namespace quorvane_json::exchange::rating_report {

namespace {

using namespace dto::rating_report;
using quorvane_application::rating_report::content::character;
using quorvane_application::rating_report::findings::code_text;
using quorvane_application::rating_report::findings::kFindingCodes;
using quorvane_core::chess::colour::ChessColour;

ColourDto colour_dto(ChessColour colour) { return colour == ChessColour::White ? ColourDto::White : ColourDto::Black; }

// Makes an owned string from the view, so the record does not depend on the storage the view
// points into. An absent text stays absent, distinct from an empty one.
std::optional<std::string> copy(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

ReportPlayerDto player_to_dto(const quorvane_application::rating_report::content::ReportPlayer& player) {
    ReportPlayerDto record;
    record.participant = player.participant.value();
    record.tpn = player.tpn;
    record.sex = player.sex;
    if (player.title) record.title = std::string(player.title->code());
    record.name = player.name;
    record.rating = player.rating;
    record.federation = player.federation;
    record.fide_id = player.fide_id;
    record.birth_date = player.birth_date;
    record.points = points_dto(player.points);
    record.rank = player.rank;
    record.rounds.reserve(player.rounds.size());
    for (const auto& entry : player.rounds) {
        RoundEntryDto round;
        // An opponent of 0 stands for no opponent and is left out of the record rather than
        // written as a number.
        if (entry.opponent != 0) round.opponent = entry.opponent;
        if (entry.colour) round.colour = colour_dto(*entry.colour);
        // The arguments are a count and a character, which gives a string of exactly one
        // character.
        round.code = std::string(1, character(entry.code));
        record.rounds.push_back(std::move(round));
    }
    return record;
}

// Keeps the order of the findings, and serves both reports and the acknowledged list of a report
// file.
std::vector<FindingDto> findings_to_dto(const std::vector<Finding>& findings) {
    std::vector<FindingDto> records;
    records.reserve(findings.size());
    for (const Finding& finding : findings) records.push_back(finding_to_dto(finding));
    return records;
}

// Every field problem raised here has the same error kind; the path and the message tell them
// apart.
FieldError invalid(std::string path, std::string_view message) {
    return FieldError(std::move(path), error::kInvalidValue, message);
}

}  // namespace

ReportInputsDto report_inputs_to_dto(const ReportInputs& inputs) {
    ReportInputsDto record;
    record.round_dates.reserve(inputs.round_dates().size());
    for (const auto& [round, date] : inputs.round_dates()) record.round_dates.push_back({round, date.display()});
    if (inputs.time_control_code()) record.time_control_code = inputs.time_control_code()->text();
    // Cast by numeric value: the enumerators of the application's type and of the record must stay
    // in step.
    if (inputs.rating_list()) record.rating_list = static_cast<RatingListDto>(*inputs.rating_list());
    return record;
}

Result<std::string, CodecError> report_inputs_to_json(const ReportInputs& inputs) {
    return codec::write_document(report_inputs_to_dto(inputs));
}

FindingDto finding_to_dto(const Finding& finding) {
    FindingDto record;
    record.code = std::string(finding.code());
    // This cast also relies on both enumerations giving a class the same numeric value.
    record.finding_class = static_cast<FindingClassDto>(finding.finding_class());
    if (finding.round()) record.round = finding.round()->value();
    if (finding.player()) record.participant = ReportParticipantDto{finding.player()->player.value(), finding.player()->tpn.value()};
    record.field = copy(finding.field());
    record.arguments = arguments::argument_dtos(finding.arguments());
    return record;
}

ReportContentDto content_to_dto(const ReportContent& content) {
    ReportContentDto record;
    record.name = content.name;
    record.city = content.city;
    record.federation = content.federation;
    record.start_date = content.start_date;
    record.end_date = content.end_date;
    record.number_of_players = content.number_of_players;
    record.number_of_rated_players = content.number_of_rated_players;
    record.chief_arbiter = content.chief_arbiter;
    record.deputy_chief_arbiters = content.deputy_chief_arbiters;
    record.time_control = content.time_control;
    record.round_dates.reserve(content.round_dates.size());
    for (const auto& date : content.round_dates) {
        // A missing date still takes its place, so positions keep their meaning: with dates for
        // the first and third of three entries, the record has three entries and the middle one is
        // empty.
        record.round_dates.push_back(date ? std::optional(date->display()) : std::nullopt);
    }
    record.number_of_rounds = content.number_of_rounds;
    if (content.initial_colour) record.initial_colour = colour_dto(*content.initial_colour);
    if (content.scoring) {
        const auto& scoring = *content.scoring;
        record.scoring = ScoringRecordDto{points_dto(scoring.win), points_dto(scoring.draw), points_dto(scoring.loss),
                                          std::nullopt};
        // The bye value was set to absent above and is replaced only when the scoring names one,
        // so a reader can tell an unstated value from zero points.
        if (scoring.pairing_allocated_bye) record.scoring->pairing_allocated_bye = points_dto(*scoring.pairing_allocated_bye);
    }
    record.pairing_controller = content.pairing_controller;
    record.type_code = copy(content.type_code);
    if (content.tie_breaks) {
        record.tie_breaks = TieBreakRecordDto{std::string(content.tie_breaks->record), content.tie_breaks->descriptors};
    }
    record.time_control_code = content.time_control_code;
    record.players.reserve(content.players.size());
    for (const auto& player : content.players) record.players.push_back(player_to_dto(player));
    return record;
}

// The findings are written whether or not the report has content; without content that field stays
// absent.
RatingReportDto rating_report_to_dto(const RatingReport& report) {
    RatingReportDto record;
    record.definition = std::string(kDefinition);
    record.findings = findings_to_dto(report.findings);
    if (report.content) record.content = content_to_dto(*report.content);
    return record;
}

Result<std::string, CodecError> rating_report_to_json(const RatingReport& report) {
    return codec::write_document(rating_report_to_dto(report));
}

// Takes the edition and the file text by value and moves them into the record, so a caller that
// moves its strings in avoids copying a long text.
ReportFileDto report_file_to_dto(const ReportForFile& report, std::string edition, std::string file) {
    ReportFileDto record;
    record.definition = std::string(kDefinition);
    record.edition = std::move(edition);
    record.acknowledged = findings_to_dto(report.acknowledged);
    record.findings = findings_to_dto(report.findings);
    record.file = std::move(file);
    return record;
}

Result<std::string, CodecError> report_file_to_json(const ReportForFile& report, std::string edition, std::string file) {
    return codec::write_document(report_file_to_dto(report, std::move(edition), std::move(file)));
}

// Tries the numeric values from 0 up to kFindingCodes - 1, so the finding codes must be numbered
// without gaps from 0 and the count kept up to date. The text must match exactly; an unknown one
// gives nullopt.
std::optional<FindingCode> code_of(std::string_view text) {
    for (std::size_t index = 0; index < kFindingCodes; ++index) {
        const auto code = static_cast<FindingCode>(index);
        if (code_text(code) == text) return code;
    }
    return std::nullopt;
}

// Returns the entries that pass and appends a problem for each that does not, at most one per
// entry because every failure moves on to the next. The caller must look at errors before using
// the result, which may be only part of the list.
std::vector<FindingAcknowledgement> acknowledgements_checked(const std::vector<AcknowledgementDto>& acknowledged,
                                                             std::vector<FieldError>& errors) {
    std::vector<FindingAcknowledgement> accepted;
    for (std::size_t index = 0; index < acknowledged.size(); ++index) {
        const AcknowledgementDto& item = acknowledged[index];
        // The index counts from 0 as in the request, so a bad code in the second entry is reported
        // at acknowledged[1].code.
        const std::string path = fmt::format("acknowledged[{}]", index);
        const std::optional<FindingCode> code = code_of(item.code);
        if (!code) {
            errors.push_back(invalid(path + ".code", "the definition has no finding of this code"));
            continue;
        }
        // An absent participant does not equal 0 and passes. The check has to come before the
        // identifier is made below, where value() is taken without testing for failure.
        if (item.participant == 0u) {
            errors.push_back(invalid(path + ".participant", "a participant identifier is positive"));
            continue;
        }
        std::optional<quorvane_application::types::PlayerId> participant;
        if (item.participant) participant = quorvane_application::types::PlayerId::make(*item.participant).value();
        // An entry repeats an earlier one only when code and participant both agree. The same code
        // for participants 5 and 7, or once with no participant, counts as different entries. Only
        // accepted entries are compared, so a refused one never makes a later one a repeat.
        const bool repeated = std::any_of(accepted.begin(), accepted.end(), [&](const FindingAcknowledgement& earlier) {
            return earlier.code == *code && earlier.player == participant;
        });
        if (repeated) {
            errors.push_back(invalid(path, "a finding is acknowledged once"));
            continue;
        }
        accepted.push_back(FindingAcknowledgement{*code, participant, std::nullopt});
    }
    return accepted;
}

// A text that cannot be decoded, or whose version is not the accepted one, returns at once through
// TRY; the field checks below run only on a decoded request.
Result<ReportRequestDto, CodecError> report_request_from_json(std::string_view text) {
    ReportRequestDto request = TRY(codec::read_versioned_document<ReportRequestDto>(
        text, codec::AcceptedVersions::only(kReportRequestVersion)));
    std::vector<FieldError> errors;
    // Trimming is for the check alone: a name of nothing but white space is refused, while an
    // accepted name stays in the request as it was sent.
    if (quorvane_application::text::trim_white_space(request.program).empty()) {
        errors.push_back(invalid("program", "the program that makes the report is named"));
    }
    // An absent edition passes, and the comparison is exact, so TRF26 in capitals is refused.
    if (request.edition && *request.edition != "trf26" && *request.edition != "trf16") {
        errors.push_back(invalid("edition", "an edition is trf26 or trf16"));
    }
    // Only the errors matter here; the accepted entries are dropped, and acknowledgements_of
    // builds them again from the request.
    if (request.acknowledged) acknowledgements_checked(*request.acknowledged, errors);
    if (!errors.empty()) return quorvane_core::fail(document::sorted(std::move(errors)));
    return request;
}

// A request without the list gives an empty vector, not an error. The entries are checked again,
// so a request that did not come through report_request_from_json is held to the same rules.
Result<std::vector<FindingAcknowledgement>, CodecError> acknowledgements_of(const ReportRequestDto& request) {
    if (!request.acknowledged) return std::vector<FindingAcknowledgement>{};
    std::vector<FieldError> errors;
    std::vector<FindingAcknowledgement> accepted = acknowledgements_checked(*request.acknowledged, errors);
    if (!errors.empty()) return quorvane_core::fail(document::sorted(std::move(errors)));
    return accepted;
}

}  // namespace quorvane_json::exchange::rating_report

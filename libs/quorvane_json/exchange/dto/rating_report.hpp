#pragma once

// The records of the FIDE rating report exchanged with the user interface.
//
// Written: the report inputs the arbiter keeps (`ReportInputsDto`), the checked report with its
// findings and content (`RatingReportDto`), and the outcome of writing the report file
// (`ReportFileDto`). Read: the request to write the file (`ReportRequestDto`):
//
//   {"schema_version": 1, "program": "Brenmoor 1.0", "edition": "trf26",
//    "acknowledged": [{"code": "RPT_FIDE_ID_MISSING", "participant": 12}, ["RPT_TYPE_CODE_MISSING"]]}
//
// Findings carry no message: the page looks their text up by the code. Absent optional values
// are left out; a round of the content without a date is null at its place in `round_dates`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_json/dto/arguments.hpp"
#include "quorvane_json/dto/document.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::exchange::dto::rating_report {

using quorvane_json::dto::arguments::ArgumentDto;
using quorvane_json::dto::result::PointsDto;

/// The definition of the rating report the records follow.
inline constexpr std::string_view kDefinition = "fide:rating-report:2025-09-01";

enum class RatingListDto : std::uint8_t { Standard, Rapid, Blitz };
constexpr auto json_words(RatingListDto) { return record::words<RatingListDto>("RatingListDto", "standard", "rapid", "blitz"); }

enum class ColourDto : std::uint8_t { White, Black };
constexpr auto json_words(ColourDto) { return record::words<ColourDto>("ColourDto", "WHITE", "BLACK"); }

/// What a finding means for the report file, by its class 0 to 4.
enum class FindingClassDto : std::uint8_t { Blocking, Required, RequiredForTitleEvents, Warning, OutsideTheFile };
constexpr auto json_words(FindingClassDto) {
    return record::words<FindingClassDto>("FindingClassDto", "BLOCKING", "REQUIRED", "REQUIRED_FOR_TITLE_EVENTS",
                                          "WARNING", "OUTSIDE_THE_FILE");
}

/// The date of a round, "YYYY-MM-DD": the element of the document's report inputs.
using quorvane_json::dto::document::RoundDateDto;

/// The report inputs as the interface receives them. Not the document's `rating_report` record
/// (`dto::document::RatingReportInputsDto`): this one is a document of its own, with
/// `schema_version` first, and it is only written, so its rating list is the word itself, where
/// the document reads any text and refuses a wrong one with the application's own error.
struct ReportInputsDto {
    std::uint32_t schema_version = 1;
    std::vector<RoundDateDto> round_dates;  // ascending by round, only rounds with a date
    std::optional<std::string> time_control_code;
    std::optional<RatingListDto> rating_list;

    bool operator==(const ReportInputsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportInputsDto>(
            "ReportInputsDto", record::required("schema_version", &ReportInputsDto::schema_version),
            record::required("round_dates", &ReportInputsDto::round_dates),
            record::optional("time_control_code", &ReportInputsDto::time_control_code),
            record::optional("rating_list", &ReportInputsDto::rating_list));
    }
};

/// A participant a finding concerns.
struct ReportParticipantDto {
    std::uint64_t id = 0;
    std::uint32_t tpn = 0;

    bool operator==(const ReportParticipantDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportParticipantDto>("ReportParticipantDto", record::required("id", &ReportParticipantDto::id),
                                                    record::required("tpn", &ReportParticipantDto::tpn));
    }
};

struct FindingDto {
    std::string code;
    FindingClassDto finding_class = FindingClassDto::Blocking;
    std::optional<std::uint32_t> round;
    std::optional<ReportParticipantDto> participant;
    std::optional<std::string> field;
    std::vector<ArgumentDto> arguments;

    bool operator==(const FindingDto&) const = default;
    static constexpr auto json_record() {
        return record::object<FindingDto>("FindingDto", record::required("code", &FindingDto::code),
                                          record::required("class", &FindingDto::finding_class),
                                          record::optional("round", &FindingDto::round),
                                          record::optional("participant", &FindingDto::participant),
                                          record::optional("field", &FindingDto::field),
                                          record::required("arguments", &FindingDto::arguments));
    }
};

/// The scoring of record 162.
struct ScoringRecordDto {
    PointsDto win;
    PointsDto draw;
    PointsDto loss;
    std::optional<PointsDto> pairing_allocated_bye;

    bool operator==(const ScoringRecordDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ScoringRecordDto>("ScoringRecordDto", record::required("win", &ScoringRecordDto::win),
                                                record::required("draw", &ScoringRecordDto::draw),
                                                record::required("loss", &ScoringRecordDto::loss),
                                                record::optional("pairing_allocated_bye",
                                                                 &ScoringRecordDto::pairing_allocated_bye));
    }
};

/// The tie-break header record: "202" or "212", and its descriptor texts.
struct TieBreakRecordDto {
    std::string record;
    std::vector<std::string> descriptors;

    bool operator==(const TieBreakRecordDto&) const = default;
    static constexpr auto json_record() {
        return record::object<TieBreakRecordDto>("TieBreakRecordDto", record::required("record", &TieBreakRecordDto::record),
                                                 record::required("descriptors", &TieBreakRecordDto::descriptors));
    }
};

/// One round of a player: the opponent's pairing number and the colour when there was a game,
/// and the TRF result character.
struct RoundEntryDto {
    std::optional<std::uint32_t> opponent;
    std::optional<ColourDto> colour;
    std::string code;

    bool operator==(const RoundEntryDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RoundEntryDto>("RoundEntryDto", record::optional("opponent", &RoundEntryDto::opponent),
                                             record::optional("colour", &RoundEntryDto::colour),
                                             record::required("code", &RoundEntryDto::code));
    }
};

struct ReportPlayerDto {
    std::uint64_t participant = 0;
    std::uint32_t tpn = 0;
    std::optional<std::string> sex;
    std::optional<std::string> title;
    std::string name;
    std::optional<std::uint32_t> rating;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> birth_date;
    PointsDto points;
    std::uint32_t rank = 0;
    std::vector<RoundEntryDto> rounds;

    bool operator==(const ReportPlayerDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportPlayerDto>(
            "ReportPlayerDto", record::required("participant", &ReportPlayerDto::participant),
            record::required("tpn", &ReportPlayerDto::tpn), record::optional("sex", &ReportPlayerDto::sex),
            record::optional("title", &ReportPlayerDto::title), record::required("name", &ReportPlayerDto::name),
            record::optional("rating", &ReportPlayerDto::rating),
            record::optional("federation", &ReportPlayerDto::federation),
            record::optional("fide_id", &ReportPlayerDto::fide_id),
            record::optional("birth_date", &ReportPlayerDto::birth_date),
            record::required("points", &ReportPlayerDto::points), record::required("rank", &ReportPlayerDto::rank),
            record::required("rounds", &ReportPlayerDto::rounds));
    }
};

struct ReportContentDto {
    std::optional<std::string> name;
    std::optional<std::string> city;
    std::optional<std::string> federation;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::uint32_t number_of_players = 0;
    std::uint32_t number_of_rated_players = 0;
    std::optional<std::string> chief_arbiter;
    std::vector<std::string> deputy_chief_arbiters;
    std::optional<std::string> time_control;
    std::vector<std::optional<std::string>> round_dates;  // one per round, null without a date
    std::optional<std::uint32_t> number_of_rounds;
    std::optional<ColourDto> initial_colour;
    std::optional<ScoringRecordDto> scoring;
    std::string pairing_controller;
    std::optional<std::string> type_code;
    std::optional<TieBreakRecordDto> tie_breaks;
    std::optional<std::string> time_control_code;
    std::vector<ReportPlayerDto> players;

    bool operator==(const ReportContentDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportContentDto>(
            "ReportContentDto", record::optional("name", &ReportContentDto::name),
            record::optional("city", &ReportContentDto::city),
            record::optional("federation", &ReportContentDto::federation),
            record::optional("start_date", &ReportContentDto::start_date),
            record::optional("end_date", &ReportContentDto::end_date),
            record::required("number_of_players", &ReportContentDto::number_of_players),
            record::required("number_of_rated_players", &ReportContentDto::number_of_rated_players),
            record::optional("chief_arbiter", &ReportContentDto::chief_arbiter),
            record::required("deputy_chief_arbiters", &ReportContentDto::deputy_chief_arbiters),
            record::optional("time_control", &ReportContentDto::time_control),
            record::required("round_dates", &ReportContentDto::round_dates),
            record::optional("number_of_rounds", &ReportContentDto::number_of_rounds),
            record::optional("initial_colour", &ReportContentDto::initial_colour),
            record::optional("scoring", &ReportContentDto::scoring),
            record::required("pairing_controller", &ReportContentDto::pairing_controller),
            record::optional("type_code", &ReportContentDto::type_code),
            record::optional("tie_breaks", &ReportContentDto::tie_breaks),
            record::optional("time_control_code", &ReportContentDto::time_control_code),
            record::required("players", &ReportContentDto::players));
    }
};

struct RatingReportDto {
    std::uint32_t schema_version = 1;
    std::string definition;
    std::vector<FindingDto> findings;
    std::optional<ReportContentDto> content;  // absent while a blocking finding stands

    bool operator==(const RatingReportDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RatingReportDto>("RatingReportDto",
                                               record::required("schema_version", &RatingReportDto::schema_version),
                                               record::required("definition", &RatingReportDto::definition),
                                               record::required("findings", &RatingReportDto::findings),
                                               record::optional("content", &RatingReportDto::content));
    }
};

struct ReportFileDto {
    std::uint32_t schema_version = 1;
    std::string definition;
    std::string edition;
    std::vector<FindingDto> acknowledged;
    std::vector<FindingDto> findings;
    std::string file;

    bool operator==(const ReportFileDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportFileDto>(
            "ReportFileDto", record::required("schema_version", &ReportFileDto::schema_version),
            record::required("definition", &ReportFileDto::definition),
            record::required("edition", &ReportFileDto::edition),
            record::required("acknowledged", &ReportFileDto::acknowledged),
            record::required("findings", &ReportFileDto::findings), record::required("file", &ReportFileDto::file));
    }
};

/// A finding the arbiter acknowledges: its code's full name, and the participant it concerns.
struct AcknowledgementDto {
    std::string code;
    std::optional<std::uint64_t> participant;

    bool operator==(const AcknowledgementDto&) const = default;
    static constexpr auto json_record() {
        return record::object<AcknowledgementDto>("AcknowledgementDto", record::required("code", &AcknowledgementDto::code),
                                                  record::optional("participant", &AcknowledgementDto::participant));
    }
};

struct ReportRequestDto {
    std::uint32_t schema_version = 1;
    std::string program;
    std::optional<std::string> edition;
    /// Absent or null: nothing acknowledged.
    std::optional<std::vector<AcknowledgementDto>> acknowledged;

    bool operator==(const ReportRequestDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReportRequestDto>("ReportRequestDto",
                                                record::required("schema_version", &ReportRequestDto::schema_version),
                                                record::required("program", &ReportRequestDto::program),
                                                record::optional("edition", &ReportRequestDto::edition),
                                                record::optional("acknowledged", &ReportRequestDto::acknowledged));
    }
};

}  // namespace quorvane_json::exchange::dto::rating_report

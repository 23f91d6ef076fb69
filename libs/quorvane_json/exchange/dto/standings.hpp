#pragma once

// The records of the standings exchanged with the user interface.
//
// Written: the standings after a round (`StandingsDto`) and the standings settings
// (`StandingsSettingsDto`, the same record the tournament document keeps under `standings`).
// Read: the request that sets or corrects the tie-break sequence (`TieBreakSequenceDto`):
//
//   {"schema_version": 1, "sequence": ["BH/C1", "BH", "DE"], "source": "TOURNAMENT_DEFINED"}
//
// Absent optional values are left out; a tie-break value a row does not have is written as null
// at its place in `values`, so that every row has one value per column.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::exchange::dto::standings {

using quorvane_json::dto::result::PointsDto;

/// The rule for participants still tied after the whole sequence.
enum class RemainingTiesDto : std::uint8_t { DrawingOfLots, Shared };
constexpr auto json_words(RemainingTiesDto) {
    return record::words<RemainingTiesDto>("RemainingTiesDto", "DRAWING_OF_LOTS", "SHARED");
}

/// Where a tie-break sequence came from.
enum class SequenceSourceDto : std::uint8_t { TournamentDefined, ExternallySupplied };
constexpr auto json_words(SequenceSourceDto) {
    return record::words<SequenceSourceDto>("SequenceSourceDto", "TOURNAMENT_DEFINED", "EXTERNALLY_SUPPLIED");
}

/// Why a column of the standings holds no values.
enum class NotComputedDto : std::uint8_t {
    TeamCompetition,
    SelfDefined,
    UndefinedCombination,
    UnratedParticipants,
    RoundRobin,
};
constexpr auto json_words(NotComputedDto) {
    return record::words<NotComputedDto>("NotComputedDto", "TEAM_COMPETITION", "SELF_DEFINED",
                                         "UNDEFINED_COMBINATION", "UNRATED_PARTICIPANTS", "ROUND_ROBIN");
}

/// One tie-break column: its canonical descriptor text, and why it is not computed when it is not.
struct StandingsEntryDto {
    std::string descriptor;
    std::optional<NotComputedDto> not_computed;

    bool operator==(const StandingsEntryDto&) const = default;
    static constexpr auto json_record() {
        return record::object<StandingsEntryDto>("StandingsEntryDto",
                                                 record::required("descriptor", &StandingsEntryDto::descriptor),
                                                 record::optional("not_computed", &StandingsEntryDto::not_computed));
    }
};

/// One participant's line of the standings.
struct StandingsRowDto {
    std::uint64_t participant = 0;
    std::uint32_t rank = 0;
    bool shared = false;
    bool decided_by_lots = false;
    PointsDto score;
    PointsDto adjusted_score;
    /// One per column, null where the participant has no value.
    std::vector<std::optional<PointsDto>> values;

    bool operator==(const StandingsRowDto&) const = default;
    static constexpr auto json_record() {
        return record::object<StandingsRowDto>(
            "StandingsRowDto", record::required("participant", &StandingsRowDto::participant),
            record::required("rank", &StandingsRowDto::rank), record::required("shared", &StandingsRowDto::shared),
            record::required("decided_by_lots", &StandingsRowDto::decided_by_lots),
            record::required("score", &StandingsRowDto::score),
            record::required("adjusted_score", &StandingsRowDto::adjusted_score),
            record::required("values", &StandingsRowDto::values));
    }
};

/// The tie-break regulations the standings follow.
inline constexpr std::string_view kRegulations = "fide:tiebreaks:2026-03-01";

/// The standings after a round.
struct StandingsDto {
    std::uint32_t schema_version = 1;
    std::string regulations;
    std::uint32_t round = 0;
    /// The sequence as set, canonical texts; absent when the tournament has none.
    std::optional<std::vector<std::string>> sequence;
    RemainingTiesDto remaining_ties = RemainingTiesDto::DrawingOfLots;
    std::vector<StandingsEntryDto> entries;
    std::vector<StandingsRowDto> rows;
    /// The tied groups waiting for a drawing of lots, each its participants in standings order.
    std::vector<std::vector<std::uint64_t>> pending_lots;

    bool operator==(const StandingsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<StandingsDto>(
            "StandingsDto", record::required("schema_version", &StandingsDto::schema_version),
            record::required("regulations", &StandingsDto::regulations),
            record::required("round", &StandingsDto::round), record::optional("sequence", &StandingsDto::sequence),
            record::required("remaining_ties", &StandingsDto::remaining_ties),
            record::required("entries", &StandingsDto::entries), record::required("rows", &StandingsDto::rows),
            record::required("pending_lots", &StandingsDto::pending_lots));
    }
};

/// The request that sets or corrects the tie-break sequence; no source means tournament defined.
struct TieBreakSequenceDto {
    std::uint32_t schema_version = 1;
    std::vector<std::string> sequence;
    std::optional<SequenceSourceDto> source;

    bool operator==(const TieBreakSequenceDto&) const = default;
    static constexpr auto json_record() {
        return record::object<TieBreakSequenceDto>(
            "TieBreakSequenceDto", record::required("schema_version", &TieBreakSequenceDto::schema_version),
            record::required("sequence", &TieBreakSequenceDto::sequence),
            record::optional("source", &TieBreakSequenceDto::source));
    }
};

/// One correction of the tie-break settings made after the first round was paired.
struct TieBreakCorrectionDto {
    std::uint32_t before_round = 0;
    std::optional<std::vector<std::string>> replaced_sequence;
    RemainingTiesDto replaced_remaining_ties = RemainingTiesDto::DrawingOfLots;
    std::optional<std::vector<std::string>> sequence;
    RemainingTiesDto remaining_ties = RemainingTiesDto::DrawingOfLots;

    bool operator==(const TieBreakCorrectionDto&) const = default;
    static constexpr auto json_record() {
        return record::object<TieBreakCorrectionDto>(
            "TieBreakCorrectionDto", record::required("before_round", &TieBreakCorrectionDto::before_round),
            record::optional("replaced_sequence", &TieBreakCorrectionDto::replaced_sequence),
            record::required("replaced_remaining_ties", &TieBreakCorrectionDto::replaced_remaining_ties),
            record::optional("sequence", &TieBreakCorrectionDto::sequence),
            record::required("remaining_ties", &TieBreakCorrectionDto::remaining_ties));
    }
};

/// One drawing of lots: the round, the group in the drawn order, and how it was drawn.
struct DrawingOfLotsDto {
    std::uint32_t round = 0;
    std::vector<std::uint64_t> order;
    std::optional<std::string> method;

    bool operator==(const DrawingOfLotsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<DrawingOfLotsDto>("DrawingOfLotsDto", record::required("round", &DrawingOfLotsDto::round),
                                                record::required("order", &DrawingOfLotsDto::order),
                                                record::optional("method", &DrawingOfLotsDto::method));
    }
};

/// The standings settings, as the document keeps them and the rank-order reply shows them.
struct StandingsSettingsDto {
    std::optional<std::vector<std::string>> sequence;
    std::optional<SequenceSourceDto> sequence_source;
    RemainingTiesDto remaining_ties = RemainingTiesDto::DrawingOfLots;
    std::optional<std::uint32_t> unrated_rating;
    std::vector<TieBreakCorrectionDto> corrections;
    std::vector<DrawingOfLotsDto> drawings_of_lots;

    bool operator==(const StandingsSettingsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<StandingsSettingsDto>(
            "StandingsSettingsDto", record::optional("sequence", &StandingsSettingsDto::sequence),
            record::optional("sequence_source", &StandingsSettingsDto::sequence_source),
            record::required("remaining_ties", &StandingsSettingsDto::remaining_ties),
            record::optional("unrated_rating", &StandingsSettingsDto::unrated_rating),
            record::required("corrections", &StandingsSettingsDto::corrections),
            record::required("drawings_of_lots", &StandingsSettingsDto::drawings_of_lots));
    }
};

}  // namespace quorvane_json::exchange::dto::standings

#pragma once

// The records of the standings exchanged with the user interface.
//
// Written: the standings after a round (`StandingsDto`) and the standings settings
// (`StandingsSettingsDto`: the record the tournament document keeps under `standings`, declared
// with the document's records).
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

#include "quorvane_json/dto/document.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::exchange::dto::standings {

using quorvane_json::dto::result::PointsDto;

/// The rule for remaining ties and the source of a sequence are the words of the document's
/// standings settings, and the rank-order reply is that settings record itself.
using quorvane_json::dto::document::RemainingTiesDto;
using quorvane_json::dto::document::SequenceSourceDto;
using quorvane_json::dto::document::StandingsSettingsDto;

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

}  // namespace quorvane_json::exchange::dto::standings

/*
 * Describes the published view as a tree of plain records: the publication holds the event, the
 * participants and the rounds, and each round holds its boards, its unpaired participants and
 * perhaps a list of points. Each record lists its JSON keys in json_record, where required members
 * are present whatever they hold and optional ones appear only when set. The pairing number is the
 * link between the parts: boards, unpaired entries and points carry the number alone, and the name
 * behind it has to be looked up among the participants.
 */
#pragma once

// The record of the published view of a tournament, from which the page makes the published web
// page and its preview. Only written; absent optional values are left out, never null.
//
// Participants appear by pairing number only, never by identifier; points are exact fractions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/dto/publication.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::exchange::dto::publication {

using quorvane_json::dto::result::OutcomeDto;
using quorvane_json::dto::result::PointsDto;
/// The time listed for a round: the schedule entry of the publication settings.
using quorvane_json::dto::publication::ScheduledRoundDto;


// The heading data of the tournament. The number of rounds, the schedule and the publication time
// are required, so an event with no listed times still has an empty schedule; the other members
// vanish from the JSON when they are not set.
struct PublishedEventDto {
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::uint32_t number_of_rounds = 0;
    std::vector<ScheduledRoundDto> schedule;
    // Plain text, as are the start and end dates: the record neither parses it nor checks its
    // form, so whoever fills it must supply the finished text.
    std::string published_at;

    bool operator==(const PublishedEventDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedEventDto>(
            "PublishedEventDto", record::optional("name", &PublishedEventDto::name),
            record::optional("place", &PublishedEventDto::place),
            record::optional("start_date", &PublishedEventDto::start_date),
            record::optional("end_date", &PublishedEventDto::end_date),
            record::optional("chief_arbiter", &PublishedEventDto::chief_arbiter),
            record::required("number_of_rounds", &PublishedEventDto::number_of_rounds),
            record::required("schedule", &PublishedEventDto::schedule),
            record::required("published_at", &PublishedEventDto::published_at));
    }
};

// The one place where a pairing number is joined to a person's details. Only the number is
// required, so a participant with nothing else set is written as just {"number": 7}, and the
// reader of the JSON must cope with a missing name.
struct PublishedParticipantDto {
    std::uint32_t number = 0;
    std::optional<std::string> name;
    std::optional<std::uint32_t> rating;
    std::optional<std::string> title;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;

    bool operator==(const PublishedParticipantDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedParticipantDto>(
            "PublishedParticipantDto", record::required("number", &PublishedParticipantDto::number),
            record::optional("name", &PublishedParticipantDto::name),
            record::optional("rating", &PublishedParticipantDto::rating),
            record::optional("title", &PublishedParticipantDto::title),
            record::optional("federation", &PublishedParticipantDto::federation),
            record::optional("fide_id", &PublishedParticipantDto::fide_id),
            record::optional("sex", &PublishedParticipantDto::sex));
    }
};

// Each side has its own outcome instead of one shared score, so the two need not mirror each
// other. Both are required: a result is present for both sides or not at all.
struct PublishedResultDto {
    OutcomeDto white;
    OutcomeDto black;

    bool operator==(const PublishedResultDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedResultDto>("PublishedResultDto", record::required("white", &PublishedResultDto::white),
                                                  record::required("black", &PublishedResultDto::black));
    }
};

// One game of a round. Here white and black are pairing numbers, while the members of the same
// names in the result are outcomes. Board 1 between numbers 5 and 12 without a result is {"board":
// 1, "white": 5, "black": 12}.
struct PublishedBoardDto {
    std::uint32_t board = 0;
    std::uint32_t white = 0;
    std::uint32_t black = 0;
    // Empty means that the key "result" is left out, which keeps a board without a result distinct
    // from one with any recorded outcome.
    std::optional<PublishedResultDto> result;

    bool operator==(const PublishedBoardDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedBoardDto>("PublishedBoardDto", record::required("board", &PublishedBoardDto::board),
                                                 record::required("white", &PublishedBoardDto::white),
                                                 record::required("black", &PublishedBoardDto::black),
                                                 record::optional("result", &PublishedBoardDto::result));
    }
};

/// Why a participant of a round has no board.
enum class UnpairedKindDto : std::uint8_t { PairingAllocatedBye, Bye, Absent };
// The words are matched to the enumerators by position, so a new enumerator needs its word at the
// same place in this list; swapping two words would silently publish the wrong reason.
constexpr auto json_words(UnpairedKindDto) {
    return record::words<UnpairedKindDto>("UnpairedKindDto", "PAIRING_ALLOCATED_BYE", "BYE", "ABSENT");
}

struct PublishedUnpairedDto {
    std::uint32_t number = 0;
    // Set explicitly because a zero-initialised value would be PairingAllocatedBye, the first
    // enumerator.
    UnpairedKindDto kind = UnpairedKindDto::Absent;
    PointsDto points;

    bool operator==(const PublishedUnpairedDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedUnpairedDto>("PublishedUnpairedDto",
                                                    record::required("number", &PublishedUnpairedDto::number),
                                                    record::required("kind", &PublishedUnpairedDto::kind),
                                                    record::required("points", &PublishedUnpairedDto::points));
    }
};

// Pairs a pairing number with points for the optional list of a round. Unlike an unpaired entry it
// has no kind, so it says nothing about whether the participant had a board.
struct PublishedPointsDto {
    std::uint32_t number = 0;
    PointsDto points;

    bool operator==(const PublishedPointsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedPointsDto>("PublishedPointsDto",
                                                  record::required("number", &PublishedPointsDto::number),
                                                  record::required("points", &PublishedPointsDto::points));
    }
};

struct PublishedRoundDto {
    std::uint32_t round = 0;
    std::vector<PublishedBoardDto> boards;
    std::vector<PublishedUnpairedDto> unpaired;
    /// Absent when the view gives the round no list of points; an empty list is written empty.
    std::optional<std::vector<PublishedPointsDto>> points;

    // An absent list of points and an empty one compare unequal, so equality keeps the same
    // distinction as the written JSON.
    bool operator==(const PublishedRoundDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublishedRoundDto>("PublishedRoundDto", record::required("round", &PublishedRoundDto::round),
                                                 record::required("boards", &PublishedRoundDto::boards),
                                                 record::required("unpaired", &PublishedRoundDto::unpaired),
                                                 record::optional("points", &PublishedRoundDto::points));
    }
};

// The root of the document and the only record here with a schema version. The version starts at
// 1, so a producer need not set it; the number, board and round members below it start at 0 and
// would be written as 0 if left unfilled.
struct PublicationDto {
    std::uint32_t schema_version = 1;
    PublishedEventDto event;
    std::vector<PublishedParticipantDto> participants;
    std::vector<PublishedRoundDto> rounds;

    bool operator==(const PublicationDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PublicationDto>("PublicationDto",
                                              record::required("schema_version", &PublicationDto::schema_version),
                                              record::required("event", &PublicationDto::event),
                                              record::required("participants", &PublicationDto::participants),
                                              record::required("rounds", &PublicationDto::rounds));
    }
};

}  // namespace quorvane_json::exchange::dto::publication

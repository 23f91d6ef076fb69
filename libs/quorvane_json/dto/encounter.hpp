#pragma once

// The record of one game of a round: its identifier, its state and its seats, each seat with its
// participant, its role's word and, in a completed game, its outcome.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::encounter {

enum class EncounterStatusDto : std::uint8_t { Scheduled, Adjourned, Completed };
constexpr auto json_words(EncounterStatusDto) {
    return record::words<EncounterStatusDto>("EncounterStatusDto", "SCHEDULED", "ADJOURNED", "COMPLETED");
}

struct EncounterSeatDto {
    std::uint64_t participant = 0;
    /// "WHITE" or "BLACK"; any other text is refused by the mapping, not by the record.
    std::string role;
    /// Left out of the written record when there is none; null reads as none.
    std::optional<result::OutcomeDto> outcome;

    bool operator==(const EncounterSeatDto&) const = default;
    static constexpr auto json_record() {
        return record::object<EncounterSeatDto>("EncounterSeatDto",
                                                record::required("participant", &EncounterSeatDto::participant),
                                                record::required("role", &EncounterSeatDto::role),
                                                record::optional("outcome", &EncounterSeatDto::outcome));
    }
};

struct EncounterDto {
    std::uint64_t id = 0;
    EncounterStatusDto status = EncounterStatusDto::Scheduled;
    /// In the order given.
    std::vector<EncounterSeatDto> seats;

    bool operator==(const EncounterDto&) const = default;
    static constexpr auto json_record() {
        return record::object<EncounterDto>("EncounterDto", record::required("id", &EncounterDto::id),
                                            record::required("status", &EncounterDto::status),
                                            record::required("seats", &EncounterDto::seats));
    }
};

}  // namespace quorvane_json::dto::encounter

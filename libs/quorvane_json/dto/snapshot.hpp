#pragma once

// The records of the document's `snapshot` section: the engine's tournament snapshot as JSON. They
// check JSON types, widths, required and unknown keys and the provenance words; every rule on
// meaning is the mapping's (map/snapshot.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/dto/config.hpp"
#include "quorvane_json/dto/encounter.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::snapshot {

/// How a round's pairing came about, in the order of the engine's provenances.
enum class ProvenanceDto : std::uint8_t { Generated, Manual, ManualOverride };
constexpr auto json_words(ProvenanceDto) {
    return record::words<ProvenanceDto>("ProvenanceDto", "GENERATED", "MANUAL", "MANUAL_OVERRIDE");
}

/// A fact recorded outside the encounters. Schema version 1 can express none: the kind has no
/// words, so no element of `external_facts` can be read.
enum class ExternalFactDto : std::uint8_t {};
constexpr auto json_words(ExternalFactDto) { return record::words<ExternalFactDto>("ExternalFactDto"); }

/// One participant's enrolment.
struct ParticipantDto {
    std::uint64_t id = 0;
    std::uint32_t pairing_number = 0;
    std::uint32_t entry_round = 0;
    std::optional<std::uint32_t> withdrawal_round;

    bool operator==(const ParticipantDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ParticipantDto>("ParticipantDto", record::required("id", &ParticipantDto::id),
                                              record::required("pairing_number", &ParticipantDto::pairing_number),
                                              record::required("entry_round", &ParticipantDto::entry_round),
                                              record::optional("withdrawal_round", &ParticipantDto::withdrawal_round));
    }
};

/// One recorded round.
struct RoundDto {
    std::uint32_t number = 0;
    ProvenanceDto provenance = ProvenanceDto::Generated;
    std::vector<encounter::EncounterDto> encounters;
    std::vector<result::ParticipationDto> participations;

    bool operator==(const RoundDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RoundDto>("RoundDto", record::required("number", &RoundDto::number),
                                        record::required("provenance", &RoundDto::provenance),
                                        record::required("encounters", &RoundDto::encounters),
                                        record::required("participations", &RoundDto::participations));
    }
};

/// The section. Its `schema_version` is its own, always 1.
struct SnapshotDto {
    std::uint32_t schema_version = 0;
    std::uint64_t tournament_id = 0;
    std::string ruleset;
    /// One word per role, in the engine's order of roles: "WHITE", "BLACK".
    std::vector<std::string> layout;
    config::ConfigurationDto configuration;
    std::vector<ParticipantDto> participants;
    std::vector<RoundDto> rounds;
    std::vector<ExternalFactDto> external_facts;

    bool operator==(const SnapshotDto&) const = default;
    static constexpr auto json_record() {
        return record::object<SnapshotDto>("SnapshotDto", record::required("schema_version", &SnapshotDto::schema_version),
                                           record::required("tournament_id", &SnapshotDto::tournament_id),
                                           record::required("ruleset", &SnapshotDto::ruleset),
                                           record::required("layout", &SnapshotDto::layout),
                                           record::required("configuration", &SnapshotDto::configuration),
                                           record::required("participants", &SnapshotDto::participants),
                                           record::required("rounds", &SnapshotDto::rounds),
                                           record::defaulted("external_facts", &SnapshotDto::external_facts));
    }
};

}  // namespace quorvane_json::dto::snapshot

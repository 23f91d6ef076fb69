#pragma once

// The engine's tournament snapshot and the document's `snapshot` section (dto/snapshot.hpp), both
// ways, for chess: the roles are the words "WHITE" and "BLACK".
//
// Writing copies the snapshot into the records; it fails only for external facts, which schema
// version 1 of the section cannot express. Reading rebuilds every value through the engine's
// own constructors and finally through the snapshot builder, collecting every refusal at the path
// of the JSON value that caused it: the caller receives the snapshot or every refusal, sorted and
// without repeats, never a partial snapshot. Paths are relative to the section; the document
// reader puts them under `snapshot`.

#include <optional>
#include <string>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/rules/registry.hpp"
#include "quorvane_core/state/consistency.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_json/dto/snapshot.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/map/config.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::map {

using ChessColour = quorvane_core::chess::colour::ChessColour;
using ChessSnapshot = quorvane_core::state::snapshot::TournamentSnapshot<ChessColour>;
using ChessEncounter = quorvane_core::domain::encounter::Encounter<ChessColour>;
using ChessRound = quorvane_core::state::snapshot::RoundRecord<ChessColour>;

// The codes of the mapping's own refusals.
inline constexpr std::string_view kUnknownRole = "JSN_UNKNOWN_ROLE";
inline constexpr std::string_view kMissingOutcome = "JSN_MISSING_OUTCOME";
inline constexpr std::string_view kUnexpectedOutcome = "JSN_UNEXPECTED_OUTCOME";
inline constexpr std::string_view kUnsupportedExternalFact = "JSN_UNSUPPORTED_EXTERNAL_FACT";

/// The section of the snapshot, or JSN_UNSUPPORTED_EXTERNAL_FACT at `external_facts`.
quorvane_core::Result<dto::snapshot::SnapshotDto, CodecError> snapshot_to_dto(const ChessSnapshot& snapshot);

/// The snapshot the section describes, read against the ruleset registry, or every refusal.
quorvane_core::Result<ChessSnapshot, CodecError> snapshot_from_dto(const dto::snapshot::SnapshotDto& section,
                                                                   const quorvane_core::rules::registry::RulesetRegistry& registry);

/// Where in the section the value a consistency violation is about stands; empty when the
/// search finds nothing.
std::string snapshot_error_path(const quorvane_core::state::consistency::SnapshotError& violation,
                                const dto::snapshot::SnapshotDto& section);

// Writing helpers; they never fail.
dto::snapshot::RoundDto round_to_dto(const ChessRound& round);
dto::result::OutcomeDto outcome_to_dto(const quorvane_core::domain::result::ParticipantOutcome& outcome);

// Reading helpers: each appends its refusals at the paths below the one it is given, and gives
// its value only when all of it was accepted.

/// The section's own version: anything but 1 is JSN_UNSUPPORTED_SCHEMA_VERSION at `schema_version`.
void check_version(const dto::snapshot::SnapshotDto& section, Errors& errors);
std::optional<quorvane_core::rules::ruleset::RulesetId> ruleset_in(
    const std::string& ruleset, const quorvane_core::rules::registry::RulesetRegistry& registry, Errors& errors);
std::optional<quorvane_core::state::snapshot::Enrolment> enrolment_in(const dto::snapshot::ParticipantDto& participant,
                                                                     const std::string& path, Errors& errors);
std::optional<ChessRound> round_in(const dto::snapshot::RoundDto& round, const std::string& path, Errors& errors);
std::optional<ChessEncounter> encounter_in(const dto::encounter::EncounterDto& encounter, const std::string& path,
                                           Errors& errors);
std::optional<quorvane_core::domain::result::ParticipantOutcome> outcome_in(const dto::result::OutcomeDto& outcome,
                                                                           const std::string& path, Errors& errors);
std::optional<quorvane_core::domain::participation::ParticipationRecord> participation_in(
    const dto::result::ParticipationDto& participation, const std::string& path, Errors& errors);

}  // namespace quorvane_json::map

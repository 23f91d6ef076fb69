#pragma once

// Tournaments for the export's tests, made from the kernel's facts (enrolments, round records,
// configuration) through the service's import, and the parts of an exported file the tests look
// at.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_trf/map/exporting.hpp"
#include "quorvane_trf/record.hpp"
#include "quorvane_trf/record_support.hpp"

namespace quorvane_trf::testing_support {

using quorvane_application::tournament::RoundRecord;
using quorvane_application::tournament::Tournament;
using quorvane_application::types::PlayerDetails;
using quorvane_core::state::snapshot::Enrolment;
using quorvane_core::state::snapshot::Provenance;

/// A whole number of points.
quorvane_core::domain::points::Points points(std::int64_t whole);
quorvane_core::domain::ids::ParticipantId participant(std::uint64_t id);
quorvane_core::domain::ids::PairingNumber pairing_number(std::uint32_t number);
quorvane_core::domain::round::RoundNumber round_number(std::uint32_t round);

/// Participants 1 to `count`, each numbered by its identifier, from round 1.
std::vector<Enrolment> enrolled(std::uint32_t count);

/// Game `id` of White against Black.
quorvane_core::chess::result::ChessPairing game(std::uint64_t id, std::uint64_t white, std::uint64_t black);

/// A configuration of these values, each defined by the tournament.
quorvane_core::rules::config::configuration::TournamentConfiguration configured(
    std::vector<std::pair<quorvane_core::rules::config::parameter::ParameterId,
                          quorvane_core::rules::config::parameter::ParameterValue>> values);

/// The tournament of these facts, with the given details, through `Tournament::import`; a
/// refusal is a defect of the test.
Tournament from_facts(std::vector<Enrolment> enrolments, std::vector<RoundRecord> rounds,
                      quorvane_core::rules::config::configuration::TournamentConfiguration configuration = {},
                      const std::vector<std::pair<quorvane_core::domain::ids::ParticipantId, PlayerDetails>>& details = {});

/// The tournament's export; a refusal is a defect of the test.
map::exporting::TrfExport exported(const Tournament& tournament);

/// The text of the tournament's export; a refusal is a defect of the test.
std::string written(const Tournament& tournament);

/// The tournament of a TRF text, or none when the text does not parse or import.
std::optional<Tournament> read_text(std::string_view text);

/// The player record of the starting rank.
const record::PlayerRecord& player(const record::TrfFile& file, std::uint32_t rank);

/// The round blocks as the file writes them, "0002 w 1" with "|" between.
std::string blocks(const record::PlayerRecord& player);

/// The bye records, in file order.
std::vector<record::ByeRecord> byes(const record::TrfFile& file);

}  // namespace quorvane_trf::testing_support

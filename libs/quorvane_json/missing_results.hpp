#pragma once

// The pairing records of the tournament document both ways: for each round the application
// paired, the games of earlier rounds read as adjourned for its pairing. The reader checks each
// record alone (positive numbers, ordered lists); the records are compared with one another and
// with the snapshot when the tournament is reopened.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_json/dto/missing_results.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::missing_results {

using map::Errors;
using quorvane_application::missing_results::facts::MissingResultsFacts;
using quorvane_application::types::Round;

dto::missing_results::PairingRecordDto record_to(Round round, const MissingResultsFacts& facts);

/// The record at `path` with its facts; nothing when the record's own round is 0. Problems of
/// its games and earlier rounds are appended but keep the record.
std::optional<std::pair<Round, MissingResultsFacts>> record_from(const dto::missing_results::PairingRecordDto& record,
                                                                 std::string_view path, Errors& errors);

/// The facts of the games and earlier rounds that pass their checks; `prefix` is the record's
/// path with its dot.
MissingResultsFacts facts_from(const std::vector<dto::missing_results::ReadAsAdjournedDto>& games,
                               const std::vector<std::uint32_t>& earlier_rounds, bool last_round,
                               std::string_view prefix, Errors& errors);

/// The number; 0 also appends JSN_INVALID_VALUE "a round number is a positive integer".
std::uint32_t round(std::uint32_t number, std::string path, Errors& errors);

}  // namespace quorvane_json::missing_results

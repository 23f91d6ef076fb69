#pragma once

// The `standings` section of the tournament document: the tie-break sequence with its source,
// the rule for remaining ties, the unrated rating, the corrections and the drawings of lots. The
// rank-order command returns the same record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_json/document/fields.hpp"
#include "quorvane_json/dto/document.hpp"

namespace quorvane_json::document::standings {

using error::FieldError;
using map::Errors;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::standings::settings::StandingsSettings;

/// The record of the settings; it cannot fail.
dto::document::StandingsSettingsDto standings_to(const StandingsSettings& settings);

/// The sequence of descriptor texts at `path`: each text a descriptor written in its canonical
/// text (or one of the two former codes), the whole a valid sequence. Every problem is appended;
/// a sequence only when there is none.
std::optional<TieBreakSequence> sequence_from(const std::vector<std::string>& texts, std::string_view path,
                                              Errors& errors);

/// The `standings` section of a document of schema version `version` (5 or later).
StandingsSettings standings_from(const dto::document::StandingsSettingsDto& record, std::uint32_t version,
                                 Errors& errors);

}  // namespace quorvane_json::document::standings

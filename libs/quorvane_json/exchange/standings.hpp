#pragma once

// The standings and their settings as the texts the user interface reads, and the tie-break
// sequence request it sends (records in exchange/dto/standings.hpp).
//
//   standings_to_json(standings)           the reply of the standings command
//   standings_settings_to_json(settings)   the reply of the rank-order command
//   sequence_from_json(text)               the sequence to set or correct, checked
//
// Texts are written indented by two spaces, without a line feed after the closing brace.

#include <string>
#include <string_view>

#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/exchange/dto/standings.hpp"

namespace quorvane_json::exchange::standings {

using error::CodecError;
using quorvane_application::standings::ranking::Standings;
using quorvane_application::standings::settings::SequenceInForce;
using quorvane_application::standings::settings::StandingsSettings;
using quorvane_core::Result;

/// The accepted schema versions of the sequence request: 1 only.
inline constexpr std::uint32_t kSequenceRequestVersion = 1;

/// The record of the standings: the regulations, the round, the sequence as set (canonical
/// texts; absent without one), the rule for remaining ties, every column with the reason it is
/// not computed, every row with its values (null where none), and the groups waiting for lots.
dto::standings::StandingsDto standings_to_dto(const Standings& standings);
Result<std::string, CodecError> standings_to_json(const Standings& standings);

/// The text of the standings settings: the document's `standings` record
/// (`document::standings::standings_to`), written without a schema version.
Result<std::string, CodecError> standings_settings_to_json(const StandingsSettings& settings);

/// The sequence of a request with its source (externally supplied only when the request says
/// so). Every text that is no descriptor is refused at "sequence[i]" with its APP_TIEBREAK_ code;
/// only when all parse is a repeated PTS refused, at "sequence". The errors come sorted by path
/// as text ("sequence[10]" before "sequence[2]"), then code, message and arguments, each once.
Result<SequenceInForce, CodecError> sequence_from_dto(const dto::standings::TieBreakSequenceDto& request);
/// Reads the request as a versioned document of version 1 (the reader's one error when it
/// fails), then `sequence_from_dto`.
Result<SequenceInForce, CodecError> sequence_from_json(std::string_view text);

}  // namespace quorvane_json::exchange::standings

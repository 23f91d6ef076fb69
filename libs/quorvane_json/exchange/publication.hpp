#pragma once

// The published view of a tournament as the text the page makes the published page from
// (records in exchange/dto/publication.hpp). Every value is the view's own, converted from the
// application's types to the record's; nothing is computed, filtered, sorted or checked here.

#include <string>

#include "quorvane_application/publication.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/exchange/dto/publication.hpp"

namespace quorvane_json::exchange::publication {

using error::CodecError;
using quorvane_application::publication::Publication;
using quorvane_core::Result;

/// One side's outcome: its points, its nominal result and its realization, codes as they are.
quorvane_json::dto::result::OutcomeDto outcome_to(const quorvane_application::types::Outcome& outcome);

/// The event, the participants and the released rounds, in the view's order; a board's result
/// and a round's points only when the view has them.
dto::publication::PublicationDto publication_to_dto(const Publication& view);
Result<std::string, CodecError> publication_to_json(const Publication& view);

}  // namespace quorvane_json::exchange::publication

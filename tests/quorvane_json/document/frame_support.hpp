#pragma once

// A small tournament's document in every schema version, as JSON values the frame tests change
// key by key, and the reading of a text up to the document's sections.

#include <string>
#include <string_view>

#include "quorvane_application/tournament.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/document.hpp"
#include "quorvane_json/record/convert.hpp"

namespace quorvane_json::testing_support {

/// Three players (one with a title, one without a given name or rating) in a tournament of five
/// rounds with a name, before its first round.
quorvane_application::tournament::Tournament small_tournament();

/// The small tournament's document written at schema version 11 and then taken back to
/// `version`: the keys the version lacks removed, the players in the earlier shape before 7.
record::Json base_document(std::uint32_t version);

/// The text read by the versioned reader, then the gates and sections, without the reopening.
quorvane_core::Result<document::DocumentContent, error::CodecError> read_sections(std::string_view text);

}  // namespace quorvane_json::testing_support

#pragma once

// The session operations of the standings and their tie-break settings: the standings after a
// round and the settings in their exchange forms, the tie-break sequence (set, cleared, or
// corrected once play began), the rule for remaining ties, the rating assumed for unrated
// players, and the drawings of lots that settle remaining ties. The sequence reaches the service
// only through its exchange reader, which checks every descriptor. Each runs inside the command
// frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::standings {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;
using views::JsonText;
using views::TournamentView;

/// The request document of a tie-break sequence: {"schema_version":1,"sequence":[...]}, written
/// compactly with the texts as given.
std::string sequence_document(const std::vector<std::string>& sequence);

/// The standings settings in their document form.
Result<JsonText, BridgeError> rank_order(Session& session);
/// The standings record after the round.
Result<JsonText, BridgeError> standings(Session& session, std::uint32_t round);
/// The sequence is read before the open tournament is checked.
Result<TournamentView, BridgeError> set_sequence(Session& session, const std::vector<std::string>& sequence);
Result<TournamentView, BridgeError> clear_sequence(Session& session);
/// "DRAWING_OF_LOTS" or "SHARED", checked before the open tournament (BRIDGE_FAILURE).
Result<TournamentView, BridgeError> set_remaining_ties(Session& session, const std::string& rule);
Result<TournamentView, BridgeError> set_unrated_rating(Session& session, std::optional<std::uint32_t> rating);
/// The sequence (none for no sequence), then the rule, then the open tournament.
Result<TournamentView, BridgeError> correct_sequence(Session& session,
                                                     const std::optional<std::vector<std::string>>& sequence,
                                                     const std::string& rule);
/// The group's identifiers first, then the open tournament, then round 0.
Result<TournamentView, BridgeError> draw_lots(Session& session, std::uint32_t round,
                                              const std::vector<std::uint64_t>& group);
Result<TournamentView, BridgeError> record_drawing_of_lots(Session& session, std::uint32_t round,
                                                           const std::vector<std::uint64_t>& order);

}  // namespace quorvane_app::bridge::standings

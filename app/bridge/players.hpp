#pragma once

// The session operations of setting up a tournament, its players and information, its starting
// list and its announced absences and byes. Each checks and converts in its command's own order
// (some conversions come before the check for an open tournament, so that a bad argument is
// reported even when none is open), calls the service, marks the session as the command's kind
// of change asks, and answers the fresh tournament view (or a preview that changes nothing).
// Every operation runs inside the command frame, which holds the session's lock.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/arguments/players.hpp"
#include "app/arguments/setup.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::players {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;
using views::TournamentView;
using Order = std::vector<arguments::both_ways::OrderKeyView>;

/// The view after a change; BRIDGE_NO_TOURNAMENT when none is open (never after a change).
Result<TournamentView, BridgeError> view_after(const Session& session);

/// Builds a new tournament and installs it in place of the open one, which is dropped unsaved:
/// no document path, unsaved. A points value with denominator 0 is refused before anything is
/// built; "draw" draws the initial colour once the tournament exists. A failure installs
/// nothing.
Result<TournamentView, BridgeError> create_tournament(Session& session, const arguments::setup::NewTournament& setup);
Result<TournamentView, BridgeError> add_player(Session& session, const arguments::players::NewPlayer& player);
/// The open tournament first, then round 0, then the player's title.
Result<TournamentView, BridgeError> add_late_entry(Session& session, const arguments::players::LateEntry& entry);
Result<TournamentView, BridgeError> withdraw_player(Session& session, std::uint64_t player);
Result<TournamentView, BridgeError> set_player_details(Session& session,
                                                       const arguments::players::PlayerDetailsUpdate& update);
/// Replaces the whole information: a field left out becomes absent.
Result<TournamentView, BridgeError> set_tournament_info(Session& session,
                                                        const arguments::setup::NewTournamentInfo& info);

/// The order the given keys (or the stored ones) would give and the numbers it would change.
/// The open tournament is checked before the keys.
Result<views::StartingOrderView, BridgeError> starting_order(Session& session, const std::optional<Order>& order);
/// The keys are checked before the open tournament. Sets the unsaved flag alone: a waiting
/// round or manual pairing stays.
Result<TournamentView, BridgeError> set_order_specification(Session& session, const Order& order);
/// A numbering that changes no number leaves the session as it was, unsaved flag included.
Result<TournamentView, BridgeError> number_players(Session& session,
                                                   const arguments::players::NumberingRequest& request);
Result<std::vector<views::TpnChangeView>, BridgeError> move_changes(Session& session, std::uint64_t player,
                                                                    std::uint32_t place);
Result<TournamentView, BridgeError> move_player(Session& session, const arguments::players::MoveRequest& request);
Result<TournamentView, BridgeError> announce_absence(Session& session,
                                                     const arguments::players::Announcement& announcement);
Result<TournamentView, BridgeError> request_bye(Session& session, const arguments::players::RequestedBye& request);
Result<TournamentView, BridgeError> cancel_announcement(Session& session,
                                                        const arguments::players::Announcement& announcement);

}  // namespace quorvane_app::bridge::players

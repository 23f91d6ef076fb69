#pragma once

// The tournament as the page sees it, rebuilt from the session on every call, and the engine's
// fixed capabilities. Every command that changes the tournament answers with a fresh view.

#include <optional>

#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_app::bridge::tournament_view {

using quorvane_application::tournament::Tournament;
using views::EngineInfo;
using views::PlayerDetailsView;
using views::TournamentView;

/// The one ruleset, "fide:dutch:2026-02-01".
inline constexpr std::string_view kRuleset = "fide:dutch:2026-02-01";

/// The view of the open tournament with the session's document path, unsaved flag and serial;
/// none when no tournament is open. Changes nothing.
std::optional<TournamentView> tournament_view(const session::Session& session);

/// The view of a tournament with the document path and unsaved flag given, and serial 0. The
/// announcements are those of the rounds still to be paired, taken from the stored announcements
/// in that range only, so a tournament of 4,294,967,295 rounds costs no more than one of nine.
TournamentView view_of(const Tournament& tournament, const std::optional<std::filesystem::path>& document_path,
                       bool unsaved);

/// A player's details as the view shows them.
PlayerDetailsView player_details_view(const quorvane_application::types::PlayerInfo& player);

/// "native", the one ruleset, the eight titles in their order and the default starting-list
/// order.
EngineInfo engine_info();

}  // namespace quorvane_app::bridge::tournament_view

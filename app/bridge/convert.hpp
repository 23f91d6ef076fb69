#pragma once

// The converters between the page's argument records and the service's values, and the small
// views that name players and outcomes. Each converter checks only what its record can be judged
// on without the tournament; the operations decide when to call it (before or after the check for
// an open tournament).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments/both_ways.hpp"
#include "app/arguments/players.hpp"
#include "app/arguments/rounds.hpp"
#include "app/arguments/setup.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/starting_list/order.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/participation.hpp"

/// `TRY` for a result whose error is one of the lower layers' that `BridgeError::of` converts
/// (the service's error, a codec error): its value, or the converted error returned at once.
#define BRIDGE_TRY(expression)                                                                          \
    ({                                                                                                  \
        auto&& bridge_try_result_ = (expression);                                                       \
        if (!bridge_try_result_.ok()) [[unlikely]]                                                      \
            return ::quorvane_core::fail(                                                               \
                ::quorvane_app::bridge::error::BridgeError::of(std::move(bridge_try_result_).error())); \
        std::move(bridge_try_result_).value();                                                          \
    })

namespace quorvane_app::bridge::convert {

using error::BridgeError;
using quorvane_application::tournament::Tournament;
using quorvane_application::types::GameId;
using quorvane_application::types::PlayerId;
using quorvane_application::types::Round;
using quorvane_core::Result;

/// APP_ZERO_NUMBER naming the field ("round", "player", "game"), as the error record.
BridgeError zero_number(std::string_view what);

/// A round number; APP_ZERO_NUMBER naming "round" for 0.
Result<Round, BridgeError> round_of(std::uint32_t round);
/// A participant identifier; APP_ZERO_NUMBER naming "player" for 0.
Result<PlayerId, BridgeError> player_of(std::uint64_t player);
/// A game identifier; APP_ZERO_NUMBER naming "game" for 0.
Result<GameId, BridgeError> game_of(std::uint64_t game);
/// Identifiers in their order; the first 0 fails as `player_of`.
Result<std::vector<PlayerId>, BridgeError> players_of(const std::vector<std::uint64_t>& players);

/// The information of the record: each field given applied in turn, an empty text stored as
/// absent, the deputies only when the list is not empty. Never fails.
quorvane_application::types::TournamentInfo tournament_info(const arguments::setup::NewTournamentInfo& info);

/// A player's details from the page's fields. A non-empty title must be one of the eight codes
/// exactly (APP_UNRECOGNIZED_TITLE naming `player` and the text otherwise); only without a title
/// is an unrecognised title text kept.
Result<quorvane_application::types::PlayerDetails, BridgeError> player_details(
    const std::string& surname, const std::optional<std::string>& given_name,
    std::optional<std::uint32_t> international_rating, std::optional<std::uint32_t> national_rating,
    const arguments::players::PlayerDetailsInput& details, std::optional<PlayerId> player);

/// A new player with its requested pairing number.
Result<quorvane_application::types::Player, BridgeError> new_player(const arguments::players::NewPlayer& player);

/// The order keys in their order: APP_UNKNOWN_ORDER_KEY for the first unknown name, then
/// APP_ORDER_WITHOUT_KEY or APP_REPEATED_ORDER_KEY.
Result<quorvane_application::starting_list::order::OrderSpecification, BridgeError> order_specification(
    const std::vector<arguments::both_ways::OrderKeyView>& keys);

/// The reason of a numbering or a move: the one given when the request says it is acknowledged,
/// none otherwise.
std::optional<quorvane_application::starting_list::settings::RenumberingReason> effective_reason(
    const std::optional<arguments::players::NumberingReasonChoice>& reason, const std::optional<bool>& acknowledged);

/// The page's acknowledgement of missing results, checked in this order: the snapshot's 64
/// hexadecimal digits (BRIDGE_INVALID_ACKNOWLEDGEMENT), each game, each known absence, then the
/// round (APP_ZERO_NUMBER naming "game", "player", "round").
Result<quorvane_application::missing_results::MissingResultsAcknowledgement, BridgeError>
missing_results_acknowledgement_of(const arguments::both_ways::MissingResultsAcknowledgementView& view);

/// The page's form of an acknowledgement the service asks for.
arguments::both_ways::MissingResultsAcknowledgementView acknowledgement_view(
    const quorvane_application::missing_results::MissingResultsAcknowledgement& acknowledgement);

/// A game's result; the points of an unplayed game, White's first, must be exact points.
Result<quorvane_application::commands::results::GameResult, BridgeError> game_result(
    const arguments::rounds::GameResultChoice& choice);

/// The player of an identifier: full name and pairing number, or "#" and the identifier with
/// pairing number 0 for one the tournament does not know.
views::PlayerRefView player_ref(const Tournament& tournament, std::uint64_t player);

/// One side's outcome: points, nominal keyword ("win", "draw", "loss" or the special code) and
/// realization keyword.
views::OutcomeView outcome_view(const quorvane_application::types::Outcome& outcome);

/// "pairingAllocatedBye", "requestedBye", "absence", "notYetEntered", "withdrawn", or the code
/// of another kind.
std::string participation_kind_code(const quorvane_core::domain::participation::ParticipationKind& kind);

}  // namespace quorvane_app::bridge::convert

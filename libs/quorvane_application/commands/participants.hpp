#pragma once

// How participants enter a tournament, change their details and withdraw. Every entry, before
// round 1, late into a running tournament or in bulk from a participants file, gives the new
// participant the next identifier and a pairing number and records each round already paired
// as a round it missed, with the tournament's points for a missed round. A withdrawn participant
// keeps its enrolment: identifiers are never reused and the rounds it played stay as they are.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/starting_list/order.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::commands::participants {

using errors::ApplicationError;
using quorvane_core::Result;
using starting_list::order::OrderSpecification;
using starting_list::settings::RenumberingReason;
using tournament::Tournament;
using types::Player;
using types::PlayerDetails;
using types::PlayerId;
using types::Round;
using types::Tpn;

/// How players read from a file are numbered.
struct AddedNumbering {
    /// Each new player gets the next free pairing number, in list order.
    struct AfterExisting {
        bool operator==(const AfterExisting&) const = default;
    };
    /// Entered as after the existing ones, then the whole field is numbered in starting-list
    /// order by the given keys (the tournament's own order when none is given).
    struct ByOrder {
        std::optional<OrderSpecification> specification;
        std::optional<RenumberingReason> reason;
        bool operator==(const ByOrder&) const = default;
    };
    /// One pairing number per player, in list order; only for a tournament's first players.
    struct FromFile {
        std::vector<std::uint32_t> numbers;
        bool operator==(const FromFile&) const = default;
    };
    std::variant<AfterExisting, ByOrder, FromFile> value;

    bool operator==(const AddedNumbering&) const = default;
};

/// Enters a player from the next round on. The player's requested number 0 or unrecognised
/// title word is refused first (APP_ZERO_NUMBER, APP_UNRECOGNIZED_TITLE); then as `enter`.
Result<PlayerId, ApplicationError> add_player(Tournament& tournament, const Player& player);

/// As `add_player`, from the entry round given.
Result<PlayerId, ApplicationError> add_late_entry(Tournament& tournament, const Player& player, Round entry);

/// Enters every player of the list, all or none, from the next round on, and gives their
/// identifiers in list order. An empty list changes nothing and is never refused. Numbers from
/// a file are refused for a tournament that has participants (APP_GIVEN_NUMBERS_NOT_ALLOWED) and
/// checked by `check_given`; a numbering by order renumbers as `number_players` does, its
/// refusal leaving no player added. A title word that is no FIDE title is kept as read.
Result<std::vector<PlayerId>, ApplicationError> add_read_players(Tournament& tournament,
                                                                 const std::vector<PlayerDetails>& players,
                                                                 const AddedNumbering& numbering);

/// Replaces a participant's details (APP_UNKNOWN_PLAYER when not enrolled). Details carrying a
/// title word that is no FIDE title are taken only when the stored details carry the very same
/// word (APP_UNRECOGNIZED_TITLE otherwise): such a word, once read from a file, survives later
/// edits but is never typed in anew. The snapshot is not touched.
Result<void, ApplicationError> set_player_details(Tournament& tournament, PlayerId player, PlayerDetails details);

/// Withdraws a participant from the next round on and removes all its announcements:
/// APP_UNKNOWN_PLAYER, APP_ALREADY_WITHDRAWN, or APP_INCONSISTENT when no round from its entry on
/// has been paired (the withdrawal must come after the entry).
Result<void, ApplicationError> withdraw(Tournament& tournament, PlayerId player);

/// The one way a participant is added after set-up: the entry round must be a future round of
/// the schedule (APP_ROUND_ALREADY_PAIRED, APP_ROUND_BEYOND_SCHEDULE); the pairing number is
/// `given`, or the largest in use plus 1 when `given` is 0; the points of
/// "swiss.late_entry.missed_round_points" are read (its CFG_ or SWS_ error) and every round
/// already paired records the participant as not yet entered with them; APP_ZERO_NUMBER when the
/// identifier would pass the largest one; APP_INCONSISTENT when the snapshot refuses the entry
/// (for example a number in use).
Result<PlayerId, ApplicationError> enter(Tournament& tournament, PlayerDetails details, std::uint32_t given,
                                         Round entry);

/// The numbers of a numbering from a file for `players` players, as pairing numbers:
/// APP_GIVEN_NUMBERS_INVALID for a count other than one per player, then for the first number,
/// in list order, that is 0 or above the count (out of range) or given a second time (repeated).
Result<std::vector<Tpn>, ApplicationError> check_given(const std::vector<std::uint32_t>& numbers,
                                                       std::uint64_t players);

}  // namespace quorvane_application::commands::participants

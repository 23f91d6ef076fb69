#pragma once

// The argument records of players, announcements and the starting list: a player to add or
// change, an absence or a requested bye for a round, and the order, numbering and moves of the
// starting list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments/both_ways.hpp"
#include "app/wire/read.hpp"

namespace quorvane_app::arguments::players {

using both_ways::DirectionChoice;
using both_ways::OrderKeyView;
using wire::read::Read;
using wire::value::Json;

/// A player's further details; a detail given (an empty text included) is passed on, none is
/// left unset.
struct PlayerDetailsInput {
    std::optional<std::string> federation;
    std::optional<std::string> title;
    std::optional<std::string> unrecognized_title;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    std::optional<std::string> birth_date;
    bool operator==(const PlayerDetailsInput&) const = default;
};

struct NewPlayer {
    std::string surname;
    std::optional<std::string> given_name;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    std::optional<std::uint32_t> tpn;
    PlayerDetailsInput details;
    bool operator==(const NewPlayer&) const = default;
};

struct PlayerDetailsUpdate {
    std::uint64_t player = 0;
    std::string surname;
    std::optional<std::string> given_name;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    PlayerDetailsInput details;
    bool operator==(const PlayerDetailsUpdate&) const = default;
};

/// A player who takes part from a later round.
struct LateEntry {
    NewPlayer player;
    std::uint32_t round = 0;
    bool operator==(const LateEntry&) const = default;
};

/// A player and a round: an absence announced or cancelled.
struct Announcement {
    std::uint64_t player = 0;
    std::uint32_t round = 0;
    bool operator==(const Announcement&) const = default;
};

/// "full", "half", "zero": the points of a win, of a draw, or none.
enum class ByeValueChoice : std::uint8_t { Full, Half, Zero };

struct RequestedBye {
    std::uint64_t player = 0;
    std::uint32_t round = 0;
    ByeValueChoice value = ByeValueChoice::Full;
    bool operator==(const RequestedBye&) const = default;
};

/// "CORRECTION", "LATE_ENTRIES".
enum class NumberingReasonChoice : std::uint8_t { Correction, LateEntries };

struct NumberingRequest {
    std::optional<std::vector<OrderKeyView>> order;
    std::optional<NumberingReasonChoice> reason;
    std::optional<bool> acknowledged;
    bool operator==(const NumberingRequest&) const = default;
};

struct MoveRequest {
    std::uint64_t player = 0;
    std::uint32_t place = 0;
    std::optional<NumberingReasonChoice> reason;
    std::optional<bool> acknowledged;
    bool operator==(const MoveRequest&) const = default;
};

Read<PlayerDetailsInput> read_details(const Json& value);
Read<NewPlayer> read_new_player(const Json& value);
Read<PlayerDetailsUpdate> read_details_update(const Json& value);
Read<LateEntry> read_late_entry(const Json& value);
Read<Announcement> read_announcement(const Json& value);
Read<RequestedBye> read_requested_bye(const Json& value);
Read<OrderKeyView> read_order_key(const Json& value);
/// A list of order keys.
Read<std::vector<OrderKeyView>> read_order(const Json& value);
Read<NumberingReasonChoice> read_reason(const Json& value);
Read<NumberingRequest> read_numbering_request(const Json& value);
Read<MoveRequest> read_move_request(const Json& value);

}  // namespace quorvane_app::arguments::players

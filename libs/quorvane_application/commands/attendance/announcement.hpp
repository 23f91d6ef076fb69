#pragma once

// An announcement that a player will not play in a future round: an absence made known in
// advance (C.04.2 Art. 3.3) or a bye the player requested. It carries the participation record
// the round will hold for the player, with the points fixed when the announcement was made.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "quorvane_application/types.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::commands::attendance::announcement {

using quorvane_core::domain::participation::ParticipationRecord;

/// The value of a requested bye: the points of a win, of a draw, or none.
enum class ByeValue : std::uint8_t { Full, Half, Zero };

/// "FULL", "HALF" or "ZERO".
std::string_view word(ByeValue value);

/// An absence, or a requested bye with its value.
struct AnnouncementKind {
    /// The bye's value; absent for an absence.
    std::optional<ByeValue> bye;

    static AnnouncementKind absence() { return {std::nullopt}; }
    static AnnouncementKind requested_bye(ByeValue value) { return {value}; }

    bool is_absence() const { return !bye; }
    bool operator==(const AnnouncementKind&) const = default;
};

struct Announcement {
    types::Round round;
    types::PlayerId player;
    AnnouncementKind kind;
    /// What the round will record for the player: Absence or RequestedBye, the player, points.
    ParticipationRecord record;

    bool operator==(const Announcement&) const = default;
};

/// The tournament's announcements by round, then by player.
using AnnouncementKey = std::pair<types::Round, types::PlayerId>;
using Announcements = std::map<AnnouncementKey, Announcement>;

/// The announcements of one round, in player order, as a range of the map.
std::pair<Announcements::const_iterator, Announcements::const_iterator> of_round(const Announcements& announcements,
                                                                                 types::Round round);

}  // namespace quorvane_application::commands::attendance::announcement

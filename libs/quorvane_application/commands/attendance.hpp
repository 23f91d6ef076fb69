#pragma once

// Absences and requested byes announced for rounds not yet paired. The pairing leaves every
// announced player of a round unpaired, and the round's acceptance records each announcement as
// the player's participation in the round: an absence with the tournament's absence points
// (C.04.2 Art. 3.3), a requested bye with the points of a win, a draw or nothing.

#include <vector>

#include "quorvane_application/commands/attendance/announcement.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::commands::attendance {

using announcement::Announcement;
using announcement::AnnouncementKind;
using announcement::ByeValue;
using announcement::ParticipationRecord;
using errors::ApplicationError;
using quorvane_core::Result;
using tournament::Tournament;
using types::PlayerId;
using types::Round;

/// An absence with the points of "swiss.absence.points" (its CFG_ or SWS_ error when they
/// cannot be read), through `announce`.
Result<void, ApplicationError> announce_absence(Tournament& tournament, PlayerId player, Round round);

/// A requested bye worth the scoring's win points (FULL), draw points (HALF) or 0 (ZERO); the
/// scoring is read for every value, and its error returned. Through `announce`.
Result<void, ApplicationError> request_bye(Tournament& tournament, PlayerId player, Round round, ByeValue value);

/// Stores one announcement, checked in this order: APP_UNKNOWN_PLAYER, the round's future
/// (APP_ROUND_ALREADY_PAIRED, APP_ROUND_BEYOND_SCHEDULE), APP_NOT_TAKING_PART for a round
/// before the player's entry or from its withdrawal on, APP_ALREADY_ANNOUNCED when the round
/// has one for the player already (it is never replaced).
Result<void, ApplicationError> announce(Tournament& tournament, PlayerId player, Round round, AnnouncementKind kind,
                                        ParticipationRecord record);

/// Removes the player's announcement for the round: APP_UNKNOWN_PLAYER, then the round's future
/// (an announcement of a round paired since stays), then APP_NOTHING_ANNOUNCED.
Result<void, ApplicationError> cancel_announcement(Tournament& tournament, PlayerId player, Round round);

/// The announcements of the round, by ascending player.
std::vector<Announcement> announcements(const Tournament& tournament, Round round);

/// The players with an announcement of either kind for the round, ascending: they are not
/// paired in it.
std::vector<PlayerId> known_absences(const Tournament& tournament, Round round);

}  // namespace quorvane_application::commands::attendance

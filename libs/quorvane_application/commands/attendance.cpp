/*
 * Turns absences and bye requests into announcements stored in the tournament under the pair of
 * round and player. Both kinds first work out their points, then go through one shared routine
 * that makes the checks and the insertion. Cancelling removes an entry by the same key, and the
 * two listings read one round's range of the map. The tournament holds all the state, and refusals
 * come back as error results.
 */
#include "quorvane_application/commands/attendance.hpp"

#include <utility>

#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::commands::attendance {

namespace {

using quorvane_core::fail;
using quorvane_core::domain::participation::ParticipationKind;

}  // namespace

Result<void, ApplicationError> announce_absence(Tournament& tournament, PlayerId player, Round round) {
    types::Points points =
        TRY(tournament.points_parameter(quorvane_core::systems::swiss::common::parameters::kAbsencePoints));
    return announce(tournament, player, round, AnnouncementKind::absence(),
                    ParticipationRecord{player, ParticipationKind::absence(), points});
}

Result<void, ApplicationError> request_bye(Tournament& tournament, PlayerId player, Round round, ByeValue value) {
    quorvane_core::chess::result::ChessScoring scoring = TRY(tournament.scoring());
    // The points are fixed here, when the bye is announced, and travel in the record.
    types::Points points = [&] {
        switch (value) {
            case ByeValue::Full: return scoring.win;
            case ByeValue::Half: return scoring.draw;
            case ByeValue::Zero: return types::Points::zero();
        }
        // The switch has no default, so only a value cast from outside the enumeration gets here.
        quorvane_core::unreachable("a bye value outside its cases");
    }();
    return announce(tournament, player, round, AnnouncementKind::requested_bye(value),
                    ParticipationRecord{player, ParticipationKind::requested_bye(), points});
}

// The record is stored as given: its player and points are not compared with the other arguments,
// so the caller must make them agree.
Result<void, ApplicationError> announce(Tournament& tournament, PlayerId player, Round round, AnnouncementKind kind,
                                        ParticipationRecord record) {
    const tournament::Enrolment* enrolment = tournament.enrolment(player.value());
    if (enrolment == nullptr) return fail(errors::UnknownPlayer{player});
    TRY(tournament.check_future_round(round));
    // The entry round counts, the withdrawal round does not: with entry 3 and withdrawal 6, rounds
    // 3 to 5 pass and 6 is refused. Without a withdrawal there is no upper limit.
    bool taking_part = enrolment->entry_round <= round &&
                       (!enrolment->withdrawal_round || round < *enrolment->withdrawal_round);
    if (!taking_part) return fail(errors::NotTakingPart{player, round});
    if (tournament.announcements().contains({round, player})) return fail(errors::AlreadyAnnounced{player, round});
    // Comes after every check, so a refused announcement stores nothing.
    tournament.insert_announcement(Announcement{round, player, kind, std::move(record)});
    return {};
}

Result<void, ApplicationError> cancel_announcement(Tournament& tournament, PlayerId player, Round round) {
    if (tournament.enrolment(player.value()) == nullptr) return fail(errors::UnknownPlayer{player});
    TRY(tournament.check_future_round(round));
    if (!tournament.remove_announcement(round, player)) return fail(errors::NothingAnnounced{player, round});
    return {};
}

std::vector<Announcement> announcements(const Tournament& tournament, Round round) {
    // The range is half-open; a round without announcements gives an empty list.
    auto [first, last] = announcement::of_round(tournament.announcements(), round);
    std::vector<Announcement> list;
    for (auto entry = first; entry != last; ++entry) list.push_back(entry->second);
    return list;
}

std::vector<PlayerId> known_absences(const Tournament& tournament, Round round) {
    // The map is ordered by round, then player, so the players come ascending and once each.
    auto [first, last] = announcement::of_round(tournament.announcements(), round);
    std::vector<PlayerId> players;
    for (auto entry = first; entry != last; ++entry) players.push_back(entry->first.second);
    return players;
}

}  // namespace quorvane_application::commands::attendance

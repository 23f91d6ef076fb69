/*
 * Checks how absences and requested byes are announced, listed, cancelled and refused for rounds
 * still to be paired. Most tests start from a tournament with two paired rounds, so round 3 is the
 * next one. An announcement already holds the participation record, points included, that the
 * round takes over when it is accepted, after which it leaves the list. Refusals are checked by
 * comparing the tournament with a copy taken just before the call.
 */
#include "quorvane_application/commands/attendance.hpp"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::commands::attendance {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::domain::participation::ParticipationKind;
using tournament::Origin;
using tournament::Setting;
using tournament::ChessColour;

/// Six players, 7 rounds, absences worth 1/4, a draw 3/4 and a loss 1/2 (so a ZERO bye is not a
/// loss), rounds 1 and 2 paired by hand.
Tournament six_paired() {
    TournamentSetup setup;
    setup.number_of_rounds(7).initial_colour(ChessColour::White);
    // The three values differ from each other, so a record that took its points from the wrong
    // setting would show. A HALF bye, for example, must come out at 3/4, the draw's value, and not
    // at 1/2.
    setup.set("swiss.absence.points", {Setting::Points{points(1, 4)}}, Origin::TournamentDefined)
        .set("scoring.points.loss", {Setting::Points{points(1, 2)}}, Origin::TournamentDefined)
        .set("scoring.points.draw", {Setting::Points{points(3, 4)}}, Origin::TournamentDefined);
    for (const char* name : {"Ahn", "Berg", "Chen", "Dorn", "Egger", "Falk"}) setup.players.push_back(rated(name, 2000));
    Tournament tournament = created(setup);
    pair_by_hand(tournament, {{1, 2}, {3, 4}, {5, 6}});
    pair_by_hand(tournament, {{1, 3}, {2, 5}, {4, 6}});
    return tournament;
}

// GoogleTest builds a new fixture object for each test, so a test may change its tournament
// freely.
class Announcements : public ::testing::Test {
protected:
    Tournament tournament = six_paired();
};

TEST_F(Announcements, KeepsTheRecordTheRoundWillHold) {
    must(announce_absence(tournament, player(4), round(3)));
    must(request_bye(tournament, player(2), round(3), ByeValue::Half));
    must(request_bye(tournament, player(6), round(3), ByeValue::Zero));
    must(request_bye(tournament, player(1), round(4), ByeValue::Full));
    std::vector<Announcement> third = announcements(tournament, round(3));
    // The announcements were made for players 4, 2 and 6 but are listed in player order, and the
    // one for round 4 is left out.
    EXPECT_EQ(third, (std::vector<Announcement>{
                         {round(3), player(2), AnnouncementKind::requested_bye(ByeValue::Half),
                          {player(2), ParticipationKind::requested_bye(), points(3, 4)}},
                         {round(3), player(4), AnnouncementKind::absence(),
                          {player(4), ParticipationKind::absence(), points(1, 4)}},
                         // A ZERO bye is worth nothing, not the loss points.
                         {round(3), player(6), AnnouncementKind::requested_bye(ByeValue::Zero),
                          {player(6), ParticipationKind::requested_bye(), points(0)}},
                     }));
    // Requested byes count here as well as absences, since neither kind of player can be paired in
    // the round.
    EXPECT_EQ(known_absences(tournament, round(3)), (std::vector<PlayerId>{player(2), player(4), player(6)}));
    EXPECT_EQ(announcements(tournament, round(4)).at(0).record.points, points(1));
    EXPECT_TRUE(known_absences(tournament, round(5)).empty());
}

TEST_F(Announcements, OnePerRoundAndPlayerUntilCancelled) {
    must(announce_absence(tournament, player(3), round(4)));
    const Tournament before = tournament;
    // The second announcement is of another kind and is refused all the same: the player and the
    // round decide, not the kind.
    auto twice = request_bye(tournament, player(3), round(4), ByeValue::Half);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().message(),
              "APP_ALREADY_ANNOUNCED: an absence or bye is already announced for player 3 in round 4");
    EXPECT_EQ(tournament, before);
    must(cancel_announcement(tournament, player(3), round(4)));
    EXPECT_TRUE(request_bye(tournament, player(3), round(4), ByeValue::Half).ok());
    // Player 3 holds an announcement for round 4 again, so this shows that cancelling looks at the
    // exact round.
    EXPECT_EQ(cancel_announcement(tournament, player(3), round(5)).error(),
              ApplicationError(errors::NothingAnnounced{player(3), round(5)}));
}

struct Refusal {
    const char* name;
    // Takes the tournament by reference, so an operation that changed something before refusing
    // would be caught by the comparison afterwards.
    std::function<Result<void, ApplicationError>(Tournament&)> operation;
    std::string_view code;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AnnouncementRefusal : public Announcements, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AnnouncementRefusal, ChangesNothing) {
    // Player 6 withdraws from round 3 on; player 7 enters in round 5.
    must(participants::withdraw(tournament, player(6)));
    must(participants::add_late_entry(tournament, rated("Late", 1500), round(5)));
    must(announce_absence(tournament, player(1), round(3)));
    // Copied after the preparation, so the comparison covers the tested operation alone.
    const Tournament before = tournament;
    auto refused = GetParam().operation(tournament);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), GetParam().code) << refused.error().message();
    EXPECT_EQ(tournament, before);
}

// Each case relies on the state prepared above, with rounds 1 and 2 paired out of 7. Several fix
// the order of the checks: player 9 is unknown and round 1 is already paired, yet the unknown
// player is reported, both when announcing and when cancelling. BeforeTheEntry asks for round 4,
// one round before player 7 enters.
const Refusal kRefusals[] = {
    {"UnknownPlayerBeforeTheRound", [](Tournament& t) { return announce_absence(t, player(9), round(1)); },
     "APP_UNKNOWN_PLAYER"},
    {"RoundPaired", [](Tournament& t) { return announce_absence(t, player(1), round(2)); }, "APP_ROUND_ALREADY_PAIRED"},
    {"AfterTheLastRound", [](Tournament& t) { return request_bye(t, player(1), round(8), ByeValue::Full); },
     "APP_ROUND_BEYOND_SCHEDULE"},
    {"BeforeTheEntry", [](Tournament& t) { return announce_absence(t, player(7), round(4)); }, "APP_NOT_TAKING_PART"},
    {"Withdrawn", [](Tournament& t) { return announce_absence(t, player(6), round(5)); }, "APP_NOT_TAKING_PART"},
    {"AnnouncedAlready", [](Tournament& t) { return announce_absence(t, player(1), round(3)); },
     "APP_ALREADY_ANNOUNCED"},
    {"CancelUnknownPlayer", [](Tournament& t) { return cancel_announcement(t, player(9), round(1)); },
     "APP_UNKNOWN_PLAYER"},
    // The round is checked before the lookup.
    {"CancelInAPairedRound", [](Tournament& t) { return cancel_announcement(t, player(1), round(1)); },
     "APP_ROUND_ALREADY_PAIRED"},
    {"CancelNothing", [](Tournament& t) { return cancel_announcement(t, player(2), round(3)); },
     "APP_NOTHING_ANNOUNCED"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AnnouncementRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Announcement, EveryRoundIsRefusedWithoutANumberOfRounds) {
    Tournament tournament = imported(two_rounds(TournamentConfiguration{}));
    auto refused = announce_absence(tournament, player(1), round(3));
    ASSERT_FALSE(refused.ok());
    // A missing number of rounds is reported as a schedule of 0, so round 3 already lies beyond
    // it.
    EXPECT_EQ(refused.error(), ApplicationError(errors::RoundBeyondSchedule{round(3), 0}));
}

TEST_F(Announcements, AcceptingTheRoundRecordsThemAsTheyStand) {
    must(announce_absence(tournament, player(4), round(3)));
    must(request_bye(tournament, player(2), round(3), ByeValue::Full));
    must(announce_absence(tournament, player(1), round(4)));
    // Players 2 and 4 are left off the boards because their announcements account for them. Player
    // 1 still plays, being absent only from round 4.
    pair_by_hand(tournament, {{1, 5}, {3, 6}});
    const auto& participations = tournament.snapshot().rounds().back().participations();
    // The records are in player order, although player 4 was announced first, and keep the points
    // fixed at the announcement.
    EXPECT_EQ(participations, (std::vector<quorvane_core::domain::participation::ParticipationRecord>{
                                  {player(2), ParticipationKind::requested_bye(), points(1)},
                                  {player(4), ParticipationKind::absence(), points(1, 4)}}));
    EXPECT_TRUE(announcements(tournament, round(3)).empty());
    // Accepting round 3 uses up its own announcements only, so the one for round 4 must survive.
    EXPECT_EQ(known_absences(tournament, round(4)), std::vector<PlayerId>{player(1)});
}

}  // namespace
}  // namespace quorvane_application::commands::attendance

/*
 * These tests fix the view of a tournament that is sent to the page, mostly by comparing the JSON
 * text in full. view_of builds the view from a tournament, an optional document path and the
 * unsaved flag, while tournament_view takes all of these from a session and gives nullopt when no
 * tournament is open; reply_text then writes the result. Comparing whole strings makes key order,
 * null values and number formats part of what is checked, so a renamed or moved key fails here.
 */
#include "app/bridge/tournament_view.hpp"

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/replies/records.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/chess/colour.hpp"

namespace quorvane_app::bridge::tournament_view {
namespace {

using quorvane_application::commands::attendance::ByeValue;
using quorvane_application::tournament::TournamentSetup;
using quorvane_application::types::PlayerDetails;
using quorvane_application::types::PlayerId;
using quorvane_application::types::Round;
using replies::records::reply_text;
namespace attendance = quorvane_application::commands::attendance;

// Both helpers take value() straight away, so they are meant for numbers that are valid by
// construction.
PlayerId id(std::uint64_t value) { return PlayerId::make(value).value(); }
Round round(std::uint32_t value) { return Round::make(value).value(); }

// ASSERT_TRUE returns only from this helper, not from the test that called it: a failed setup step
// is recorded as a failure, but the test carries on with the following lines.
void must(quorvane_core::Result<void, quorvane_application::errors::ApplicationError> result) {
    ASSERT_TRUE(result.ok()) << result.error().message();
}

TEST(EngineInfo, IsWrittenByteForByte) {
    // The adjacent raw literals join without any space or line break between them, so the expected
    // text is one compact line.
    EXPECT_EQ(reply_text(engine_info()),
              R"({"kind":"native","rulesets":["fide:dutch:2026-02-01"],)"
              R"("titles":["GM","IM","WGM","FM","WIM","CM","WFM","WCM"],)"
              R"("defaultOrder":[{"key":"international_rating","direction":"descending"},)"
              R"({"key":"title","direction":"descending"},{"key":"national_rating","direction":"descending"},)"
              R"({"key":"surname","direction":"ascending"},{"key":"given_name","direction":"ascending"}]})");
}

TEST(TournamentView, WithoutPlayersWritesEveryKeyInOrder) {
    session::Session session;
    // Having no tournament is a normal state: the view is nullopt, which is written as the JSON
    // value null and not as an empty object.
    EXPECT_EQ(tournament_view(session), std::nullopt);
    EXPECT_EQ(reply_text(tournament_view(session)), "null");

    // No players and nine rounds: absent values are written as null and empty lists as [], so the
    // page finds every key even in a new tournament.
    session.install(testing_support::tournament_of({}, 9));
    const auto view = tournament_view(session);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->numbered_by_order);
    EXPECT_EQ(reply_text(*view),
              R"({"ruleset":"fide:dutch:2026-02-01","numberOfRounds":9,"nextRound":1,"initialColour":"white",)"
              R"("players":[],"info":{"name":null,"place":null,"federation":null,"startDate":null,"endDate":null,)"
              R"("chiefArbiter":null,"deputyChiefArbiters":[],"timeControl":null,"nationalRatingFederation":null},)"
              R"("announcements":[],"documentPath":null,"unsavedChanges":false,)"
              R"("orderSpecification":[{"key":"international_rating","direction":"descending"},)"
              R"({"key":"title","direction":"descending"},{"key":"national_rating","direction":"descending"},)"
              R"({"key":"surname","direction":"ascending"},{"key":"given_name","direction":"ascending"}],)"
              R"("numberedByOrder":true,"renumberings":[],"serial":1})");
}

TEST(TournamentView, ShowsPlayersAsStored) {
    TournamentSetup setup;
    setup.number_of_rounds(5);
    // The line break at the end of the given name must survive. In the raw literal below, \n is a
    // backslash and an n, the JSON escape for it, and it shows up in fullName too because that is
    // joined from the stored parts.
    PlayerDetails anna = PlayerDetails{}.with_surname("Berg").with_given_name("Anna\n").with_title_text("GM");
    anna.international_rating = 2500;
    setup.players.push_back({anna, std::nullopt});
    // Players 2 and 3 each lack one half of the name, so the full name has to leave out the comma
    // as well.
    setup.players.push_back({PlayerDetails{}.with_surname("Dahl"), std::nullopt});
    setup.players.push_back({PlayerDetails{}.with_given_name("Lise"), std::nullopt});
    auto tournament = setup.create().value();
    // A title word that is none of FIDE's stays as text, as a reopened document may hold it.
    tournament.put_details(id(2), PlayerDetails{}.with_surname("Dahl").with_title_text("Meister"));

    // This setup names no initial colour, unlike the tournament in the test above, whose view says
    // white.
    const TournamentView view = view_of(tournament, std::nullopt, false);
    EXPECT_EQ(view.initial_colour, std::nullopt) << "a tournament without a configured colour";
    ASSERT_EQ(view.players.size(), 3U);
    EXPECT_EQ(reply_text(view.players[0]),
              R"({"id":1,"tpn":1,"surname":"Berg","givenName":"Anna\n","fullName":"Berg, Anna\n",)"
              R"("internationalRating":2500,"nationalRating":null,"details":{"federation":null,"title":"GM",)"
              R"("unrecognizedTitle":null,"fideId":null,"sex":null,"birthDate":null},"entryRound":1,)"
              R"("withdrawalRound":null})");
    EXPECT_EQ(view.players[1].full_name, "Dahl") << "an empty given name leaves the surname";
    EXPECT_EQ(view.players[1].details.title, std::nullopt);
    EXPECT_EQ(view.players[1].details.unrecognized_title, "Meister");
    EXPECT_EQ(view.players[2].full_name, "Lise") << "an empty surname leaves the given name";
}

TEST(TournamentView, ListsTheAnnouncementsOfTheRoundsStillToBePaired) {
    auto tournament = testing_support::tournament_of({{"Berg", "Anna"}, {"", "Lise"}, {"Olsen", "Per"}}, 3);
    // The announcements are entered for rounds 2, 3 and 1 in turn, while the view lists them by
    // round: player 3 in round 1, then players 2 and 42 in round 2, then player 1 in round 3.
    must(attendance::request_bye(tournament, id(2), round(2), ByeValue::Half));
    must(attendance::announce_absence(tournament, id(1), round(3)));
    must(attendance::request_bye(tournament, id(3), round(1), ByeValue::Full));
    // An announcement of someone not enrolled, as a reopened document may carry.
    tournament.insert_announcement({round(2), id(42), quorvane_application::commands::attendance::AnnouncementKind::absence(),
                                    {id(42), quorvane_core::domain::participation::ParticipationKind::absence(),
                                     quorvane_application::types::Points::make(0, 1).value()}});

    const TournamentView view = view_of(tournament, std::nullopt, false);
    ASSERT_EQ(view.announcements.size(), 4U);
    // Points are written as text, so a half stays exact: a full bye gives "1", a half bye "1/2"
    // and an absence "0".
    EXPECT_EQ(reply_text(view.announcements[0]),
              R"({"player":{"id":3,"tpn":3,"name":"Olsen, Per"},"round":1,"kind":"requestedBye","points":"1"})");
    EXPECT_EQ(reply_text(view.announcements[1]),
              R"({"player":{"id":2,"tpn":2,"name":"Lise"},"round":2,"kind":"requestedBye","points":"1/2"})");
    // An unknown player does not make the view fail. The number in the pairing is given as 0, and
    // the name falls back to the identifier after a hash sign.
    EXPECT_EQ(reply_text(view.announcements[2]),
              R"({"player":{"id":42,"tpn":0,"name":"#42"},"round":2,"kind":"absence","points":"0"})");
    EXPECT_EQ(view.announcements[3].round, 3U);

    // One announcement in a tournament with a single player, for a round that is not the next one,
    // is listed as well.
    auto unscheduled = testing_support::tournament_of({{"Berg", "Anna"}}, 3);
    must(attendance::announce_absence(unscheduled, id(1), round(2)));
    EXPECT_TRUE(view_of(unscheduled, std::nullopt, false).announcements.size() == 1U);
}

// The longest schedule a tournament of wins and halves may have: 524,288 rounds, whose totals
// of two halves a round stay within what the engine adds up exactly.
TEST(TournamentView, VisitsOnlyTheStoredAnnouncementsOfAnEndlessSchedule) {
    // 4294967295 is the largest 32-bit unsigned number. A loop over the rounds would take over
    // four billion steps, and with a 32-bit counter compared by <= it would never end, since the
    // counter wraps to 0. The view therefore has to start from the stored announcements, of which
    // there is one.
    auto tournament = testing_support::tournament_of({{"Berg", "Anna"}, {"Dahl", "Per"}}, 4294967295U);
    must(attendance::announce_absence(tournament, id(1), round(500000U)));
    const TournamentView view = view_of(tournament, std::nullopt, false);
    EXPECT_EQ(view.number_of_rounds, 4294967295U);
    ASSERT_EQ(view.announcements.size(), 1U);
    EXPECT_EQ(view.announcements[0].round, 500000U);
}

TEST(TournamentView, ViewsThatDifferOnlyInTheSessionsFlagsAreUnequal) {
    const auto tournament = testing_support::tournament_of({{"Berg", "Anna"}}, 3);
    // The baseline for the comparisons below, each of which changes one argument: the unsaved
    // flag, another path, or no path at all. If equality ignored either of them, a save or a
    // rename could pass for no change.
    const TournamentView saved = view_of(tournament, std::filesystem::path("/a.brenmoor"), false);
    EXPECT_EQ(saved, view_of(tournament, std::filesystem::path("/a.brenmoor"), false));
    EXPECT_NE(saved, view_of(tournament, std::filesystem::path("/a.brenmoor"), true));
    EXPECT_NE(saved, view_of(tournament, std::filesystem::path("/b.brenmoor"), false));
    EXPECT_NE(saved, view_of(tournament, std::nullopt, false));
    // The byte FF is never valid in UTF-8, so the view holds the display form of the path and not
    // its raw bytes. No split literal is needed here, because the dot ends the hex escape.
    EXPECT_EQ(*view_of(tournament, std::filesystem::path(std::string("/a\xFF.brenmoor")), false).document_path,
              "/a\uFFFD.brenmoor");
}

}  // namespace
}  // namespace quorvane_app::bridge::tournament_view

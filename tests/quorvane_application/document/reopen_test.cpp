/*
 * Checks that a saved document reopens as the same tournament and that a damaged one is refused
 * with its problems. Most tests save a valid tournament with document(), alter parts of the
 * content and compare the complete list of problems, so both their wording and their order are
 * fixed. Altering the content leaves the stored fingerprint stale, but that is reported only when
 * nothing else is wrong, which keeps it out of the expected lists. Content in an older version
 * needs its players in the earlier shape first.
 */
#include "quorvane_application/document/reopen.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/document/fingerprint.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::document::reopen {
namespace {

using commands::attendance::announcement::ByeValue;
using content::ContentVersion;
using content::DocumentContent;
using content::DocumentPlayers;
using testing_support::must;
using testing_support::player;
using testing_support::round;
using tournament::Tournament;

// A fixed identity, so that a reopened tournament can be compared with one given the same device.
const DeviceIdentity kDevice{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "Desktop"};

/// "path [CODE] message" of each problem, in order; empty when the content reopened.
std::vector<std::string> problems_of(const DocumentContent& content) {
    auto reopened = reopen_with_notices(content);
    std::vector<std::string> lines;
    // Notices do not show up here: a content that reopens with notices also gives an empty list.
    if (reopened.ok()) return lines;
    for (const auto& problem : reopened.error().problems())
        lines.push_back(problem.path() + " [" + std::string(problem.code()) + "] " + problem.message());
    return lines;
}

/// Players of the tournament in the earlier shape: surname as the name, the international
/// rating as the one rating.
DocumentPlayers earlier_players(const DocumentContent& content) {
    DocumentPlayers::Earlier earlier;
    // Works only while the content still has its players in the current shape; std::get throws
    // otherwise. Callers therefore convert once, from a freshly saved document. The given name is
    // dropped, and the order by identifier is kept.
    for (const auto& [id, details] : std::get<DocumentPlayers::Current>(content.players.players))
        earlier.emplace_back(id, types::EarlierPlayerDetails{details.surname, details.international_rating, {}, {}, {},
                                                             {}, {}});
    return DocumentPlayers{std::move(earlier)};
}

// Has one paired round, announcements for rounds 2 and 3 and some information about the
// tournament, so that a round trip covers more than an empty field.
Tournament tournament_with_one_round() {
    Tournament tournament = testing_support::field(4, 5);
    testing_support::pair_by_hand(tournament, {{1, 3}, {4, 2}});
    must(commands::attendance::request_bye(tournament, player(2), round(3), ByeValue::Half));
    must(commands::attendance::announce_absence(tournament, player(1), round(2)));
    tournament.set_info(types::TournamentInfo{}.with_name("Open").with_national_rating_federation("NOR"));
    return tournament;
}

TEST(Reopen, GivesBackTheTournamentThatWasSaved) {
    Tournament tournament = tournament_with_one_round();
    auto reopened = reopen_with_notices(content::document(tournament, kDevice));
    ASSERT_TRUE(reopened.ok()) << reopened.error().display();
    EXPECT_TRUE(reopened.value().notices.empty());
    // Reopening records which device saved the document. The original does not know it yet, and
    // without this line the comparison would fail on that field alone.
    tournament.set_saved_by(kDevice);
    EXPECT_EQ(reopened.value().tournament, tournament);
}

TEST(Reopen, AWrongFingerprintIsReportedAloneAndOnlyWhenNothingElseIsWrong) {
    const Tournament tournament = tournament_with_one_round();
    DocumentContent content = content::document(tournament, kDevice);
    // Flips the lowest bit of the last of 32 bytes, which is enough to make the fingerprint wrong
    // whatever its value was.
    content.content_fingerprint[31] ^= 1;
    const std::vector<std::string> problems = problems_of(content);
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_TRUE(problems[0].starts_with("content_fingerprint [APP_DOCUMENT_FINGERPRINT_MISMATCH] the document claims "
                                        "the content "))
        << problems[0];

    // An override that names no rules is a problem of its own. The fingerprint is still wrong, but
    // it must no longer be mentioned.
    content.overrides.push_back({round(1), "R", "E", {}});
    for (const std::string& problem : problems_of(content))
        EXPECT_EQ(problem.find("FINGERPRINT"), std::string::npos) << problem;
}

// A part that the claimed version cannot hold is reported once for the part, and the usual checks
// of its contents still run and add their own problems.
TEST(Reopen, OlderVersionsHoldOnlyTheirParts) {
    const Tournament tournament = testing_support::field(4, 5);
    DocumentContent content = content::document(tournament, kDevice);
    content.content_version = *ContentVersion::of(3);
    content.players = earlier_players(content);
    // Wrong in three ways: version 3 has no standings settings, no round is paired yet, and the
    // values before and after the correction are the same. Each gives one line below.
    content.standings.corrections.push_back(
        {round(2), std::nullopt, standings::settings::RemainingTies::DrawingOfLots, std::nullopt,
         standings::settings::RemainingTies::DrawingOfLots});
    const std::vector<std::string> problems = problems_of(content);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "standings [APP_DOCUMENT_CONTENT_VERSION] content versions 1 to 3 hold no standings settings",
                  "standings.corrections[0].before_round [APP_INVALID_STANDINGS_SETTING] a correction is made after "
                  "the first round is paired, in order",
                  "standings.corrections[0] [APP_INVALID_STANDINGS_SETTING] a correction changes the sequence or the "
                  "rule for remaining ties",
              }));

    // Version 6 is the first with the split names and two ratings, so the earlier shape is
    // refused. It is also the first with the federation for national ratings, which is why setting
    // that one adds no problem.
    DocumentContent six = content::document(tournament, kDevice);
    six.content_version = *ContentVersion::of(6);
    six.players = earlier_players(six);
    six.info = types::TournamentInfo{}.with_national_rating_federation("NOR");
    EXPECT_EQ(problems_of(six),
              (std::vector<std::string>{"players [APP_DOCUMENT_CONTENT_VERSION] content versions 1 to 5 hold one name, "
                                        "one rating and a title as text, later versions a surname and a given name, "
                                        "two ratings and a title of FIDE's"}));

    // Version 1 holds the least: a federation, a choice of rating and a pairing record are each
    // too new for it. The problems come in the order of the parts, not in the order of the changes
    // made here.
    DocumentContent one = content::document(tournament, kDevice);
    one.content_version = *ContentVersion::of(1);
    one.players = earlier_players(one);
    std::get<DocumentPlayers::Earlier>(one.players.players)[0].second.federation = "NOR";
    // Draws a second problem as well, because round 1 of this tournament is not paired.
    one.pairing_records.push_back({round(1), {}});
    one.registration.rating = registration::conversion::RatingChoice::None;
    EXPECT_EQ(problems_of(one),
              (std::vector<std::string>{
                  "players[0] [APP_DOCUMENT_CONTENT_VERSION] content version 1 holds a participant's name and rating "
                  "only",
                  "registration [APP_DOCUMENT_CONTENT_VERSION] content versions 1 to 8 hold no choice of rating and no "
                  "record of registration from a list",
                  "pairing_records [APP_DOCUMENT_CONTENT_VERSION] content versions 1 to 9 hold no record of the games "
                  "read as adjourned for a round's pairing",
                  "pairing_records[0].round [APP_DOCUMENT_PAIRING_RECORD] a record of the games read as adjourned is "
                  "of a "
                  "round that is not paired",
              }));
}

// The fingerprint is checked against the content as stored, in its own version and with the
// earlier players, not against the details they are converted to. A valid older document therefore
// reopens, and the guessed split of the name comes back as a notice.
TEST(Reopen, AnOlderContentWithAKeptFingerprintReopensWithItsNotices) {
    const Tournament tournament = testing_support::field(1, 5);
    DocumentContent content = content::document(tournament, kDevice);
    content.content_version = *ContentVersion::of(1);
    content.players = DocumentPlayers{DocumentPlayers::Earlier{{player(1), {"Edda Holm", 2400, {}, {}, {}, {}, {}}}}};
    content::Content view = content::document_content(tournament);
    view.players = content.players;
    // Must come after the version and the players are set, since it is computed from both.
    content.content_fingerprint = fingerprint::content_fingerprint(view, content.content_version);

    auto reopened = reopen_with_notices(content);
    ASSERT_TRUE(reopened.ok()) << reopened.error().display();
    ASSERT_EQ(reopened.value().notices.size(), 1U);
    EXPECT_EQ(reopened.value().notices[0].code(), "APP_NAME_SPLIT_WITHOUT_COMMA");
    EXPECT_EQ(reopened.value().notices[0].path(), "players[0].name");
    const types::PlayerDetails& details = reopened.value().tournament.player_details().at(player(1));
    EXPECT_EQ(details.surname, "Holm");
    EXPECT_EQ(details.given_name, "Edda");
    EXPECT_EQ(details.international_rating, 2400U);
}

TEST(Reopen, PlayersFollowTheSnapshotsParticipants) {
    const Tournament tournament = testing_support::field(4, 5);
    DocumentContent content = content::document(tournament, kDevice);
    auto& players = std::get<DocumentPlayers::Current>(content.players.players);
    players.pop_back();
    // Swaps the identifiers alone and leaves the details in place. The list now reads 2, 1, 3
    // against participants 1, 2, 3, 4: positions 0 and 1 are wrong, position 2 is right, and the
    // missing fourth player shows only in the count.
    std::swap(players[0].first, players[1].first);
    const std::vector<std::string> problems = problems_of(content);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "players [APP_DOCUMENT_PLAYERS] the document has 3 players, the snapshot 4 participants",
                            "players[0].id [APP_DOCUMENT_PLAYERS] participant 1 belongs here (by identifier), not 2",
                            "players[1].id [APP_DOCUMENT_PLAYERS] participant 2 belongs here (by identifier), not 1",
                        }));
    // Reopened once more because problems_of() keeps the text of a problem but not its arguments.
    auto reopened = reopen_with_notices(content);
    ASSERT_FALSE(reopened.ok());
    EXPECT_EQ(reopened.error().problems()[0].arguments(), problems::players_problem(problems::PlayersProblem::Count, 4, 3));
}

TEST(Reopen, AnnouncementsAreOrderedAndAwardWhatTheTournamentAwards) {
    tournament::TournamentSetup setup;
    setup.number_of_rounds(5).initial_colour(tournament::ChessColour::White);
    // A win is worth 3 here, so a full-point bye is worth 3 as well. This tells a value taken from
    // the tournament's scoring apart from a fixed 1.
    setup.set("scoring.points.win", {tournament::Setting::Points{testing_support::points(3)}},
              tournament::Origin::TournamentDefined);
    setup.players = {testing_support::rated("A", 2400), testing_support::rated("B", 2300)};
    const Tournament tournament = testing_support::created(setup);
    DocumentContent content = content::document(tournament, kDevice);
    const content::AnnouncementKind full = content::AnnouncementKind::requested_bye(ByeValue::Full);
    const content::AnnouncementKind absence = content::AnnouncementKind::absence();
    // Each entry is compared with the one before it. Round 2 after round 3 breaks the order, and
    // so does the repeated entry. The repeat is also refused as already announced, since the first
    // of the pair counts in spite of its place. Round 9 is in order but beyond the five rounds.
    content.announcements = {
        {round(3), player(2), full, testing_support::points(1)},
        {round(2), player(1), absence, testing_support::points(0)},
        {round(2), player(1), absence, testing_support::points(0)},
        {round(9), player(1), absence, testing_support::points(0)},
    };
    const std::vector<std::string> problems = problems_of(content);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "announcements[0].points [APP_DOCUMENT_POINTS] the announcement awards 3, not 1",
                  "announcements[1] [APP_DOCUMENT_ORDER] announcements are ordered by round, then player, each at most "
                  "once",
                  "announcements[2] [APP_DOCUMENT_ORDER] announcements are ordered by round, then player, each at most "
                  "once",
                  "announcements[2] [APP_ALREADY_ANNOUNCED] an absence or bye is already announced for player 1 in "
                  "round 2",
                  "announcements[3] [APP_ROUND_BEYOND_SCHEDULE] round 9 is after the last round 5",
              }));
}

TEST(Reopen, OverridesAndRoundDatesAreChecked) {
    const Tournament tournament = tournament_with_one_round();
    DocumentContent content = content::document(tournament, kDevice);
    // Both records name round 2, which is not paired. The first has a rule and fails on its round
    // only; the second also repeats the round and names no rule, which makes three problems.
    content.overrides = {{round(2), "R", "E", {"C.04.3 Art. 1"}}, {round(2), "R", "E", {}}};
    // A date for round 3 is accepted although only round 1 is paired; the limit is the schedule of
    // five rounds. Round 6 is beyond it and is the second date, hence index 1 in the path.
    content.report_inputs = content.report_inputs.with_round_date(3, rating_report::inputs::CalendarDate::make(2026, 5, 1))
                                .with_round_date(6, rating_report::inputs::CalendarDate::make(2026, 5, 4));
    EXPECT_EQ(problems_of(content),
              (std::vector<std::string>{
                  "overrides[0].round [APP_DOCUMENT_OVERRIDE_ROUND] round 2 is not recorded with provenance "
                  "MANUAL_OVERRIDE",
                  "overrides[1].round [APP_DOCUMENT_ORDER] override records are ordered by round, at most one per round",
                  "overrides[1].round [APP_DOCUMENT_OVERRIDE_ROUND] round 2 is not recorded with provenance "
                  "MANUAL_OVERRIDE",
                  "overrides[1].rules [APP_DOCUMENT_OVERRIDE_RULES] an override names the rules the pairing diverges "
                  "from",
                  "rating_report.round_dates[1].round [APP_ROUND_BEYOND_SCHEDULE] round 6 is after the last round 5",
              }));
}

TEST(Reopen, PublicationFindingsComeLastFoundFirst) {
    const Tournament tournament = testing_support::field(4, 5);
    DocumentContent content = content::document(tournament, kDevice);
    // Player 99 is not in this field of four. The problem with the online settings is expected
    // ahead of this one, although it is put in second.
    content.publication.withheld.insert(player(99));
    content.publication.online = publication::settings::OnlinePublication{"https://example.org", ""};
    auto reopened = reopen_with_notices(content);
    ASSERT_FALSE(reopened.ok());
    ASSERT_EQ(reopened.error().problems().size(), 2U);
    EXPECT_EQ(reopened.error().problems()[0].code(), "APP_INVALID_PUBLICATION_SETTING");
    EXPECT_EQ(reopened.error().problems()[1].code(), "APP_UNKNOWN_PLAYER");
    EXPECT_EQ(reopened.error().problems()[1].path(), "publication.withheld[0]");
}

// Without a snapshot to rebuild there is no tournament to check the other parts against, so this
// problem stands alone instead of joining a list.
TEST(Reopen, ASnapshotThatCannotBeRebuiltStopsAtOnce) {
    const tournament::Snapshot snapshot = testing_support::two_rounds(
        testing_support::with_rounds(5), quorvane_core::rules::ruleset::RulesetId{"fide:dutch:2017-07-01"});
    const Tournament tournament = testing_support::field(4, 5);
    DocumentContent content = content::document(tournament, kDevice);
    // The players and the fingerprint still belong to the other tournament, yet neither may be
    // reported.
    content.snapshot = snapshot;
    content.info = types::TournamentInfo{};
    const std::vector<std::string> problems = problems_of(content);
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_TRUE(problems[0].starts_with("snapshot [APP_UNSUPPORTED_RULESET]")) << problems[0];
}

}  // namespace
}  // namespace quorvane_application::document::reopen

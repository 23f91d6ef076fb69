/*
 * Checks how a tournament's data becomes the view that is published of it, and which settings of
 * that view are accepted. The view tests build a tournament with four_players(), store settings on
 * it and then call publication(), which reads them from the tournament, so changed settings count
 * only after they are stored again. round_numbers() and totals() flatten parts of the view into
 * plain lists, so a whole round is compared at once. The other tests feed small inputs straight to
 * the time check, the name shortening, the settings check and the adding up of points.
 */
#include "quorvane_application/publication.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/standings/standings_support.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::publication {
namespace {

using settings::NameForm;
using settings::OnlinePublication;
using settings::PublicationSettings;
using standings::testing::Board;
using standings::testing::Off;
using standings::testing::RoundPlan;
using testing_support::must;
using testing_support::player;
using testing_support::points;
using testing_support::round;

// A well-formed time for the view tests; with a malformed one publication() fails and there is no
// view to compare.
constexpr std::string_view kTime = "2026-03-01T18:00:00Z";

// One row of the time table. The name becomes part of the test's name, so GoogleTest needs it to
// be unique and made of letters, digits or underscores.
struct TimeCase {
    std::string_view name;
    std::string_view text;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// without it the struct would be shown as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class PublicationTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PublicationTime, OnlyTheExactForm) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(is_publication_time(c.text), c.accepted);
}

// Each field is held to its own range, so 30 February passes: its day lies within 01 to 31. Most
// refused rows break one field or character. "+026-01-01T10:00:00Z" has the right length of 20
// characters, so it takes a check of the digits, not of the length, to refuse it.
const TimeCase kTimes[] = {
    {"Plain", "2026-03-01T18:00:00Z", true},
    {"DayNotCheckedAgainstMonth", "2026-02-30T10:00:00Z", true},
    {"Edges", "0000-01-31T23:59:59Z", true},
    {"MonthThirteen", "2026-13-01T10:00:00Z", false},
    {"MonthZero", "2026-00-01T10:00:00Z", false},
    {"DayZero", "2026-01-00T10:00:00Z", false},
    {"DayThirtyTwo", "2026-01-32T10:00:00Z", false},
    {"HourTwentyFour", "2026-01-01T24:00:00Z", false},
    {"MinuteSixty", "2026-01-01T10:60:00Z", false},
    {"SecondSixty", "2026-01-01T10:00:60Z", false},
    {"LowerCaseT", "2026-01-01t10:00:00Z", false},
    {"LowerCaseZ", "2026-01-01T10:00:00z", false},
    {"MissingZ", "2026-01-01T10:00:00", false},
    {"TwentyOneCharacters", "2026-01-01T10:00:00ZZ", false},
    {"Offset", "2026-01-01T10:00+01:00", false},
    {"SignedYear", "+026-01-01T10:00:00Z", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PublicationTime, ::testing::ValuesIn(kTimes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InitialAndSurname, FirstLetterOfTheGivenNameAsWritten) {
    struct Case {
        std::string_view surname;
        std::string_view given;
        std::string_view shown;
    };
    // The initial is the first letter found, not the first character: "(J.) Anna" gives "J." and
    // "12" gives no initial at all. Its case is kept, so "anna maria" gives "a.", and an accented
    // letter stays whole. The comma appears only when both parts do.
    const Case cases[] = {
        {"Smith", "anna maria", "Smith, a."},
        {"Smith", "", "Smith"},
        {"", "Anna", "A."},
        {"Smith", "(J.) Anna", "Smith, J."},
        {"Øst", " \u00e9mile", "Øst, \u00e9."},
        {"Smith", "12", "Smith"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The rows share one EXPECT line, so the trace is what tells a failing row apart.
        SCOPED_TRACE(fmt::format("{} / {}", c.surname, c.given));
        EXPECT_EQ(initial_and_surname(c.surname, c.given), c.shown);
    }
}

/// Four players with ratings 2400, unrated, 2200, 2100; 1 titled GM from NED. Round 1: 1-2 1-0,
/// 3-4 draw; round 2: 2-3 no result yet, 1 the pairing-allocated bye, 4 absent; round 3: 4-1 0-1,
/// 3-2 1-0.
tournament::Tournament four_players() {
    // Five rounds are planned and three are paired. The settings check below relies on this gap:
    // round 4 exists but has no pairing, and round 6 lies beyond the end.
    tournament::Tournament tournament = standings::testing::tournament_with(
        {2400, std::nullopt, 2200, 2100},
        {RoundPlan{{Board{1, 2, "1-0"}, Board{3, 4, "="}}},
         RoundPlan{{Board{2, 3, ""}}, {Off{1, 'P'}, Off{4, 'A'}}},
         RoundPlan{{Board{4, 1, "0-1"}, Board{3, 2, "1-0"}}}},
        5);
    // Works on a copy of the stored details, so the surname "Player 1" that the name tests expect
    // survives the changes.
    types::PlayerDetails first = tournament.player(player(1))->details;
    first = std::move(first)
                .with_given_name("anna maria")
                .with_title(types::Title::Value::GM)
                .with_federation("NED")
                .with_fide_id("1234")
                .with_sex("w");
    // The changed copy has no effect on the tournament until it is put back here.
    tournament.put_details(player(1), std::move(first));
    tournament.set_info(types::TournamentInfo{}.with_name("Open").with_place("Town").with_chief_arbiter("Arbiter"));
    return tournament;
}

std::vector<std::uint32_t> round_numbers(const Publication& view) {
    std::vector<std::uint32_t> numbers;
    for (const PublishedRound& published : view.rounds) numbers.push_back(published.round.value());
    return numbers;
}

// Writes each total as "number:points" in published order, for example "3:1/2". The round must
// carry totals, because the optional is dereferenced without a check.
std::vector<std::string> totals(const PublishedRound& published) {
    std::vector<std::string> shown;
    for (const PublishedPoints& entry : *published.points)
        shown.push_back(fmt::format("{}:{}", entry.number.value(), entry.points));
    return shown;
}

// Round 2 is held back between two released rounds. Totals after round 3 would count round 2 as
// well, so round 1 shows totals and round 3 shows none.
TEST(PublishedView, ReleasedRoundsWithTotalsOnlyWhileNoRoundIsHeldBack) {
    tournament::Tournament tournament = four_players();
    PublicationSettings settings;
    settings.released_rounds = {round(1), round(3)};
    // Round 5 is scheduled twice on purpose: the later text replaces the earlier one, and the view
    // lists the round once, as "last".
    settings = std::move(settings).with_schedule({{round(1), "18:00"}, {round(5), "first"}, {round(5), "last"}});
    must(tournament.set_publication_settings(settings));
    const Publication view = must(publication(tournament, kTime));

    EXPECT_EQ(view.event.name, "Open");
    EXPECT_EQ(view.event.number_of_rounds, 5u);
    EXPECT_EQ(view.event.schedule,
              (std::vector<std::pair<types::Round, std::string>>{{round(1), "18:00"}, {round(5), "last"}}));
    EXPECT_EQ(view.event.published_at, kTime);

    // An assertion that stops the test, because the lines below index both rounds.
    ASSERT_EQ(round_numbers(view), (std::vector<std::uint32_t>{1, 3}));
    ASSERT_TRUE(view.rounds[0].points);
    // Player 1 beat player 2, and 3 drew with 4. The list runs from the highest total down, with
    // equal totals by number, so 3 comes before 4.
    EXPECT_EQ(totals(view.rounds[0]), (std::vector<std::string>{"1:1", "3:1/2", "4:1/2", "2:0"}));
    EXPECT_FALSE(view.rounds[1].points);
    // The position in the view is not the round number: with round 2 left out, index 1 holds round
    // 3.
    const PublishedRound& third = view.rounds[1];
    ASSERT_EQ(third.boards.size(), 2u);
    EXPECT_EQ(third.boards[0].board, 1u);
    EXPECT_EQ(third.boards[0].white.value(), 4u);
    ASSERT_TRUE(third.boards[0].result);
    // Player 4 had White and lost 0-1, so the point is found on Black's side.
    EXPECT_EQ(third.boards[0].result->black.points, points(1));
    EXPECT_TRUE(third.unpaired.empty());

    // With every round released, round 2 shows its unfinished game and its rounds without a
    // game, and its totals leave the game out.
    settings.released_rounds = {round(1), round(2), round(3)};
    must(tournament.set_publication_settings(settings));
    const Publication all = must(publication(tournament, kTime));
    const PublishedRound& second = all.rounds[1];
    ASSERT_EQ(second.boards.size(), 1u);
    EXPECT_FALSE(second.boards[0].result);
    // The bye and the absence appear with the points they brought, 1 and 0, in order of number.
    EXPECT_EQ(second.unpaired, (std::vector<PublishedUnpaired>{{types::Tpn::make(1).value(),
                                                                UnpairedKind::PairingAllocatedBye, points(1)},
                                                               {types::Tpn::make(4).value(), UnpairedKind::Absent,
                                                                points(0)}}));
    // Player 1 rises from 1 to 2 through the bye. The unfinished game 2-3 adds nothing, so player
    // 3 stays at 1/2 and player 2 at 0.
    EXPECT_EQ(totals(second), (std::vector<std::string>{"1:2", "3:1/2", "4:1/2", "2:0"}));
    // Player 1 wins again, 2 + 1 = 3, and player 3 beats player 2, 1/2 + 1 = 3/2.
    EXPECT_EQ(totals(all.rounds[2]), (std::vector<std::string>{"1:3", "3:3/2", "4:1/2", "2:0"}));
}

TEST(PublishedView, ParticipantsAsTheSettingsShowThem) {
    tournament::Tournament tournament = four_players();
    // No settings have been stored yet, so this shows the defaults: no round is released, but the
    // participants are listed with full name, rating, title and federation, without FIDE
    // identifier and sex.
    const Publication plain = must(publication(tournament, kTime));
    EXPECT_TRUE(plain.rounds.empty());
    ASSERT_EQ(plain.participants.size(), 4u);
    EXPECT_EQ(plain.participants[0], (PublishedParticipant{types::Tpn::make(1).value(), "Player 1, anna maria", 2400,
                                                           "GM", "NED", std::nullopt, std::nullopt}));
    EXPECT_EQ(plain.participants[1].rating, std::nullopt);

    PublicationSettings settings;
    // The reverse of the defaults: the first three flags switch off rating, title and federation,
    // and the last two switch on FIDE identifier and sex.
    settings.fields = {false, false, false, true, true};
    settings.name_form = NameForm::InitialAndSurname;
    settings.withheld = {player(3)};
    settings.released_rounds = {round(1)};
    must(tournament.set_publication_settings(settings));
    const Publication view = must(publication(tournament, kTime));
    EXPECT_EQ(view.participants[0], (PublishedParticipant{types::Tpn::make(1).value(), "Player 1, a.", std::nullopt,
                                                          std::nullopt, std::nullopt, "1234", "w"}));
    // A withheld participant keeps only its number, and still plays by number.
    EXPECT_EQ(view.participants[2], (PublishedParticipant{types::Tpn::make(3).value(), std::nullopt, std::nullopt,
                                                          std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(view.rounds[0].boards[1].white.value(), 3u);
}

TEST(PublishedView, RefusesATimeThatIsNotOne) {
    // Hour 24 has the right shape but is out of range. The failure is returned as an error that
    // quotes the refused text.
    auto refused = publication(four_players(), "2026-01-01T24:00:00Z");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "APP_INVALID_PUBLICATION_TIME: \"2026-01-01T24:00:00Z\" is not a time of "
                                         "publication (YYYY-MM-DDThh:mm:ssZ)");
}

TEST(PublicationSettingsCheck, ListsEveryProblemTheLastFoundFirst) {
    tournament::Tournament tournament = four_players();
    PublicationSettings settings;
    // Each list starts with a valid entry, so the index [1] in the expected paths proves that the
    // position in the list is reported.
    settings.withheld = {player(2), player(9)};
    settings.released_rounds = {round(3), round(4)};
    settings = std::move(settings).with_schedule({{round(5), "x"}, {round(6), "y"}});
    settings = std::move(settings).with_online(OnlinePublication{"", ""});

    std::vector<std::string> listed;
    // Asks for the problems without storing the settings, which is how all five can be seen
    // together; storing them reports one.
    for (const auto& problem : tournament.publication_settings_problems(settings))
        listed.push_back(fmt::format("{} {}", problem.path, problem.error.message()));
    // Read from the bottom up, this is the order of checking: withheld players, released rounds,
    // schedule, address, publisher key.
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "publication.online.publisher_key APP_INVALID_PUBLICATION_SETTING: an online publication's "
                  "publisher_key is not empty",
                  "publication.online.address APP_INVALID_PUBLICATION_SETTING: an online publication's address is "
                  "not empty",
                  "publication.schedule[1].round APP_ROUND_BEYOND_SCHEDULE: round 6 is after the last round 5",
                  "publication.released_rounds[1] APP_ROUND_NOT_PAIRED: round 4 has not been paired yet",
                  "publication.withheld[1] APP_UNKNOWN_PLAYER: unknown player 9",
              }));

    // Setting them fails with the problem found first and changes nothing.
    const tournament::Tournament before = tournament;
    auto refused = tournament.set_publication_settings(settings);
    ASSERT_FALSE(refused.ok());
    // The unknown player is the last entry of the list above, and therefore the problem found
    // first.
    EXPECT_EQ(refused.error(), errors::ApplicationError(errors::UnknownPlayer{player(9)}));
    EXPECT_EQ(tournament, before);

    PublicationSettings online;
    online = std::move(online).with_online(OnlinePublication{"", ""});
    // With both online fields empty and nothing else wrong, the address is reported before the
    // publisher key.
    refused = tournament.set_publication_settings(online);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().arguments()[0],
              quorvane_core::arguments::Argument::keyword("setting", "address",
                                                          std::array<std::string_view, 2>{"address", "publisher_key"}));
    online.online->address = "https://example.org/open";
    online.online->publisher_key = "key";
    must(tournament.set_publication_settings(online));
    EXPECT_EQ(tournament.publication_settings(), online);
}

TEST(Award, AddsToTheTotalAndRefusesAnOverflow) {
    std::map<types::PlayerId, types::Points> running;
    // The map starts empty, so the first award also creates the player's entry; the second makes
    // it 1/2 + 1 = 3/2.
    must(award(running, player(2), points(1, 2)));
    must(award(running, player(2), points(1)));
    EXPECT_EQ(running.at(player(2)), points(3, 2));
    const types::Points most = points(std::numeric_limits<std::int64_t>::max());
    must(award(running, player(1), most));
    auto refused = award(running, player(1), most);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "DOM_POINTS_OVERFLOW");
    // The refused award leaves the old total in place, neither wrapped nor capped.
    EXPECT_EQ(running.at(player(1)), most);
}

}  // namespace
}  // namespace quorvane_application::publication

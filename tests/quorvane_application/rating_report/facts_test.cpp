/*
 * Checks the facts behind a rating report in two ways. The gathering tests build a tournament,
 * pass it through rating_report_facts and read the result back, including what stays empty when
 * the tournament does not hold it. The later tests fill ReportFacts directly through its player
 * and round calls, which refuse entries that contradict what is already held. Players have to be
 * added before the rounds that name them, and a refused call must leave the facts as they were.
 */
#include "quorvane_application/rating_report/facts.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/rating_report/report_support.hpp"
#include "quorvane_application/standings/standings_support.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::rating_report::facts {
namespace {

using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using testing_support::imported;
using testing_support::player;
using testing_support::points;
using testing_support::round;
using testing_support::two_rounds;
using testing_support::with_rounds;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

/// The configuration with a points parameter set, tournament defined.
tournament::TournamentConfiguration with_points(tournament::TournamentConfiguration configuration,
                                                tournament::ParameterId parameter, Points value) {
    // The configuration is taken by value and handed back, so calls can be nested to set several
    // parameters, as the scoring test does with draw and loss.
    configuration
        .insert(parameter, ScopeKey::tournament(), ParameterValue::points(value), ValueSource::TournamentDefined)
        .value();
    return configuration;
}

// Unwraps the result for the tests below. ADD_FAILURE is used because GoogleTest's fatal
// assertions compile only in functions returning void.
ReportFacts gathered(const tournament::Tournament& tournament, std::string_view program = "Program") {
    auto facts = rating_report_facts(tournament, program);
    if (!facts.ok()) ADD_FAILURE() << facts.error().message();
    return std::move(facts).value();
}

TEST(ReportFactsGathering, TakesEveryRecordedRoundWithItsDateAndProvenance) {
    // Five rounds are planned but two are recorded, so the number of rounds and the size of the
    // round list can be told apart below.
    tournament::Tournament tournament = imported(two_rounds(with_rounds(5)));
    ASSERT_TRUE(tournament.set_round_date(round(2), inputs::CalendarDate::make(2026, 3, 7)).ok());
    tournament.set_time_control_code(inputs::TimeControlCode::parse("90+30").value());
    tournament.set_rating_list(inputs::RatingList::Rapid);
    // The spaces around this name and around the program's name are deliberate: both must come
    // back exactly as given, not trimmed.
    tournament.set_info(types::TournamentInfo{}.with_name(" Open "));
    const ReportFacts facts = gathered(tournament, " Program 2.0 ");

    EXPECT_EQ(facts.ruleset(), "fide:dutch:2026-02-01");
    EXPECT_EQ(facts.program(), " Program 2.0 ");
    EXPECT_EQ(facts.info().name, " Open ");
    EXPECT_EQ(facts.number_of_rounds(), 5u);
    EXPECT_EQ(facts.time_control_code(), "90+30");
    EXPECT_EQ(facts.rating_list(), inputs::RatingList::Rapid);
    // Nothing gave this imported tournament an initial colour, so none is reported, whereas the
    // field in the next test has one.
    EXPECT_EQ(facts.initial_colour(), std::nullopt);
    EXPECT_EQ(facts.pairing_allocated_bye(), points(1));
    EXPECT_FALSE(facts.tie_break_sequence());

    ASSERT_EQ(facts.players().size(), 4u);
    EXPECT_EQ(facts.players()[0].player, player(1));
    // Identifier and pairing number are separate values: player 1 stands first in the list and
    // holds number 4.
    EXPECT_EQ(facts.players()[0].tpn.value(), 4u);

    // The fatal assertion guards the indexing that follows. Index 0 is round 1, which was never
    // dated, and index 1 is round 2, whose date comes out as ISO text.
    ASSERT_EQ(facts.rounds().size(), 2u);
    EXPECT_EQ(facts.rounds()[0].date, std::nullopt);
    EXPECT_EQ(facts.rounds()[1].date, "2026-03-07");
    EXPECT_EQ(facts.rounds()[1].provenance, Provenance::Generated);
    using standings::testing::played_draw;
    using standings::testing::played_loss;
    using standings::testing::played_win;
    // Comparing whole vectors checks the order of the games and which player comes first in each,
    // as well as the results.
    EXPECT_EQ(facts.rounds()[0].records,
              (std::vector<RoundRecord>{testing::completed(1, 2, played_win(), played_loss()),
                                        testing::completed(3, 4, played_draw(), played_draw())}));
    // A round of unfinished games is reported all the same.
    EXPECT_EQ(facts.rounds()[1].records,
              (std::vector<RoundRecord>{testing::scheduled(2, 3), testing::adjourned(4, 1)}));
}

TEST(ReportFactsGathering, WithoutRoundsOrNumberOfRounds) {
    // The 7 passed to field is the planned number of rounds, and it is reported although no round
    // has been paired.
    const ReportFacts unpaired = gathered(testing_support::field(3, 7));
    EXPECT_TRUE(unpaired.rounds().empty());
    EXPECT_EQ(unpaired.number_of_rounds(), 7u);
    // An initial colour given at set-up is stored, so it is reported.
    EXPECT_EQ(unpaired.initial_colour(), ChessColour::White);

    // An empty configuration leaves the number of rounds unset. It is not filled in from the two
    // recorded rounds, which are still reported.
    const ReportFacts open = gathered(imported(two_rounds(tournament::TournamentConfiguration{})));
    EXPECT_EQ(open.number_of_rounds(), std::nullopt);
    EXPECT_EQ(open.rounds().size(), 2u);
}

TEST(ReportFactsGathering, NoTournamentHasAScoringThatDoesNotOrderTheResults) {
    // Such a scoring is refused when the tournament is made, so there are never facts to refuse.
    for (const auto& [draw, loss] : {std::pair{points(1), points(0)}, std::pair{points(1, 2), points(-1, 2)}}) {
        // Names the pair in the output of a failing assertion, since both passes run the same
        // lines.
        SCOPED_TRACE(fmt::format("draw {} loss {}", draw, loss));
        // The first pair makes a draw worth 1, as much as a standard win. The second keeps draw
        // above loss but puts the loss below zero, and it is refused with the same code.
        auto configuration = with_points(with_points(with_rounds(5), parameters::kDrawPoints, draw),
                                         parameters::kLossPoints, loss);
        // Import is called directly here because the test needs the refused result itself, to read
        // its error code.
        auto refused =
            tournament::Tournament::import(two_rounds(configuration), {}, tournament::default_decision_policy());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), "APP_SCORING_NOT_ORDERED");
    }
    // The bye's points are not compared with the scoring.
    const ReportFacts half_bye =
        gathered(imported(two_rounds(with_points(with_rounds(5), parameters::kPabPoints, points(1, 2)))));
    // A bye of 1/2 equals the standard draw and is accepted, and the value set is the one
    // reported.
    EXPECT_EQ(half_bye.pairing_allocated_bye(), points(1, 2));
}

TEST(ReportFacts, RoundsNameKnownPlayersAndNoSelfPairing) {
    // The plan already holds two rounds, so the next one offered is round 3. That is why the
    // expected errors name round 3 and the last check counts three.
    ReportFacts facts = testing::clean_plan().build();
    // This copy is compared after each refusal to show that nothing of the rejected round was
    // kept.
    const ReportFacts before = facts;
    const auto facts_error = [](errors::FactsProblem problem, std::uint64_t who) {
        return errors::ApplicationError(errors::InvalidStandingsFacts{problem, player(who), round(3)});
    };
    // In the first row a valid game comes before the bad one, so a round stored record by record
    // would leave that game behind. Neither 9 nor 8 is known there, and the error names 9, the
    // first of the pair. The third row shows that a record without an opponent is checked too.
    const std::vector<std::pair<FactsRound, errors::ApplicationError>> refused = {
        {{{testing::game(1, 2, "1-0"), testing::scheduled(9, 8)}, std::nullopt, Provenance::Generated},
         facts_error(errors::FactsProblem::UnknownPlayer, 9)},
        {{{testing::game(3, 3, "=")}, std::nullopt, Provenance::Manual},
         facts_error(errors::FactsProblem::SelfPairing, 3)},
        {{{testing::participation(7, ParticipationKind::absence(), points(0))}, std::nullopt, Provenance::Generated},
         facts_error(errors::FactsProblem::UnknownPlayer, 7)},
    };
    // Every row is offered to the same facts, so the expected round number stays 3 only because
    // each refusal changes nothing.
    for (const auto& [given, error] : refused) {
        auto added = facts.round(given);
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error(), error);
        EXPECT_EQ(facts, before);
    }
    // A player twice in a round is the checks' finding, not a refusal.
    const FactsRound doubled{
        {testing::game(1, 2, "1-0"), testing::game(1, 3, "=")}, std::nullopt, Provenance::Generated};
    EXPECT_TRUE(facts.round(doubled).ok());
    EXPECT_EQ(facts.rounds().size(), 3u);
}

TEST(ReportFacts, PlayersAreHeldOnceByIdentifierAndNumber) {
    ReportFacts facts = ReportFacts::make("fide:dutch:2026-02-01", "Program");
    auto tpn = [](std::uint32_t number) { return types::Tpn::make(number).value(); };
    // Must succeed, as the two refusals below both collide with this entry: one by identifier, the
    // other by number.
    ASSERT_TRUE(facts.player({{}, player(1), tpn(1)}).ok());
    using errors::FactsProblem;
    // The same identifier with a free number is still a duplicate player. The round in the error
    // is empty because adding a player concerns no round.
    EXPECT_EQ(facts.player({{}, player(1), tpn(2)}).error(),
              errors::ApplicationError(errors::InvalidStandingsFacts{FactsProblem::DuplicatePlayer, player(1), {}}));
    // The error names the newcomer, player 2, not player 1 who already holds number 1.
    EXPECT_EQ(facts.player({{}, player(2), tpn(1)}).error(),
              errors::ApplicationError(errors::InvalidStandingsFacts{FactsProblem::DuplicateTpn, player(2), {}}));
    // Neither refused player was added, so the first entry stands alone.
    EXPECT_EQ(facts.players().size(), 1u);
    // A new value holds the standard scoring and nothing else.
    EXPECT_EQ(facts.win(), points(1));
    EXPECT_EQ(facts.draw(), points(1, 2));
    EXPECT_EQ(facts.loss(), points(0));
    EXPECT_EQ(facts.remaining_ties(), RemainingTies::DrawingOfLots);
    EXPECT_FALSE(facts.rating_list());
}

}  // namespace
}  // namespace quorvane_application::rating_report::facts

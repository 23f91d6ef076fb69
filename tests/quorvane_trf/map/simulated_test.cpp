// Simulated tournaments (the simulator's seeded fields, with late entries, withdrawals, announced
// absences, requested byes and forfeits) run round by round through the service. Before every
// round the tournament is exported; the exported file, read back by the tool that pairs the next
// round of a TRF file, must pair that round exactly as the service pairs the tournament itself,
// and a file read back and exported again must be the same file the next time round.

#include <ostream>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "next_round/next_round.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/map_support.hpp"
#include "simulator/tournament.hpp"

namespace bench::next_round {
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.code << ": " << failure.message; }
void PrintTo(const NextRound& round, std::ostream* out) { *out << "round " << round.round << "\n" << lines(round); }
}  // namespace bench::next_round

namespace quorvane_trf::map {
namespace {

using bench::next_round::NextRound;
using bench::simulator::Scoring;
using bench::simulator::TournamentSpec;
using quorvane_application::tournament::Snapshot;
using quorvane_application::tournament::Tournament;
using quorvane_core::Defect;
using quorvane_core::rules::config::parameter::ValueSource;
namespace attendance = quorvane_application::commands::attendance;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

/// The enrolments numbered as the service numbers late entries, after every player of the first
/// round (in the simulator's order otherwise). A TRF file has no entry round: it lists a late
/// entrant as a player absent from the rounds before his entry, so it keeps the numbers of a
/// round only when nobody of a lower number enters later.
std::vector<quorvane_core::state::snapshot::Enrolment> late_entries_last(
    std::vector<quorvane_core::state::snapshot::Enrolment> enrolments) {
    std::vector<quorvane_core::state::snapshot::Enrolment*> order;
    for (auto& enrolment : enrolments) order.push_back(&enrolment);
    std::ranges::stable_sort(order, {}, [](const auto* enrolment) {
        return std::pair(enrolment->entry_round.value() > 1, enrolment->pairing_number.value());
    });
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at]->pairing_number = testing_support::pairing_number(static_cast<std::uint32_t>(at + 1));
    return enrolments;
}

/// The simulated tournament as the service holds it before the planned round: its recorded
/// rounds, late entries numbered last, the initial colour given from outside (its value is
/// copied without the random event that drew it), and the round's absences and requested byes
/// announced.
Tournament service_tournament(const bench::simulator::Tournament& simulated, const bench::simulator::RoundPlan& plan) {
    const Snapshot snapshot = simulated.snapshot().value();
    quorvane_core::rules::config::configuration::TournamentConfiguration configuration;
    for (const auto& [key, configured] : simulated.configuration().values()) {
        const ValueSource source = key.first == parameters::kInitialColour ? ValueSource::ExternallySupplied
                                                                           : configured.source;
        configuration.insert(key.first, key.second, configured.value, source).value();
    }
    auto builder = quorvane_core::state::snapshot::SnapshotBuilder<quorvane_core::chess::colour::ChessColour>::make(
                       snapshot.tournament(), snapshot.ruleset(), snapshot.layout())
                       .configuration(std::move(configuration))
                       .participants(late_entries_last(snapshot.enrolments()));
    for (const auto& round : snapshot.rounds()) builder = std::move(builder).round(round);
    auto made = Tournament::import(std::move(builder).build().value(), {},
                                   quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw Defect("the simulated tournament was refused: " + made.error().message());
    Tournament tournament = std::move(made).value();
    const auto round = testing_support::round_number(plan.round);
    for (const auto& player : plan.absences) attendance::announce_absence(tournament, player, round).value();
    for (const auto& player : plan.requested_byes)
        attendance::request_bye(tournament, player, round, attendance::ByeValue::Half).value();
    return tournament;
}

/// The service's round in the simulator's terms, to be recorded with drawn results.
bench::simulator::RoundPairing simulated(const NextRound& round, const Tournament& tournament) {
    auto participant = [&](std::uint32_t rank) {
        for (const auto& enrolment : tournament.snapshot().enrolments())
            if (enrolment.pairing_number.value() == rank) return enrolment.participant;
        throw Defect(fmt::format("no participant numbered {}", rank));
    };
    bench::simulator::RoundPairing pairing{{}, std::nullopt, testing_support::round_number(round.round), std::nullopt};
    for (std::size_t board = 0; board < round.boards.size(); ++board)
        pairing.boards.push_back({participant(round.boards[board].white), participant(round.boards[board].black),
                                  static_cast<std::uint32_t>(board + 1), {}});
    if (round.bye)
        pairing.bye = {participant(*round.bye),
                       tournament.points_parameter(parameters::kPabPoints).value()};
    return pairing;
}

struct Case {
    const char* name;
    TournamentSpec spec;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SimulatedTournament : public ::testing::TestWithParam<Case> {};

TEST_P(SimulatedTournament, ExportedStatePairsAsTheService) {
    bench::simulator::Tournament simulation(GetParam().spec);
    std::uint32_t paired = 0;
    for (std::uint32_t round = 1; round <= GetParam().spec.rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        const bench::simulator::RoundPlan plan = simulation.plan();
        const Tournament tournament = service_tournament(simulation, plan);
        const auto direct = bench::next_round::pair_next_round(tournament);

        const std::string file = testing_support::written(tournament);
        bench::next_round::Timing timing;
        const auto from_file = bench::next_round::pair_next_round(file, timing);
        ASSERT_EQ(from_file.ok(), direct.ok());
        if (!direct.ok()) {
            // A round with no legal pairing: the simulator would relax the rules, the service
            // reports it. The file reports it the same way, and the tournament ends here.
            EXPECT_EQ(from_file.error(), direct.error());
            break;
        }
        EXPECT_EQ(from_file.value(), direct.value());

        // What the first import keeps, the next export and import keep.
        const std::optional<Tournament> once = testing_support::read_text(file);
        ASSERT_TRUE(once);
        const std::string again = testing_support::written(*once);
        const std::optional<Tournament> twice = testing_support::read_text(again);
        ASSERT_TRUE(twice);
        EXPECT_EQ(testing_support::written(*twice), again);

        simulation.record(plan, simulated(direct.value(), tournament)).value();
        ++paired;
    }
    EXPECT_GE(paired, 3u);
}

const Case kCases[] = {
    {"Fifteen_7Rounds", {15, 7, 2601, Scoring::Standard}},
    {"TwentyFour_9Rounds_310", {24, 9, 2602, Scoring::ThreeOneZero}},
    {"FortyOne_9Rounds", {41, 9, 2603, Scoring::Standard}},
    {"Sixty_8Rounds", {60, 8, 2604, Scoring::Standard}},
};

INSTANTIATE_TEST_SUITE_P(Fields, SimulatedTournament, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The tool's own answers.

TEST(PairNextRound, LinesByStartingRankThenTheBye) {
    EXPECT_EQ(bench::next_round::lines({3, {{1, 2}, {4, 3}}, 5}), "1 2\n4 3\n5 0\n");
    EXPECT_EQ(bench::next_round::lines({1, {{2, 1}}, std::nullopt}), "2 1\n");
    bench::next_round::Timing timing{std::chrono::microseconds(1500), std::chrono::microseconds(250)};
    EXPECT_EQ(bench::next_round::time_line(timing), "time 1.750 ms (import 1.500 ms, pairing 0.250 ms)\n");
}

TEST(PairNextRound, PairsTheFirstRoundWithoutPairing) {
    // Round 1 recorded; players 1 and 4 met, 2 and 3 met; 5 had the bye and is paired now.
    const std::string text = "142 3\n152 W\n" + testing_support::player_line(1, {"0004 w 1"}) + "\n" +
                             testing_support::player_line(2, {"0003 b 1"}) + "\n" +
                             testing_support::player_line(3, {"0002 w 0"}) + "\n" +
                             testing_support::player_line(4, {"0001 b 0"}) + "\n" +
                             testing_support::player_line(5, {"0000 - U"}) + "\n240 Z 2 4\n";
    bench::next_round::Timing timing;
    auto round = bench::next_round::pair_next_round(text, timing);
    ASSERT_TRUE(round.ok()) << round.error().message;
    EXPECT_EQ(round.value().round, 2u);
    EXPECT_EQ(round.value().boards.size(), 2u);
    EXPECT_FALSE(round.value().bye);  // player 4 is announced absent
    for (const auto& board : round.value().boards) {
        EXPECT_NE(board.white, 4u);
        EXPECT_NE(board.black, 4u);
    }
}

TEST(PairNextRound, RefusalsCarryTheirCodes) {
    const std::string players =
        testing_support::player_line(1, {"0002 w 1"}) + "\n" + testing_support::player_line(2, {"0001 b 0"}) + "\n";
    const struct {
        std::string_view name;
        std::string text;
        std::string_view code;
    } cases[] = {
        {"NotText", "\n", "TRF_BLANK_LINE"},
        {"NotImportable", "142 3\n" + testing_support::player_line(1, {"0009 w 1"}) + "\n", "TRF_UNKNOWN_OPPONENT"},
        {"NoNumberOfRounds", players, "CONFIGURATION_INCOMPLETE"},
        {"AfterTheLastRound", "142 1\n" + players, "INVALID_INPUT"},
        {"ResultMissing", "142 3\n" + testing_support::player_line(1, {"0002 w"}) + "\n" +
                              testing_support::player_line(2, {"0001 b"}) + "\n",
         "RESULTS_MISSING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bench::next_round::Timing timing;
        auto round = bench::next_round::pair_next_round(c.text, timing);
        ASSERT_FALSE(round.ok());
        EXPECT_EQ(round.error().code, c.code) << round.error().message;
    }
    EXPECT_EQ(bench::next_round::coded("TRF_X", "line 1: no"), "TRF_X: line 1: no");
    EXPECT_EQ(bench::next_round::coded("APP_X", "APP_X: no"), "APP_X: no");
}

}  // namespace
}  // namespace quorvane_trf::map

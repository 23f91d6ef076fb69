// Simulated tournaments (the simulator's seeded fields, with late entries renumbered in,
// withdrawals, announced absences, requested byes and forfeits) held by the service round by
// round: before every round the tournament's content, reopened, must give back the very same
// tournament, and so must the tournament with a correction of its tie-break settings.

#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "next_round/field.hpp"
#include "next_round/next_round.hpp"
#include "quorvane_application/document/reopen.hpp"
#include "simulator/tournament.hpp"

namespace quorvane_application::document::reopen {
namespace {

using bench::simulator::Events;
using bench::simulator::Scoring;
using bench::simulator::TournamentSpec;
using tournament::Tournament;

struct SimulatedCase {
    const char* name;
    TournamentSpec spec;
};

void PrintTo(const SimulatedCase& c, std::ostream* out) { *out << c.name; }

class ReopenedSimulation : public ::testing::TestWithParam<SimulatedCase> {};

/// The tournament reopened from its content saved by a device, or the problems as one text.
void expect_reopens_unchanged(Tournament tournament) {
    const DeviceIdentity device = DeviceIdentity::draw_system("Desktop");
    auto reopened = reopen_with_notices(content::document(tournament, device));
    ASSERT_TRUE(reopened.ok()) << reopened.error().display();
    EXPECT_TRUE(reopened.value().notices.empty());
    tournament.set_saved_by(device);
    EXPECT_TRUE(reopened.value().tournament == tournament);
}

TEST_P(ReopenedSimulation, ContentReopensAsTheSameTournamentRoundByRound) {
    bench::simulator::Tournament simulation(GetParam().spec);
    std::uint32_t paired = 0;
    for (std::uint32_t round = 1; round <= GetParam().spec.rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        const bench::simulator::RoundPlan plan = simulation.plan();
        const Tournament tournament = bench::next_round::service_tournament(simulation, plan);
        expect_reopens_unchanged(tournament);
        if (round > 1) {
            Tournament corrected = tournament;
            ASSERT_TRUE(corrected.correct_tie_breaks(std::nullopt, standings::settings::RemainingTies::Shared).ok());
            expect_reopens_unchanged(corrected);
        }

        const auto direct = bench::next_round::pair_next_round(tournament);
        if (!direct.ok()) break;  // no legal pairing: the tournament ends here
        simulation.record(plan, bench::next_round::simulated_round(direct.value(), tournament)).value();
        ++paired;
    }
    EXPECT_GE(paired, 3U);
}

const SimulatedCase kSimulatedCases[] = {
    {"Fifteen_7Rounds", {15, 7, 3101, Scoring::Standard, Events::Everyday}},
    {"TwentyFour_9Rounds_310", {24, 9, 3102, Scoring::ThreeOneZero, Events::Everyday}},
    {"ThirtyThree_8Rounds", {33, 8, 3103, Scoring::Standard, Events::Rare}},
};

INSTANTIATE_TEST_SUITE_P(Fields, ReopenedSimulation, ::testing::ValuesIn(kSimulatedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_application::document::reopen

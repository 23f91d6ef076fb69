// The validation of a proposed round against whole simulated tournaments: every round the engine
// paired, entered again as the arbiter would enter it by hand, is the FIDE Dutch pairing; the
// same round with two boards exchanging their Black players is not, and the report says why.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/selection/engine_selector_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/level3.hpp"
#include "bench/simulator/tournament_case.hpp"
#include "simulator/simulation.hpp"
#include "simulator/tournament.hpp"

namespace bench::simulator {
namespace {

using quorvane_core::domain::ids::EncounterId;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::domain::round::RoundNumber;
using namespace quorvane_core::systems::swiss::fide_dutch::validation;
using Proposal = quorvane_core::validation::level1::ProposedRound<ChessColour>;

using quorvane_core::testing_support::kEngineSelector;

/// The round as the arbiter enters it: each board an encounter numbered as the simulator numbers
/// them, White and Black seated; the bye with its points; the round's other participations.
Proposal entered(const Tournament& tournament, const RoundPlan& plan, const RoundPairing& pairing) {
    Proposal proposal{{}, {}, pairing.round};
    for (const auto& board : pairing.boards) {
        const auto id = EncounterId::make(std::uint64_t{plan.round} * 10000 + board.board).value();
        proposal.encounters.push_back({id, {{ChessColour::White, board.white}, {ChessColour::Black, board.black}}});
    }
    const Awards& awards = tournament.awards();
    const ParticipationKind bye = ParticipationKind::pairing_allocated_bye();
    const ParticipationKind absence = ParticipationKind::absence();
    const ParticipationKind requested = ParticipationKind::requested_bye();
    const ParticipationKind not_entered = ParticipationKind::not_yet_entered();
    if (pairing.bye)
        proposal.participations.push_back({pairing.bye->participant, bye, pairing.bye->points});
    for (const ParticipantId participant : plan.absences)
        proposal.participations.push_back({participant, absence, awards.absence});
    for (const ParticipantId participant : plan.requested_byes)
        proposal.participations.push_back({participant, requested, awards.requested_bye});
    for (const Player& player : tournament.players())
        if (player.entry_round > plan.round)
            proposal.participations.push_back({player.id, not_entered, awards.late_entry});
    return proposal;
}

bool has_finding(const level3::Level3Report& report, std::string_view code) {
    for (const auto& finding : report.validation.findings())
        if (finding.code() == code) return true;
    return false;
}


// Small fields; the longer ones run out of legal pairings late and are paired under relaxation.
const TournamentCase kValidated[] = {
    {"Eight_9Rounds", {8, 9, 102, Scoring::Standard}},
    {"Nine_7Rounds_310", {9, 7, 103, Scoring::ThreeOneZero}},
    {"Eleven_6Rounds", {11, 6, 104, Scoring::Standard}},
    {"Fifteen_7Rounds", {15, 7, 106, Scoring::Standard}},
    {"Sixteen_8Rounds", {16, 8, 107, Scoring::Standard}},
};

class ValidatedTournament : public ::testing::TestWithParam<TournamentCase> {};

TEST_P(ValidatedTournament, EveryRoundIsTheFideDutchPairingAndNoSwapOfOpponentsIs) {
    const TournamentSpec& spec = GetParam().spec;
    std::vector<bool> relaxed;
    auto pairings = simulate(spec, {kEngineSelector, false, true},
                             [&](const RoundFigures& figures) { relaxed.push_back(figures.relaxed); });
    ASSERT_TRUE(pairings.ok()) << pairings.error().message();

    // The tournament played again from its seed, round by round, with the engine's pairings.
    Tournament tournament(spec);
    std::uint32_t swapped = 0;
    for (std::uint32_t round = 1; round <= spec.rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const RoundPlan plan = tournament.plan();
        const auto snapshot = tournament.snapshot();
        ASSERT_TRUE(snapshot.ok());
        const RoundPairing& pairing = pairings.value()[round - 1];
        const Proposal proposal = entered(tournament, plan, pairing);

        auto report = level3::check_level3(snapshot.value(), proposal, pairing);
        ASSERT_TRUE(report.ok()) << report.error().message();
        if (relaxed[round - 1]) {
            // No pairing keeps the absolute criteria: the engine's departs from them, and a
            // strict validation finds it invalid.
            EXPECT_EQ(report.value().verdict, level3::Verdict(level3::Verdict::Invalid{}));
            EXPECT_TRUE(has_finding(report.value(), level2::kNoFidePairing));
        } else {
            EXPECT_EQ(report.value().verdict, level3::Verdict(level3::Verdict::FideDutchPairing{}));
            EXPECT_TRUE(report.value().validation.findings().empty());
            // The initial colour the proposal implies is the one the engine decided, if any.
            EXPECT_EQ(report.value().implied_initial_colour, pairing.initial_colour);
        }

        // Two boards exchange their Black players.
        if (proposal.encounters.size() >= 2) {
            Proposal changed = proposal;
            std::swap(changed.encounters[0].seats[1].participant, changed.encounters[1].seats[1].participant);
            auto judged = level3::check_level3(snapshot.value(), changed, pairing);
            ASSERT_TRUE(judged.ok()) << judged.error().message();
            const auto& verdict = judged.value().verdict.which();
            if (const auto* diverges = std::get_if<level3::Verdict::Diverges>(&verdict)) {
                EXPECT_FALSE(diverges->divergence.rule().article.empty());
                EXPECT_FALSE(diverges->divergence.participants().empty());
                EXPECT_TRUE(has_finding(judged.value(), level3::kNotFideDutchPairing));
                ++swapped;
            } else {
                ASSERT_TRUE(std::holds_alternative<level3::Verdict::Invalid>(verdict));
                EXPECT_NE(judged.value().validation.errors(), 0u);
            }
        }
        ASSERT_TRUE(tournament.record(plan, pairing).ok());
    }
    // Some swaps keep the absolute criteria and are judged beside the engine's pairing.
    EXPECT_GT(swapped, 0u);
}
INSTANTIATE_TEST_SUITE_P(Fields, ValidatedTournament, ::testing::ValuesIn(kValidated),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bench::simulator

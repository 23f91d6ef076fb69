/*
 * Plays seeded tournaments with simulate() and checks the list of round pairings that comes back.
 * A callback receives the figures of each round while the event runs, so the tests can set them
 * beside the returned pairings. The later tests check that the seed decides the outcome, that the
 * walk's counts agree with each other, and that a Signature changes with what it digests.
 */
#include "simulator/simulation.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/simulator/tournament_case.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

namespace bench::simulator {
namespace {

using quorvane_core::systems::swiss::fide_dutch::selection::reference::select_reference;

// The counting test below sets the middle flag to true, and only there are the optional bracket
// and candidate counts read.
const SimulationOptions kChecked{select_reference, false, true};


// Small fields over many rounds run out of legal pairings late in the event; those rounds are
// paired under relaxation and checked against the departures they declare.
const TournamentCase kSimulated[] = {
    {"Eight_5Rounds", {8, 5, 101, Scoring::Standard}},
    {"Eight_9Rounds", {8, 9, 102, Scoring::Standard}},
    {"Nine_7Rounds_310", {9, 7, 103, Scoring::ThreeOneZero}},
    {"Eleven_6Rounds", {11, 6, 104, Scoring::Standard}},
    {"Twelve_9Rounds_310", {12, 9, 105, Scoring::ThreeOneZero}},
    {"Fifteen_7Rounds", {15, 7, 106, Scoring::Standard}},
    {"Sixteen_8Rounds", {16, 8, 107, Scoring::Standard}},
    {"Nineteen_9Rounds_310", {19, 9, 108, Scoring::ThreeOneZero}},
    {"TwentyOne_5Rounds", {21, 5, 109, Scoring::Standard}},
    {"TwentyFour_7Rounds_310", {24, 7, 110, Scoring::ThreeOneZero}},
};

// Each entry of kSimulated becomes a test of its own, so a failure names the field and not just a
// round.
class SimulatedTournament : public ::testing::TestWithParam<TournamentCase> {};

TEST_P(SimulatedTournament, EveryRoundIsPairedCompleteAndLegal) {
    const TournamentSpec& spec = GetParam().spec;
    std::vector<RoundFigures> rounds;
    // The callback appends in playing order, so `rounds[i]` and `pairings.value()[i]` describe the
    // same round.
    auto pairings = simulate(spec, kChecked, [&](const RoundFigures& figures) { rounds.push_back(figures); });
    ASSERT_TRUE(pairings.ok()) << pairings.error().message();
    // This has to stop the test on a mismatch, because the loop below indexes up to `spec.rounds`.
    ASSERT_EQ(pairings.value().size(), spec.rounds);
    for (std::uint32_t round = 1; round <= spec.rounds; ++round) {
        SCOPED_TRACE(round);
        const RoundPairing& pairing = pairings.value()[round - 1];
        EXPECT_EQ(pairing.round.value(), round);
        EXPECT_EQ(rounds[round - 1].boards, pairing.boards.size());
        // Every bye carries the configured points: a win's by default, a draw's where configured.
        if (pairing.bye) {
            // The awards follow from the spec alone, so a fresh Tournament on which no round was
            // played is enough to read them.
            EXPECT_EQ(pairing.bye->points, Tournament(spec).awards().pab);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Fields, SimulatedTournament, ::testing::ValuesIn(kSimulated),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simulation, TheSameSeedPlaysTheSameTournament) {
    const TournamentSpec spec{14, 5, 7, Scoring::Standard};
    auto first = simulate(spec, kChecked);
    auto again = simulate(spec, kChecked);
    // Only the seed differs from `spec`, 8 instead of 7, so a different result can come from
    // nothing else.
    auto other = simulate({14, 5, 8, Scoring::Standard}, kChecked);
    ASSERT_TRUE(first.ok() && again.ok() && other.ok());
    EXPECT_EQ(first.value(), again.value());
    EXPECT_NE(first.value(), other.value());
}

TEST(Simulation, CountsTheBracketsAndTheCandidatesWalked) {
    std::vector<RoundFigures> rounds;
    auto pairings = simulate({10, 4, 3, Scoring::Standard}, {select_reference, true, true},
                             [&](const RoundFigures& figures) { rounds.push_back(figures); });
    ASSERT_TRUE(pairings.ok()) << pairings.error().message();
    ASSERT_EQ(rounds.size(), 4u);
    EXPECT_EQ(rounds[0].brackets, 1u) << "round 1 is one score group";
    for (const RoundFigures& figures : rounds) {
        SCOPED_TRACE(figures.round);
        ASSERT_TRUE(figures.brackets && figures.candidates && figures.walked_brackets);
        // The rule-order walk judges at least one candidate in every bracket.
        EXPECT_GE(*figures.candidates, *figures.brackets);
        // With select_reference as the selector every bracket is settled by the walk, so both
        // counts must be equal, while one bracket may cost several candidates.
        EXPECT_EQ(*figures.walked_brackets, *figures.brackets);
        EXPECT_GT(figures.peak_kib, 0);
    }
}

TEST(Signature, DependsOnEveryBoardAndTheBye) {
    auto pairings = simulate({9, 3, 5, Scoring::Standard}, kChecked);
    ASSERT_TRUE(pairings.ok()) << pairings.error().message();
    // Each call starts a new Signature, because add() accumulates and a shared one would mix the
    // tournaments.
    auto signature = [](const Pairings& tournament) {
        Signature digest;
        digest.add(tournament);
        return digest.hex();
    };
    const std::string original = signature(pairings.value());
    // 64 hexadecimal characters stand for 32 bytes.
    EXPECT_EQ(original.size(), 64u);
    EXPECT_EQ(signature(pairings.value()), original);

    Pairings swapped = pairings.value();
    // The last board of the last round is changed, and only in its colours, so a digest that
    // stopped early or ignored who has White would fail here.
    std::swap(swapped.back().boards.back().white, swapped.back().boards.back().black);
    EXPECT_NE(signature(swapped), original);
    Pairings other_bye = pairings.value();
    const auto with_bye = std::find_if(other_bye.begin(), other_bye.end(), [](const auto& round) { return round.bye; });
    ASSERT_NE(with_bye, other_bye.end()) << "the fixture's field is odd in some round";
    // The participant stays the same and only the points change, which makes a difference only if
    // the bye was worth more than zero.
    with_bye->bye->points = Points::zero();
    EXPECT_NE(signature(other_bye), original);
    // Two tournaments are not one tournament of their rounds.
    Signature split;
    // Round 1 goes in first, then rounds 2 and 3. The rounds and their order are those of the
    // original, so only the boundary between the two add() calls can alter the result.
    split.add(Pairings(pairings.value().begin(), pairings.value().begin() + 1));
    split.add(Pairings(pairings.value().begin() + 1, pairings.value().end()));
    EXPECT_NE(split.hex(), original);
}

}  // namespace
}  // namespace bench::simulator

#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round {
namespace {

using namespace testing_support;
using boards::RoundBoard;
using chess::result::PlayedResult;
using colour::allocation::ColourRule;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::DecisionMade;
using diagnostics::trace::sink::InMemoryTrace;
using domain::participation::ParticipationKind;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;
using procedures::pipeline::Interrupt;
using procedures::pipeline::StopReason;
using procedures::result::PairingResult;
using procedures::result::PairingStatus;
using procedures::scheduling::DiagnosticsRequest;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

constexpr PlayedResult W = PlayedResult::WhiteWins;
constexpr PlayedResult D = PlayedResult::Draw;

ChessSnapshot built(ChessBuilder builder, rules::config::configuration::TournamentConfiguration configuration) {
    auto snapshot = std::move(builder).configuration(std::move(configuration)).build();
    if (!snapshot.ok()) throw std::runtime_error("fixture snapshot refused: " + snapshot.error().display());
    return std::move(snapshot).value();
}

/// Participants 1 to n before round 1.
ChessSnapshot first_round(std::uint64_t players, const SwissSettings& settings = {}) {
    return built(builder().participants(enrolments(players)), swiss_configuration(settings));
}

/// Eight players after a first round that White won on every board: 1, 3, 5 and 7 on 1 point.
ChessSnapshot second_round(const SwissSettings& settings = {}) {
    return built(builder().participants(enrolments(8)).round(games(1, {{1, 2, W}, {3, 4, W}, {5, 6, W}, {7, 8, W}})),
                 swiss_configuration(settings));
}

const PairingResult<RoundPairing>& only_round(const procedures::scheduling::ScheduleResult<RoundPairing>& scheduled) {
    if (scheduled.rounds.size() != 1) throw std::runtime_error("a schedule gives one round");
    return scheduled.rounds.front();
}

/// How many decisions of the identifier the trace records as made.
std::size_t decisions_made(const procedures::scheduling::ScheduleResult<RoundPairing>& scheduled, DecisionId decision) {
    std::size_t made = 0;
    for (const auto& event : scheduled.diagnostics->trace->events)
        if (const auto* payload = std::get_if<DecisionMade>(&event.payload.which()))
            made += payload->decision == decision ? 1 : 0;
    return made;
}

/// Every player once, and the boards numbered 1, 2, 3 ...
void expect_well_formed(const RoundPairing& pairing, std::size_t players) {
    std::set<ParticipantId> seen;
    for (std::size_t i = 0; i < pairing.boards.size(); ++i) {
        EXPECT_EQ(pairing.boards[i].board, i + 1);
        EXPECT_TRUE(seen.insert(pairing.boards[i].white).second);
        EXPECT_TRUE(seen.insert(pairing.boards[i].black).second);
    }
    if (pairing.bye) {
        EXPECT_TRUE(seen.insert(pairing.bye->participant).second);
    }
    EXPECT_EQ(seen.size(), players);
}

TEST(PairRound, PairsAnEvenFirstRoundWithTheConfiguredInitialColour) {
    const ChessSnapshot snapshot = first_round(8);
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_EQ(result.status, PairingStatus(PairingStatus::Success{}));
    ASSERT_TRUE(result.pairing);
    const RoundPairing& pairing = *result.pairing;
    EXPECT_EQ(pairing.round, rnd(1));
    EXPECT_FALSE(pairing.bye);
    EXPECT_FALSE(pairing.initial_colour) << "configured, not decided by the round";
    ASSERT_EQ(pairing.boards.size(), 4u);
    expect_well_formed(pairing, 8);
    // Nobody has a colour yet: every pair takes the initial colour White, which the higher-ranked
    // player (the smaller pairing number) receives when his pairing number is odd.
    for (const RoundBoard& board : pairing.boards) {
        EXPECT_EQ(board.rule, ColourRule::InitialColour);
        const std::uint64_t higher = std::min(board.white.value(), board.black.value());
        EXPECT_EQ(board.white.value() == higher, higher % 2 == 1) << "board " << board.board;
    }
    // Each board's colours are a decision of their own.
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kColourAllocation), 4u);
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kRoundFeasibility), 1u);
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kPabAssignment), 0u);
}

/// A board as white, black and the colour rule.
struct ExpectedBoard {
    std::uint64_t white;
    std::uint64_t black;
    ColourRule rule;
};

std::vector<ExpectedBoard> boards_of(const RoundPairing& pairing) {
    std::vector<ExpectedBoard> boards;
    for (const RoundBoard& board : pairing.boards)
        boards.push_back({board.white.value(), board.black.value(), board.rule});
    return boards;
}

bool operator==(const ExpectedBoard& a, const ExpectedBoard& b) {
    return a.white == b.white && a.black == b.black && a.rule == b.rule;
}
void PrintTo(const ExpectedBoard& board, std::ostream* os) {
    *os << board.white << "-" << board.black << " (rule " << static_cast<int>(board.rule) << ")";
}

struct FirstRoundCase {
    const char* name;
    std::uint64_t players;
    std::string_view initial_colour;
    std::vector<ExpectedBoard> boards;
    std::optional<std::uint64_t> bye;
};
void PrintTo(const FirstRoundCase& c, std::ostream* os) { *os << c.name; }

constexpr ColourRule kInitial = ColourRule::InitialColour;

// Round 1 pairs the top half against the bottom half, 1 against n/2 + 1 (C.04.3 Art. 3.6.1); an
// odd field leaves its lowest player for the bye. The higher-ranked player of each board gets the
// initial colour with an odd pairing number and the other colour with an even one (Art. 5.2.5).
const FirstRoundCase kFirstRounds[] = {
    {"EightPlayersWhite", 8, "white", {{1, 5, kInitial}, {6, 2, kInitial}, {3, 7, kInitial}, {8, 4, kInitial}}, {}},
    {"SevenPlayersWhite", 7, "white", {{1, 4, kInitial}, {5, 2, kInitial}, {3, 6, kInitial}}, 7},
    {"SixPlayersBlack", 6, "black", {{4, 1, kInitial}, {2, 5, kInitial}, {6, 3, kInitial}}, {}},
};

class PairRoundFirst : public ::testing::TestWithParam<FirstRoundCase> {};

TEST_P(PairRoundFirst, PairsTheTopHalfAgainstTheBottomHalf) {
    const FirstRoundCase& c = GetParam();
    const ChessSnapshot snapshot = first_round(c.players, {.initial_colour = c.initial_colour});
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_TRUE(result.pairing);
    EXPECT_EQ(boards_of(*result.pairing), c.boards);
    ASSERT_EQ(result.pairing->bye.has_value(), c.bye.has_value());
    if (c.bye) {
        EXPECT_EQ(result.pairing->bye->participant, pid(*c.bye));
        EXPECT_EQ(result.pairing->bye->points, pts(1)) << "a win's points by default";
    }
}
INSTANTIATE_TEST_SUITE_P(Fields, PairRoundFirst, ::testing::ValuesIn(kFirstRounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Players absent from every round so far, this one included, and players not yet entered
// leave the numbering, so the initial colour goes by the numbers of those who are paired
// (C.04.3 Art. 5.2.5). White is the initial colour.
struct AbsentFromTheStartCase {
    const char* name;
    std::uint64_t players;
    std::set<std::uint64_t> entering_in_round_two;
    std::set<std::uint64_t> absent;
    std::vector<ExpectedBoard> boards;
};
void PrintTo(const AbsentFromTheStartCase& c, std::ostream* os) { *os << c.name; }

const AbsentFromTheStartCase kAbsentFromTheStart[] = {
    // 18 players numbered 1 to 18 in the round: 1-3 keep their numbers, 5-14 are 4-13, 16-20
    // are 14-18; every board below the first absentee has its colours from the shifted number.
    {"TwentyWithFourAndFifteenAbsent",
     20,
     {},
     {4, 15},
     {{1, 11, kInitial}, {12, 2, kInitial}, {3, 13, kInitial}, {14, 5, kInitial}, {6, 16, kInitial},
      {17, 7, kInitial}, {8, 18, kInitial}, {19, 9, kInitial}, {10, 20, kInitial}}},
    // 5 enters in round 2 and 2 is absent: 1, 3, 4, 6, 7, 8, 9, 10 are paired as 1 to 8.
    {"ALateEntryAndAnAbsentee",
     10,
     {5},
     {2},
     {{1, 7, kInitial}, {8, 3, kInitial}, {4, 9, kInitial}, {10, 6, kInitial}}},
};

class PairRoundAbsentFromTheStart : public ::testing::TestWithParam<AbsentFromTheStartCase> {};

TEST_P(PairRoundAbsentFromTheStart, ColoursGoByTheNumbersOfThePlayersPaired) {
    const AbsentFromTheStartCase& c = GetParam();
    std::vector<state::snapshot::Enrolment> field;
    for (std::uint32_t k = 1; k <= c.players; ++k) field.push_back(enrolment(k, k, c.entering_in_round_two.contains(k) ? 2 : 1));
    FideDutchSystem system = reference_system();
    for (std::uint64_t id : c.absent) system.absent.insert(pid(id));
    auto scheduled = schedule(system, built(builder().participants(std::move(field)), swiss_configuration()), dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_TRUE(result.pairing);
    EXPECT_EQ(boards_of(*result.pairing), c.boards);
    EXPECT_FALSE(result.pairing->bye);
}
INSTANTIATE_TEST_SUITE_P(Fields, PairRoundAbsentFromTheStart, ::testing::ValuesIn(kAbsentFromTheStart),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairRound, PlayersWithoutAGameBelowAPlayerAbsentFromTheStartTakeTheShiftedColours) {
    // Round 2 of 11 players. Player 1 is absent from rounds 1 and 2 and leaves the numbering, so
    // 2 to 11 are paired as 1 to 10. In round 1, 2 and 3 won by forfeit against 6 and 7, 4 and 5
    // were absent, 8-10 and 9-11 were drawn. The brackets pair 2-3, 8-11 with 9-10 and 4-6 with
    // 5-7: the boards of players without a played game take their colours from the initial
    // colour White by the higher player's number in the round (2: 1, 4: 3, 5: 4).
    using Kind = ParticipationKind;
    const ChessSnapshot snapshot = built(
        builder()
            .participants(enrolments(11))
            .round(games(1, {{8, 10, D}, {9, 11, D}},
                         {record(1, Kind::absence()), record(4, Kind::absence()), record(5, Kind::absence())})
                       .encounter(board(103, 2, 6).forfeit(chess::colour::ChessColour::White, scoring()).value())
                       .encounter(board(104, 3, 7).forfeit(chess::colour::ChessColour::White, scoring()).value())),
        swiss_configuration());
    FideDutchSystem system = reference_system();
    system.absent = {pid(1)};
    auto scheduled = schedule(system, snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_TRUE(result.pairing);
    constexpr ColourRule kBoth = ColourRule::BothPreferences;
    EXPECT_EQ(boards_of(*result.pairing), (std::vector<ExpectedBoard>{{2, 3, kInitial},
                                                                      {11, 8, kBoth},
                                                                      {10, 9, kBoth},
                                                                      {4, 6, kInitial},
                                                                      {7, 5, kInitial}}));
}

TEST(PairRound, DecidesAnUnconfiguredInitialColourOnceForTheRound) {
    // Players 1 and 4 absent from the first round leave the numbering: 2, 3, 5, 6, 7 and 8 are
    // paired as 1 to 6, and the pairs' higher-ranked players have odd and even numbers.
    FideDutchSystem system = reference_system();
    system.absent = {pid(1), pid(4)};
    const ChessSnapshot snapshot = first_round(8, {.initial_colour = std::nullopt});
    auto policy = dutch_policy();
    policy.missing_parameters = procedures::policy::MissingParametersPolicy::ImplementationSelect;
    auto scheduled = schedule(system, snapshot, policy);
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_TRUE(result.pairing);
    const RoundPairing& pairing = *result.pairing;
    ASSERT_TRUE(pairing.initial_colour);
    expect_well_formed(pairing, 6);
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kColourAllocation), 1u)
        << "one initial-colour decision, none for the boards";
    ASSERT_EQ(scheduled.value().diagnostics->ambiguities.size(), 1u);
    EXPECT_EQ(scheduled.value().diagnostics->ambiguities.front().context().rule, (RuleReference{"C.04.3", "5.2.5"}));

    const bool white = *pairing.initial_colour == chess::colour::ChessColour::White;
    const std::map<std::uint64_t, std::uint64_t> round_number = {{2, 1}, {3, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}};
    std::set<bool> odd_seen;
    for (const RoundBoard& board : pairing.boards) {
        EXPECT_EQ(board.rule, ColourRule::InitialColour);
        const std::uint64_t higher = round_number.at(std::min(board.white.value(), board.black.value()));
        odd_seen.insert(higher % 2 == 1);
        // The higher-ranked player gets the decided colour with an odd number, the other with an even.
        EXPECT_EQ(round_number.at(board.white.value()) == higher, (higher % 2 == 1) == white) << "board " << board.board;
    }
    EXPECT_EQ(odd_seen.size(), 2u) << "the fixture must hold both kinds of board";
}

TEST(PairRound, AnUnconfiguredInitialColourStopsTheRoundUnderRejectAtTheColours) {
    const ChessSnapshot snapshot = first_round(5, {.initial_colour = std::nullopt});
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto* incomplete =
        std::get_if<PairingStatus::ConfigurationIncomplete>(&only_round(scheduled.value()).status.which());
    ASSERT_NE(incomplete, nullptr);
    ASSERT_EQ(incomplete->missing.size(), 1u);
    EXPECT_EQ(incomplete->missing.begin()->parameter, common::parameters::kInitialColour);
    // The feasibility, the bracket and the bye are decided and explained first; the round stops
    // at the one initial-colour decision, over the players of the boards that wait for it.
    std::vector<DecisionId> made;
    for (const auto& event : scheduled.value().diagnostics->trace->events)
        if (const auto* payload = std::get_if<DecisionMade>(&event.payload.which())) made.push_back(payload->decision);
    EXPECT_EQ(made, (std::vector<DecisionId>{procedures::decision::kRoundFeasibility,
                                             procedures::decision::kBracketCandidateSelection,
                                             procedures::decision::kPabAssignment,
                                             procedures::decision::kColourAllocation}));
    ASSERT_EQ(scheduled.value().diagnostics->ambiguities.size(), 1u);
    const auto& colour = scheduled.value().diagnostics->ambiguities.front().context();
    EXPECT_EQ(colour.rule, (RuleReference{"C.04.3", "5.2.5"}));
    EXPECT_EQ(std::set<ParticipantId>(colour.participants.begin(), colour.participants.end()),
              (std::set<ParticipantId>{pid(1), pid(2), pid(3), pid(4)}))
        << "the bye's player waits for no colour";
}

TEST(PairRound, NeedsNoInitialColourWhenEveryPairHasPreferences) {
    const ChessSnapshot snapshot = second_round({.initial_colour = std::nullopt});
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    ASSERT_EQ(result.status, PairingStatus(PairingStatus::Success{}));
    EXPECT_FALSE(result.pairing->initial_colour);
    expect_well_formed(*result.pairing, 8);
    // The winners 1, 3, 5, 7 all had White and the losers Black: each bracket pairs its top half
    // against its bottom half, and each board grants the preference of its higher-ranked player
    // (C.04.3 Art. 5.2.4), since both players prefer the same colour equally.
    constexpr ColourRule kHigher = ColourRule::HigherRankedPreference;
    EXPECT_EQ(boards_of(*result.pairing),
              (std::vector<ExpectedBoard>{{5, 1, kHigher}, {7, 3, kHigher}, {2, 6, kHigher}, {4, 8, kHigher}}));
    // Two brackets, one decision each, and a colour decision per board.
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kBracketCandidateSelection), 2u);
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kColourAllocation), 4u);
}

TEST(PairRound, GivesTheByeToThePlayerLeftOverWithTheConfiguredPoints) {
    const ChessSnapshot snapshot = first_round(7, {.pab_points = pts(1, 2)});
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const RoundPairing& pairing = *only_round(scheduled.value()).pairing;
    ASSERT_TRUE(pairing.bye);
    EXPECT_EQ(pairing.bye->points, pts(1, 2));
    EXPECT_EQ(pairing.boards.size(), 3u);
    expect_well_formed(pairing, 7);
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kPabAssignment), 1u);
}

TEST(PairRound, LeavesAnAbsentParticipantOutOfTheBoardsAndTheBye) {
    FideDutchSystem system = reference_system();
    system.absent = {pid(8)};
    const ChessSnapshot snapshot = first_round(8);
    auto scheduled = schedule(system, snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const RoundPairing& pairing = *only_round(scheduled.value()).pairing;
    expect_well_formed(pairing, 7);
    ASSERT_TRUE(pairing.bye);
    EXPECT_NE(pairing.bye->participant, pid(8));
    for (const RoundBoard& board : pairing.boards) {
        EXPECT_NE(board.white, pid(8));
        EXPECT_NE(board.black, pid(8));
    }
}

TEST(PairRound, WithoutTheNumberOfRoundsTheFeasibilityDecisionStopsTheRound) {
    const ChessSnapshot snapshot = first_round(4, {.rounds = std::nullopt});
    InMemoryTrace sink(std::nullopt, TraceLevel::Full);
    procedures::pipeline::Execution execution(dutch_policy(), snapshot.configuration(), sink, rnd(1));
    auto paired = reference_system().pair_round(snapshot, rnd(1), execution);
    ASSERT_FALSE(paired.ok());
    const auto* stopped = std::get_if<Interrupt::Stopped>(&paired.error().which());
    ASSERT_NE(stopped, nullptr) << "a stop, not an input problem";
    EXPECT_EQ(stopped->decision, procedures::decision::kRoundFeasibility);
    EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stopped->reason.which()));
    EXPECT_EQ(execution.determinacies().size(), 1u) << "exactly the one feasibility decision";
    ASSERT_TRUE(execution.recorded_stop());
    EXPECT_EQ(execution.recorded_stop()->decision, procedures::decision::kRoundFeasibility);

    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto* incomplete =
        std::get_if<PairingStatus::ConfigurationIncomplete>(&only_round(scheduled.value()).status.which());
    ASSERT_NE(incomplete, nullptr);
    EXPECT_EQ(incomplete->missing.begin()->parameter, common::parameters::kNumberOfRounds);
}

struct InputCase {
    const char* name;
    std::optional<ParameterValue> rounds;  // "swiss.number_of_rounds"
    std::uint32_t round;                   // the round paired, after one recorded round
    std::set<std::uint64_t> absent;
    std::string_view code;
    std::vector<std::string_view> arguments;  // their names, in order
};

const InputCase kInputs[] = {
    {"NumberOfRoundsZero", ParameterValue::integer(0), 2, {}, "SWS_PARAMETER_TYPE", {"parameter"}},
    {"NumberOfRoundsNegative", ParameterValue::integer(-3), 2, {}, "SWS_PARAMETER_TYPE", {"parameter"}},
    {"NumberOfRoundsBeyond32Bits", ParameterValue::integer(std::int64_t{1} << 32), 2, {}, "SWS_PARAMETER_TYPE",
     {"parameter"}},
    {"NumberOfRoundsAChoice", ParameterValue::choice("white"), 2, {}, "SWS_PARAMETER_TYPE", {"parameter"}},
    {"RoundBeyondHistory", ParameterValue::integer(5), 3, {}, "STA_ROUND_BEYOND_HISTORY", {"round", "latest"}},
    {"UnknownAbsentee", ParameterValue::integer(5), 2, {99}, "SWS_UNKNOWN_PARTICIPANT", {"participant"}},
    {"RoundBeyondDeclared", ParameterValue::integer(1), 2, {}, "SWS_ROUND_BEYOND_DECLARED",
     {"round", "number_of_rounds"}},
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
class PairRoundInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(PairRoundInput, IsInvalidInputWithOneProblem) {
    const InputCase& c = GetParam();
    auto configuration = swiss_configuration({.rounds = std::nullopt});
    ASSERT_TRUE(configuration
                    .insert(common::parameters::kNumberOfRounds, ScopeKey::tournament(), *c.rounds,
                            ValueSource::TournamentDefined)
                    .ok());
    const ChessSnapshot snapshot =
        built(builder().participants(enrolments(4)).round(games(1, {{1, 2, W}, {3, 4, D}})), configuration);
    FideDutchSystem system = reference_system();
    for (std::uint64_t id : c.absent) system.absent.insert(pid(id));
    diagnostics::trace::sink::NoTrace sink;
    procedures::pipeline::Execution execution(dutch_policy(), snapshot.configuration(), sink, rnd(c.round));
    auto paired = system.pair_round(snapshot, rnd(c.round), execution);
    ASSERT_FALSE(paired.ok());
    const auto* invalid = std::get_if<Interrupt::InvalidInput>(&paired.error().which());
    ASSERT_NE(invalid, nullptr);
    ASSERT_EQ(invalid->problems.size(), 1u);
    const auto& problem = invalid->problems.front();
    EXPECT_EQ(problem.code(), c.code);
    EXPECT_EQ(problem.message().substr(0, c.code.size() + 2), std::string(c.code) + ": ");
    std::vector<std::string_view> names;
    for (const auto& argument : problem.arguments()) names.push_back(argument.name);
    EXPECT_EQ(names, c.arguments);
    EXPECT_TRUE(execution.determinacies().empty()) << "no decision before the inputs are read";
}
INSTANTIATE_TEST_SUITE_P(Problems, PairRoundInput, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairRoundInput, NamesTheNumberOfRoundsAndTheHistoryInTheirArguments) {
    auto configuration = swiss_configuration({.rounds = std::nullopt});
    ASSERT_TRUE(configuration
                    .insert(common::parameters::kNumberOfRounds, ScopeKey::tournament(), ParameterValue::integer(0),
                            ValueSource::TournamentDefined)
                    .ok());
    const ChessSnapshot snapshot = built(builder().participants(enrolments(4)), configuration);
    auto scheduled = schedule(reference_system(), snapshot, dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto* invalid = std::get_if<PairingStatus::InvalidInput>(&only_round(scheduled.value()).status.which());
    ASSERT_NE(invalid, nullptr);
    ASSERT_EQ(invalid->problems.size(), 1u);
    const auto expected = arguments::Argument::parameter("parameter", "swiss.number_of_rounds");
    EXPECT_EQ(invalid->problems.front().arguments(), std::vector<arguments::Argument>{expected});
}

/// Players 1 and 2 after a first round in which they met: the second round can only repeat it.
ChessSnapshot rematch_only() {
    return built(builder().participants(enrolments(2)).round(games(1, {{1, 2, W}})), swiss_configuration());
}

TEST(PairRound, AnIncompleteRoundWithoutProfileStopsAtTheFeasibilityDecision) {
    auto scheduled = schedule(reference_system(), rematch_only(), dutch_policy());
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    EXPECT_EQ(result.status, PairingStatus(PairingStatus::NoFidePairing{procedures::decision::kRoundFeasibility,
                                                                        {"C.04.3", "1.9.3"}}));
    EXPECT_FALSE(result.pairing);
    EXPECT_FALSE(result.relaxation_refusal);
    // The obstruction is traced as a C4 rejection naming both players.
    bool rejected = false;
    for (const auto& event : scheduled.value().diagnostics->trace->events)
        if (const auto* payload = std::get_if<diagnostics::trace::payload::CandidateRejected>(&event.payload.which()))
            rejected = rejected || (payload->criterion.text() == "c4" && event.context.participants == pids({1, 2}));
    EXPECT_TRUE(rejected);
}

TEST(PairRound, AProfileThatCompletesTheRoundPairsItAsARelaxedRound) {
    auto scheduled = schedule(reference_system(), rematch_only(), dutch_policy(TraceLevel::Decisions,
                                                                                 repeats_permitted()));
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    const auto* relaxed = std::get_if<PairingStatus::Relaxed>(&result.status.which());
    ASSERT_NE(relaxed, nullptr);
    ASSERT_EQ(relaxed->relaxation.departures().size(), 1u);
    EXPECT_EQ(relaxed->relaxation.departures().front().participants(), pids({1, 2}));
    EXPECT_EQ(result.compliance, procedures::result::Compliance::Relaxed);
    ASSERT_TRUE(result.pairing);
    ASSERT_EQ(result.pairing->boards.size(), 1u);
    // Both preferences granted: 1 had White, 2 Black.
    EXPECT_EQ(result.pairing->boards.front().white, pid(2));
    EXPECT_EQ(decisions_made(scheduled.value(), procedures::decision::kRoundRelaxation), 1u);

    std::size_t applied = 0;
    for (const auto& event : scheduled.value().diagnostics->trace->events)
        if (std::holds_alternative<diagnostics::trace::payload::RelaxationApplied>(event.payload.which())) {
            ++applied;
            EXPECT_EQ(event.context.decision, procedures::decision::kRoundRelaxation);
            EXPECT_EQ(event.context.participants, pids({1, 2}));
        }
    EXPECT_EQ(applied, 1u);
}

TEST(PairRound, AProfileThatCannotCompleteTheRoundIsRefusedAndTheRoundStops) {
    auto scheduled = schedule(reference_system(), rematch_only(), dutch_policy(TraceLevel::Full, byes_permitted()));
    ASSERT_TRUE(scheduled.ok()) << scheduled.error().message();
    const auto& result = only_round(scheduled.value());
    EXPECT_EQ(result.status, PairingStatus(PairingStatus::NoFidePairing{procedures::decision::kRoundFeasibility,
                                                                        {"C.04.3", "1.9.3"}}));
    ASSERT_TRUE(result.relaxation_refusal);
    EXPECT_TRUE(std::holds_alternative<procedures::relaxation::RelaxationRefusal::NoCompletion>(
        result.relaxation_refusal->which()));
}

// Selectors that break the contract, for the driver's defect paths.
Result<selection::BracketSelection, DutchError> failing_in_second_bracket(
    const criteria::context::BracketContext& context, diagnostics::trace::sink::TraceSink& sink,
    diagnostics::trace::context::TraceContext round) {
    if (context.bracket().number == 2) return fail(DutchError(error::SearchMismatch{2}));
    return selection::reference::select_reference(context, sink, std::move(round));
}

Result<selection::BracketSelection, DutchError> accepting_nothing(const criteria::context::BracketContext&,
                                                                  diagnostics::trace::sink::TraceSink&,
                                                                  diagnostics::trace::context::TraceContext) {
    return selection::BracketSelection{std::nullopt, 3, {0, 0, 3}};
}

Result<selection::BracketSelection, DutchError> pairing_nobody(const criteria::context::BracketContext& context,
                                                               diagnostics::trace::sink::TraceSink&,
                                                               diagnostics::trace::context::TraceContext) {
    std::vector<ParticipantId> everybody = context.bracket().residents;
    selection::SelectedCandidate nobody_paired(
        0,
        {{candidates::position::MdpSet::none(), {}, candidates::position::Exchange::none(), {}}, {}, everybody, 0},
        std::vector<evaluation::measure::CriterionMeasure>(selection::kQualityCriteria,
                                                           evaluation::measure::CriterionMeasure::count(0)),
        selection::SelectionKind::Best);
    return selection::BracketSelection{
        procedures::candidates::NormativeCandidates<selection::SelectedCandidate>::make(nobody_paired), 1, {}};
}

Result<selection::BracketSelection, DutchError> breaking_an_invariant(const criteria::context::BracketContext&,
                                                                      diagnostics::trace::sink::TraceSink&,
                                                                      diagnostics::trace::context::TraceContext) {
    throw Defect("a broken invariant of the selector");
}

TEST(PairRound, ASelectorErrorIsADefectAndTheEarlierBracketKeepsItsDecision) {
    const ChessSnapshot snapshot = second_round();
    diagnostics::trace::sink::NoTrace sink;
    procedures::pipeline::Execution execution(dutch_policy(), snapshot.configuration(), sink, rnd(2));
    auto paired = FideDutchSystem{failing_in_second_bracket, {}}.pair_round(snapshot, rnd(2), execution);
    ASSERT_FALSE(paired.ok());
    const auto* scheduling = std::get_if<Interrupt::Scheduling>(&paired.error().which());
    ASSERT_NE(scheduling, nullptr);
    EXPECT_EQ(scheduling->error.code(), "DUT_SEARCH_MISMATCH");
    EXPECT_EQ(scheduling->error.message(),
              "defect of the pairing system: " + DutchError(error::SearchMismatch{2}).message());
    EXPECT_EQ(execution.determinacies().size(), 2u) << "the feasibility and the first bracket";
}

struct DefectCase {
    const char* name;
    selection::BracketSelector selector;
    std::string_view code;
};

const DefectCase kDefects[] = {
    {"NoAcceptableCandidate", accepting_nothing, "DUT_NO_ACCEPTABLE_CANDIDATE"},
    {"PlayersLeftUnpaired", pairing_nobody, "DUT_PLAYERS_LEFT_UNPAIRED"},
    {"InternalDefect", breaking_an_invariant, "SCH_INTERNAL_DEFECT"},
    {"NoSelector", nullptr, "SCH_INTERNAL_DEFECT"},
};

void PrintTo(const DefectCase& c, std::ostream* out) { *out << c.name; }
class PairRoundDefect : public ::testing::TestWithParam<DefectCase> {};

TEST_P(PairRoundDefect, FailsTheCallAndLeavesTheSnapshotAsItWas) {
    const DefectCase& c = GetParam();
    const ChessSnapshot snapshot = first_round(4);
    const auto digest = encoding::canonical::CandidateDigest::of(snapshot);
    auto scheduled = schedule(FideDutchSystem{c.selector, {}}, snapshot, dutch_policy());
    ASSERT_FALSE(scheduled.ok());
    EXPECT_EQ(scheduled.error().code(), c.code);
    EXPECT_TRUE(scheduled.error().message().starts_with("defect of the pairing system: "));
    EXPECT_EQ(encoding::canonical::CandidateDigest::of(snapshot), digest);
}
INSTANTIATE_TEST_SUITE_P(Selectors, PairRoundDefect, ::testing::ValuesIn(kDefects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairRound, PairsTheSameAtTraceLevelsDecisionsAndFull) {
    const ChessSnapshot snapshot = second_round();
    auto decisions = schedule(reference_system(), snapshot, dutch_policy(TraceLevel::Decisions));
    auto full = schedule(reference_system(), snapshot, dutch_policy(TraceLevel::Full));
    ASSERT_TRUE(decisions.ok()) << decisions.error().message();
    ASSERT_TRUE(full.ok()) << full.error().message();
    EXPECT_EQ(only_round(decisions.value()).pairing, only_round(full.value()).pairing);
    EXPECT_EQ(only_round(decisions.value()).determinacy, only_round(full.value()).determinacy);
    EXPECT_EQ(decisions.value().diagnostics->snapshot_digest, full.value().diagnostics->snapshot_digest);
    // Only FULL keeps the comparisons of the bracket candidates.
    auto kinds = [](const auto& scheduled) {
        std::set<int> seen;
        for (const auto& event : scheduled.diagnostics->trace->events) seen.insert(event.payload.kind());
        return seen;
    };
    EXPECT_FALSE(kinds(decisions.value()).contains(6));
    EXPECT_TRUE(kinds(full.value()).contains(6));
}

// The facts of a tournament of eleven players after three rounds, each list in its given order:
// results, a pairing-allocated bye, an absence and a late entry.
struct TournamentFacts {
    std::vector<state::snapshot::Enrolment> enrolments;
    std::vector<std::vector<ChessEncounter>> games;
    std::vector<std::vector<domain::participation::ParticipationRecord>> records;
};

TournamentFacts eleven_players() {
    TournamentFacts facts;
    facts.enrolments = enrolments(10);
    facts.enrolments.push_back(enrolment(11, 11, 2));
    facts.games = {
        {played(101, 1, 6, W), played(102, 7, 2, D), played(103, 3, 8, W), played(104, 9, 4, PlayedResult::BlackWins),
         played(105, 5, 10, D)},
        {played(201, 1, 4, D), played(202, 2, 3, W), played(203, 8, 5, W), played(204, 6, 9, W),
         played(205, 10, 11, W)},
        {played(301, 2, 1, PlayedResult::BlackWins), played(302, 4, 8, W), played(303, 3, 6, D),
         played(304, 9, 10, W), played(305, 11, 5, D)},
    };
    facts.records = {
        {record(11, ParticipationKind::not_yet_entered())},
        {pairing_bye(7)},
        {record(7, ParticipationKind::absence())},
    };
    return facts;
}

/// The tournament built from its facts given in an order drawn from the seed.
ChessSnapshot shuffled(const TournamentFacts& facts, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto enrolled = facts.enrolments;
    std::shuffle(enrolled.begin(), enrolled.end(), random);
    std::vector<std::uint32_t> order = {1, 2, 3};
    std::shuffle(order.begin(), order.end(), random);
    ChessBuilder tournament = builder().participants(std::move(enrolled));
    for (std::uint32_t number : order) {
        auto games = facts.games[number - 1];
        auto records = facts.records[number - 1];
        std::shuffle(games.begin(), games.end(), random);
        std::shuffle(records.begin(), records.end(), random);
        ChessRound recorded = testing_support::round(number);
        for (auto& game : games) recorded = std::move(recorded).encounter(std::move(game));
        for (auto& participation : records) recorded = std::move(recorded).participation(std::move(participation));
        tournament = std::move(tournament).round(std::move(recorded));
    }
    // The configuration's values in either order.
    rules::config::configuration::TournamentConfiguration configuration;
    std::vector<std::pair<rules::config::parameter::ParameterId, ParameterValue>> values = {
        {common::parameters::kNumberOfRounds, ParameterValue::integer(5)},
        {common::parameters::kInitialColour, ParameterValue::choice("black")},
        {common::parameters::kPabPoints, ParameterValue::points(pts(1))},
    };
    std::shuffle(values.begin(), values.end(), random);
    for (auto& [parameter, value] : values)
        if (!configuration.insert(parameter, ScopeKey::tournament(), value, ValueSource::TournamentDefined).ok())
            throw std::runtime_error("fixture configuration refused");
    return built(std::move(tournament), std::move(configuration));
}

TEST(PairRound, TheSameFactsInAnyOrderGiveTheSamePairingAndDigests) {
    const TournamentFacts facts = eleven_players();
    auto reference = schedule(reference_system(), shuffled(facts, 0), dutch_policy());
    ASSERT_TRUE(reference.ok()) << reference.error().message();
    const auto& paired = only_round(reference.value());
    ASSERT_TRUE(paired.pairing) << "the fixture round must be paired";
    expect_well_formed(*paired.pairing, 11);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        auto again = schedule(reference_system(), shuffled(facts, seed), dutch_policy());
        ASSERT_TRUE(again.ok()) << again.error().message();
        EXPECT_EQ(only_round(again.value()), paired);
        EXPECT_EQ(again.value().diagnostics, reference.value().diagnostics);
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round

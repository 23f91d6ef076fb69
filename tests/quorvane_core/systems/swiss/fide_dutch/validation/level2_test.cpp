#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/validation_support.hpp"
#include "quorvane_core/validation/findings_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level2 {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using domain::participation::ParticipationKind;
using domain::points::Points;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

constexpr PlayedResult W = PlayedResult::WhiteWins;
constexpr PlayedResult D = PlayedResult::Draw;

ParticipationRecord bye(std::uint64_t participant, Points points = pts(1)) {
    return record(participant, ParticipationKind::pairing_allocated_bye(), points);
}
ParticipationRecord absence(std::uint64_t participant) { return record(participant, ParticipationKind::absence()); }

/// Two players who met in round 1: round 2 cannot be paired.
ChessSnapshot met_already() { return snapshot_of(builder().participants(enrolments(2)).round(games(1, {{1, 2, D}}))); }

/// Five players after round 1: 1-2, 3-4, and the bye to 5.
ChessSnapshot bye_given() {
    return snapshot_of(builder().participants(enrolments(5)).round(games(1, {{1, 2, D}, {3, 4, D}}, {pairing_bye(5)})));
}

/// Four players after two rounds in which 1 and 3 had White twice and 2 and 4 Black twice, each
/// against both others: round 3 has only the pairs 1-3 and 2-4, both of one absolute colour.
ChessSnapshot same_absolute_preferences() {
    return snapshot_of(builder()
                           .participants(enrolments(4))
                           .round(games(1, {{1, 2, D}, {3, 4, D}}))
                           .round(games(2, {{1, 4, D}, {3, 2, D}})));
}

/// Four players after two rounds: 1 had White twice (absolute Black), 4 Black twice (absolute
/// White), 2 Black then White, 3 White then Black. Round 3 can pair only 1-3 and 2-4. With
/// `rounds` 3, round 3 is the last and 1, who won both games, is a topscorer.
ChessSnapshot colour_histories(std::int64_t rounds) {
    const PlayedResult first = rounds == 3 ? W : D;
    return snapshot_of(builder()
                           .participants(enrolments(4))
                           .round(games(1, {{1, 2, first}, {3, 4, D}}))
                           .round(games(2, {{1, 4, first}, {2, 3, D}})),
                       {rounds, "white", std::nullopt});
}

struct FindingsCase {
    const char* name;
    std::function<ChessSnapshot()> snapshot;
    std::function<ChessProposal()> proposal;
    /// Compared with the engine's own pairing of the round.
    bool with_engine;
    std::vector<std::string> findings;
    bool quality;
};
void PrintTo(const FindingsCase& c, std::ostream* os) { *os << c.name; }

const FindingsCase kCases[] = {
    {"EnginesOwnPairing", [] { return second_round(); }, [] { return proposal_of(engine_pairing(second_round())); },
     true, {}, true},
    // The rematch is an error of its own; the round's infeasibility is reported beside it.
    {"NoPairingOfTheRound", met_already, [] { return proposal(2, {{2, 1}}); }, false,
     {"L2 DUT_VAL_C1_REMATCH error p1 p2 e201 C.04.3/2.1.1", "L2 DUT_VAL_NO_FIDE_PAIRING error r2 C.04.3/1.9.3"},
     false},
    {"ByeAgain", bye_given, [] { return proposal(2, {{4, 1}, {2, 3}}, {bye(5)}); }, false,
     {"L2 DUT_VAL_C2_PAB_NOT_ELIGIBLE error p5 C.04.3/2.1.2"}, false},
    // Errors do not stop the other checks: both boards also break the colour rules.
    {"SameAbsolutePreference", same_absolute_preferences, [] { return proposal(3, {{1, 3}, {4, 2}}); }, false,
     {"L2 DUT_VAL_C3_SAME_ABSOLUTE_PREFERENCE error p1 p3 e301 C.04.3/2.1.3",
      "L2 DUT_VAL_C3_SAME_ABSOLUTE_PREFERENCE error p2 p4 e302 C.04.3/2.1.3",
      "L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p1 p3 e301 C.04.3/5.2.4",
      "L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p2 p4 e302 C.04.3/5.2.4",
      "L2 DUT_VAL_COLOUR_DIFFERENCE_BEYOND_TWO warning p1 e301 C.04.1/6",
      "L2 DUT_VAL_COLOUR_DIFFERENCE_BEYOND_TWO warning p2 e302 C.04.1/6",
      "L2 DUT_VAL_NO_FIDE_PAIRING error r3 C.04.3/1.9.3",
      "L2 DUT_VAL_SAME_COLOUR_THREE_TIMES warning p1 e301 C.04.1/7",
      "L2 DUT_VAL_SAME_COLOUR_THREE_TIMES warning p2 e302 C.04.1/7"},
     false},
    {"OddPlayersWithoutBye", [] { return first_round(5); }, [] { return proposal(1, {{1, 3}, {4, 2}}); }, false,
     {"L2 DUT_VAL_PLAYER_NOT_PAIRED error p5 C.04.3/1.9.1"}, false},
    // Player 5 is absent: four players, so no bye, and this one carries half a point.
    {"ByeNotRequired", [] { return first_round(5); },
     [] { return proposal(1, {{1, 3}}, {bye(2, pts(1, 2)), absence(5)}); }, false,
     {"L2 DUT_VAL_PAB_NOT_REQUIRED error p2 C.04.1/3", "L2 DUT_VAL_PAB_POINTS error p2 C.04.1/3",
      "L2 DUT_VAL_PLAYER_NOT_PAIRED error p4 C.04.3/1.9.1"},
     false},
    // 4 wants White and 1 Black: C.04.3 Art. 5.2.1 grants both. Colour warnings alone keep the
    // quality report.
    {"BothPreferencesRefused", [] { return second_round(); },
     [] { return proposal(2, {{1, 4}, {2, 3}, {8, 5}, {6, 7}}); }, false,
     {"L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p1 p4 e201 C.04.3/5.2.1"}, true},
    // Nobody has a colour yet: the higher-ranked 1, of odd pairing number, gets the initial colour.
    {"InitialColourRefused", [] { return first_round(4); }, [] { return proposal(1, {{3, 1}, {4, 2}}); }, false,
     {"L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p1 p3 e101 C.04.3/5.2.5"}, true},
    {"InitialColourUnset", [] { return first_round(4, {5, std::nullopt, std::nullopt}); },
     [] { return proposal(1, {{3, 1}, {2, 4}}); }, false,
     {"L2 DUT_VAL_COLOURS_UNDECIDED warning p1 p3 e101 C.04.3/5.2.5",
      "L2 DUT_VAL_COLOURS_UNDECIDED warning p2 p4 e102 C.04.3/5.2.5"},
     true},
    // White a third time for 1, his colour difference going to +3 (C.04.1 Art. 6 and 7).
    {"DeviationBeyondTheBasicRules", [] { return colour_histories(5); }, [] { return proposal(3, {{1, 3}, {4, 2}}); },
     false,
     {"L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p1 p3 e301 C.04.3/5.2.1",
      "L2 DUT_VAL_COLOUR_DIFFERENCE_BEYOND_TWO warning p1 e301 C.04.1/6",
      "L2 DUT_VAL_SAME_COLOUR_THREE_TIMES warning p1 e301 C.04.1/7"},
     true},
    {"DeviationForATopscorer", [] { return colour_histories(3); }, [] { return proposal(3, {{1, 3}, {4, 2}}); }, false,
     {"L2 DUT_VAL_COLOURS_NOT_ARTICLE_5 warning p1 p3 e301 C.04.3/5.2.1"}, true},
    // Nobody of the top score group plays another: four downfloaters where the engine has none.
    {"WorseThanTheEngine", [] { return second_round(); },
     [] { return proposal(2, {{4, 1}, {2, 3}, {8, 5}, {6, 7}}); }, true,
     {"L2 DUT_VAL_QUALITY_BELOW_ENGINE warning p1 p3 p5 p7 r2 C.04.3/2.4.1"}, true},
    // A level-1 finding suppresses level 2, however many rules the proposal breaks.
    {"Level1First", met_already, [] { return proposal(2, {{2, 1}}, {absence(1)}); }, false,
     {"L1 VAL_PARTICIPANT_REPEATED error p1 e201"}, false},
};

class Level2Findings : public ::testing::TestWithParam<FindingsCase> {};

TEST_P(Level2Findings, AreCollectedAndSuppressedByLevel) {
    const FindingsCase& c = GetParam();
    const ChessSnapshot snapshot = c.snapshot();
    std::optional<RoundPairing> engine;
    if (c.with_engine) engine = engine_pairing(snapshot);
    auto report = check_level2(snapshot, c.proposal(), engine ? &*engine : nullptr);
    ASSERT_TRUE(report.ok()) << report.error().message();
    EXPECT_EQ(described(report.value().validation), c.findings);
    ASSERT_EQ(report.value().quality.has_value(), c.quality);
    if (c.quality) {
        EXPECT_EQ(report.value().quality->engine.has_value(), c.with_engine);
    }
}
INSTANTIATE_TEST_SUITE_P(Proposals, Level2Findings, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// The configuration of the default test tournament with one more value stored past the schema.
ChessSnapshot with_stored(ChessBuilder facts, rules::config::parameter::ParameterId parameter, ParameterValue value,
                          const SwissSettings& settings = {}) {
    auto configuration = swiss_configuration(settings);
    if (!configuration.insert(parameter, ScopeKey::tournament(), std::move(value), ValueSource::TournamentDefined).ok())
        throw std::runtime_error("fixture configuration refused");
    auto snapshot = std::move(facts).configuration(std::move(configuration)).build();
    if (!snapshot.ok()) throw std::runtime_error(snapshot.error().display());
    return std::move(snapshot).value();
}

struct FailureCase {
    const char* name;
    std::function<ChessSnapshot()> snapshot;
    std::function<ChessProposal()> proposal;
    std::function<std::optional<RoundPairing>()> engine;
    std::string_view code;
    bool defect;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::optional<RoundPairing> no_engine() { return std::nullopt; }

const FailureCase kFailures[] = {
    {"RoundAfterTheLast",
     [] { return snapshot_of(builder().participants(enrolments(2)).round(games(1, {{1, 2, D}})), {1, "white", {}}); },
     [] { return proposal(2, {{2, 1}}); }, no_engine, "SWS_ROUND_BEYOND_DECLARED", false},
    {"NumberOfRoundsMissing", [] { return first_round(2, {std::nullopt, "white", std::nullopt}); },
     [] { return proposal(1, {{1, 2}}); }, no_engine, "SWS_MISSING_PARAMETER", false},
    {"EarlierGameWithoutResult",
     [] { return snapshot_of(builder().participants(enrolments(4)).round(testing_support::round(1).encounter(scheduled(101, 1, 2)))); },
     [] { return proposal(2, {{1, 3}, {2, 4}}); }, no_engine, "SWS_RESULT_MISSING", false},
    {"ByePointsNotPoints",
     [] { return with_stored(builder().participants(enrolments(3)), common::parameters::kPabPoints, ParameterValue::integer(1)); },
     [] { return proposal(1, {{1, 2}}, {bye(3)}); }, no_engine, "SWS_PARAMETER_TYPE", false},
    {"InitialColourNeitherWhiteNorBlack", [] { return first_round(2, {5, "green", std::nullopt}); },
     [] { return proposal(1, {{1, 2}}); }, no_engine, "SWS_PARAMETER_TYPE", false},
    // The engine's pairing is checked before any finding is made: a rematch is not reported.
    {"EngineOfAnotherRound", [] { return second_round(); }, [] { return proposal(2, {{2, 1}, {4, 3}, {6, 5}, {8, 7}}); },
     [] {
         auto other = engine_pairing(first_round(8));
         return std::optional<RoundPairing>(other);
     },
     "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS", true},
    {"EngineLeavesAPlayerOut", [] { return second_round(); }, [] { return proposal_of(engine_pairing(second_round())); },
     [] {
         auto engine = engine_pairing(second_round());
         engine.boards.pop_back();
         return std::optional<RoundPairing>(engine);
     },
     "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS", true},
    {"EngineNamesAPlayerTwice", [] { return second_round(); }, [] { return proposal_of(engine_pairing(second_round())); },
     [] {
         auto engine = engine_pairing(second_round());
         engine.boards.back().black = engine.boards.front().white;
         return std::optional<RoundPairing>(engine);
     },
     "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS", true},
};

class Level2Failures : public ::testing::TestWithParam<FailureCase> {};

// A proposal that cannot be judged at all fails, classified as the round driver classifies a
// round it cannot pair: the tournament's data and configuration are invalid input, the engine's
// contradictions a defect.
TEST_P(Level2Failures, AreClassifiedByWhoseFaultTheyAre) {
    const FailureCase& c = GetParam();
    const auto engine = c.engine();
    auto report = check_level2(c.snapshot(), c.proposal(), engine ? &*engine : nullptr);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().code(), c.code) << report.error().message();
    EXPECT_EQ(std::holds_alternative<error::EngineDefect>(report.error().which()), c.defect);
}
INSTANTIATE_TEST_SUITE_P(Proposals, Level2Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Level2Colours, ReadTheInitialColourOnlyForABoardThatNeedsIt) {
    // In round 2 every pair has a colour rule before Art. 5.2.5, so a broken initial colour is
    // never read.
    const ChessSnapshot snapshot =
        snapshot_of(builder().participants(enrolments(4)).round(games(1, {{1, 2, W}, {3, 4, W}})), {5, "green", {}});
    auto report = check_level2(snapshot, proposal(2, {{4, 1}, {2, 3}}), nullptr);
    ASSERT_TRUE(report.ok()) << report.error().message();
    EXPECT_TRUE(report.value().validation.findings().empty());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level2

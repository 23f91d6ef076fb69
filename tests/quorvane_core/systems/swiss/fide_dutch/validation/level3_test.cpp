/*
 * Checks the verdict on whether a proposed round is the very pairing the FIDE Dutch rules select.
 * A proposal and the engine's pairing are judged together: an invalid proposal keeps its level-2
 * report, a valid one either matches the engine or diverges at a first point, in a bracket or in a
 * board's colours. The tests pin that point, its article and players, the finding it adds, and the
 * initial colour a matching proposal may imply. Others cover input that cannot be judged and an
 * engine pairing that the rules contradict. Fixtures compute the engine's pairing first and derive
 * altered proposals from it.
 */
#include "quorvane_core/systems/swiss/fide_dutch/validation/level3.hpp"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/validation_support.hpp"
#include "quorvane_core/validation/findings_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level3 {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using domain::participation::ParticipationKind;
using round::boards::RoundBoard;

// Five rounds and no configured initial colour, which lets the boards of round 1 imply one.
const SwissSettings kInitialColourUnset{5, std::nullopt, std::nullopt};

// For proposals that must be judged: a failure becomes an exception, since this function returns a
// value and cannot use ASSERT. Tests that expect a failure call check_level3 directly.
Level3Report judged(const ChessSnapshot& snapshot, const ChessProposal& proposal, const RoundPairing& engine) {
    auto report = check_level3(snapshot, proposal, engine);
    if (!report.ok()) throw std::runtime_error(report.error().message());
    return std::move(report).value();
}

// Lets the engine pair the snapshot itself and gives the proposal the engine's round number, so
// that only the boards can differ.
Level3Report judged(const ChessSnapshot& snapshot, const std::vector<Seats>& boards) {
    const RoundPairing engine = engine_pairing(snapshot);
    return judged(snapshot, proposal(engine.round.value(), boards), engine);
}

// The result refers into the report, so the report must be a named object that outlives it. A
// proposal that does not diverge throws instead of giving a null pointer.
const Divergence& divergence_of(const Level3Report& report) {
    const auto* diverges = std::get_if<Verdict::Diverges>(&report.verdict.which());
    if (diverges == nullptr) throw std::runtime_error("the proposal does not diverge");
    return diverges->divergence;
}

/// The engine's boards with the colours of board `index` (from 0) swapped.
std::vector<Seats> with_colours_swapped(const RoundPairing& engine, std::size_t index) {
    // A wrong index throws through at() rather than swapping seats outside the list.
    std::vector<Seats> boards = seats_of(proposal_of(engine));
    std::swap(boards.at(index).white, boards.at(index).black);
    return boards;
}

/// A pairing handed in as the engine's: the boards in the order given, the rest of `real`.
RoundPairing with_boards(RoundPairing real, const std::vector<Seats>& boards) {
    // The parameter is a copy, so the caller's pairing keeps its boards. Fields other than the
    // boards stay as they were.
    real.boards.clear();
    // Boards are numbered from 1 by the size reached so far, and each is marked as decided by the
    // initial colour, whatever rule the real board had.
    for (const Seats& board : boards)
        real.boards.push_back({pid(board.white), pid(board.black), static_cast<std::uint32_t>(real.boards.size() + 1),
                               ColourRule::InitialColour});
    return real;
}

TEST(Level3, TheEnginesOwnPairingIsTheFideDutchPairingInAnyBoardOrder) {
    const ChessSnapshot snapshot = second_round();
    const RoundPairing engine = engine_pairing(snapshot);
    std::vector<Seats> boards = seats_of(proposal_of(engine));
    // Board order is changed but not pairs or colours, so the verdict must still be a full match.
    std::reverse(boards.begin(), boards.end());
    const ChessProposal reversed = proposal(2, boards);
    const Level3Report report = judged(snapshot, reversed, engine);
    EXPECT_EQ(report.verdict, Verdict(Verdict::FideDutchPairing{}));
    EXPECT_TRUE(report.validation.findings().empty());
    ASSERT_TRUE(report.quality);
    EXPECT_EQ(report.quality->comparison, quality::QualityComparison(quality::QualityComparison::Identical{}));
    // In round 2 the colours follow from the players' histories, so no initial colour can be
    // inferred from them.
    EXPECT_EQ(report.implied_initial_colour, std::nullopt);
}

// The first proposal repeats pairs from round 1; the second has the engine's own boards under
// round 3 instead of 2. Both must stop at level 2.
TEST(Level3, AnInvalidProposalKeepsLevel2sReport) {
    const ChessSnapshot snapshot = second_round();
    const RoundPairing engine = engine_pairing(snapshot);
    for (const ChessProposal& invalid : {proposal(2, {{2, 1}, {4, 3}, {6, 5}, {8, 7}}),
                                         proposal(3, seats_of(proposal_of(engine)))}) {
        auto level2 = level2::check_level2(snapshot, invalid, &engine);
        ASSERT_TRUE(level2.ok());
        const Level3Report report = judged(snapshot, invalid, engine);
        EXPECT_EQ(report.verdict, Verdict(Verdict::Invalid{}));
        // Equality with a separate level-2 run shows that no level-3 finding is added to an
        // invalid proposal.
        EXPECT_EQ(report.validation, level2.value().validation);
        EXPECT_NE(report.validation.errors(), 0u);
        EXPECT_EQ(report.quality, std::nullopt);
        EXPECT_EQ(report.implied_initial_colour, std::nullopt);
    }
}

TEST(Level3, ADecidedColourRefusedIsTheFirstSuchBoardInTheEnginesOrder) {
    const ChessSnapshot snapshot = second_round();
    const RoundPairing engine = engine_pairing(snapshot);
    // In round 2 every board's colours are decided before Art. 5.2.5.
    std::vector<Seats> boards = with_colours_swapped(engine, 3);
    // Boards 1 and 3, counted from 0, are now both wrong. After the reversal the proposal lists
    // board 3 first, so a search in the proposal's order would report encounter 201 and not 203.
    std::swap(boards.at(1).white, boards.at(1).black);
    std::reverse(boards.begin(), boards.end());
    const Level3Report report = judged(snapshot, proposal(2, boards), engine);
    const RoundBoard& first = engine.boards.at(1);
    // Guards the fixture: a board left to the initial colour would take the path of implied
    // colours and test something else.
    ASSERT_NE(first.rule, ColourRule::InitialColour);
    // Reversed, the engine's second board is the proposal's third, encounter 203.
    EXPECT_EQ(divergence_of(report), Divergence(Divergence::Colour{eid(203), first.black, first.white, first.rule}));
    const std::string rule = fmt::format("C.04.3/{}", colour::allocation::reference(first.rule).article);
    // The finding names the lower player number first, whoever has White, whereas the divergence
    // above keeps the order White, Black.
    const auto low = std::min(first.white, first.black).value();
    const auto high = std::max(first.white, first.black).value();
    // The level-3 finding sorts after those of level 2, so it is looked up at the end and the
    // earlier ones are left open.
    EXPECT_EQ(described(report.validation).back(),
              fmt::format("L3 DUT_VAL_NOT_FIDE_DUTCH_PAIRING warning p{} p{} e203 r2 {}", low, high, rule));
    EXPECT_EQ(report.implied_initial_colour, std::nullopt);
}

struct InitialColourCase {
    const char* name;
    SwissSettings settings;
    std::vector<Seats> boards;
    /// Empty when the proposal is the FIDE Dutch pairing.
    std::optional<std::uint64_t> diverging_white;
    // Set only when no initial colour is configured and the boards agree on one. It stays empty
    // when a colour is configured or when the boards contradict each other.
    std::optional<Colour> implied;
};
void PrintTo(const InitialColourCase& c, std::ostream* os) { *os << c.name; }

// Round 1 of four players: the engine pairs 1-3 and 2-4, both boards left to the initial colour
// (C.04.3 Art. 5.2.5), which gives the higher-ranked player of odd pairing number the initial
// colour and the one of even number the other.
const InitialColourCase kInitialColours[] = {
    {"UnsetAndWhiteImplied", kInitialColourUnset, {{1, 3}, {4, 2}}, std::nullopt, Colour::White},
    {"UnsetAndBlackImplied", kInitialColourUnset, {{3, 1}, {2, 4}}, std::nullopt, Colour::Black},
    // The first board implies White, the second Black: the second diverges.
    {"UnsetAndTwoColoursImplied", kInitialColourUnset, {{2, 4}, {1, 3}}, 2, std::nullopt},
    {"BlackConfigured", {5, "black", std::nullopt}, {{3, 1}, {2, 4}}, std::nullopt, std::nullopt},
    {"WhiteConfiguredAndRefused", {5, "white", std::nullopt}, {{1, 3}, {2, 4}}, 2, std::nullopt},
};

class Level3InitialColour : public ::testing::TestWithParam<InitialColourCase> {};

// The engine pairs with the same settings as the proposal is judged under, including the cases
// where the initial colour is unset.
TEST_P(Level3InitialColour, IsReadOrImpliedOnlyByTheBoardsThatNeedIt) {
    const InitialColourCase& c = GetParam();
    const ChessSnapshot snapshot = first_round(4, c.settings);
    const Level3Report report = judged(snapshot, c.boards);
    EXPECT_EQ(report.implied_initial_colour, c.implied);
    // Without an expected divergence the verdict must be a full match, and there is no board left
    // to inspect.
    if (!c.diverging_white) {
        EXPECT_EQ(report.verdict, Verdict(Verdict::FideDutchPairing{}));
        return;
    }
    const auto& board = std::get<Divergence::Colour>(divergence_of(report).which());
    // In UnsetAndTwoColoursImplied the engine's first board is 1-3: White for the odd 1 implies
    // White. On 2-4 the even 2 should then have Black but has White, so this board diverges
    // although the proposal lists it first.
    EXPECT_EQ(board.white, pid(*c.diverging_white));
    EXPECT_EQ(board.rule, ColourRule::InitialColour);
    EXPECT_EQ(divergence_of(report).rule(), procedures::decision::RuleReference("C.04.3", "5.2.5"));
}
INSTANTIATE_TEST_SUITE_P(Rounds, Level3InitialColour, ::testing::ValuesIn(kInitialColours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Level3, ABrokenInitialColourIsRefusedOnceTheColoursAreChecked) {
    // Round 2: every board is decided before Art. 5.2.5, yet the colour check reads "green" and
    // refuses it: the tournament's configuration is at fault, needed or not.
    const ChessSnapshot snapshot = snapshot_of(
        builder().participants(enrolments(4)).round(games(1, {{1, 2, PlayedResult::WhiteWins}, {3, 4, PlayedResult::WhiteWins}})),
        {5, "green", std::nullopt});
    const RoundPairing engine = engine_pairing(snapshot);
    // Even the engine's own boards are refused here, because the configured value is read before
    // the boards are found to match.
    auto unneeded = check_level3(snapshot, proposal_of(engine), engine);
    ASSERT_FALSE(unneeded.ok());
    EXPECT_EQ(unneeded.error().code(), "SWS_PARAMETER_TYPE");
    // Invalid input, not an engine defect: the caller has to correct the tournament's data.
    EXPECT_TRUE(std::holds_alternative<error::InvalidInput>(unneeded.error().which()));
    // A proposal whose brackets differ never reaches the colours, so the value is not read.
    EXPECT_TRUE(std::holds_alternative<Verdict::Diverges>(judged(snapshot, {{1, 4}, {3, 2}}).verdict.which()));
    // In round 1 it is needed, and refused alike.
    const ChessSnapshot first = first_round(4, {5, "green", std::nullopt});
    // The engine's pairing comes from the same four players under the default settings, so the
    // broken value enters only through the snapshot being judged.
    auto report = check_level3(first, proposal(1, {{1, 3}, {4, 2}}), engine_pairing(first_round(4)));
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().code(), "SWS_PARAMETER_TYPE");
    EXPECT_TRUE(std::holds_alternative<error::InvalidInput>(report.error().which()));
}

TEST(Level3, AWorseBracketNamesItsCriterionAndTheDifferingPlayers) {
    // Nobody of the top score group plays another: C6 (C.04.3 Art. 2.4.1) decides.
    const Level3Report report = judged(second_round(), {{4, 1}, {2, 3}, {8, 5}, {6, 7}});
    const Divergence& divergence = divergence_of(report);
    // Criteria are indexed from 0: index 0 cites 2.3.1 and index 1 cites 2.4.1. Players 1, 3, 5
    // and 7 each meet one of 2, 4, 6 and 8 in this proposal.
    EXPECT_EQ(divergence, Divergence(Divergence::InBracket{DivergenceReason::Criterion{QualityCriterion::at(1)},
                                                           pids({1, 3, 5, 7})}));
    EXPECT_EQ(divergence.rule(), procedures::decision::RuleReference("C.04.3", "2.4.1"));
    // Both levels report the same fact with the same players and article: level 2 as lower
    // quality, level 3 as the reason why this is not the selected pairing.
    EXPECT_EQ(described(report.validation),
              (std::vector<std::string>{"L2 DUT_VAL_QUALITY_BELOW_ENGINE warning p1 p3 p5 p7 r2 C.04.3/2.4.1",
                                        "L3 DUT_VAL_NOT_FIDE_DUTCH_PAIRING warning p1 p3 p5 p7 r2 C.04.3/2.4.1"}));
}

TEST(Level3, AnEquallyGoodCandidateLaterInTheRuleOrderDiverges) {
    // Round 1: 1-3 and 2-4 is the first candidate, 1-4 and 2-3 the second, equally good.
    const Level3Report report = judged(first_round(4), {{1, 4}, {3, 2}});
    const auto& in_bracket = std::get<Divergence::InBracket>(divergence_of(report).which());
    const auto* later = std::get_if<DivergenceReason::LaterInSequence>(&in_bracket.reason.which());
    ASSERT_NE(later, nullptr);
    // Ordinals count from 0, so the second candidate has ordinal 1. The comparison of positions
    // below must give the same order as the ordinals.
    EXPECT_EQ(later->proposal.ordinal, 1u);
    EXPECT_EQ(later->engine.ordinal, 0u);
    EXPECT_LT(later->engine.position, later->proposal.position);
    // The divergence lists the players pair by pair, 1-4 then 2-3, while the finding below sorts
    // them.
    EXPECT_EQ(in_bracket.participants, pids({1, 4, 2, 3}));
    EXPECT_EQ(divergence_of(report).rule(), procedures::decision::RuleReference("C.04.3", "3.8.1"));
    // The two pairings are equally good, so level 2 finds nothing and the level-3 warning stands
    // alone.
    EXPECT_EQ(described(report.validation),
              std::vector<std::string>{"L3 DUT_VAL_NOT_FIDE_DUTCH_PAIRING warning p1 p2 p3 p4 r1 C.04.3/3.8.1"});
}

// The roles are turned round: the real pairing is the proposal and an inferior one is handed in as
// the engine's. The check must blame the engine instead of reporting a divergence of the proposal.
TEST(Level3, AnEnginePairingTheRulesDoNotSelectIsADefect) {
    struct Case {
        const char* name;
        ChessSnapshot snapshot;
        std::vector<Seats> engine_boards;
    };
    const Case cases[] = {
        // Equally good, and later in the rule order than the proposal (the engine's real pairing).
        {"LaterCandidate", first_round(4), {{1, 4}, {3, 2}}},
        // Worse than the proposal, and no candidate: too few pairs in the top bracket.
        {"WorseAndNoCandidate", second_round(), {{4, 1}, {2, 3}, {8, 5}, {6, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundPairing real = engine_pairing(c.snapshot);
        // The altered pairing keeps the real one's round and other fields, so the boards alone
        // cause the refusal.
        auto report = check_level3(c.snapshot, proposal_of(real), with_boards(real, c.engine_boards));
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(report.error().code(), "DUT_ENGINE_PAIRING_NOT_SELECTED");
        EXPECT_TRUE(std::holds_alternative<error::EngineDefect>(report.error().which()));
    }
}

TEST(Divergence, CitesItsRuleAndNamesItsParticipants) {
    using place::NotACandidate;
    // The players are given as 4, 2 on purpose: participants() must return them in that order,
    // unsorted.
    const auto in_bracket = [](DivergenceReason reason) {
        return Divergence(Divergence::InBracket{std::move(reason), pids({4, 2})});
    };
    struct Case {
        const char* name;
        Divergence divergence;
        std::string_view article;
        std::vector<ParticipantId> participants;
    };
    // Two neighbouring places in one bracket's order, without MDPs or exchange, where only the
    // transposition differs: 3, 4 before 4, 3.
    const Place first{0, position({}, {}, candidates::position::Exchange::none(), {3, 4})};
    const Place second{1, position({}, {}, candidates::position::Exchange::none(), {4, 3})};
    // Divergences are built by hand, so each reason's article is checked without a round that
    // would produce it. For colours the participants are White then Black, here 3 and 1;
    // LaterInSequence takes the proposal's place first and the engine's second.
    const Case cases[] = {
        {"Colour", Divergence::Colour{eid(9), pid(3), pid(1), ColourRule::Alternation}, "5.2.3", pids({3, 1})},
        {"Criterion", in_bracket(DivergenceReason::Criterion{QualityCriterion::at(0)}), "2.3.1", pids({4, 2})},
        {"MdpsTogether",
         in_bracket(DivergenceReason::NotACandidate{NotACandidate::MdpsPairedTogether{pid(1), pid(2)}}), "3.3.3",
         pids({4, 2})},
        {"PairCount", in_bracket(DivergenceReason::NotACandidate{NotACandidate::PairCount{1, 2}}), "3.1.2", pids({4, 2})},
        {"MdpPairCount", in_bracket(DivergenceReason::NotACandidate{NotACandidate::MdpPairCount{0, 1}}), "3.1.3",
         pids({4, 2})},
        {"LimboScores", in_bracket(DivergenceReason::NotACandidate{NotACandidate::LimboScores{}}), "4.4.1", pids({4, 2})},
        {"LaterInSequence", in_bracket(DivergenceReason::LaterInSequence{second, first}), "3.8.1", pids({4, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.divergence.rule(), procedures::decision::RuleReference("C.04.3", c.article));
        EXPECT_EQ(c.divergence.participants(), c.participants);
    }
}

// The report does not depend on the order in which the proposal lists its boards, nor on the
// order of each board's seats: the findings are sorted and without repeats, and the first
// divergence is found in the engine's order.
TEST(Level3Property, TheReportIsTheSameWhateverTheOrderOfTheBoards) {
    const ChessSnapshot snapshot = second_round();
    const RoundPairing engine = engine_pairing(snapshot);
    // The proposals range from a full match and a single colour swap to lower quality and repeated
    // games, so that the property is tried on different verdicts.
    const std::vector<std::vector<Seats>> proposals = {
        seats_of(proposal_of(engine)),
        with_colours_swapped(engine, 0),
        {{4, 1}, {2, 3}, {8, 5}, {6, 7}},
        {{1, 4}, {2, 3}, {5, 8}, {7, 6}},
        {{1, 3}, {5, 7}, {2, 4}, {6, 8}},
        {{2, 1}, {3, 4}, {6, 5}, {8, 7}},
    };
    // A fixed seed makes a failing shuffle come back on the next run.
    std::mt19937_64 random(17);
    for (std::size_t p = 0; p < proposals.size(); ++p) {
        SCOPED_TRACE(p);
        const ChessProposal ordered = proposal(2, proposals[p]);
        const Level3Report expected = judged(snapshot, ordered, engine);
        for (int shuffle = 0; shuffle < 8; ++shuffle) {
            // Each round starts again from the ordered proposal. Encounters are shuffled whole, so
            // a board keeps its number and the findings that cite it can be compared exactly.
            ChessProposal shuffled = ordered;
            std::shuffle(shuffled.encounters.begin(), shuffled.encounters.end(), random);
            // About half of the boards also have their two seat entries exchanged. The report must
            // not change, so a seat's place in the array may not decide who has White.
            for (auto& encounter : shuffled.encounters)
                if (random() % 2) std::swap(encounter.seats[0], encounter.seats[1]);
            EXPECT_EQ(judged(snapshot, shuffled, engine), expected);
        }
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level3

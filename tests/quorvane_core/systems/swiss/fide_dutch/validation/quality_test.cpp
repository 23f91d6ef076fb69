#include "quorvane_core/systems/swiss/fide_dutch/validation/quality.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/validation_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::quality {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using evaluation::measure::CriterionMeasure;

constexpr PlayedResult W = PlayedResult::WhiteWins;
constexpr PlayedResult D = PlayedResult::Draw;

/// What the brackets of a round are judged against, kept in one place: the compatibility
/// borrows the facts.
struct Round {
    explicit Round(const ChessSnapshot& snapshot, const std::set<ParticipantId>& absent = {}) {
        auto read = level2::facts_of(snapshot, snapshot.next_round().value(), absent);
        if (!read.ok()) throw std::runtime_error(read.error().message());
        inputs = std::make_unique<level2::RoundInputs>(std::move(read).value());
        auto strict = level2::strict_compatibility(*inputs);
        if (!strict.ok()) throw std::runtime_error(strict.error().message());
        compatibility = std::make_unique<PairCompatibility>(std::move(strict).value());
        groups = ScoreGroups::of(inputs->facts);
    }

    std::vector<BracketQuality> brackets_of(const std::vector<Seats>& boards) const {
        std::vector<ParticipantPair> pairs;
        for (const Seats& board : boards) pairs.emplace_back(pid(board.white), pid(board.black));
        auto rebuilt = brackets(*compatibility, groups, pairs);
        if (!rebuilt.ok()) throw std::runtime_error(rebuilt.error().message());
        return std::move(rebuilt).value();
    }

    std::unique_ptr<level2::RoundInputs> inputs;
    std::unique_ptr<PairCompatibility> compatibility;
    ScoreGroups groups;
};

std::vector<ParticipantPair> pairs(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& raw) {
    std::vector<ParticipantPair> result;
    for (const auto& [a, b] : raw) result.emplace_back(pid(a), pid(b));
    return result;
}

/// Six players after round 1 (1 beat 2, 3 and 4 drew, 5 beat 6): the score groups {1, 5},
/// {3, 4} and {2, 6}.
ChessSnapshot three_groups() {
    return snapshot_of(builder().participants(enrolments(6)).round(games(1, {{1, 2, W}, {3, 4, D}, {5, 6, W}})));
}

TEST(Brackets, APairAcrossTwoGroupsFallsIntoTheLowerOnesBracket) {
    const Round round(three_groups());
    // 1 meets 6 two score groups down; 5 meets 3 one group down, and 4 floats to meet 2.
    const auto rebuilt = round.brackets_of({{6, 1}, {5, 3}, {4, 2}});
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[0].bracket, 1u);
    EXPECT_EQ(rebuilt[0].score, pts(1));
    EXPECT_EQ(rebuilt[0].pairs, pairs({}));
    EXPECT_EQ(rebuilt[0].downfloaters, pids({1, 5}));
    EXPECT_EQ(rebuilt[1].pairs, pairs({{5, 3}}));
    EXPECT_EQ(rebuilt[1].downfloaters, pids({1, 4}));
    // Higher-ranked first, whatever the colours: 1 and 4 moved down, 1 ranks first.
    EXPECT_EQ(rebuilt[2].pairs, pairs({{1, 6}, {4, 2}}));
    EXPECT_TRUE(rebuilt[2].downfloaters.empty());
    EXPECT_EQ(rebuilt[2].score, pts(0));
    for (const BracketQuality& bracket : rebuilt) EXPECT_EQ(bracket.measures.size(), 17u);
    // Two downfloaters where the bracket could pair both (C6).
    EXPECT_EQ(rebuilt[0].measures[1], CriterionMeasure::count(2));
}

TEST(Brackets, DoNotDependOnColoursOrBoardOrder) {
    const Round round(three_groups());
    EXPECT_EQ(round.brackets_of({{6, 1}, {5, 3}, {4, 2}}), round.brackets_of({{2, 4}, {1, 6}, {3, 5}}));
}

TEST(Brackets, TheByesHolderFloatsOutOfTheLastBracket) {
    const Round round(first_round(5));
    const auto rebuilt = round.brackets_of({{1, 3}, {4, 2}});
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].downfloaters, pids({5}));
}

TEST(Brackets, RefuseABracketWhosePairsBreakAnAbsoluteCriterion) {
    // 1 floats into the bracket of 2, whom he met in round 1 (C1).
    const Round round(second_round());
    auto refused = brackets(*round.compatibility, round.groups, pairs({{2, 1}}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), fide_dutch::error::DutchError(fide_dutch::error::NoAcceptableCandidate{2}));
}

TEST(Compare, DecidesAtTheFirstBracketWhosePairsDiffer) {
    const Round round(three_groups());
    // 3 and 4 met in round 1, so the engine floats them both.
    const auto engine = round.brackets_of({{1, 5}, {3, 6}, {4, 2}});
    const auto floated = round.brackets_of({{6, 1}, {5, 3}, {4, 2}});
    EXPECT_EQ(compare(engine, engine), QualityComparison(QualityComparison::Identical{}));
    // The other colours are the same pairs.
    EXPECT_EQ(compare(round.brackets_of({{5, 1}, {6, 3}, {2, 4}}), engine),
              QualityComparison(QualityComparison::Identical{}));
    EXPECT_EQ(compare(floated, engine),
              QualityComparison(QualityComparison::Decided{1, evaluation::criterion::CriterionId("c6"), true}));
    EXPECT_EQ(compare(engine, floated),
              QualityComparison(QualityComparison::Decided{1, evaluation::criterion::CriterionId("c6"), false}));
    EXPECT_EQ(compare(floated, engine).bracket(), 1u);
    EXPECT_EQ(compare(engine, engine).bracket(), std::nullopt);
}

TEST(Compare, EqualMeasuresInTheFirstDifferingBracketDecideNothing) {
    const Round round(first_round(4));
    EXPECT_EQ(compare(round.brackets_of({{1, 4}, {3, 2}}), round.brackets_of({{1, 3}, {4, 2}})),
              QualityComparison(QualityComparison::EqualQuality{1}));
}

TEST(Compare, NeverLooksPastTheFirstBracketWhosePairsDiffer) {
    // 1, 3, 5 and 7 all want Black: every pairing of the top bracket is as good as another.
    const Round round(second_round());
    const auto engine = round.brackets_of({{5, 1}, {7, 3}, {2, 4}, {6, 8}});
    auto proposal = round.brackets_of({{7, 1}, {5, 3}, {2, 4}, {6, 8}});
    ASSERT_EQ(proposal.size(), 2u);
    EXPECT_EQ(compare(proposal, engine), QualityComparison(QualityComparison::EqualQuality{1}));
    // The next bracket follows from other downfloaters in general; however much worse it is,
    // the first differing bracket alone decides.
    proposal[1].pairs = pairs({{2, 6}, {4, 8}});
    proposal[1].measures[1] = CriterionMeasure::count(4);
    EXPECT_EQ(compare(proposal, engine), QualityComparison(QualityComparison::EqualQuality{1}));
}

TEST(Compare, MeasuresOfAnotherKindAreADefectThatNamesItsInvariant) {
    const Round round(first_round(4));
    const auto engine = round.brackets_of({{1, 3}, {4, 2}});
    auto proposal = round.brackets_of({{1, 4}, {3, 2}});
    proposal[0].measures[0] = CriterionMeasure::boolean(false);
    try {
        (void)compare(proposal, engine);
        ADD_FAILURE() << "no defect";
    } catch (const Defect& defect) {
        EXPECT_STREQ(defect.what(), "two measure vectors of C5 \u2013 C21 of the same kinds");
    }
}

TEST(DifferingPlayers, AreThoseWhosePartnerIsNotTheEngines) {
    const Round round(three_groups());
    const auto engine = round.brackets_of({{1, 5}, {3, 6}, {4, 2}});
    const auto floated = round.brackets_of({{6, 1}, {5, 3}, {4, 2}});
    // Unpaired in the proposal's bracket, paired in the engine's.
    EXPECT_EQ(differing_players(floated[0], engine[0]), pids({1, 5}));
    // 5 and 3 paired where the engine pairs nobody; 1 and 4 unpaired in both.
    EXPECT_EQ(differing_players(floated[1], engine[1]), pids({5, 3}));
    EXPECT_TRUE(differing_players(engine[1], engine[1]).empty());
    // Only the players whose partner changed: 1 and 4 keep theirs.
    const Round six(first_round(6));
    EXPECT_EQ(differing_players(six.brackets_of({{1, 4}, {5, 2}, {3, 6}})[0], six.brackets_of({{1, 4}, {2, 6}, {5, 3}})[0]),
              pids({2, 5, 3, 6}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::quality

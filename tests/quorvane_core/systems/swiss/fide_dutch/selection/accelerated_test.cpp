/*
 * Checks that the accelerated bracket search keeps the same candidate as the reference walk, which
 * serves as the oracle. Small hand-written brackets pin down the kept position, the trace events,
 * the fall back to the walk, the weight bound and single steps of the descent; seeded random
 * brackets and simulated tournaments then compare both selectors on many more inputs. Player rows
 * usually become a TableRound, then a TableBracket whose context goes to a selector or, through a
 * Board, to a Descent. Each stage is built from the one before, so the tests keep the earlier
 * objects alive in local variables.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection/accelerated.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/floating_round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"
#include "simulator/simulation.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated {
namespace {

using namespace testing_support;
using brackets::parameters::BracketParameters;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::CandidateReported;
using diagnostics::trace::payload::CandidatesSkipped;
using diagnostics::trace::payload::CriterionMeasured;
using diagnostics::trace::payload::SkippedAfterSelected;
using diagnostics::trace::payload::SkippedBeforeSelected;
using diagnostics::trace::sink::InMemoryTrace;
using reference::select_reference;

// Both selectors run under this same context, so their recorded events can be compared for
// equality.
TraceContext round_context() { return TraceContext::of_round(rnd(4)); }

// Holds the events by value, so they can be read after the sink inside select() is gone.
struct Selected {
    Result<BracketSelection, DutchError> selection;
    std::vector<diagnostics::trace::event::TraceEvent> events;
};
// Gives each run a sink of its own, so the events of two selectors never mix. The events are taken
// after the selector has returned, when the record is complete.
Selected select(BracketSelector selector, const BracketContext& context, TraceLevel level = TraceLevel::Full) {
    InMemoryTrace sink(std::nullopt, level);
    auto selection = selector(context, sink, round_context());
    return {std::move(selection), sink.events()};
}

// Picks the payloads of one type out of the mixed event list. std::get_if gives null for every
// other alternative, so those events are passed over, and the recorded order is kept for
// comparison with an expected list.
template <class P>
std::vector<P> payloads(const Selected& selected) {
    std::vector<P> found;
    for (const auto& event : selected.events)
        if (const auto* payload = std::get_if<P>(&event.payload.which())) found.push_back(*payload);
    return found;
}

// Throws when nothing is kept or when several candidates are, so no caller compares an arbitrary
// one. The reference points into the selection, which must live at least as long as the reference
// is used.
const SelectedCandidate& only_kept(const BracketSelection& selection) {
    if (!selection.kept || selection.kept->candidates().size() != 1) throw Defect("exactly one candidate is kept");
    return selection.kept->candidates().front();
}

// Two layers can be empty: the Result may carry an error, and its value may hold no board. Both
// throw, so a test that needs a board stops here. The board is returned by value because built
// ends with this function.
Board board_of(const BracketContext& context) {
    auto built = Board::build(context);
    if (!built.ok() || !built.value()) throw Defect("no board");
    return *built.value();
}

// ---- Selections the search accepts, with the trace events that stand for the walk.

struct AcceptedCase {
    // Becomes part of the test's name through the lambda at the instantiation, so it has to be
    // unique within the table.
    const char* name;
    std::vector<PlayerRow> rows;
    // Zero-based place of the kept candidate in the bracket's sequence, and so also the number of
    // candidates skipped before it.
    std::uint64_t position;
    SelectionKind kind;
    RawPairs pairs;
    /// The "after" event's first and count; none when it is not emitted.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> after;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes, so it must stay in the namespace of the type.
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

// One letter per player steers the preferences: a player with "W" prefers Black and one with "B"
// prefers White.
std::vector<PlayerRow> one_point(const char* c1, const char* c2, const char* c3, const char* c4) {
    return {row(1, pts(1), c1), row(2, pts(1), c2), row(3, pts(1), c3), row(4, pts(1), c4)};
}

const AcceptedCase kAccepted[] = {
    // Nobody has played: the first candidate is perfect.
    {"PerfectFirst", plain_rows(1, 4), 0, SelectionKind::Perfect, {{1, 3}, {2, 4}}, std::nullopt},
    // Crossed preferences: the second candidate 1-4, 2-3 satisfies everybody.
    {"PerfectSecond", one_point("B", "W", "B", "W"), 1, SelectionKind::Perfect, {{1, 4}, {2, 3}}, std::nullopt},
    // Everybody prefers Black: all three candidates disappoint two players; the first is kept
    // and the two after it are not walked.
    {"BestFirstOfThree", one_point("W", "W", "W", "W"), 0, SelectionKind::Best, {{1, 3}, {2, 4}},
     std::pair<std::uint64_t, std::uint64_t>{1, 2}},
    // Two players only: the one candidate is not perfect (both prefer Black) and is the last.
    {"BestAndLast", {row(1, pts(1), "W"), row(2, pts(1), "W")}, 0, SelectionKind::Best, {{1, 2}}, std::nullopt},
};

class AcceptedSelection : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedSelection, KeepsOneJudgedCandidateAndTracesItsPlace) {
    const AcceptedCase& c = GetParam();
    const TableRound round(c.rows);
    // The index counts score groups from 0, while the trace events checked below name the same
    // group as number 1.
    const TableBracket bracket(round, 0);
    const Selected selected = select(select_accelerated, bracket.context);
    ASSERT_TRUE(selected.selection.ok()) << selected.selection.error().message();
    const BracketSelection& selection = selected.selection.value();
    // The search has one candidate judged and no other, so it reports 1 walked whatever the
    // position. PerfectSecond gives 1 as well, although its candidate stands at position 1, behind
    // another.
    EXPECT_EQ(selection.walked, 1u);
    EXPECT_EQ(selection.rejected, Rejections{});
    const SelectedCandidate& kept = only_kept(selection);
    EXPECT_EQ(kept.position(), c.position);
    EXPECT_EQ(kept.kind(), c.kind);
    EXPECT_EQ(kept.candidate().pairs, pairs_of(c.pairs));

    // Identical to the walk's choice.
    const Selected walked = select(select_reference, bracket.context);
    ASSERT_TRUE(walked.selection.ok());
    EXPECT_EQ(kept, only_kept(walked.selection.value()));

    // Skipped candidates are reported as a range of first position and count, not one by one.
    // PerfectSecond expects {0, 1} before its choice, and BestFirstOfThree expects {1, 2} after
    // it, which stands for positions 1 and 2. The kept position itself is the one
    // CandidateReported.
    const auto skipped = payloads<CandidatesSkipped>(selected);
    std::vector<CandidatesSkipped> expected;
    if (c.position > 0) expected.push_back({0, c.position, SkippedBeforeSelected{}});
    if (c.after) expected.push_back({c.after->first, c.after->second, SkippedAfterSelected{}});
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(payloads<CandidateReported>(selected), std::vector<CandidateReported>{{c.position}});
    const auto measured = payloads<CriterionMeasured>(selected);
    // Asserted, not merely expected, because the loop indexes measured[k] and would read past the
    // end of a shorter list. The loop then also fixes the order: one event per quality criterion,
    // in the order of QualityCriterion::at.
    ASSERT_EQ(measured.size(), kQualityCriteria);
    for (std::size_t k = 0; k < kQualityCriteria; ++k) {
        EXPECT_EQ(measured[k].criterion, QualityCriterion::at(k).id());
        EXPECT_EQ(measured[k].measure, kept.measures()[k]);
    }
    for (const auto& event : selected.events) {
        EXPECT_EQ(event.context.decision, procedures::decision::kBracketCandidateSelection);
        EXPECT_EQ(event.context.bracket, diagnostics::trace::context::BracketRef(diagnostics::trace::context::GroupNumber{1}));
    }

    // Below the full trace level nothing is recorded, and the choice is the same.
    const Selected quiet = select(select_accelerated, bracket.context, TraceLevel::Decisions);
    ASSERT_TRUE(quiet.selection.ok());
    EXPECT_TRUE(quiet.events.empty());
    EXPECT_EQ(only_kept(quiet.selection.value()), kept);
}
INSTANTIATE_TEST_SUITE_P(Brackets, AcceptedSelection, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectAccelerated, FallsBackToTheWalkWhenTheParametersAreNotTheBracketsOwn) {
    // The context's bye score is not the one the bracket's players give: the search does not
    // apply, and the result is the walk's, trace included.
    const TableRound round({row(1, pts(1), "W"), row(2, pts(1), "W"), row(3, pts(1), "B"), row(4, pts(1), "W"),
                            row(5, pts(1))});
    const TableBracket planned(round, 0);
    BracketParameters parameters = planned.parameters;
    // Five players leave one without a partner, so the bracket has a bye and this score matters.
    // All five have one point, so 3 cannot be the score of any of them.
    parameters.lowest_pab_score = pts(3);
    const auto context = BracketContext::make(round.compatibility, round.groups, planned.bracket, parameters).value();
    const Selected accelerated = select(select_accelerated, context);
    const Selected walked = select(select_reference, context);
    ASSERT_TRUE(accelerated.selection.ok()) << accelerated.selection.error().message();
    ASSERT_TRUE(walked.selection.ok());
    // Gives the equal counts below their meaning: a search that succeeds reports 1, so a matching
    // higher count shows that the walk did the work.
    EXPECT_GT(walked.selection.value().walked, 1u);
    EXPECT_EQ(accelerated.selection.value().walked, walked.selection.value().walked);
    EXPECT_EQ(accelerated.selection.value().rejected, walked.selection.value().rejected);
    EXPECT_EQ(accelerated.selection.value().kept->candidates(), walked.selection.value().kept->candidates());
    EXPECT_EQ(accelerated.events, walked.events);
    // Asks the descent directly, so the fall back is seen itself and not just inferred from equal
    // results.
    EXPECT_TRUE(std::holds_alternative<FallBack>(descend(context).value()));
}

// ---- The weight bound and single solves.

struct BoundCase {
    const char* name;
    // Largest value of each component. A component with range r takes r + 1 values, and the bound
    // applies to the product of these counts.
    std::vector<std::uint64_t> ranges;
    bool fits;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

// Half of the bound's exponent. Twice 2^50 - 1 gives 2^50 * 2^50 = 2^100, which still fits;
// raising one range to 2^50 gives 2^100 + 2^50, which does not.
constexpr std::uint64_t kTwoTo50 = std::uint64_t{1} << 50;
// The last two products are 2^128 and 2^192. Both would wrap to 0 in plain 128-bit arithmetic and
// seem to fit, so these rows catch a check that multiplies first and compares afterwards.
const BoundCase kBounds[] = {
    {"Nothing", {}, true},
    {"ExactlyTwoTo100", {kTwoTo50 - 1, kTwoTo50 - 1}, true},
    {"AboveTwoTo100", {kTwoTo50, kTwoTo50 - 1}, false},
    {"WidestRangeBesideTwoTo36", {UINT64_MAX, (std::uint64_t{1} << 36) - 1}, true},
    {"TwoWidestRanges", {UINT64_MAX, UINT64_MAX}, false},
    {"ManyBeyond128Bits", {UINT64_MAX, UINT64_MAX, UINT64_MAX}, false},
};

class WeightBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(WeightBound, PassesProductsUpToTwoTo100) {
    std::vector<Component> components;
    // The entries stay empty because these cases vary the ranges alone.
    for (const std::uint64_t range : GetParam().ranges) components.push_back(Component{{}, 0, range});
    EXPECT_EQ(fits_weight_bound(components), GetParam().fits);
}
INSTANTIATE_TEST_SUITE_P(Products, WeightBound, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

/// A bracket of four on one point with its board.
struct FourPlayers {
    // The order of these members matters: bracket is initialized from round and board from the
    // bracket's context, and C++ initializes members in the order of declaration.
    const TableRound round{plain_rows(1, 4)};
    const TableBracket bracket{round, 0};
    const Board board = board_of(bracket.context);
};

// It takes 2^64 values, so one such component stays below 2^100, while two need 2^128 and do not
// fit. The step tests below rest on this.
Component wide() { return Component{{}, 0, UINT64_MAX}; }

TEST(DescentStep, PacksTheNewComponentsThatFitAndReportsHowMany) {
    const FourPlayers four;
    Descent descent(four.board, four.bracket.context);
    const std::vector<Component> fresh{wide(), wide(), wide()};
    const auto step = descent.step({}, std::nullopt, fresh);
    ASSERT_TRUE(step.ok()) << step.error().message();
    ASSERT_TRUE(step.value());
    // The second component would already lift the product to 2^128 or more, so the step takes the
    // first and leaves the other two.
    EXPECT_EQ(step.value()->active, 1u);
    EXPECT_EQ(step.value()->fresh, 1u);
}

TEST(DescentStep, GivesNothingWhenNoNewComponentFitsBesideTheFixedOnes) {
    const FourPlayers four;
    Descent descent(four.board, four.bracket.context);
    // The fixed component uses up 2^64 of the bound, and a second factor of 2^64 goes beyond it.
    // With no room for a new component the step has nothing to solve, which is an ok result
    // without a value, not an error.
    const std::vector<Component> fixed{wide()};
    const std::vector<Component> fresh{wide()};
    const auto step = descent.step(fixed, std::nullopt, fresh);
    ASSERT_TRUE(step.ok());
    EXPECT_FALSE(step.value());
}

TEST(DescentStep, FixedComponentsThatDoNotFitFallBackUntilTheyHaveValues) {
    // The exchange's size fits but its weight does not: before the first exchange solve this is
    // a bound the search cannot work under, not a contradiction.
    const FourPlayers four;
    const std::vector<Component> fixed{wide(), wide()};
    // A range of 1 adds no more than a factor of 2. The two fixed components exceed the bound by
    // themselves, so the outcome does not hang on the new one.
    const std::vector<Component> fresh{Component{{}, 0, 1}};
    {
        Descent descent(four.board, four.bracket.context);
        const auto step = descent.step(fixed, std::nullopt, fresh);
        ASSERT_TRUE(step.ok()) << step.error().message();
        EXPECT_FALSE(step.value());
    }
    // A new descent, so that nothing the step above did can influence this one.
    Descent descent(four.board, four.bracket.context);
    // One value for each fixed component marks them as solved earlier. Components that were solved
    // must have fitted then, so the same misfit now contradicts the search and comes back as an
    // error.
    const auto step = descent.step(fixed, std::vector<std::uint64_t>{0, 0}, fresh);
    ASSERT_FALSE(step.ok());
    EXPECT_EQ(step.error(), DutchError(error::SearchMismatch{1}));
}

TEST(DescentStep, GivesNothingWhenTheFirstKeyDoesNotFitBesideTheBoard) {
    const FourPlayers four;
    Board board = four.board;
    // With this component the product is at least (2^62 + 1) * 2^64, far beyond 2^100. Beside the
    // unchanged board one wide() component does fit, as the first step test shows, so the board's
    // own components count towards the bound too.
    board.components.push_back(Component{{}, 0, std::uint64_t{1} << 62});
    Descent descent(board, four.bracket.context);
    const std::vector<Component> fresh{wide()};
    const auto step = descent.step({}, std::nullopt, fresh);
    ASSERT_TRUE(step.ok());
    EXPECT_FALSE(step.value());
}

TEST(DescentRun, ABoardWithoutCompleteMatchingIsAMismatch) {
    const FourPlayers four;
    Board board = four.board;
    // Edges, incident lists and component entries are emptied together, so the board stays
    // consistent. Four players without an edge cannot be matched, and run() must report that as an
    // error, not as an empty result, which would read as a fall back.
    board.edges.clear();
    for (auto& incident : board.incident) incident.clear();
    for (auto& component : board.components) component.entries.clear();
    const auto found = Descent(board, four.bracket.context).run();
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error(), DutchError(error::SearchMismatch{1}));
}

// ---- Positions the descent finds.

struct PositionCase {
    const char* name;
    std::vector<PlayerRow> rows;
    Meetings meetings;
    // Index of the score group to pair, counted from the top, so 1 means the second highest score.
    std::size_t group;
    // Identifiers of the players who join the bracket from the groups above it.
    std::vector<std::uint64_t> moved_down;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

// In MdpPairsNobody the group holds players 2, 3 and 4, and player 1 joins them from above. The
// three meetings rule out every partner for player 1, so the descent has to settle that without a
// pair to choose from.
const PositionCase kPositions[] = {
    // No MDPs: empty MDP set and MDP transposition.
    {"Homogeneous", plain_rows(1, 6), {}, 0, {}},
    // One MDP who met every resident: M1 = 0, not paired, without a solve.
    {"MdpPairsNobody",
     {row(1, pts(2)), row(2, pts(1)), row(3, pts(1)), row(4, pts(1)), row(5, pts(0)), row(6, pts(0))},
     {{{1, 2}, {1}}, {{1, 3}, {2}}, {{1, 4}, {3}}},
     1,
     {1}},
    // Two MDPs and two residents: M1 = M0 = MaxPairs, so the remainder is empty.
    {"MdpsTakeEveryPair", {row(1, pts(2)), row(2, pts(2)), row(3, pts(1)), row(4, pts(1))}, {}, 1, {1, 2}},
    // The remainder needs an exchange: 3 and 4 met, as did 5 and 6.
    {"RemainderExchanges",
     plain_rows(3, 4),
     {{{3, 5}, {1}}, {{4, 6}, {2}}},
     0,
     {}},
};

class DescentPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(DescentPosition, FindsTheWalksCandidate) {
    const PositionCase& c = GetParam();
    const TableRound round(c.rows, c.meetings);
    const TableBracket bracket(round, c.group, c.moved_down);
    const Board board = board_of(bracket.context);
    const auto found = Descent(board, bracket.context).run();
    ASSERT_TRUE(found.ok()) << found.error().message();
    // An ok result can still be empty when the search falls back. These brackets are small enough
    // to be searched, so an empty one is a failure here.
    ASSERT_TRUE(found.value());
    const Selected walked = select(select_reference, bracket.context);
    ASSERT_TRUE(walked.selection.ok());
    const SelectedCandidate& expected = only_kept(walked.selection.value());
    EXPECT_EQ(found.value()->position, expected.candidate().position);
    if (c.moved_down.empty()) {
        EXPECT_TRUE(found.value()->position.mdp_set.bsns().empty());
        EXPECT_TRUE(found.value()->position.mdp_transposition.empty());
    }
    // The same bracket once more through the whole selector, so that the judged candidate is
    // compared and not the bare position alone.
    const auto selected = select(select_accelerated, bracket.context);
    ASSERT_TRUE(selected.selection.ok()) << selected.selection.error().message();
    EXPECT_EQ(only_kept(selected.selection.value()), expected);
}
INSTANTIATE_TEST_SUITE_P(Brackets, DescentPosition, ::testing::ValuesIn(kPositions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Differential: the search against the walk.

/// Compares both selectors on one bracket: the same error, or the same kept candidate (pairs,
/// unpaired players, position, measures and kind); where the search fell back, the same counts.
void compare_selectors(const BracketContext& context, const std::string& what) {
    diagnostics::trace::sink::NoTrace quiet;
    const auto accelerated = select_accelerated(context, quiet, round_context());
    const auto walked = select_reference(context, quiet, round_context());
    // ASSERT macros return from this function alone and not from the calling test, so the caller
    // has to check HasFatalFailure(). The message takes the error of whichever selector failed: if
    // the accelerated one is ok, the walk's.
    ASSERT_EQ(accelerated.ok(), walked.ok())
        << what << ": " << (accelerated.ok() ? walked.error().message() : accelerated.error().message());
    if (!walked.ok()) {
        EXPECT_EQ(accelerated.error(), walked.error()) << what;
        return;
    }
    ASSERT_EQ(accelerated.value().kept.has_value(), walked.value().kept.has_value()) << what;
    // Neither selector kept a candidate, since the assertion above has made the two flags equal.
    if (!walked.value().kept) return;
    const SelectedCandidate& a = accelerated.value().kept->candidates().front();
    const SelectedCandidate& w = walked.value().kept->candidates().front();
    EXPECT_EQ(a.candidate().pairs, w.candidate().pairs) << what;
    EXPECT_EQ(a.candidate().unpaired, w.candidate().unpaired) << what;
    EXPECT_EQ(a.position(), w.position()) << what;
    // The form with four iterators compares the lengths too, so a missing measure is a difference.
    EXPECT_TRUE(std::equal(a.measures().begin(), a.measures().end(), w.measures().begin(), w.measures().end())) << what;
    EXPECT_EQ(a.kind(), w.kind()) << what;
    // A successful search reports 1. Any other count means the walk was run in its place, and then
    // the counts must agree.
    if (accelerated.value().walked != 1) {
        EXPECT_EQ(accelerated.value().walked, walked.value().walked) << what;
    }
}

// 3,000 seeds in four blocks, which the test shards run side by side: about 2,400 of them draw a
// bracket with parameters whose sequence holds at most 100 candidates, so that the walk stays
// cheap. A block takes a few seconds in the sanitized build.
constexpr std::uint64_t kSeedsPerBlock = 750;
constexpr std::uint64_t kLongestWalk = 100;

struct SeedBlock {
    const char* name;
    std::uint64_t first;
};
void PrintTo(const SeedBlock& c, std::ostream* os) { *os << c.name; }

// Each block starts kSeedsPerBlock after the one before: 1 + 750 = 751, and the last ends at 2251
// + 749 = 3000. A change of the block size needs new starts here, or seeds are left out or run
// twice.
const SeedBlock kSeedBlocks[] = {{"Seeds1To750", 1}, {"Seeds751To1500", 751}, {"Seeds1501To2250", 1501},
                                 {"Seeds2251To3000", 2251}};

class SelectAcceleratedDifferential : public ::testing::TestWithParam<SeedBlock> {};

TEST_P(SelectAcceleratedDifferential, ChoosesAsTheWalkInSeededRandomBrackets) {
    std::uint64_t compared = 0;
    for (std::uint64_t seed = GetParam().first; seed < GetParam().first + kSeedsPerBlock; ++seed) {
        const auto drawn = RandomBracket::draw(seed);
        if (!drawn) continue;
        const auto count = sequence::heterogeneous::candidate_count(*drawn->parameters).value();
        // A sequence without a count is skipped like one that is too long, because the length of
        // its walk is not known beforehand.
        if (!count || *count > kLongestWalk) continue;
        compare_selectors(*drawn->context, fmt::format("seed {}: {}", seed, drawn->description));
        ++compared;
        if (HasFatalFailure()) return;
    }
    // Keeps the test from passing on skipped seeds: 750 * 2 / 3 is 500, so a block has to compare
    // at least 501 brackets.
    EXPECT_GT(compared, kSeedsPerBlock * 2 / 3) << "most seeds draw a bracket the walk can finish";
}
INSTANTIATE_TEST_SUITE_P(Blocks, SelectAcceleratedDifferential, ::testing::ValuesIn(kSeedBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

// The first candidate, where it reaches the optimum, is taken without the rest of the descent:
// the run must find exactly what the whole descent finds, and it does on a good share of the
// seeds (every bracket whose first candidate is optimal).
TEST(DescentRun, TheFirstCandidateShortcutFindsWhatTheWholeDescentFinds) {
    std::uint64_t searched = 0;
    std::uint64_t first = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const auto drawn = RandomBracket::draw(seed);
        if (!drawn) continue;
        const BracketContext& context = *drawn->context;
        const auto built = Board::build(context);
        // Seeds without a board, or with components beyond the weight bound, leave no descent to
        // compare.
        if (!built.ok() || !built.value() || !fits_weight_bound(built.value()->components)) continue;
        const Board& board = *built.value();
        const auto preparation = candidates::prepare::CandidatePreparation::make(context.bracket(), context.parameters());
        ASSERT_TRUE(preparation.ok()) << drawn->description;
        Descent shortcut(board, context);
        // Has to come before run(). This call is the one difference between the two descents.
        shortcut.consider_first(preparation.value());
        const auto quick = std::move(shortcut).run();
        const auto whole = Descent(board, context).run();
        ASSERT_EQ(quick.ok(), whole.ok()) << drawn->description;
        if (!whole.ok()) {
            EXPECT_EQ(quick.error(), whole.error()) << drawn->description;
            continue;
        }
        // Compares two optionals: either both are empty or both hold the same result.
        ASSERT_EQ(quick.value(), whole.value()) << drawn->description;
        if (!whole.value()) continue;
        ++searched;
        const auto candidate = sequence::heterogeneous::BracketCandidates(preparation.value()).next();
        // Counts the seeds where the first candidate is also the optimum, the ones on which the
        // shortcut can end the search early.
        if (candidate && candidate->generated.candidate.position == whole.value()->position) ++first;
    }
    // Both floors guard against a hollow pass: over half of the 400 seeds must be searched, and
    // more than 20 must have their optimum in first place.
    EXPECT_GT(searched, 200u);
    EXPECT_GT(first, 20u);
}

// Parameters the round pairing derived are not derived again; the selection is the same.
TEST(SelectAccelerated, DerivedParametersSelectAsRecomputedOnes) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const auto drawn = RandomBracket::draw(seed);
        if (!drawn) continue;
        const BracketContext& made = *drawn->context;
        EXPECT_FALSE(made.parameters_derived());
        // Built from the same four parts as made, so the two contexts differ in how the parameters
        // are marked and not in their values.
        const auto derived =
            BracketContext::of_derived(made.compatibility(), made.groups(), made.bracket(), made.parameters());
        ASSERT_TRUE(derived.ok());
        EXPECT_TRUE(derived.value().parameters_derived());
        diagnostics::trace::sink::NoTrace quiet;
        const auto a = select_accelerated(made, quiet, round_context());
        const auto b = select_accelerated(derived.value(), quiet, round_context());
        ASSERT_EQ(a.ok(), b.ok()) << drawn->description;
        if (a.ok()) {
            // An equal count also shows that neither run fell back to a longer walk where the
            // other one searched.
            EXPECT_EQ(a.value().walked, b.value().walked) << drawn->description;
            ASSERT_EQ(a.value().kept.has_value(), b.value().kept.has_value());
            if (a.value().kept) {
                EXPECT_EQ(only_kept(a.value()), only_kept(b.value())) << drawn->description;
            }
        }
    }
}

struct TournamentCase {
    const char* name;
    bench::simulator::TournamentSpec spec;
};
void PrintTo(const TournamentCase& c, std::ostream* os) { *os << c.name; }

// The first two numbers of a spec are the players and the rounds, as in the names. Eleven players
// leave one without a partner in each round, so byes are covered too.
const TournamentCase kTournaments[] = {
    {"Eight_5Rounds", {8, 5, 301, bench::simulator::Scoring::Standard}},
    {"Ten_7Rounds_310", {10, 7, 302, bench::simulator::Scoring::ThreeOneZero}},
    {"Eleven_6Rounds", {11, 6, 303, bench::simulator::Scoring::Standard}},
    {"Twelve_9Rounds", {12, 9, 304, bench::simulator::Scoring::Standard}},
    {"Fourteen_7Rounds", {14, 7, 305, bench::simulator::Scoring::Standard}},
};

class SimulatedTournaments : public ::testing::TestWithParam<TournamentCase> {};

TEST_P(SimulatedTournaments, PairEveryRoundAsTheWalk) {
    // Both simulations get the same spec and the same flags, so the selector is the one thing that
    // differs.
    const auto searched = bench::simulator::simulate(GetParam().spec, {select_accelerated, false, true});
    const auto walked = bench::simulator::simulate(GetParam().spec, {select_reference, false, true});
    ASSERT_TRUE(walked.ok()) << walked.error().message();
    ASSERT_TRUE(searched.ok()) << searched.error().message();
    // Compares the whole results, so a single differing round is enough to fail.
    EXPECT_EQ(searched.value(), walked.value());
}
INSTANTIATE_TEST_SUITE_P(Tournaments, SimulatedTournaments, ::testing::ValuesIn(kTournaments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated

/*
 * Runs the sequence walk select_reference on small brackets and checks which candidate it keeps,
 * how many it visits, why it turns others away and which trace events it leaves. Most tests build
 * a TableRound from player rows, take a bracket context from it and pass it to walk(), which
 * returns the selection together with the recorded events. Judge, which decides whether one
 * candidate is acceptable and measures it, is also tested directly on candidates written by hand.
 * The last suite plugs a cross-checking selector into simulated tournaments, where the walk must
 * reach the same measures as an exhaustive search.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"
#include "simulator/simulation.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::reference {
namespace {

using namespace testing_support;
using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::CandidateRejected;
using diagnostics::trace::payload::CandidatesCompared;
using diagnostics::trace::payload::CriterionMeasured;
using diagnostics::trace::sink::InMemoryTrace;
using evaluation::comparator::Comparison;
using evaluation::criterion::CriterionId;
using procedures::decision::RuleReference;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;

// Each call to walk() starts from this same round context. The tests compare the rule, decision
// and participants that the walk adds to it, not the round itself.
TraceContext round_context() { return TraceContext::of_round(rnd(4)); }

/// The walk of the bracket of the first score group, traced at `level`.
struct Walk {
    // Kept as a Result, not unwrapped, so that tests of refusals can read the error and still look
    // at the events.
    Result<BracketSelection, DutchError> selection;
    std::vector<diagnostics::trace::event::TraceEvent> events;
};
// The sink lives only inside this function, so the events are read after the selection has
// finished and are returned by value in the Walk.
Walk walk(const BracketContext& context, TraceLevel level = TraceLevel::Full) {
    InMemoryTrace sink(std::nullopt, level);
    auto selection = select_reference(context, sink, round_context());
    return {std::move(selection), sink.events()};
}

/// The events whose payload is of type P, with their contexts.
template <class P>
std::vector<std::pair<TraceContext, P>> events_of(const Walk& walked) {
    // Events keep the order in which they were recorded. The tests depend on this when they index
    // the result, for example reading measured[k] as the measure of criterion k.
    std::vector<std::pair<TraceContext, P>> found;
    for (const auto& event : walked.events)
        if (const auto* payload = std::get_if<P>(&event.payload.which())) found.emplace_back(event.context, *payload);
    return found;
}

// The result refers into the selection and is not a copy, so callers hold the Walk in a named
// local for as long as they use the candidate.
const SelectedCandidate& only_kept(const BracketSelection& selection) {
    // Throws where an expectation would not do, because without a kept candidate there is nothing
    // to return a reference to. Two or more kept candidates are refused as well, so front() is the
    // whole answer.
    if (!selection.kept || selection.kept->candidates().size() != 1)
        throw Defect("the walk keeps exactly one candidate");
    return selection.kept->candidates().front();
}

// Four players have three candidates, so a walked count of 1 shows that the walk ends at a perfect
// candidate without looking at the other two.
TEST(SelectReference, StopsAtAPerfectFirstCandidate) {
    // Nobody has played: the first candidate 1-3, 2-4 meets every criterion at its best.
    const TableRound round(plain_rows(1, 4));
    const TableBracket bracket(round, 0);
    const Walk walked = walk(bracket.context);
    ASSERT_TRUE(walked.selection.ok()) << walked.selection.error().message();
    const BracketSelection& selection = walked.selection.value();
    EXPECT_EQ(selection.walked, 1u);
    EXPECT_EQ(selection.rejected, Rejections{});
    const SelectedCandidate& kept = only_kept(selection);
    EXPECT_EQ(kept.kind(), SelectionKind::Perfect);
    EXPECT_EQ(kept.rule(), (RuleReference{"C.04.3", "3.4.1"}));
    EXPECT_EQ(kept.position(), 0u);
    EXPECT_EQ(kept.candidate().pairs, pairs_of({{1, 3}, {2, 4}}));
    // One measure event per quality criterion, each citing its criterion's article, and no comparison.
    const auto measured = events_of<CriterionMeasured>(walked);
    // A fatal assertion, because the loop below indexes one event for each criterion.
    ASSERT_EQ(measured.size(), kQualityCriteria);
    for (std::size_t k = 0; k < kQualityCriteria; ++k) {
        EXPECT_EQ(measured[k].second.criterion, QualityCriterion::at(k).id());
        EXPECT_EQ(measured[k].first.rule, QualityCriterion::at(k).rule());
        EXPECT_EQ(measured[k].first.decision, procedures::decision::kBracketCandidateSelection);
    }
    // The first candidate has no kept candidate to be compared with, and the walk ends before a
    // second one appears.
    EXPECT_TRUE(events_of<CandidatesCompared>(walked).empty());
}

/// Four players on one point, each with the colour history given, none a topscorer.
std::vector<PlayerRow> coloured(const char* c1, const char* c2, const char* c3, const char* c4) {
    return {row(1, pts(1), c1), row(2, pts(1), c2), row(3, pts(1), c3), row(4, pts(1), c4)};
}

// A tie must leave the kept candidate in place. The three candidates are 1-3 2-4, then 1-4 2-3,
// then 1-2 3-4 under an exchange, and position 0 has to survive both comparisons.
TEST(SelectReference, KeepsTheEarlierOfEquallyGoodCandidates) {
    // Everybody had White once: every pair leaves one player without the Black he prefers
    // strongly, so no candidate is perfect and all three candidates measure alike.
    const TableRound round(coloured("W", "W", "W", "W"));
    const TableBracket bracket(round, 0);
    const Walk walked = walk(bracket.context);
    ASSERT_TRUE(walked.selection.ok()) << walked.selection.error().message();
    const BracketSelection& selection = walked.selection.value();
    EXPECT_EQ(selection.walked, 3u) << "no perfect candidate: the whole sequence is walked";
    const SelectedCandidate& kept = only_kept(selection);
    EXPECT_EQ(kept.kind(), SelectionKind::Best);
    EXPECT_EQ(kept.rule(), (RuleReference{"C.04.3", "3.8.1"}));
    EXPECT_EQ(kept.position(), 0u);
    // Quality criteria are indexed from C5 at 0, so index 7 is C12. Each of the two pairs has two
    // players who want Black and only one can get it, which gives 1 + 1 = 2.
    EXPECT_EQ(kept.measure(QualityCriterion::at(7)), CriterionMeasure::count(2)) << "C12";

    const auto compared = events_of<CandidatesCompared>(walked);
    // Three candidates give two comparisons, since the first is kept without one.
    ASSERT_EQ(compared.size(), 2u);
    // The later candidate is named first and the kept one second. After this tie candidate 0 is
    // still kept, so candidate 2 is compared with 0 as well and not with 1.
    EXPECT_EQ(compared[0].second, (CandidatesCompared{1, 0, Comparison::equal()}));
    EXPECT_EQ(compared[0].first.rule, (RuleReference{"C.04.3", "3.8.1"}));
    EXPECT_EQ(compared[1].second, (CandidatesCompared{2, 0, Comparison::equal()}));
    EXPECT_TRUE(events_of<CandidateRejected>(walked).empty()) << "a tie rejects nobody by a criterion";
}

// 1 and 3 had Black and prefer White, 2 and 4 had White and prefer Black: the first candidate
// 1-3, 2-4 disappoints one player of each pair (C12), the second, 1-4, 2-3, nobody.
const std::vector<PlayerRow> kCrossedPreferences = coloured("B", "W", "B", "W");

// The second candidate is both better than the kept one and perfect, so the walk ends at 2 and the
// third candidate is never visited.
TEST(SelectReference, ALaterBetterCandidateReplacesTheKeptOne) {
    const TableRound round(kCrossedPreferences);
    const TableBracket bracket(round, 0);
    const Walk walked = walk(bracket.context);
    ASSERT_TRUE(walked.selection.ok()) << walked.selection.error().message();
    const SelectedCandidate& kept = only_kept(walked.selection.value());
    EXPECT_EQ(walked.selection.value().walked, 2u);
    EXPECT_EQ(kept.position(), 1u);
    EXPECT_EQ(kept.kind(), SelectionKind::Perfect);
    EXPECT_EQ(kept.candidate().pairs, pairs_of({{1, 4}, {2, 3}}));

    const QualityCriterion c12 = *QualityCriterion::of_id("c12");
    const auto compared = events_of<CandidatesCompared>(walked);
    ASSERT_EQ(compared.size(), 1u);
    // The flag true means that the first-named candidate, here the later one, wins on C12. The
    // event cites the article of the deciding criterion, whereas a tie cites 3.8.1.
    EXPECT_EQ(compared[0].second, (CandidatesCompared{1, 0, Comparison::decided(c12.id(), true)}));
    EXPECT_EQ(compared[0].first.rule, c12.rule());
    // The loser is the earlier candidate, with its measure of the deciding criterion.
    const auto rejected = events_of<CandidateRejected>(walked);
    ASSERT_EQ(rejected.size(), 1u);
    // In 1-3 both players want White and in 2-4 both want Black, so candidate 0 disappoints one
    // player in each pair and loses with a count of 2.
    EXPECT_EQ(rejected[0].second, (CandidateRejected{0, c12.id(), CriterionMeasure::count(2)}));
    EXPECT_EQ(rejected[0].first.rule, c12.rule());
}

// The trace level may change what is recorded but not what is selected, so both walks must keep
// equal candidates after visiting equally many.
TEST(SelectReference, SelectsTheSameAtTraceLevelDecisionsWithoutStepEvents) {
    const TableRound round(kCrossedPreferences);
    const TableBracket bracket(round, 0);
    const Walk full = walk(bracket.context, TraceLevel::Full);
    const Walk decisions = walk(bracket.context, TraceLevel::Decisions);
    ASSERT_TRUE(full.selection.ok());
    ASSERT_TRUE(decisions.selection.ok());
    EXPECT_EQ(decisions.selection.value().kept->candidates(), full.selection.value().kept->candidates());
    EXPECT_EQ(decisions.selection.value().walked, full.selection.value().walked);
    // Shows that this bracket does produce events at level Full, so whatever is absent at level
    // Decisions is absent because of the level.
    EXPECT_FALSE(full.events.empty());
    for (const auto& event : decisions.events) {
        EXPECT_NE(event.payload.kind(), 3);
        EXPECT_NE(event.payload.kind(), 5);
        EXPECT_NE(event.payload.kind(), 6);
    }
}

/// A bracket judged against a round in which every two of its players have met, with the
/// parameters of the same bracket in a round where nobody has: each candidate of the sequence
/// then repeats a game.
struct AllMet {
    // Members are initialised in the order of declaration and each uses those above it: planned
    // needs fresh, bracket needs played, and context needs played, bracket and planned. Reordering
    // them would read members before they exist.
    const TableRound fresh{plain_rows(1, 4)};
    const TableBracket planned{fresh, 0};
    // All six pairs of four players, arranged as a round robin: 1-2 and 3-4 under 1, 1-3 and 2-4
    // under 2, 1-4 and 2-3 under 3. Each player therefore meets one opponent in each.
    const TableRound played{plain_rows(1, 4), {{{1, 2}, {1}}, {{1, 3}, {2}}, {{1, 4}, {3}},
                                               {{2, 3}, {3}}, {{2, 4}, {2}}, {{3, 4}, {1}}}};
    const Bracket bracket = played.groups.bracket(0, {});
    // The parameters come from the other round on purpose. The context accepts them because size
    // and score agree, and the meetings are left for the judge to find.
    const BracketContext context =
        BracketContext::make(played.compatibility, played.groups, bracket, planned.parameters).value();
};

TEST(SelectReference, AcceptsNothingWhenEveryCandidateRepeatsAGame) {
    const AllMet fixture;
    const Walk walked = walk(fixture.context);
    ASSERT_TRUE(walked.selection.ok()) << walked.selection.error().message();
    const BracketSelection& selection = walked.selection.value();
    // Finding no acceptable candidate is a successful result with nothing kept, not an error.
    EXPECT_FALSE(selection.kept);
    const auto count = sequence::heterogeneous::candidate_count(fixture.planned.parameters).value();
    ASSERT_TRUE(count);
    // Without a perfect candidate to stop at, the walk must visit the whole sequence, which is
    // three candidates for four players and two pairs.
    EXPECT_EQ(selection.walked, static_cast<std::uint64_t>(*count));
    // The first counter takes every rejection. The other two stay at zero because each candidate
    // already fails on C1.
    EXPECT_EQ(selection.rejected, (Rejections{selection.walked, 0, 0}));
    EXPECT_EQ(selection.rejection_rule(), (RuleReference{"C.04.3", "2.1.1"}));
    // Each rejection names its pair and cites Art. 2.1.1.
    const auto rejected = events_of<CandidateRejected>(walked);
    ASSERT_EQ(rejected.size(), selection.walked);
    EXPECT_EQ(rejected[0].second, (CandidateRejected{0, CriterionId("c1"), CriterionMeasure::boolean(true)}));
    // In the first candidate, 1-3 and 2-4, both pairs repeat a game. The rejection names only the
    // first of them.
    EXPECT_EQ(rejected[0].first.participants, pids({1, 3}));
    EXPECT_EQ(rejected[0].first.rule, (RuleReference{"C.04.3", "2.1.1"}));
}

TEST(SelectReference, ColourConflictPermittedByTheProfileIsAcceptable) {
    // Both had White twice: only a relaxation that permits C3 pairs them.
    const RelaxationProfile colours_permitted{RelaxationEntry::forbidden(), RelaxationEntry::forbidden(),
                                              RelaxationEntry::unlimited()};
    const TableRound round({row(1, pts(2), "WW"), row(2, pts(2), "WW")}, {}, colours_permitted);
    const TableBracket bracket(round, 0);
    const Walk walked = walk(bracket.context);
    ASSERT_TRUE(walked.selection.ok()) << walked.selection.error().message();
    const SelectedCandidate& kept = only_kept(walked.selection.value());
    EXPECT_EQ(kept.candidate().pairs, pairs_of({{1, 2}}));
    // A conflict that the profile permits is not counted as a rejection either, so the counters
    // stay at their defaults.
    EXPECT_EQ(walked.selection.value().rejected, Rejections{});
}

TEST(SelectReference, RefusesParametersThatDoNotFitTheBracketBeforeWalking) {
    const TableRound round(plain_rows(1, 4));
    const TableBracket planned(round, 0);
    // Starts from parameters that do fit and changes one value, so the number of pairs is the only
    // possible reason for the refusal.
    BracketParameters parameters = planned.parameters;
    parameters.max_pairs = 3;  // more pairs than four players make
    const auto context = BracketContext::make(round.compatibility, round.groups, planned.bracket, parameters);
    ASSERT_TRUE(context.ok()) << "the context checks the bracket's size and score only";
    const Walk walked = walk(context.value());
    ASSERT_FALSE(walked.selection.ok());
    EXPECT_EQ(walked.selection.error().code(), "DUT_PARAMETERS_OF_ANOTHER_BRACKET");
    // The refusal comes before the first candidate is judged, so not even a partial trace is left
    // behind.
    EXPECT_TRUE(walked.events.empty());
}

TEST(SelectReference, RefusesABracketPlayerWhoIsNotPaired) {
    // Participant 99 moved down into the bracket without being a player of the round.
    const TableRound round(plain_rows(1, 4));
    Bracket bracket = round.groups.bracket(0, {});
    // Written into the finished bracket directly, so the unknown participant first meets a check
    // of the round's players when the judge is made.
    bracket.moved_down = pids({99});
    BracketParameters parameters;
    parameters.mdp_scores = {pts(0)};
    parameters.limbo_scores = {pts(0)};
    parameters.m0 = 1;
    parameters.max_pairs = 2;
    // The size has to agree with the altered bracket: four residents and participant 99 make five,
    // which allows two pairs. Otherwise the context could refuse first and the judge would not be
    // reached.
    parameters.players = 5;
    const auto context = BracketContext::make(round.compatibility, round.groups, bracket, parameters);
    ASSERT_TRUE(context.ok()) << context.error().message();
    // The judge is made directly first, to pin down its error. The walk below must then pass on
    // that same error unchanged.
    const auto judge = Judge::make(context.value());
    ASSERT_FALSE(judge.ok());
    EXPECT_EQ(judge.error(), DutchError(error::PlayerNotToBePaired{pid(99)}));
    const Walk walked = walk(context.value());
    ASSERT_FALSE(walked.selection.ok());
    EXPECT_EQ(walked.selection.error(), judge.error());
}

// The judge on candidates written by hand. Round: 1 and 3 had White twice (both must have
// Black), 2 and 4 had Black once; a group of four on two points above 5 and 6 on one point.
struct JudgeCase {
    const char* name;
    Meetings meetings;
    RawPairs pairs;
    std::vector<std::uint64_t> unpaired;
    std::optional<RejectedBy> rejected;  // none: acceptable
    // The players a rejection must name: the offending pair for C1 and C3, the unpaired players
    // for C4. It stays empty for an acceptable candidate, where it is not compared.
    std::vector<std::uint64_t> participants;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

// Expected participants are listed in ascending order even where the pair is written the other way
// round: the pair 3, 1 is reported as 1, 3.
const JudgeCase kJudged[] = {
    {"LegalPairs", {}, {{1, 2}, {3, 4}}, {}, std::nullopt, {}},
    {"ColourConflict", {}, {{1, 3}, {2, 4}}, {}, RejectedBy::C3, {1, 3}},
    // The compatibility reports C1 before C3, whatever the order of the pairs.
    {"RepeatBeforeConflict", {{{2, 4}, {1}}}, {{1, 3}, {2, 4}}, {}, RejectedBy::C1, {2, 4}},
    {"RepeatAndConflictInOnePair", {{{1, 3}, {2}}}, {{3, 1}, {2, 4}}, {}, RejectedBy::C1, {1, 3}},
    // 3 and 4 float down and 3 has met both players below: 3-4 then leaves 5-6, who met.
    {"RestCannotBePaired", {{{5, 6}, {1}}, {{3, 5}, {2}}, {{3, 6}, {3}}}, {{1, 2}}, {3, 4}, RejectedBy::C4, {3, 4}},
};

class JudgeVerdict : public ::testing::TestWithParam<JudgeCase> {};

// The cases share one round apart from its meetings, so the colour needs of players 1 to 4 are the
// same throughout: 1-3 always conflicts, while 1-2 and 3-4 never do.
TEST_P(JudgeVerdict, RejectsOnTheFirstBrokenAbsoluteCriterion) {
    const JudgeCase& c = GetParam();
    const TableRound round({row(1, pts(2), "WW"), row(2, pts(2), "-B"), row(3, pts(2), "WW"), row(4, pts(2), "-B"),
                            row(5, pts(1)), row(6, pts(1))},
                           c.meetings);
    Bracket bracket = round.groups.bracket(0, {});
    BracketParameters parameters;
    // These parameters serve all cases, including the one that pairs only 1-2 and lets 3 and 4
    // float. That candidate has one pair fewer than max_pairs and must still be judged on C4.
    parameters.max_pairs = 2;
    parameters.players = 4;
    parameters.score = pts(2);
    const auto context = BracketContext::make(round.compatibility, round.groups, bracket, parameters).value();
    const Judge judge = Judge::make(context).value();
    // The sequence position is empty and the ordinal 0 in each case, so verdicts can differ only
    // through the pairs, the unpaired players and the meetings.
    const Candidate candidate{{candidates::position::MdpSet::none(), {}, candidates::position::Exchange::none(), {}},
                              pairs_of(c.pairs),
                              pids(c.unpaired),
                              0};
    const auto verdict = judge.judge(candidate);
    ASSERT_TRUE(verdict.ok()) << verdict.error().message();
    // An acceptable verdict has no criterion or players to compare. It must instead carry a
    // measure for each quality criterion, and the test ends there.
    if (!c.rejected) {
        const auto* acceptable = std::get_if<Verdict::Acceptable>(&verdict.value().which());
        ASSERT_NE(acceptable, nullptr);
        EXPECT_EQ(acceptable->measures.size(), kQualityCriteria);
        return;
    }
    EXPECT_EQ(verdict.value(), Verdict(Verdict::Rejected{*c.rejected, pids(c.participants)}));
}
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Candidates, JudgeVerdict, ::testing::ValuesIn(kJudged),
                         [](const auto& info) { return std::string(info.param.name); });

/// The walk's selection, checked against the exhaustive search in every bracket small enough for
/// it: the two must reach the same measures of C5 to C21, or both find nothing acceptable. A
/// disagreement is thrown, which fails the round.
Result<BracketSelection, DutchError> select_cross_checked(const BracketContext& context, TraceSink& sink,
                                                          TraceContext round) {
    // The context is copied here because the second search still needs it and moves it away.
    auto walked = TRY(select_reference(context, sink, round));
    const auto& bracket = context.bracket();
    // Enumeration grows too fast for large brackets, so these return the walk's result unchecked.
    // Twelve players are still searched, while a bracket with all fourteen players of the largest
    // tournament is not.
    if (bracket.moved_down.size() + bracket.residents.size() > 12) return walked;
    // The second search runs silently, so the caller's sink receives the events of the walk alone.
    diagnostics::trace::sink::NoTrace quiet;
    const auto searched = TRY(select_by_enumeration(context, quiet, std::move(round)));
    // Nothing kept gives an empty list. Two empty lists agree, but an empty list differs from a
    // list of measures, so a disagreement about whether anything is acceptable is caught as well.
    auto best = [](const BracketSelection& selection) {
        std::vector<CriterionMeasure> measures;
        if (selection.kept) {
            const auto kept = selection.kept->candidates().front().measures();
            measures.assign(kept.begin(), kept.end());
        }
        return measures;
    };
    // Compares measures and not pairs, because different candidates can measure alike, as the tie
    // test above shows.
    if (best(walked) != best(searched))
        throw Defect(fmt::format("round {} bracket {}: the walk keeps other measures than the exhaustive search",
                                 context.compatibility().facts().round.value(), bracket.number));
    // The tournament continues with the walk's own choice, so later rounds are built on pairings
    // that the walk produced.
    return walked;
}

struct CrossCheckCase {
    const char* name;
    bench::simulator::TournamentSpec spec;
};
void PrintTo(const CrossCheckCase& c, std::ostream* os) { *os << c.name; }

// The first two numbers of each spec are players and rounds, as the names repeat. Eleven players
// cannot all be paired, so that tournament also covers rounds in which somebody is left over.
const CrossCheckCase kCrossChecked[] = {
    {"Ten_6Rounds", {10, 6, 201, bench::simulator::Scoring::Standard}},
    {"Eleven_7Rounds_310", {11, 7, 202, bench::simulator::Scoring::ThreeOneZero}},
    {"Twelve_9Rounds", {12, 9, 203, bench::simulator::Scoring::Standard}},
    {"Fourteen_6Rounds", {14, 6, 204, bench::simulator::Scoring::Standard}},
};

class SelectReferenceAgainstSearch : public ::testing::TestWithParam<CrossCheckCase> {};

// The comparison itself happens in the selector, once for each bracket it is called with. A single
// disagreement throws, so reaching a good result here means that every checked bracket agreed.
TEST_P(SelectReferenceAgainstSearch, KeepsTheBestMeasuresInEverySimulatedBracket) {
    auto pairings = bench::simulator::simulate(GetParam().spec, {select_cross_checked, false, true});
    ASSERT_TRUE(pairings.ok()) << pairings.error().message();
}
INSTANTIATE_TEST_SUITE_P(Tournaments, SelectReferenceAgainstSearch, ::testing::ValuesIn(kCrossChecked),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::reference

/*
 * Checks the step that decides whether a round can be paired at all, and what happens when it can
 * be paired only by departing from the strict rules. A completion, the result of an earlier
 * search, is turned into a strict round, a relaxed round with a measure of its departures, or no
 * candidate. Further tests compare that measure with the permitted profile, check the trace
 * written for an obstructed round, fill in colour conflicts once boards are known, and collect the
 * departures of the finished round. A measure holds five counts: repeated games, their earlier
 * rounds, ineligible byes, their ineligibilities, and colour conflicts.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/feasibility.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility {
namespace {

using namespace testing_support;
using chess::colour::ChessColour;
using procedures::relaxation::ColourConflict;
using procedures::relaxation::RelaxedRoundCondition;
using procedures::relaxation::RepeatedGame;
using criteria::completion::Incompleteness;
using criteria::completion::LeastCompletion;
using criteria::completion::LegalCompletion;
using criteria::completion::NoByeCandidate;
using criteria::completion::OddGroup;
using criteria::completion::PartnerShortage;
using criteria::completion::RelaxedCompletion;
using diagnostics::ambiguity::SummaryItem;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using encoding::canonical::testing::u64;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::CandidateRejected;
using diagnostics::trace::sink::InMemoryTrace;
using procedures::relaxation_profile::RelaxationEntry;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

// The smallest number that needs more than 32 bits; k32 - 1 is therefore the largest that still
// fits.
constexpr std::uint64_t k32 = std::uint64_t{1} << 32;

// A repeated pairing in round 4. The rounds are those in which the two met before, so {1, 2}
// counts as one repeated game but two earlier rounds in the measure.
Departure repeated(std::uint64_t a, std::uint64_t b, std::vector<std::uint32_t> rounds) {
    std::vector<domain::round::RoundNumber> earlier;
    for (std::uint32_t r : rounds) earlier.push_back(rnd(r));
    return Departure::with_rule(rnd(4), {pid(a), pid(b)}, {"C.04.1", "2"}, RepeatedGame{earlier}, 0);
}

// The colour is the one both players prefer. No player and no broken rules are entered yet,
// because they depend on who gets which colour on the board; colour_conflict_allocated fills them
// in.
Departure conflict(std::uint64_t a, std::uint64_t b, ChessColour colour) {
    return Departure::with_rule(rnd(4), {pid(a), pid(b)}, {"C.04.3", "2.1.3"}, ColourConflict{{}, std::nullopt, colour},
                                0);
}

/// A strict obstruction of C4: the odd groups (1, 2, 3) and (5), nobody without a partner.
Incompleteness odd_groups(std::vector<std::uint64_t> unpartnered = {}) {
    // Players passed as unpartnered are added beside these groups and do not replace them, so a
    // test can check which of the two the trace names.
    const std::vector<OddGroup> groups = {OddGroup{pids({1, 2, 3}), false}, OddGroup{pids({5}), true}};
    return Incompleteness{pids(unpartnered), PartnerShortage{{pid(4)}, groups, false}, 6};
}

// The type name has 29 characters, text() adds 8 bytes to it and the number takes 8: 29 + 8 + 8 =
// 45. A changed name or field changes the encoding, and this test then fails.
TEST(FeasibleRound, EncodesTheStrictRoundIn45Bytes) {
    const auto bytes = encoded(FeasibleRound(FeasibleRound::Strict{7}));
    EXPECT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes, cat({text("quorvane.dutch.feasible_round"), u64(7)}));
}

// The relaxed round has a type name of its own, 37 characters long, so it cannot encode to the
// same bytes as a strict one. With 8 bytes added by text() and six numbers this makes 37 + 8 + 48
// = 93.
TEST(FeasibleRound, EncodesTheRelaxedRoundWithItsMeasureIn93Bytes) {
    const auto bytes = encoded(FeasibleRound(FeasibleRound::Relaxed{7, {2, 3, 0, 0, 1}}));
    EXPECT_EQ(bytes.size(), 93u);
    EXPECT_EQ(bytes, cat({text("quorvane.dutch.relaxed_feasible_round"), u64(7), u64(2), u64(3), u64(0), u64(0),
                          u64(1)}));
}

TEST(PermittedDeparture, EncodesItsFiveCountsIn82Bytes) {
    // 34 characters, 8 bytes added by text() and five numbers of 8 bytes give 82. The last count
    // is beyond 32 bits, which shows that counts are written at full width.
    const auto bytes = encoded(PermittedDeparture{{1, 2, 3, 4, k32}});
    EXPECT_EQ(bytes.size(), 82u);
    EXPECT_EQ(bytes, cat({text("quorvane.dutch.permitted_departure"), u64(1), u64(2), u64(3), u64(4), u64(k32)}));
}

TEST(FeasibilityCandidates, SummarizePlayersAndDepartures) {
    EXPECT_EQ(FeasibleRound(FeasibleRound::Relaxed{9, {2, 3, 0, 0, 1}}).summarize(),
              diagnostics::ambiguity::Summary{SummaryItem::players(9)});
    // Repeated games, ineligible byes and colour conflicts; not their rounds or ineligibilities.
    EXPECT_EQ((PermittedDeparture{{2, 30, 1, 40, 4}}.summarize()),
              (diagnostics::ambiguity::Summary{SummaryItem::Value{diagnostics::ambiguity::kDepartures, 7}}));
}

// The feasibility procedure run with the Swiss schema over a configuration.
struct FeasibilityRun {
    rules::config::configuration::TournamentConfiguration configuration;
    ProcedureResult<FeasibleRound> operator()(const Completion* completion) const {
        const SwissAccess access(common::parameters::schema(), configuration);
        // The 7 in this context reappears as the number of players in the rounds that the tests
        // expect.
        return RoundFeasibility{completion}.run(SwissRoundContext{7, 0, 7, rnd(4)}, access);
    }
};

TEST(RoundFeasibility, GivesTheRoundAsTheCompletionFindsIt) {
    const FeasibilityRun run{swiss_configuration()};
    using R = ProcedureResult<FeasibleRound>;

    const Completion complete = LegalCompletion{};
    auto strict = run(&complete);
    ASSERT_TRUE(std::holds_alternative<R::Candidates>(strict.which()));
    EXPECT_EQ(std::get<R::Candidates>(strict.which()).candidates,
              (std::vector<FeasibleRound>{FeasibleRound::Strict{7}}));

    // Two repeated games, of one and of two earlier rounds, and one colour conflict.
    const std::vector<Departure> departures = {repeated(1, 2, {1}), repeated(3, 4, {1, 2}),
                                               conflict(5, 6, ChessColour::White)};
    // The strict obstruction travels along with the departures, but the candidate is built from
    // the departures: 2 repeated games, 1 + 2 = 3 earlier rounds, no bye and 1 colour conflict.
    const Completion relaxed = RelaxedCompletion{odd_groups(), LeastCompletion{{}, std::nullopt, departures}};
    auto with_departures = run(&relaxed);
    ASSERT_TRUE(std::holds_alternative<R::Candidates>(with_departures.which()));
    EXPECT_EQ(std::get<R::Candidates>(with_departures.which()).candidates,
              (std::vector<FeasibleRound>{FeasibleRound::Relaxed{7, {2, 3, 0, 0, 1}}}));

    // An obstruction without any relaxation beside it leaves no candidate, which is an answer with
    // a rule to cite. It differs from the null completion below, where the question could not be
    // asked.
    const Completion incomplete = odd_groups();
    auto none = run(&incomplete);
    ASSERT_TRUE(std::holds_alternative<R::NoCandidate>(none.which()));
    EXPECT_EQ(std::get<R::NoCandidate>(none.which()).rule, kInfeasibleRoundRule);

    EXPECT_TRUE(std::holds_alternative<R::MissingInput>(run(nullptr).which()));
}

struct RoundsCase {
    const char* name;
    std::optional<ParameterValue> rounds;
    std::optional<std::string_view> error;  // empty: missing input
};

// The accepted range starts above 0 and ends within 32 bits; 1 << 32 is the first value past the
// upper end. A value of the wrong kind gets a different code from one out of range.
const RoundsCase kRounds[] = {
    {"Absent", std::nullopt, std::nullopt},
    {"Zero", ParameterValue::integer(0), "CFG_VALUE_OUT_OF_RANGE"},
    {"Beyond32Bits", ParameterValue::integer(std::int64_t{1} << 32), "CFG_VALUE_OUT_OF_RANGE"},
    {"AChoice", ParameterValue::choice("white"), "CFG_VALUE_TYPE_MISMATCH"},
};

void PrintTo(const RoundsCase& c, std::ostream* out) { *out << c.name; }
class RoundFeasibilityRounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(RoundFeasibilityRounds, ReadsTheNumberOfRoundsBeforeTheCompletion) {
    const RoundsCase& c = GetParam();
    // The number of rounds is left out first, so the value inserted below is the one the procedure
    // reads.
    FeasibilityRun run{swiss_configuration({.rounds = std::nullopt})};
    if (c.rounds) {
        // The insertion must succeed even for the bad values. They are refused later, when the
        // procedure reads the parameter, and that later refusal is what the test is after.
        ASSERT_TRUE(run.configuration
                        .insert(common::parameters::kNumberOfRounds, ScopeKey::tournament(), *c.rounds,
                                ValueSource::TournamentDefined)
                        .ok());
    }
    // The completion is a legal one, so the run could succeed if the number of rounds were not
    // read first.
    const Completion complete = LegalCompletion{};
    const auto result = run(&complete);
    using R = ProcedureResult<FeasibleRound>;
    if (!c.error) {
        EXPECT_TRUE(std::holds_alternative<R::MissingInput>(result.which()));
        return;
    }
    const auto* failed = std::get_if<R::ConfigurationFailed>(&result.which());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->error.code(), *c.error);
}
INSTANTIATE_TEST_SUITE_P(Values, RoundFeasibilityRounds, ::testing::ValuesIn(kRounds),
                         [](const auto& info) { return std::string(info.param.name); });

struct PermissionCase {
    const char* name;
    DepartureMeasure least;
    bool permitted;
};

// The profile: C1 permitted up to 2, C2 not permitted, C3 permitted without maximum. The second
// and fourth counts (earlier rounds, ineligibilities) are never limited.
const PermissionCase kPermissions[] = {
    {"WithinEveryEntry", {2, 1000, 0, 1000, 5}, true},
    {"NothingDeparted", {0, 0, 0, 0, 0}, true},
    {"BeyondTheC1Maximum", {3, 0, 0, 0, 0}, false},
    {"C2NotPermitted", {0, 0, 1, 0, 0}, false},
    {"C2ReasonsAloneDoNotCount", {0, 0, 0, 7, 0}, true},
    {"C3CountBeyond32Bits", {0, 0, 0, 0, k32}, false},
    {"C3CountAtTheLargest32BitValue", {0, 0, 0, 0, k32 - 1}, true},
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }
class RelaxationPermissionOf : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(RelaxationPermissionOf, PermitsTheLeastDepartureOnlyWithinTheProfile) {
    const PermissionCase& c = GetParam();
    // The entries stand in the order C1, C2, C3.
    const RelaxationProfile profile{RelaxationEntry::at_most(2), RelaxationEntry::forbidden(),
                                    RelaxationEntry::unlimited()};
    const RelaxationPermission permission{profile, c.least};
    EXPECT_EQ(permission.determining_profiles(), std::vector<RelaxationProfile>{profile});
    // Left empty on purpose: the permission is judged from the profile and the measure, so no
    // number of rounds has to be set here.
    const rules::config::configuration::TournamentConfiguration configuration;
    const auto result =
        permission.run(SwissRoundContext{4, 0, 4, rnd(3)}, SwissAccess(common::parameters::schema(), configuration));
    using R = ProcedureResult<PermittedDeparture>;
    if (!c.permitted) {
        const auto* none = std::get_if<R::NoCandidate>(&result.which());
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->rule, kInfeasibleRoundRule);
        return;
    }
    const auto* list = std::get_if<R::Candidates>(&result.which());
    ASSERT_NE(list, nullptr);
    // A permitted measure comes back unchanged as the single candidate.
    EXPECT_EQ(list->candidates, std::vector<PermittedDeparture>{{c.least}});
}
INSTANTIATE_TEST_SUITE_P(Measures, RelaxationPermissionOf, ::testing::ValuesIn(kPermissions),
                         [](const auto& info) { return std::string(info.param.name); });

// The path lists the participants the context names, in order. An empty rejection means that
// nothing obstructed the round and no event is expected.
struct ContextCase {
    const char* name;
    Completion completion;
    std::vector<std::uint64_t> path;
    std::optional<std::pair<evaluation::criterion::CriterionId, std::string_view>> rejected;  // criterion and article
};

// Which participants are named depends on the obstruction. Players without a partner come before
// the odd groups and in the order given, 6 then 2. When nobody may take the bye, the refused
// candidates 3 and 1 are named and not the unpartnered 9. A relaxed completion still names the
// strict obstruction, not the pair 1 and 2 that departs from the rules.
const ContextCase kContexts[] = {
    {"Complete", LegalCompletion{}, {}, std::nullopt},
    {"OddGroupsGroupAfterGroup", odd_groups(), {1, 2, 3, 5}, std::pair{evaluation::criterion::CriterionId("c4"), "2.2.1"}},
    {"PlayersWithoutPartnerFirst", odd_groups({6, 2}), {6, 2}, std::pair{evaluation::criterion::CriterionId("c4"), "2.2.1"}},
    {"NobodyMayTakeTheBye",
     Incompleteness{pids({9}),
                    NoByeCandidate{{{pid(3), earlier_bye(1)}, {pid(1), scored_unplayed(2)}}},
                    2},
     {3, 1},
     std::pair{evaluation::criterion::CriterionId("c2"), "2.1.2"}},
    {"RelaxedNamesTheStrictObstruction",
     RelaxedCompletion{odd_groups(), LeastCompletion{{}, std::nullopt, {repeated(1, 2, {1})}}},
     {1, 2, 3, 5},
     std::pair{evaluation::criterion::CriterionId("c4"), "2.2.1"}},
};

void PrintTo(const ContextCase& c, std::ostream* out) { *out << c.name; }
class FeasibilityContext : public ::testing::TestWithParam<ContextCase> {};

TEST_P(FeasibilityContext, CitesArticle193AndNamesTheObstruction) {
    const ContextCase& c = GetParam();
    for (TraceLevel level : {TraceLevel::Full, TraceLevel::Decisions}) {
        SCOPED_TRACE(std::string(diagnostics::trace::level::keyword(level)));
        // A fresh sink for each level keeps the event written at Full from being counted again at
        // Decisions.
        InMemoryTrace sink(std::nullopt, level);
        const TraceContext context = feasibility_context(c.completion, TraceContext::of_round(rnd(4)), sink);
        EXPECT_EQ(context.rule, kInfeasibleRoundRule);
        EXPECT_EQ(context.participants, pids(c.path));
        EXPECT_EQ(context.round, rnd(4));
        // The returned context leaves the decision open, while the event checked below carries the
        // feasibility decision itself.
        EXPECT_FALSE(context.decision);

        // A rejection event only for an obstructed round, and only at FULL.
        if (!c.rejected || level != TraceLevel::Full) {
            EXPECT_TRUE(sink.events().empty());
            // Goes on with the next level instead of ending the test, so both levels are checked
            // for each case.
            continue;
        }
        // Stops the test if there is no event, because front() on an empty list is undefined.
        ASSERT_EQ(sink.events().size(), 1u);
        const auto& event = sink.events().front();
        EXPECT_EQ(event.context.decision, procedures::decision::kRoundFeasibility);
        // The event cites the article of the violated criterion, whereas the returned context
        // cites the rule on infeasible rounds.
        EXPECT_EQ(event.context.rule, (RuleReference{"C.04.3", c.rejected->second}));
        EXPECT_EQ(event.context.participants, pids(c.path));
        EXPECT_EQ(event.payload, (CandidateRejected{std::nullopt, c.rejected->first,
                                                    evaluation::measure::CriterionMeasure::boolean(true)}));
    }
}
INSTANTIATE_TEST_SUITE_P(Completions, FeasibilityContext, ::testing::ValuesIn(kContexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Players 1 and 2 both played White in their last two games, with a round without a game between
// them, and so both prefer Black absolutely; 3 and 4 have no colours yet.
facts::RoundFacts conflict_facts() {
    // The two histories differ in their difference: W-W stands at +2 and BWW at 2 - 1 = +1. One
    // more White takes them to +3 and +2, which is what separates the broken rules in the tests
    // below.
    return table(4, {row(1, pts(2), "W-W"), row(2, pts(2), "BWW"), row(3, pts(1)), row(4, pts(1))});
}

std::vector<RoundBoard> boards_of(const RawPairs& pairs) {
    std::vector<RoundBoard> boards;
    // The first of a pair gets White. Boards are numbered from 1 in the order of the pairs,
    // because the size is read before the new board is added.
    for (const auto& [white, black] : pairs)
        boards.push_back({pid(white), pid(black), static_cast<std::uint32_t>(boards.size() + 1),
                          colour::allocation::ColourRule::HigherRankedPreference});
    return boards;
}

TEST(ColourConflictAllocated, NamesThePlayerGivenTheOtherColourAndTheRulesHisColoursBreak) {
    // 1 gets White: a difference of +3 (C.04.1 Art. 6) and a third White running (Art. 7).
    auto allocated = colour_conflict_allocated(conflict_facts(), boards_of({{3, 4}, {1, 2}}),
                                               conflict(1, 2, ChessColour::Black));
    ASSERT_TRUE(allocated.ok()) << allocated.error().message();
    const auto* detail = std::get_if<ColourConflict>(&allocated.value().detail());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->player, pid(1));
    EXPECT_EQ(detail->rules, (std::vector<RuleReference>{{"C.04.1", "6"}, {"C.04.1", "7"}}));

    // 2 gets White in the other order of the board: +2 after the game, but a third White running.
    allocated = colour_conflict_allocated(conflict_facts(), boards_of({{2, 1}}), conflict(1, 2, ChessColour::Black));
    ASSERT_TRUE(allocated.ok()) << allocated.error().message();
    detail = std::get_if<ColourConflict>(&allocated.value().detail());
    EXPECT_EQ(detail->player, pid(2));
    EXPECT_EQ(detail->rules, (std::vector<RuleReference>{{"C.04.1", "7"}}));
}

TEST(ColourConflictAllocated, LeavesOtherDeparturesUnchanged) {
    const Departure departure = repeated(3, 4, {2});
    // The list of boards is empty and the call still succeeds, since a repeated game has nothing
    // to do with colours and needs no board.
    auto allocated = colour_conflict_allocated(conflict_facts(), {}, departure);
    ASSERT_TRUE(allocated.ok());
    EXPECT_EQ(allocated.value(), departure);
}

TEST(ColourConflictAllocated, RefusesAConflictNoBoardSeats) {
    // Both players are seated, but on different boards. Seating alone is not enough; one board
    // must hold the two together.
    auto allocated = colour_conflict_allocated(conflict_facts(), boards_of({{1, 3}, {2, 4}}),
                                               conflict(1, 2, ChessColour::Black));
    ASSERT_FALSE(allocated.ok());
    EXPECT_EQ(allocated.error(), DutchError(error::RelaxedRoundInconsistent{RelaxedRoundCondition::NotAdmissible}));

    // 9, given White against a shared preference for Black, is no player of the round.
    allocated = colour_conflict_allocated(conflict_facts(), boards_of({{9, 1}}), conflict(1, 9, ChessColour::Black));
    ASSERT_FALSE(allocated.ok());
    EXPECT_EQ(allocated.error(), DutchError(error::PlayerNotToBePaired{pid(9)}));
}

TEST(RoundRelaxation, CollectsTheDeparturesOfTheRound) {
    // 1 and 2 met in round 1; the round pairs them again under a profile permitting repeats.
    const auto facts = table(4, plain_rows(1, 4));
    // The record of earlier games says that 1 and 2 met in round 1. The same object serves both
    // judgements below, relaxed as built and strict through strict().
    const PairCompatibility relaxed(repeats_permitted(), facts, met({{{1, 2}, {1}}}));
    const auto pairs = pairs_of({{1, 2}, {3, 4}});
    const auto boards = boards_of({{1, 2}, {3, 4}});

    // The last argument is the least measure the round should have: one repeated game with one
    // earlier round. The departures collected from the pairs must add up to it.
    auto relaxation = round_relaxation(relaxed, pairs, std::nullopt, boards, repeats_permitted(), {1, 1, 0, 0, 0});
    ASSERT_TRUE(relaxation.ok()) << relaxation.error().message();
    EXPECT_EQ(relaxation.value().departures().size(), 1u);
    // Players 3 and 4 meet for the first time, so their game adds no departure and they are not
    // named.
    EXPECT_EQ(relaxation.value().participants(), pids({1, 2}));

    // The same pairs against another least measure, or judged strictly.
    auto not_least = round_relaxation(relaxed, pairs, std::nullopt, boards, repeats_permitted(), {2, 2, 0, 0, 0});
    ASSERT_FALSE(not_least.ok());
    EXPECT_EQ(not_least.error(), DutchError(error::RelaxedRoundInconsistent{RelaxedRoundCondition::NotLeast}));
    // Judged strictly, the repeated game is not allowed at all. The measure is the right one here,
    // so the refusal comes from the pair and not from the counts.
    auto strict = round_relaxation(relaxed.strict(), pairs, std::nullopt, boards, repeats_permitted(), {1, 1, 0, 0, 0});
    ASSERT_FALSE(strict.ok());
    EXPECT_EQ(strict.error(), DutchError(error::RelaxedRoundInconsistent{RelaxedRoundCondition::NotAdmissible}));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility

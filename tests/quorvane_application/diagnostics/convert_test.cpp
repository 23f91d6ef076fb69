/*
 * Checks the conversion of the engine's diagnostic values into the plain data types used outside
 * it: summary items, measures, contexts, determinacy, ambiguity reports and trace events. The
 * tests build an engine value, convert it and compare the result with data written out by hand.
 * Inputs are often given out of order, which shows whether the copy keeps the order the engine
 * settled on. The ambiguity test goes furthest, running a made-up undecided decision through the
 * engine's own report before converting it. Event conversion is the one that can fail, so its
 * result is checked for success before it is read.
 */
#include "quorvane_application/diagnostics/convert.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_application::diagnostics::convert {
namespace {

namespace core = quorvane_core;
using core::diagnostics::ambiguity::SummaryItem;
using core::diagnostics::determinacy::DeterminingInputs;
using core::diagnostics::determinacy::DeterminingValue;
using core::diagnostics::determinacy::ImplementationSelection;
using core::diagnostics::trace::context::GroupNumber;
using core::diagnostics::trace::context::GroupScore;
using core::diagnostics::trace::context::TraceContext;
using core::encoding::canonical::CandidateDigest;
using core::evaluation::kind::VectorOrder;
using core::evaluation::measure::CriterionMeasure;
using core::evaluation::measure::PointsVector;
using core::rules::config::parameter::ParameterId;
using core::rules::config::parameter::ParameterValue;
using core::rules::config::parameter::ScopeKey;
using core::rules::config::parameter::ValueSource;
using testing_support::player;
using testing_support::points;
using testing_support::round;

// Repeats one byte 32 times, so digests sort in the order of their fill: candidate(3) comes before
// candidate(9).
CandidateDigest candidate(std::uint8_t fill) {
    std::array<std::uint8_t, 32> bytes;
    bytes.fill(fill);
    return CandidateDigest(bytes);
}

// Holds the same bytes as candidate(fill), so the expected data can name an engine digest by its
// fill.
data::Digest digest(std::uint8_t fill) { return data::Digest(candidate(fill).bytes()); }

TEST(ConvertSummaryItem, KeepsEachFormAndItsContent) {
    struct Case {
        const char* name;
        SummaryItem item;
        data::SummaryItemData expected;
    };
    // The encounter is given as 9 and 2 and expected as 2 and 9. The departures 2, 1 and 0 are
    // expected as one labelled value, 3.
    const Case cases[] = {
        // A set of participants becomes an ascending list.
        {"Encounter", SummaryItem::Encounter{{player(9), player(2)}}, {data::SummaryItemData::Encounter{{2, 9}}}},
        {"Role", SummaryItem::Role{player(3), "WHITE"}, {data::SummaryItemData::Role{3, "WHITE"}}},
        {"Bye", SummaryItem::Bye{player(4)}, {data::SummaryItemData::Bye{4}}},
        {"Value", SummaryItem::departures(2, 1, 0), {data::SummaryItemData::Value{"DEPARTURES", 3}}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary_item(c.item), c.expected);
    }
}

TEST(ConvertMeasure, KeepsEachVariantWithItsValuesInTheEnginesOrder) {
    using M = data::MeasureData;
    // Neither ascending nor descending, so a sorted copy and an untouched one cannot be mistaken
    // for each other.
    const std::vector<core::domain::points::Points> given = {points(1, 2), points(2), points(0)};
    struct Case {
        const char* name;
        CriterionMeasure measure;
        M expected;
    };
    // The count is the largest 64-bit unsigned value, which would show any narrowing or passage
    // through a signed type. The points -3/2 do the same for a lost sign. From 1/2, 2, 0 the
    // descending vector becomes 2, 1/2, 0, while the vector kept as given is unchanged. The tuple
    // inside a tuple makes the conversion recurse.
    const Case cases[] = {
        {"Boolean", CriterionMeasure::boolean(true), {M::Boolean{true}}},
        {"Count", CriterionMeasure::count(18'446'744'073'709'551'615u), {M::Count{18'446'744'073'709'551'615u}}},
        {"Points", CriterionMeasure::points(points(-3, 2)), {M::Points{points(-3, 2)}}},
        // The engine sorts a descending vector; the order byte says how it was kept.
        {"DescendingVector",
         CriterionMeasure::vector(PointsVector::make(VectorOrder::SortedDescending, given)),
         {M::Vector{{points(2), points(1, 2), points(0)}, 0}}},
        {"VectorAsGiven",
         CriterionMeasure::vector(PointsVector::make(VectorOrder::AsGiven, given)),
         {M::Vector{given, 2}}},
        {"NestedTuple",
         CriterionMeasure::tuple(
             {CriterionMeasure::count(1), CriterionMeasure::tuple({CriterionMeasure::boolean(false)})}),
         {M::Tuple{{M{M::Count{1}}, M{M::Tuple{{M{M::Boolean{false}}}}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(measure(c.measure), c.expected);
    }
}

TEST(ConvertContext, KeepsThePathInOrderAndTheSubject) {
    // The two calls of about add up: first 7, then 2 and 5. The expected list is 7, 2, 5, so the
    // participants keep the order in which they were added and are not sorted like an encounter.
    TraceContext scored = TraceContext::of_round(round(4)).about(player(7)).about({player(2), player(5)});
    scored.bracket = GroupScore{points(3, 2)};
    scored.decision = core::procedures::decision::kBracketCandidateSelection;
    scored.rule = core::procedures::decision::RuleReference{"C.04.3", "3.8.1"};
    scored.note = "carried";
    data::ContextData expected{
        {7, 2, 5}, "dutch.bracket.candidate_selection",   data::RuleData{"C.04.3", "3.8.1"}, "carried",
        4,         data::ContextData::Score{points(3, 2)}};
    EXPECT_EQ(context(scored), expected);

    // A bracket is known by its score or its number, and the two must stay distinct after
    // conversion. The fields left unset here have to come out empty, without defaults.
    TraceContext numbered;
    numbered.bracket = GroupNumber{2};
    EXPECT_EQ(context(numbered), (data::ContextData{{}, {}, {}, {}, {}, data::ContextData::Number{2}}));
    // With no bracket the subject is the explicit NoSubject alternative, not a number or score of
    // zero.
    EXPECT_EQ(context(TraceContext{}), (data::ContextData{{}, {}, {}, {}, {}, data::ContextData::NoSubject{}}));
}

TEST(ConvertDeterminacy, ListsTheInputsInKeyOrderWithTheirSources) {
    DeterminingInputs inputs;
    const ParameterId rounds("swiss.number_of_rounds");
    const ParameterId colour("swiss.initial_colour");
    // Inserted in the reverse of the expected order. The result is sorted by parameter name first,
    // then by scope with the tournament before the round: initial_colour for the tournament,
    // initial_colour for round 2, then number_of_rounds.
    inputs.values.insert({rounds, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::TournamentDefined});
    inputs.values.insert(
        {colour, ScopeKey::round(round(2)), ParameterValue::choice("black"), ValueSource::RandomlyDetermined});
    inputs.values.insert(
        {colour, ScopeKey::tournament(), ParameterValue::choice("white"), ValueSource::ExternallySupplied});
    // Takes the alternative inside the determinacy, which is what the conversion works on.
    auto converted =
        determinacy(core::diagnostics::determinacy::Determinacy::configuration_determined(inputs).value().which());
    using V = data::ValueData;
    using S = data::ScopeData;
    const std::vector<data::InputData> expected = {
        {"swiss.initial_colour", {V::Choice{"white"}}, {S::Tournament{}}, ValueSource::ExternallySupplied},
        {"swiss.initial_colour", {V::Choice{"black"}}, {S::Round{2}}, ValueSource::RandomlyDetermined},
        {"swiss.number_of_rounds", {V::Integer{9}}, {S::Tournament{}}, ValueSource::TournamentDefined},
    };
    EXPECT_EQ(converted.status, data::Status::ConfigurationDetermined);
    EXPECT_EQ(converted.inputs, expected);
    // Selections belong to runs that needed a tiebreak; this one was settled by its configuration
    // alone.
    EXPECT_TRUE(converted.selections.empty());
}

TEST(ConvertDeterminacy, KeepsTheSelectionsOfAnUnderdeterminedRun) {
    // The candidates go in as 9, 3 and come out as 3, 9. The chosen one is 9, the second in the
    // sorted list, so a conversion that simply took the first candidate would fail.
    auto made = ImplementationSelection::make(core::procedures::decision::kPabAssignment,
                                              core::diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(),
                                              {candidate(9), candidate(3)}, candidate(9));
    ASSERT_TRUE(made.ok());
    auto converted =
        determinacy(core::diagnostics::determinacy::Determinacy::underdetermined({made.value()}, {}).which());
    EXPECT_EQ(converted.status, data::Status::Underdetermined);
    // The engine keeps the candidates ascending; the copy keeps the engine's order.
    EXPECT_EQ(
        converted.selections,
        (std::vector<data::SelectionData>{
            {"dutch.pab.assignment", "quorvane.tiebreak.canonical-sha256", {digest(3), digest(9)}, digest(9), 1}}));
}

// A candidate of a made-up decision: a bye for one participant.
struct ByeCandidate {
    // The only thing that tells two candidates apart. Both the encoding and the summary are built
    // from it, so different participants give different encoded bytes.
    std::uint64_t participant;
    void encode(core::encoding::canonical::CanonicalWriter& writer) const { writer.u64(participant); }
    core::diagnostics::ambiguity::Summary summarize() const { return {SummaryItem::Bye{player(participant)}}; }
};

TEST(ConvertAmbiguity, KeepsCandidatesDifferencesReadsAndFallback) {
    namespace outcome = core::procedures::outcome;
    using core::diagnostics::ambiguity::AmbiguityReport;
    const ParameterId pab("swiss.pab.points");
    // The log of configuration reads made on the way to the decision. It is keyed by parameter and
    // scope, and the conversion must keep a read that found nothing as well as one that found a
    // value.
    core::rules::config::access::ReadLog reads;
    // A read that found no value, and one that did.
    reads.insert({{pab, ScopeKey::tournament()}, {ScopeKey::tournament(), std::nullopt, pab, false}});
    const ParameterId rounds("swiss.number_of_rounds");
    reads.insert(
        {{rounds, ScopeKey::tournament()},
         {ScopeKey::tournament(),
          core::rules::config::parameter::ConfiguredValue{ParameterValue::integer(5), ValueSource::TournamentDefined},
          rounds, true}});
    // Undecided between byes for participants 5 and 2, with nothing known about what is missing.
    outcome::Decision<ByeCandidate> decision{
        outcome::Undetermined<ByeCandidate>{outcome::MissingDeterminant::Unknown{}, {{5}, {2}}, {}},
        core::procedures::decision::kPabAssignment, reads};
    auto report = AmbiguityReport::from_decision(TraceContext::of_round(round(3)), decision).value();
    // The order of the two candidates is taken from the report, not assumed from the order 5, 2 in
    // which they were given.
    const auto& listed = report.candidates();
    // The fallback selection is built from the report's own two digests, so it refers to exactly
    // the candidates listed there.
    auto chosen =
        ImplementationSelection::make(core::procedures::decision::kPabAssignment,
                                      core::diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(),
                                      {listed[0].digest, listed[1].digest}, listed[0].digest)
            .value();
    // The report is moved in and the one with the fallback takes its place, so the conversion
    // below sees both the ambiguity and the choice made.
    report = AmbiguityReport::with_fallback(std::move(report), chosen).value();

    const data::AmbiguityData converted = ambiguity(report);
    EXPECT_EQ(converted.decision, "dutch.pab.assignment");
    EXPECT_EQ(converted.context.round, 3u);
    // Must stop the test on failure, because the loop reads two candidates by index.
    ASSERT_EQ(converted.candidates.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(converted.candidates[i].digest.bytes(), listed[i].digest.bytes());
        // A bye candidate summarizes to a single item, so comparing with the first item covers the
        // whole summary. It relies on summary_item, which has its own test above.
        EXPECT_EQ(converted.candidates[i].summary,
                  std::vector<data::SummaryItemData>{summary_item(*listed[i].summary.begin())});
    }
    ASSERT_EQ(converted.differing.size(), report.differences().size());
    EXPECT_EQ(converted.differing.front().positions, report.differences().front().positions);
    // Reads in key order: "swiss.number_of_rounds" before "swiss.pab.points".
    const std::vector<data::ReadData> expected_reads = {
        {"swiss.number_of_rounds",
         data::SourcedValue{{data::ValueData::Integer{5}}, ValueSource::TournamentDefined},
         {data::ScopeData::Tournament{}},
         true},
        {"swiss.pab.points", std::nullopt, {data::ScopeData::Tournament{}}, false},
    };
    EXPECT_EQ(converted.reads, expected_reads);
    // Merely equivalent candidates: no missing parameters.
    EXPECT_FALSE(converted.missing);
    // Must stop the test on failure, since the optional is dereferenced below.
    ASSERT_TRUE(converted.fallback);
    const data::Digest first(listed[0].digest.bytes());
    const data::Digest second(listed[1].digest.bytes());
    EXPECT_EQ(
        *converted.fallback,
        (data::SelectionData{"dutch.pab.assignment", "quorvane.tiebreak.canonical-sha256", {first, second}, first, 1}));
}

TEST(ConvertEvent, KeepsEachPayloadsFieldsInPlace) {
    namespace payload = core::diagnostics::trace::payload;
    using P = data::PayloadData;
    // Rule and parameter are shared by the rows below, so the expected text stands next to the
    // payload made from it.
    const core::procedures::decision::RuleReference rule{"C.04.3", "1.3.2"};
    const ParameterId rounds("swiss.number_of_rounds");
    struct Case {
        const char* name;
        payload::TracePayload given;
        P expected;
    };
    // Values that could be swapped unnoticed are kept different, as in exchange 7 and 3 or colours
    // 4 and 1. Residents given as 3, 1 stay in that order, apart from participant 6, who moved
    // down. Optional parts appear both present and absent: a bracket without targets and an equal
    // comparison both give an empty optional, while a decided comparison keeps its criterion "c9"
    // and the flag false.
    const Case cases[] = {
        {"BracketResidentsBeforeMovedDown",
         payload::BracketFormed::make(2, points(1), {player(3), player(1)}, {player(6)}, payload::BracketTargets{1, 1})
             .value(),
         P::BracketFormed{2, points(1), {3, 1}, {6}, P::BracketTargets{1, 1}}},
        {"BracketWithoutTargets", payload::BracketFormed::make(1, points(0), {player(2)}, {}, std::nullopt).value(),
         P::BracketFormed{1, points(0), {2}, {}, std::nullopt}},
        {"SkippedWithANote", payload::CandidatesSkipped{4, 9, payload::SkipNoted{"walked"}},
         P::CandidatesSkipped{4, 9, P::CandidatesSkipped::Noted{"walked"}}},
        {"SkippedAfterSelected", payload::CandidatesSkipped{1, 2, payload::SkippedAfterSelected{}},
         P::CandidatesSkipped{1, 2, P::CandidatesSkipped::AfterSelected{}}},
        {"ComparedAndDecided",
         payload::CandidatesCompared{
             5, 2,
             core::evaluation::comparator::Comparison::decided(core::evaluation::criterion::CriterionId("c9"), false)},
         P::CandidatesCompared{5, 2, P::Decided{"c9", false}}},
        {"ComparedEqual", payload::CandidatesCompared{5, 2, core::evaluation::comparator::Comparison::equal()},
         P::CandidatesCompared{5, 2, std::nullopt}},
        {"ExchangeOrdinal", payload::ExchangeReported{7, 3}, P::ExchangeReported{7, 3}},
        {"ColoursWhiteFirst", payload::ColoursAllocated{player(4), player(1)}, P::ColoursAllocated{4, 1}},
        {"UndeterminedForAMissingValue",
         payload::DecisionUndetermined{2, core::procedures::decision::kColourAllocation,
                                       core::procedures::missing::MissingSet{{rounds, ScopeKey::round(round(3))}}},
         P::DecisionUndetermined{2, "dutch.colour.allocation",
                                 data::MissingData{{"swiss.number_of_rounds", {data::ScopeData::Round{3}}}}}},
        {"ProceduralStepWithItsRules", payload::ProceduralStep::make("form brackets", {rule}).value(),
         P::ProceduralStep{"form brackets", {{"C.04.3", "1.3.2"}}}},
        {"Code", payload::CodeNoted::make("BYE_GIVEN").value(), P::CodeNoted{"BYE_GIVEN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto converted = event({TraceContext{}, c.given});
        ASSERT_TRUE(converted.ok());
        // The kind is compared with the engine's own value, so the two numberings must agree.
        // Comparing the payload alone would not show a difference between them.
        EXPECT_EQ(converted.value().payload.kind(), c.given.kind());
        EXPECT_EQ(converted.value().payload, c.expected);
    }
}

TEST(ConvertEvent, RefusesARelaxationAndConvertsTheOtherKinds) {
    namespace payload = core::diagnostics::trace::payload;
    // A relaxation has no counterpart in the converted data, so the event is refused with an error
    // code and not dropped silently or passed on in part.
    auto relaxed = event({TraceContext{}, payload::RelaxationApplied{{}, {}, {}}});
    ASSERT_FALSE(relaxed.ok());
    EXPECT_EQ(relaxed.error().code(), "DIA_UNSUPPORTED_FACT");

    // Also covers a rejection that names no candidate, which must stay an empty optional.
    auto rejected = event({TraceContext::of_round(round(2)),
                           payload::CandidateRejected{std::nullopt, core::evaluation::criterion::CriterionId("c4"),
                                                      CriterionMeasure::boolean(true)}});
    ASSERT_TRUE(rejected.ok());
    // Compared with a literal, so renumbering the kinds on both sides at once would still fail
    // here.
    EXPECT_EQ(rejected.value().payload.kind(), 3);
    EXPECT_EQ(rejected.value().payload,
              (data::PayloadData::CandidateRejected{std::nullopt, "c4", {data::MeasureData::Boolean{true}}}));
    EXPECT_EQ(rejected.value().context.round, 2u);
}

}  // namespace
}  // namespace quorvane_application::diagnostics::convert

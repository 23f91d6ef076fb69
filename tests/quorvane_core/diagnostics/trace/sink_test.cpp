/*
 * Checks which events a trace sink keeps and how it accounts for those it does not. `emit` filters
 * a payload by its kind and the level of the sink, `record` skips that filter, and both are
 * subject to the event limit. `finish` then consumes the sink and yields the trace, with a
 * truncation only if the limit turned events away. The remaining tests cover the kind numbers the
 * filter rests on, the context attached to events, and the payload parts whose factories refuse
 * bad arguments.
 */
#include "quorvane_core/diagnostics/trace/sink.hpp"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::diagnostics::trace::sink {
namespace {

using domain::ids::ParticipantId;
using domain::points::Points;
using level::kPayloadKinds;
using level::required_level;
using namespace payload;

ParticipantId pid(std::uint64_t id) { return ParticipantId::make(id).value(); }

// The level from which each kind is kept, written out independently of the library's table.
constexpr std::array<std::uint8_t, kPayloadKinds> kRequired = {2, 2, 3, 3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 2};

TEST(TraceLevel, EachKindIsKeptFromItsLevel) {
    const TraceLevel levels[] = {TraceLevel::Off, TraceLevel::Summary, TraceLevel::Decisions, TraceLevel::Full};
    for (TraceLevel l : levels) {
        InMemoryTrace sink(std::nullopt, l);
        for (PayloadKind kind = 0; kind < kPayloadKinds; ++kind) {
            SCOPED_TRACE(fmt::format("{} kind {}", level::keyword(l), kind));
            EXPECT_EQ(static_cast<std::uint8_t>(required_level(kind)), kRequired[kind]);
            // Relies on the numeric order of the levels. Kind 10 requires 1, so it is accepted
            // from Summary on, while kind 6 requires 3 and is accepted at Full alone.
            EXPECT_EQ(sink.accepts(kind), static_cast<std::uint8_t>(l) >= kRequired[kind]);
        }
    }
    EXPECT_EQ(level::keyword(TraceLevel::Off), "OFF");
    EXPECT_EQ(level::keyword(TraceLevel::Summary), "SUMMARY");
    EXPECT_EQ(level::keyword(TraceLevel::Decisions), "DECISIONS");
    EXPECT_EQ(level::keyword(TraceLevel::Full), "FULL");
}

TEST(TracePayload, KindIsThePositionOfTheVariant) {
    // A few variants spread over the table; the sink's level decisions rest on these numbers.
    EXPECT_EQ(kind_of<ScoreGroupFormed>(), 0);
    EXPECT_EQ(kind_of<BracketFormed>(), 1);
    EXPECT_EQ(kind_of<CandidateRejected>(), 3);
    EXPECT_EQ(kind_of<CandidatesCompared>(), 6);
    EXPECT_EQ(kind_of<ColoursAllocated>(), 9);
    EXPECT_EQ(kind_of<DecisionMade>(), 10);
    EXPECT_EQ(kind_of<DecisionUndetermined>(), 11);
    EXPECT_EQ(kind_of<ImplementationSelected>(), 12);
    EXPECT_EQ(kind_of<RelaxationApplied>(), 15);
    // The number read from a payload at run time must agree with the one computed from its type.
    // Inserting or moving a variant shifts the numbers after it, and with them the meaning of
    // `kRequired`.
    EXPECT_EQ(TracePayload(ColoursAllocated{pid(1), pid(2)}).kind(), 9);
    EXPECT_EQ(TracePayload(CandidateReported{4}).kind(), 2);
}

// Small payloads of the kinds the cases below emit.
TracePayload made() {
    const auto determinacy = determinacy::Determinacy::ruleset_determined();
    return DecisionMade{1, quorvane_core::procedures::decision::kColourAllocation, determinacy.kind(), std::nullopt};
}
TracePayload colours() { return ColoursAllocated{pid(1), pid(2)}; }
// The targets {1, 1} are accepted because the second number does not exceed the first, so the
// result can be unwrapped.
TracePayload bracket() {
    return BracketFormed::make(1, Points::integer(1), {pid(1), pid(2)}, {}, BracketTargets{1, 1}).value();
}
TracePayload compared() { return CandidatesCompared{2, 1, evaluation::comparator::Comparison::equal()}; }

struct KeepCase {
    const char* name;
    TraceLevel level;
    std::vector<TracePayload> emitted;
    // Kinds in the order their events were emitted, so the comparison also checks that the sink
    // preserves it.
    std::vector<PayloadKind> kept;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

std::vector<KeepCase> keep_cases() {
    // By `kRequired`, `made` (kind 10) needs level 1, `bracket` (1) and `colours` (9) need 2, and
    // `compared` (6) needs 3. Summary therefore keeps 10 and drops 9, and Decisions keeps 1 and
    // drops 6.
    return {
        {"SummaryKeepsDecisionMadeOnly", TraceLevel::Summary, {made(), colours()}, {10}},
        {"DecisionsKeepsBracketNotComparison", TraceLevel::Decisions, {bracket(), compared()}, {1}},
        {"FullKeepsBoth", TraceLevel::Full, {bracket(), compared()}, {1, 6}},
        {"OffKeepsNothing", TraceLevel::Off, {made(), bracket(), compared(), colours()}, {}},
    };
}

class InMemoryTraceLevel : public ::testing::TestWithParam<KeepCase> {};

TEST_P(InMemoryTraceLevel, KeepsByLevelWithoutCountingTheRestAsDropped) {
    const KeepCase& c = GetParam();
    InMemoryTrace sink(std::nullopt, c.level);
    for (const TracePayload& payload : c.emitted) sink.emit(TraceContext{}, payload);
    std::vector<PayloadKind> kept;
    for (const auto& event : sink.events()) kept.push_back(event.payload.kind());
    EXPECT_EQ(kept, c.kept);
    // The sink has no limit, so whatever is missing was refused by level, and that must not look
    // like a loss.
    EXPECT_EQ(sink.dropped(), 0u);
    // `finish` takes over the sink, so the events and the counter are read before this line.
    Trace finished = std::move(sink).finish();
    EXPECT_EQ(finished.level, c.level);
    EXPECT_FALSE(finished.truncation);
}
INSTANTIATE_TEST_SUITE_P(Levels, InMemoryTraceLevel, ::testing::ValuesIn(keep_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The number makes each event distinct, so a test can tell which ones were kept and not only how
// many.
TraceEvent numbered(std::uint64_t n) { return TraceEvent{TraceContext{}, CandidateReported{n}}; }

TEST(InMemoryTrace, LimitKeepsTheFirstEventsAndCountsTheRest) {
    // `record` does not look at the kind, so candidate events reach a trace at Decisions.
    InMemoryTrace limited(2, TraceLevel::Decisions);
    // With a limit of 2, events 1 and 2 stay and 3, 4 and 5 are counted as dropped.
    for (std::uint64_t n = 1; n <= 5; ++n) limited.record(numbered(n));
    EXPECT_EQ(limited.events(), (std::vector<TraceEvent>{numbered(1), numbered(2)}));
    EXPECT_EQ(limited.dropped(), 3u);
    // An event refused by level is not counted, even once the limit is reached.
    limited.emit(TraceContext{}, compared());
    // A comparison needs Full and this sink is at Decisions, so the level has to be checked before
    // the limit; otherwise the count would be 4.
    EXPECT_EQ(limited.dropped(), 3u);
    Trace finished = std::move(limited).finish();
    EXPECT_EQ(finished.events.size(), 2u);
    EXPECT_EQ(finished.truncation, (Truncation{2, 3}));

    InMemoryTrace unlimited(std::nullopt, TraceLevel::Full);
    for (std::uint64_t n = 1; n <= 1000; ++n) unlimited.record(numbered(n));
    EXPECT_EQ(unlimited.dropped(), 0u);
    Trace all = std::move(unlimited).finish();
    EXPECT_EQ(all.events.size(), 1000u);
    // The last event is number 1000, so nothing was lost at the end and the order held.
    EXPECT_EQ(all.events.back(), numbered(1000));
    EXPECT_FALSE(all.truncation);

    // A limit of zero keeps nothing and counts everything.
    InMemoryTrace none(0, TraceLevel::Full);
    none.emit(TraceContext{}, made());
    EXPECT_TRUE(none.events().empty());
    // The payload passes the level check at Full, so it is the limit that turns it away and it
    // counts as one dropped event.
    EXPECT_EQ(std::move(none).finish().truncation, (Truncation{0, 1}));
}

TEST(NoTrace, AcceptsNoKind) {
    NoTrace sink;
    EXPECT_EQ(sink.level(), TraceLevel::Off);
    for (PayloadKind kind = 0; kind < kPayloadKinds; ++kind) EXPECT_FALSE(sink.accepts(kind)) << int(kind);
    // No expectation follows this call and the next: the test asks only that both can be made on a
    // sink that accepts nothing.
    sink.emit(TraceContext{}, made());
    sink.record(numbered(1));
}

TEST(TraceContext, AboutAppendsInOrder) {
    TraceContext context;
    context.participants = {pid(5)};
    // `about` consumes the context and the result is assigned back, so the moved-from object is
    // not read in between. The pair adds 7 before 3, which shows that participants are neither
    // sorted nor put in front of the existing 5.
    context = std::move(context).about(std::pair(pid(7), pid(3)));
    EXPECT_EQ(context.participants, (std::vector<ParticipantId>{pid(5), pid(7), pid(3)}));
    const std::vector<ParticipantId> more = {pid(2), pid(1)};
    context = std::move(context).about(pid(9)).about(std::span<const ParticipantId>(more));
    EXPECT_EQ(context.participants, (std::vector<ParticipantId>{pid(5), pid(7), pid(3), pid(9), pid(2), pid(1)}));
    auto root = TraceContext::of_round(domain::round::RoundNumber::first());
    EXPECT_EQ(root.round, domain::round::RoundNumber::first());
    EXPECT_FALSE(root.decision);
    EXPECT_TRUE(root.participants.empty());
}

TEST(TracePayload, RefusesPartsThatCannotBeBuilt) {
    // The two numbers are tied by a rule: `m1` may equal `max_pairs` but not exceed it, so 3 and 3
    // pass while 2 and 3 are refused.
    auto targets = [](std::uint64_t max_pairs, std::uint64_t m1) {
        return BracketFormed::make(2, Points::integer(1), {}, {}, BracketTargets{max_pairs, m1});
    };
    EXPECT_TRUE(targets(3, 3).ok());
    ASSERT_FALSE(targets(2, 3).ok());
    EXPECT_EQ(targets(2, 3).error(), TraceError::InvalidBracketTargets);
    // Targets are optional, and without them there is no bound to check.
    EXPECT_TRUE(BracketFormed::make(2, Points::integer(1), {}, {}, std::nullopt).ok());

    EXPECT_EQ(ProceduralStep::make("", {}).error(), TraceError::InvalidProceduralStep);
    EXPECT_TRUE(ProceduralStep::make("pair the bracket", {}).ok());
    // A code starts with a capital letter and goes on with capitals, digits or underscores. The
    // refused ones are empty, start with a small letter or a digit, contain a hyphen, or have a
    // small letter later on.
    for (std::string_view code : {"", "a", "1ABC", "AB-C", "Ab"}) EXPECT_FALSE(CodeNoted::make(code).ok()) << code;
    for (std::string_view code : {"A", "DUT_X1", "A_B_9"}) EXPECT_TRUE(CodeNoted::make(code).ok()) << code;
}

}  // namespace
}  // namespace quorvane_core::diagnostics::trace::sink

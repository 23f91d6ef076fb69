/*
 * Checks how a bracket reports itself to a trace sink. One fixed bracket is traced with a context
 * that is already filled in, and the recorded event is compared with that context after its
 * bracket and rule are replaced. Further tests use a sink that counts calls to show that the level
 * is asked before anything is sent, and inconsistent parameters to show that they stop the event
 * only where it would be kept.
 */
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"

#include <cstddef>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket {
namespace {

using namespace testing_support;
using diagnostics::trace::context::GroupNumber;
using diagnostics::trace::context::GroupScore;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::level::PayloadKind;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::BracketFormed;
using diagnostics::trace::payload::BracketTargets;
using diagnostics::trace::payload::TracePayload;
using diagnostics::trace::sink::InMemoryTrace;
using parameters::BracketParameters;

// In order: players moved down, residents, lower players, score and bracket number. The ids are
// deliberately unsorted, so the event must keep their order; the lower player 1 does not appear in
// it.
const Bracket kBracket{pids({9, 2}), pids({5, 3, 7}), pids({1}), pts(5, 2), 2};

// Every field set here has a known fate: the bracket and the rule must be overwritten, while the
// round, the participant, the decision and the note must come through unchanged.
TraceContext given_context() {
    TraceContext given = TraceContext::of_round(rnd(3)).about(pid(7));
    given.bracket = GroupScore{pts(1)};  // replaced by the bracket's number
    given.decision = procedures::decision::kRoundFeasibility;
    given.rule = procedures::decision::RuleReference{"C.04.3", "2.2.1"};
    given.note = "kept";
    return given;
}

// The fixed values agree with kBracket: 2 moved down plus 3 residents make 5 players on 2½ points.
// Only the two targets vary.
BracketParameters targets(std::uint64_t max_pairs, std::uint64_t m1) {
    BracketParameters parameters;
    parameters.m0 = 2;
    parameters.players = 5;
    parameters.score = pts(5, 2);
    parameters.max_pairs = max_pairs;
    parameters.m1 = m1;
    return parameters;
}

TEST(BracketTrace, OneEventNamingTheBracketByItsNumber) {
    const BracketParameters parameters = targets(2, 1);
    struct Case {
        const char* name;
        const BracketParameters* parameters;
        std::optional<BracketTargets> targets;
    };
    const Case cases[] = {
        {"WithParameters", &parameters, BracketTargets{2, 1}},
        {"WithoutParameters", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryTrace sink(std::nullopt, TraceLevel::Decisions);
        kBracket.trace(sink, given_context(), c.parameters);
        ASSERT_EQ(sink.events().size(), 1u);

        // Starting from the given context means that any other field changed by the trace makes
        // the comparison fail.
        TraceContext expected = given_context();
        expected.bracket = GroupNumber{2};
        expected.rule = procedures::decision::RuleReference{"C.04.3", "1.3.2"};
        EXPECT_EQ(sink.events()[0].context, expected);
        EXPECT_EQ(sink.events()[0].payload,
                  TracePayload(BracketFormed::make(2, pts(5, 2), pids({5, 3, 7}), pids({9, 2}), c.targets).value()));
    }
}

/// Counts what reaches it, whether it would keep it or not.
class CountingSink final : public diagnostics::trace::sink::TraceSink {
public:
    // The level is only reported, never applied. A sink that filtered by itself would hide an
    // event sent to it needlessly; this one counts it.
    explicit CountingSink(TraceLevel level) : level_(level) {}
    TraceLevel level() const override { return level_; }
    void record(diagnostics::trace::event::TraceEvent) override { ++recorded; }
    void emit(TraceContext, TracePayload) override { ++emitted; }
    std::size_t emitted = 0;
    std::size_t recorded = 0;

private:
    TraceLevel level_;
};

TEST(BracketTrace, SinkWithoutTheBracketKindGetsNothing) {
    CountingSink summary(TraceLevel::Summary);
    kBracket.trace(summary, given_context());
    EXPECT_EQ(summary.emitted, 0u);
    EXPECT_EQ(summary.recorded, 0u);

    // The counterpart at a level that keeps the event: without it, a trace that never sent
    // anything would pass too.
    CountingSink decisions(TraceLevel::Decisions);
    kBracket.trace(decisions, given_context());
    EXPECT_EQ(decisions.emitted, 1u);
}

TEST(BracketTrace, M1AboveMaxPairsIsADefect) {
    InMemoryTrace sink(std::nullopt, TraceLevel::Full);
    // M1 is 2 while MaxPairs is 1.
    const BracketParameters broken = targets(1, 2);
    try {
        kBracket.trace(sink, given_context(), &broken);
        FAIL() << "no defect";
    } catch (const Defect& defect) {
        EXPECT_STREQ(defect.what(), "M1 never exceeds MaxPairs");
    }
    // The defect is raised before anything is recorded, so no partial event is left behind.
    EXPECT_TRUE(sink.events().empty());

    // Not even asked of a sink that keeps no bracket event.
    InMemoryTrace off(std::nullopt, TraceLevel::Off);
    EXPECT_NO_THROW(kBracket.trace(off, given_context(), &broken));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::bracket

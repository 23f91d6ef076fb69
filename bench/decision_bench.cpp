// Time of one scheduling run whose fake pairing system takes many decisions, with the trace off
// and at each trace level. Per decision unit the system walks eight bracket candidates through
// the bracket preference (one comparison event, and a rejection event for each loser, at level
// Full), settles the bracket with the selector's form of `decide`, and decides one pair's colours
// through a procedure; every sixteenth colour decision has two equivalent candidates and goes to
// the canonical tie-break (undetermined, selection and made events at level Summary).
//
// The counters come from one untimed run of the same system through a counting sink at the same
// level: `handed` is the number of events built and handed to the sink, `kept` the number it
// would keep. With the trace off `handed` must be 0: an event is built only when the sink keeps
// its kind, so "none" and "off" should time alike, and the difference to "full" is the cost of
// the events themselves.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/evaluation/comparator.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace {

using namespace quorvane_core;
using chess::colour::ChessColour;
using diagnostics::ambiguity::Summary;
using diagnostics::ambiguity::SummaryItem;
using encoding::canonical::CanonicalWriter;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::level::PayloadKind;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::sink::TraceSink;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using evaluation::comparator::ComparatorEntry;
using evaluation::comparator::LexicographicComparator;
using evaluation::criterion::CriterionId;
using evaluation::measure::CriterionMeasure;
using procedures::candidates::BracketPreference;
using procedures::candidates::NormativeCandidates;
using procedures::decision::RuleReference;
using procedures::pipeline::Execution;
using procedures::pipeline::Interrupt;
using procedures::procedure::ProcedureResult;
using procedures::scheduling::DiagnosticsRequest;
using procedures::scheduling::ScheduleRequest;
using procedures::scheduling::SchedulingEngine;

struct State {};
using Schema = rules::config::schema::ConfigurationSchema<State>;
using Access = rules::config::access::ConfigurationAccess<State>;

ParticipantId pid(std::uint64_t id) { return ParticipantId::make(id).value(); }

constexpr std::array<CriterionId, 17> kCriteria = {
    CriterionId("c5"),  CriterionId("c6"),  CriterionId("c7"),  CriterionId("c8"),  CriterionId("c9"),
    CriterionId("c10"), CriterionId("c11"), CriterionId("c12"), CriterionId("c13"), CriterionId("c14"),
    CriterionId("c15"), CriterionId("c16"), CriterionId("c17"), CriterionId("c18"), CriterionId("c19"),
    CriterionId("c20"), CriterionId("c21")};

/// A bracket candidate: its walk number, its seventeen measures and the pair it makes.
struct Candidate {
    std::uint64_t walk;
    std::vector<CriterionMeasure> judged;
    std::uint64_t first;
    std::uint64_t second;

    std::span<const CriterionMeasure> measures() const { return judged; }
    std::optional<std::uint64_t> walk_number() const { return walk; }
    void encode(CanonicalWriter& writer) const { writer.tag("bench.candidate").u64(walk).u64(first).u64(second); }
    Summary summarize() const { return {SummaryItem::Encounter{{pid(first), pid(second)}}}; }
    bool operator==(const Candidate&) const = default;
};

/// The colours of one pair.
struct Colours {
    std::uint64_t white;
    std::uint64_t black;
    void encode(CanonicalWriter& writer) const { writer.tag("bench.colours").u64(white).u64(black); }
    Summary summarize() const { return diagnostics::ambiguity::colour_pair(pid(white), pid(black)); }
    bool operator==(const Colours&) const = default;
};

struct ColourDecision {
    using Candidate = Colours;
    static constexpr procedures::decision::DecisionId kDecision = procedures::decision::kColourAllocation;
    std::uint64_t white;
    bool open;  // two equivalent allocations instead of one
    ProcedureResult<Colours> run(const State&, const Access&) const {
        if (open) return ProcedureResult<Colours>::candidates({{white, white + 1}, {white + 1, white}});
        return ProcedureResult<Colours>::candidates({{white, white + 1}});
    }
};

RuleReference rule_of(CriterionId) { return {"C.04.3", "2.4.1"}; }

const Schema& schema() {
    static const Schema empty = Schema::make({}).value();
    return empty;
}

const LexicographicComparator& comparator() {
    static const LexicographicComparator dutch = [] {
        std::vector<ComparatorEntry> entries;
        for (CriterionId id : kCriteria) entries.push_back({id, false});
        return LexicographicComparator::make(std::move(entries)).value();
    }();
    return dutch;
}

/// Eight candidates of one bracket in walk order; the fifth is the best, so the walk keeps the
/// first until then and every later one loses at a late criterion.
const std::vector<Candidate>& bracket_candidates() {
    static const std::vector<Candidate> walk = [] {
        std::vector<Candidate> candidates;
        for (std::uint64_t w = 1; w <= 8; ++w) {
            std::vector<CriterionMeasure> measures(kCriteria.size(), CriterionMeasure::count(0));
            measures[12] = CriterionMeasure::count(w == 5 ? 0 : 1 + w % 3);
            candidates.push_back({w, std::move(measures), 2 * w - 1, 2 * w});
        }
        return candidates;
    }();
    return walk;
}

struct FakePairing {
    std::uint64_t decided;
};

/// Takes `units` decision units, as described at the top.
struct FakeSystem {
    using Pairing = FakePairing;
    std::uint64_t units;

    Result<FakePairing, Interrupt> pair_round(const state::snapshot::TournamentSnapshot<ChessColour>&,
                                              RoundNumber round, Execution& execution) const {
        TraceContext root = TraceContext::of_round(round);
        std::uint64_t decided = 0;
        const auto& walk = bracket_candidates();
        for (std::uint64_t unit = 0; unit < units; ++unit) {
            BracketPreference<Candidate> preference(comparator(), execution.trace(), root, rule_of);
            auto list = NormativeCandidates<Candidate>::make(walk.front());
            for (std::size_t i = 1; i < walk.size(); ++i) list.offer(walk[i], preference);
            auto bracket = execution.decide_selected(std::move(list).into_candidates(), schema(), root);
            if (!bracket.ok()) return fail(std::move(bracket).error());
            auto colours = execution.decide(ColourDecision{2 * unit + 1, unit % 16 == 0}, State{}, schema(), root);
            if (!colours.ok()) return fail(std::move(colours).error());
            decided += 2;
        }
        return FakePairing{decided};
    }
};

/// A sink at a level that counts what it is handed and what it keeps, keeping nothing.
class CountingSink final : public TraceSink {
public:
    explicit CountingSink(TraceLevel level) : level_(level) {}
    TraceLevel level() const override { return level_; }
    void record(diagnostics::trace::event::TraceEvent) override { ++kept; }
    void emit(TraceContext context, diagnostics::trace::payload::TracePayload payload) override {
        ++handed;
        TraceSink::emit(std::move(context), std::move(payload));
    }
    std::uint64_t handed = 0;
    std::uint64_t kept = 0;

private:
    TraceLevel level_;
};

const state::snapshot::TournamentSnapshot<ChessColour>& snapshot() {
    static const auto empty = state::snapshot::SnapshotBuilder<ChessColour>::make(
                                  domain::ids::TournamentId::make(1).value(),
                                  rules::ruleset::RulesetId("fide:dutch:2026-02-01"), chess::snapshot::chess_layout())
                                  .build()
                                  .value();
    return empty;
}

procedures::policy::DecisionPolicy policy(TraceLevel level) {
    return {std::nullopt, diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(),
            procedures::policy::MissingParametersPolicy::Reject, level};
}

// Mode 0: no diagnostics (the engine's NoTrace sink); 1 to 4: diagnostics with an in-memory
// trace at Off, Summary, Decisions and Full.
void BM_ScheduleRun(benchmark::State& bench) {
    const auto mode = static_cast<int>(bench.range(0));
    const FakeSystem system{static_cast<std::uint64_t>(bench.range(1))};
    const TraceLevel level = mode == 0 ? TraceLevel::Off : static_cast<TraceLevel>(mode - 1);
    const ScheduleRequest<ChessColour> request{std::nullopt, policy(level), snapshot(),
                                               mode == 0 ? DiagnosticsRequest::None : DiagnosticsRequest::WithTrace};
    const SchedulingEngine engine(rules::versions::EngineBuildVersion::parse("0.1.0").value());

    // The untimed count of events built at this level.
    CountingSink counting(level);
    Execution execution(policy(level), snapshot().configuration(), counting, RoundNumber::first());
    if (!system.pair_round(snapshot(), RoundNumber::first(), execution).ok()) bench.SkipWithError("the run failed");

    std::uint64_t decisions = 0;
    for (auto _ : bench) {
        auto scheduled = engine.schedule(system, request);
        if (!scheduled.ok()) {
            bench.SkipWithError("the run failed");
            break;
        }
        decisions += scheduled.value().rounds.front().pairing->decided;
        benchmark::DoNotOptimize(scheduled);
    }
    static constexpr std::array<const char*, 5> kNames = {"none", "off", "summary", "decisions", "full"};
    bench.SetLabel(kNames[static_cast<std::size_t>(mode)]);
    bench.counters["handed"] = static_cast<double>(counting.handed);
    bench.counters["kept"] = static_cast<double>(counting.kept);
    bench.counters["decisions/s"] = benchmark::Counter(static_cast<double>(decisions), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScheduleRun)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {100, 1000}})
    ->ArgNames({"mode", "units"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

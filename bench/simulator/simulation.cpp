#include "simulator/simulation.hpp"

#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/objective.hpp"
#include "simulator/legality.hpp"

namespace bench::simulator {

namespace {

using quorvane_core::diagnostics::trace::level::PayloadKind;
using quorvane_core::diagnostics::trace::level::TraceLevel;
using quorvane_core::diagnostics::trace::sink::TraceSink;
using quorvane_core::procedures::policy::DecisionPolicy;
using quorvane_core::procedures::relaxation_profile::RelaxationEntry;
using quorvane_core::procedures::result::PairingStatus;
using quorvane_core::systems::swiss::fide_dutch::round::pair_round::FideDutchSystem;
using quorvane_core::systems::swiss::fide_dutch::round::pair_round::RoundStep;
namespace payload = quorvane_core::diagnostics::trace::payload;

/// The processor time the process has used so far.
std::chrono::nanoseconds cpu_now() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// A sink that keeps nothing but counts, from the events it accepts: the brackets formed, the
/// candidates the selectors report, and the brackets whose candidates the rule-order walk went
/// through (only the walk reports a candidate's transposition ordinal).
class CountingTrace final : public TraceSink {
public:
    TraceLevel level() const override { return TraceLevel::Full; }
    bool accepts(PayloadKind kind) const override {
        return kind == payload::kind_of<payload::BracketFormed>() ||
               kind == payload::kind_of<payload::CandidateReported>() ||
               kind == payload::kind_of<payload::TranspositionReported>();
    }
    void record(quorvane_core::diagnostics::trace::event::TraceEvent event) override {
        const PayloadKind kind = event.payload.kind();
        if (kind == payload::kind_of<payload::BracketFormed>()) {
            ++brackets;
        } else if (kind == payload::kind_of<payload::CandidateReported>()) {
            ++candidates;
        } else if (kind == payload::kind_of<payload::TranspositionReported>()) {
            using quorvane_core::diagnostics::trace::context::GroupNumber;
            if (!event.context.bracket) throw quorvane_core::Defect("a candidate's event names its bracket");
            if (const auto* number = std::get_if<GroupNumber>(&*event.context.bracket)) walked.insert(number->number);
        }
    }

    /// Keeps the board if it is the widest so far.
    void saw(const quorvane_core::systems::swiss::fide_dutch::selection::objective::Board& board) {
        BoardSize size{board.components.size(), 0};
        for (const auto& component : board.components)
            size.bits += std::log2(static_cast<double>(component.range) + 1.0);
        if (!largest || size.bits > largest->bits ||
            (size.bits == largest->bits && size.components > largest->components))
            largest = size;
    }

    std::uint64_t brackets = 0;
    std::uint64_t candidates = 0;
    std::set<std::uint32_t> walked;
    std::optional<BoardSize> largest;
    /// The selector the round is paired with; `measuring_selector` hands each bracket on to it.
    BracketSelector selector = nullptr;

    /// The processor time since the last mark, marking now.
    std::chrono::nanoseconds lap() {
        const auto now = cpu_now();
        const auto elapsed = now - mark;
        mark = now;
        return elapsed;
    }
    /// Adds the time since the last mark to the step that has just ended.
    void ended(RoundStep step, std::uint32_t bracket) {
        const auto elapsed = lap();
        switch (step) {
            case RoundStep::Derivation: steps.derivation += elapsed; break;
            case RoundStep::Completion: steps.completion += elapsed; break;
            case RoundStep::BracketParameters: steps.brackets.push_back({bracket, 0, elapsed, {}}); break;
            case RoundStep::BracketSelection:
                if (steps.brackets.empty() || steps.brackets.back().number != bracket)
                    throw quorvane_core::Defect("a bracket's selection follows its parameters");
                steps.brackets.back().selection += elapsed;
                break;
            case RoundStep::Bye: steps.bye += elapsed; break;
            case RoundStep::BoardOrder: steps.board_order += elapsed; break;
            case RoundStep::Colours: steps.colours += elapsed; break;
        }
    }
    std::chrono::nanoseconds mark{0};
    StepTimes steps;
};

using quorvane_core::systems::swiss::fide_dutch::selection::BracketSelection;

/// The counting pass's selector: records the size of each bracket's objective board in the
/// counting sink, then selects with the sink's selector.
quorvane_core::Result<BracketSelection, quorvane_core::systems::swiss::fide_dutch::error::DutchError>
measuring_selector(const quorvane_core::systems::swiss::fide_dutch::criteria::context::BracketContext& context,
                   TraceSink& sink, quorvane_core::diagnostics::trace::context::TraceContext round) {
    auto* counting = dynamic_cast<CountingTrace*>(&sink);
    if (counting == nullptr || counting->selector == nullptr)
        throw quorvane_core::Defect("the counting pass selects through its counting sink");
    // The bracket's time so far is its parameters'; measuring the board is left out of its
    // selection's.
    if (!counting->steps.brackets.empty())
        counting->steps.brackets.back().players = context.bracket().moved_down.size() + context.bracket().residents.size();
    {
        // A board that cannot be built is no board: the selector reports why, if it matters. It
        // is dropped before the selector runs, so as not to count in the peak memory twice.
        const auto board = quorvane_core::systems::swiss::fide_dutch::selection::objective::Board::build(context);
        if (board.ok() && board.value()) counting->saw(*board.value());
    }
    counting->lap();
    return counting->selector(context, sink, std::move(round));
}

/// Every departure permitted without a maximum: a round without a legal pairing is paired with
/// the least departure instead of stopping the tournament.
DecisionPolicy simulation_policy() {
    return {quorvane_core::procedures::relaxation_profile::RelaxationProfile{
                RelaxationEntry::unlimited(), RelaxationEntry::unlimited(), RelaxationEntry::unlimited()},
            quorvane_core::diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(),
            quorvane_core::procedures::policy::MissingParametersPolicy::Reject, TraceLevel::Off};
}

std::int64_t peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string status_text(const PairingStatus& status) {
    struct Text {
        std::string operator()(const PairingStatus::Success&) const { return "paired"; }
        std::string operator()(const PairingStatus::Relaxed&) const { return "relaxed"; }
        std::string operator()(const PairingStatus::NoFidePairing& stop) const {
            return fmt::format("no pairing under the rules ({}, {})", stop.decision, stop.rule.display());
        }
        std::string operator()(const PairingStatus::ConfigurationIncomplete&) const {
            return "configuration incomplete";
        }
        std::string operator()(const PairingStatus::InvalidInput& invalid) const {
            return "invalid input: " + invalid.problems.front().message();
        }
    };
    return std::visit(Text{}, status.which());
}

/// The round paired again outside the scheduling engine, through an execution over the counting
/// sink, into `figures`; SIM_REPLAY_DIFFERS unless it gives the same pairing, SIM_SCHEDULING_FAILED
/// with the engine's internal defect.
quorvane_core::Result<void, SimulationError> count_round(const FideDutchSystem& system, const ChessSnapshot& snapshot,
                                                         const RoundPairing& paired, RoundFigures& figures) {
    CountingTrace sink;
    sink.selector = system.selector;
    const FideDutchSystem measured{measuring_selector, system.absent};
    quorvane_core::procedures::pipeline::Execution execution(simulation_policy(), snapshot.configuration(), sink,
                                                             paired.round);
    // Outside the scheduling engine nothing turns the engine's internal defect into an error.
    try {
        sink.lap();
        auto replay = measured.pair_round(snapshot, paired.round, execution,
                                          [&sink](RoundStep step, std::uint32_t bracket) { sink.ended(step, bracket); });
        if (!replay.ok() || replay.value() != paired)
            return quorvane_core::fail(SimulationError(ReplayDiffers{figures.round}));
    } catch (const quorvane_core::Defect& defect) {
        return quorvane_core::fail(SimulationError(SchedulingFailed{figures.round, defect.what()}));
    }
    figures.brackets = sink.brackets;
    figures.candidates = sink.candidates;
    figures.walked_brackets = sink.walked.size();
    figures.largest_board = sink.largest;
    figures.steps = std::move(sink.steps);
    return {};
}

/// Plays the tournament's rounds to the last one of its spec.
quorvane_core::Result<Pairings, SimulationError> play(Tournament& tournament, const SimulationOptions& options,
                                                      const std::function<void(const RoundFigures&)>& on_round) {
    using namespace quorvane_core::procedures::scheduling;
    const SchedulingEngine engine(quorvane_core::rules::versions::EngineBuildVersion::parse("0.1.0").value());
    const DecisionPolicy policy = simulation_policy();
    const TournamentSpec& spec = tournament.spec();
    Pairings pairings;
    for (std::uint32_t round = 1; round <= spec.rounds; ++round) {
        const RoundPlan plan = tournament.plan();
        const auto import_start = cpu_now();
        const ChessSnapshot snapshot = TRY(tournament.snapshot());
        const auto import_time = cpu_now() - import_start;
        const FideDutchSystem system{options.selector, plan.absent};

        const auto start = std::chrono::steady_clock::now();
        const auto cpu_start = cpu_now();
        auto scheduled = engine.schedule(system, ScheduleRequest<ChessColour>{std::nullopt, policy, snapshot,
                                                                              DiagnosticsRequest::None});
        const auto time = std::chrono::steady_clock::now() - start;
        const auto cpu_time = cpu_now() - cpu_start;
        if (!scheduled.ok()) return quorvane_core::fail(SchedulingFailed{round, scheduled.error().message()});
        auto result = std::move(scheduled).value().rounds.front();
        if (!result.pairing) return quorvane_core::fail(RoundNotPaired{round, status_text(result.status)});
        const RoundPairing& pairing = *result.pairing;

        RoundFigures figures;
        figures.round = round;
        figures.boards = pairing.boards.size();
        figures.bye = pairing.bye.has_value();
        const auto* relaxed = std::get_if<PairingStatus::Relaxed>(&result.status.which());
        figures.relaxed = relaxed != nullptr;
        figures.time = std::chrono::duration_cast<std::chrono::nanoseconds>(time);
        figures.cpu_time = cpu_time;
        if (options.count) {
            TRY(count_round(system, snapshot, pairing, figures));
            figures.steps->import = import_time;
        }
        figures.peak_kib = peak_kib();
        if (options.check) {
            const std::vector<Departure> none;
            TRY(check_round(tournament, plan, pairing, relaxed ? relaxed->relaxation.departures() : none));
        }
        if (on_round) on_round(figures);

        TRY(tournament.record(plan, pairing));
        pairings.push_back(pairing);
    }
    return pairings;
}

}  // namespace

quorvane_core::Result<Pairings, SimulationError> simulate(const TournamentSpec& spec, const SimulationOptions& options,
                                                          const std::function<void(const RoundFigures&)>& on_round) {
    Tournament tournament(spec);
    return play(tournament, options, on_round);
}

quorvane_core::Result<ChessSnapshot, SimulationError> played_snapshot(const TournamentSpec& spec,
                                                                      const SimulationOptions& options) {
    Tournament tournament(spec);
    TRY(play(tournament, options, nullptr));
    return tournament.snapshot();
}

void Signature::add(const Pairings& tournament) {
    writer_.tag("quorvane.bench.tournament").length(tournament.size());
    for (const RoundPairing& pairing : tournament) {
        writer_.u32(pairing.round.value()).length(pairing.boards.size());
        for (const auto& board : pairing.boards)
            writer_.u64(board.white.value()).u64(board.black.value()).u8(static_cast<std::uint8_t>(board.rule));
        writer_.u8(pairing.bye ? 1 : 0);
        if (pairing.bye)
            writer_.u64(pairing.bye->participant.value())
                .i64(pairing.bye->points.numerator())
                .u64(pairing.bye->points.denominator());
    }
}

std::string Signature::hex() const {
    return quorvane_core::encoding::canonical::CandidateDigest::of_bytes(writer_.view()).hex();
}

}  // namespace bench::simulator

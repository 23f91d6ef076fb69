// Time per candidate of a bracket's rule-order walk ("s_per_candidate", from the CPU time), and
// the memory the walk holds. The walk is lazy and keeps one candidate at a time, so the peak
// resident set after a million candidates ("peak_rss_kib", getrusage's maximum in KiB) should not
// exceed the peak before the walk ("rss_before_kib") by more than a few pages, however many
// candidates are walked ("rss_growth_kib").
//
// Also the time of one candidate ordinal of a late position in a bracket of 40, whose sequence
// (39!! candidates) no walk could reach.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/ordinal.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

namespace {

using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::points::Points;
using quorvane_core::systems::swiss::fide_dutch::brackets::bracket::Bracket;
using quorvane_core::systems::swiss::fide_dutch::brackets::parameters::BracketParameters;
using quorvane_core::systems::swiss::fide_dutch::candidates::position::Exchange;
using quorvane_core::systems::swiss::fide_dutch::candidates::position::MdpSet;
using quorvane_core::systems::swiss::fide_dutch::candidates::position::SequencePosition;
using quorvane_core::systems::swiss::fide_dutch::candidates::prepare::CandidatePreparation;
using quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous::BracketCandidates;

/// A bracket of `players`, the first `mdps` moved down (all of one score, `paired` of them
/// paired), with MaxPairs pairs.
struct ShapedBracket {
    Bracket bracket;
    BracketParameters parameters;

    ShapedBracket(std::uint64_t players, std::uint64_t max_pairs, std::uint64_t mdps, std::uint64_t paired)
        : bracket{{}, {}, {}, Points::integer(3), 1} {
        for (std::uint64_t bsn = 1; bsn <= players; ++bsn)
            (bsn <= mdps ? bracket.moved_down : bracket.residents).push_back(ParticipantId::make(100 + bsn).value());
        parameters.mdp_scores.assign(mdps, Points::integer(4));
        parameters.limbo_scores.assign(mdps - paired, Points::integer(4));
        parameters.m0 = mdps;
        parameters.m1 = paired;
        parameters.max_pairs = max_pairs;
        parameters.players = players;
        parameters.score = bracket.score;
    }
};

std::int64_t peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void walk(benchmark::State& state, const ShapedBracket& shaped) {
    const auto candidates = static_cast<std::uint64_t>(state.range(0));
    const CandidatePreparation preparation = CandidatePreparation::make(shaped.bracket, shaped.parameters).value();
    const std::int64_t before = peak_rss_kib();
    std::uint64_t walked = 0;
    for (auto _ : state) {
        BracketCandidates sequence(preparation);
        for (std::uint64_t i = 0; i < candidates; ++i) {
            auto candidate = sequence.next();
            if (!candidate) break;
            benchmark::DoNotOptimize(candidate);
            ++walked;
        }
    }
    const std::int64_t after = peak_rss_kib();
    state.SetItemsProcessed(static_cast<std::int64_t>(walked));
    // Seconds per candidate, printed with its SI prefix ("700n" is 700 ns).
    state.counters["s_per_candidate"] =
        benchmark::Counter(static_cast<double>(walked), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_before_kib"] = static_cast<double>(before);
    state.counters["peak_rss_kib"] = static_cast<double>(after);
    state.counters["rss_growth_kib"] = static_cast<double>(after - before);
}

// 30 players in 15 pairs, no MDPs: 29!! candidates; the first million.
void WalkHomogeneous(benchmark::State& state) { walk(state, ShapedBracket(30, 15, 0, 0)); }
// 30 players, 6 MDPs of which 4 are paired, 14 pairs: every remainder is paired off whole.
void WalkHeterogeneous(benchmark::State& state) { walk(state, ShapedBracket(30, 14, 6, 4)); }
// 12 players in 6 pairs walked to the end: 10,395 candidates, most exchanges' pairings skipped.
void WalkWhole(benchmark::State& state) { walk(state, ShapedBracket(12, 6, 0, 0)); }

BENCHMARK(WalkHomogeneous)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WalkHeterogeneous)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WalkWhole)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A position of 40 players in 20 pairs under an exchange of two players: its number is beyond
// 2^64, so the ordinal is absent, but every table is built.
void OrdinalOfALatePosition(benchmark::State& state) {
    const ShapedBracket shaped(40, 20, 0, 0);
    const CandidatePreparation preparation = CandidatePreparation::make(shaped.bracket, shaped.parameters).value();
    std::vector<std::size_t> transposition{19, 20};
    for (std::size_t bsn = 23; bsn <= 40; ++bsn) transposition.push_back(bsn);
    const SequencePosition position{MdpSet::none(), {}, Exchange::make({19, 20}, {21, 22}).value(), transposition};
    for (auto _ : state) {
        auto number = quorvane_core::systems::swiss::fide_dutch::selection::ordinal::ordinal(preparation, position);
        if (!number.ok()) state.SkipWithError("the position is in the sequence");
        benchmark::DoNotOptimize(number);
    }
}

BENCHMARK(OrdinalOfALatePosition)->Unit(benchmark::kMicrosecond);

}  // namespace

// Time to write the standings record of a tournament of 2,500 participants after round 13 (and
// of 100 and 500 for the slope), with a six-kind tie-break sequence: the record built from the
// computed standings and written as the indented text the standings command returns. The
// standings themselves are computed once, outside the timing (standings_bench times them); the
// second benchmark times both together, as one request of the page costs.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_json/exchange/standings.hpp"
#include "random_tournament.hpp"

namespace {

using quorvane_application::tournament::Tournament;

constexpr std::uint32_t kRounds = 13;
constexpr std::string_view kSequence = "BH/C1,BH,SB,DE,WIN,ARO";

void BM_StandingsRecord(benchmark::State& state) {
    const Tournament field = bench::random_tournament(static_cast<std::uint64_t>(state.range(0)), kRounds, kSequence);
    const auto last = quorvane_application::types::Round::make(kRounds).value();
    const auto standings = quorvane_application::standings::ranking::standings(field, last);
    if (!standings.ok()) {
        state.SkipWithError(standings.error().message().c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = quorvane_json::exchange::standings::standings_to_json(standings.value());
        bytes = text.value().size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StandingsComputedAndWritten(benchmark::State& state) {
    const Tournament field = bench::random_tournament(static_cast<std::uint64_t>(state.range(0)), kRounds, kSequence);
    const auto last = quorvane_application::types::Round::make(kRounds).value();
    for (auto _ : state) {
        auto standings = quorvane_application::standings::ranking::standings(field, last);
        if (!standings.ok()) {
            state.SkipWithError(standings.error().message().c_str());
            return;
        }
        auto text = quorvane_json::exchange::standings::standings_to_json(standings.value());
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StandingsRecord)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingsComputedAndWritten)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

// Time to compute the standings after round 13 of a tournament with a six-kind tie-break
// sequence, for 100, 500 and 2,500 participants: gathering the facts from the tournament,
// building the view, every column and the ranking, as one request of the arbiter does. The
// sequence BH/C1, BH, SB, DE, WIN, ARO asks for direct encounter after three columns, when the
// groups are small; DE first asks for it on every score group of points alone. Both should grow
// about linearly with the number of participants (n log n at most).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "quorvane_application/standings/ranking.hpp"
#include "random_tournament.hpp"

namespace {

using quorvane_application::tournament::Tournament;

constexpr std::uint32_t kRounds = 13;

void standings_after_last_round(benchmark::State& state, std::string_view sequence) {
    const Tournament field = bench::random_tournament(static_cast<std::uint64_t>(state.range(0)), kRounds, sequence);
    const auto last = quorvane_application::types::Round::make(kRounds).value();
    for (auto _ : state) {
        auto standings = quorvane_application::standings::ranking::standings(field, last);
        if (!standings.ok()) {
            state.SkipWithError(standings.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(standings);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StandingsSixKinds(benchmark::State& state) { standings_after_last_round(state, "BH/C1,BH,SB,DE,WIN,ARO"); }
void BM_StandingsDirectEncounterFirst(benchmark::State& state) {
    standings_after_last_round(state, "DE,BH/C1,BH,SB,WIN,ARO");
}

BENCHMARK(BM_StandingsSixKinds)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingsDirectEncounterFirst)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

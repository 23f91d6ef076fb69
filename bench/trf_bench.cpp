// Time to parse the TRF file of a 1,000-player, 11-round tournament (header records and one
// line of about 200 characters per player, about 0.2 MB): it should take a few milliseconds
// at most. The file is the tests' generated tournament, written in the canonical layout; a
// fixed seed keeps the figures comparable from run to run.

#include <benchmark/benchmark.h>

#include <string>

#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/tournament_support.hpp"
#include "quorvane_trf/write.hpp"

namespace {

using namespace quorvane_trf;

void ParseTournament(benchmark::State& state) {
    const auto players = static_cast<std::uint32_t>(state.range(0));
    const std::string text = write::write(testing_support::tournament(players, 11, 2026)).value();
    for (auto _ : state) {
        auto parsed = parse::parse(text);
        if (!parsed.ok()) state.SkipWithError(parsed.error().message().c_str());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines"] = static_cast<double>(players + 12);
}
BENCHMARK(ParseTournament)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Time per maximum-weight complete matching on complete graphs whose weights lie near 2^100, as
// the engine's encoded criteria do. Growth from one size to the next should stay near the cube
// of the size ratio (x64 from 100 to 400, x15.6 from 400 to 1000, x15.6 from 1000 to 2500).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "quorvane_core/algorithms/matching/weighted.hpp"

namespace {

using quorvane_core::algorithms::matching::weighted::kWeightBound;
using quorvane_core::algorithms::matching::weighted::maximum_weight_complete_matching;
using quorvane_core::algorithms::matching::weighted::WeightedEdge;
using quorvane_core::algorithms::matching::weighted::WeightedGraph;

// Every pair, weighted 2^100 less a random amount below 2^64, so that the 128-bit arithmetic is
// needed throughout and ties are rare.
WeightedGraph complete_graph(std::size_t vertices) {
    std::mt19937_64 random(vertices);
    std::vector<WeightedEdge> edges;
    edges.reserve(vertices * (vertices - 1) / 2);
    for (std::size_t u = 0; u < vertices; ++u)
        for (std::size_t v = u + 1; v < vertices; ++v)
            edges.push_back({u, v, kWeightBound - static_cast<__int128>(random())});
    return WeightedGraph::make(vertices, edges).value();
}

void CompleteGraphMatching(benchmark::State& state) {
    const auto vertices = static_cast<std::size_t>(state.range(0));
    const WeightedGraph graph = complete_graph(vertices);
    const std::vector<std::size_t> eligible;
    for (auto _ : state) {
        auto matching = maximum_weight_complete_matching(graph, eligible);
        if (!matching.ok() || !matching.value()) state.SkipWithError("no complete matching");
        benchmark::DoNotOptimize(matching);
    }
    state.SetComplexityN(state.range(0));
    state.counters["edges"] = static_cast<double>(graph.edges().size());
}

BENCHMARK(CompleteGraphMatching)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CompleteGraphMatching)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CompleteGraphMatching)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CompleteGraphMatching)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Time to name why a round cannot be completed: the Gallai-Edmonds decomposition of its
// compatibility graph, which the completion check reports as the partner shortage. The graphs are
// like a late round's: nearly every pair may meet, except that a fifth of the players have met
// one another and all but a few of the rest, so half as many partners must serve all of them.
// Growth should stay near the cube of the size ratio (x125 from 100 to 500, x8 from 500 to 1000).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/graph.hpp"

namespace {

using quorvane_core::algorithms::matching::blossom::gallai_edmonds;
using quorvane_core::algorithms::matching::blossom::Side;
using quorvane_core::algorithms::matching::graph::Graph;
using quorvane_core::algorithms::matching::graph::VertexPair;

// Vertices 0 to n/5 - 1 are the players short of partners: each may meet only vertices n/5 to
// n/5 + n/10 - 1. Every other pair is present with probability 0.9.
Graph shortage_graph(std::size_t vertices) {
    std::mt19937_64 random(vertices);
    std::bernoulli_distribution present(0.9);
    const std::size_t short_of = vertices / 5;
    const std::size_t partners = vertices / 10;
    std::vector<VertexPair> pairs;
    for (std::size_t u = 0; u < vertices; ++u)
        for (std::size_t v = u + 1; v < vertices; ++v) {
            if (u < short_of && v < short_of) continue;
            if (u < short_of && v >= short_of + partners) continue;
            if (present(random)) pairs.emplace_back(u, v);
        }
    return Graph::make(vertices, pairs).value();
}

void PartnerShortage(benchmark::State& state) {
    const auto vertices = static_cast<std::size_t>(state.range(0));
    const Graph graph = shortage_graph(vertices);
    std::size_t exposable = 0;
    for (auto _ : state) {
        const std::vector<Side> sides = gallai_edmonds(graph);
        exposable = 0;
        for (Side side : sides) exposable += side == Side::Exposable;
        benchmark::DoNotOptimize(exposable);
    }
    state.counters["edges"] = static_cast<double>(graph.edge_count());
    state.counters["exposable"] = static_cast<double>(exposable);
}

BENCHMARK(PartnerShortage)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PartnerShortage)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PartnerShortage)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

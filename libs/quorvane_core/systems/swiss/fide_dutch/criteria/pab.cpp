#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

#include <algorithm>

#include "quorvane_core/algorithms/matching/feasibility.hpp"
#include "quorvane_core/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {

namespace {

using algorithms::matching::feasibility::EdgeConstraints;
using algorithms::matching::feasibility::near_perfect_matching;
using algorithms::matching::feasibility::perfect_matching;

/// Whether the graph can be completed with one of `candidates` left out for the bye.
bool completable_without_one_of(const CompatibilityGraph& graph, std::span<const std::size_t> candidates) {
    if (graph.relaxation) {
        auto least = graph.least_matching(candidates);
        if (!least.ok()) throw Defect("the least departure was computed with the same weights");
        return least.value().has_value();
    }
    auto matching = graph.vertex_count() % 2 == 1 ? near_perfect_matching(graph.graph, candidates, EdgeConstraints{})
                                                  : perfect_matching(graph.graph, EdgeConstraints{});
    if (!matching.ok()) throw Defect("the eligible vertices belong to the graph");
    return matching.value().has_value();
}

}  // namespace

std::optional<PabScore> lowest_pab_score(const CompatibilityGraph& graph, std::span<const Points> scores) {
    if (scores.size() != graph.vertex_count()) throw Defect("one score per vertex of the graph");
    std::vector<Points> levels;
    for (std::size_t v : graph.bye_eligible) levels.push_back(scores[v]);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const Points& level : levels) {
        std::vector<std::size_t> candidates;
        for (std::size_t v : graph.bye_eligible)
            if (scores[v] == level) candidates.push_back(v);
        if (completable_without_one_of(graph, candidates)) return PabScore{level, std::move(candidates)};
    }
    return std::nullopt;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab

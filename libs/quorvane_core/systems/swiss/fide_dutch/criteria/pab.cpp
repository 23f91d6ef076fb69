/*
 * Finds the score at which the bye goes out by trying the scores of the eligible vertices from the
 * lowest up, stopping at the first where the rest can still be completed. A second step tests
 * whether a candidate's single downfloater stands on that score; it reads the score from the
 * candidate context and does not search again. Both steps treat a graph with a relaxation apart
 * from a strict one.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

#include <algorithm>

#include "quorvane_core/algorithms/matching/feasibility.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab {

namespace {


/// Whether the graph can be completed with one of `candidates` left out for the bye.
bool completable_without_one_of(const CompatibilityGraph& graph, std::span<const std::size_t> candidates) {
    // Under relaxation the weighted matching decides, and just the presence of a result counts
    // here; what the departure costs is dropped.
    if (graph.relaxation) {
        auto least =
            cant_fail(graph.least_matching(candidates), "the least departure was computed with the same weights");
        return least.has_value();
    }
    for (const std::size_t v : candidates)
        if (v >= graph.vertex_count()) throw Defect("the eligible vertices belong to the graph");
    return algorithms::matching::feasibility::has_complete_matching(graph.graph, candidates);
}

}  // namespace

std::optional<PabScore> lowest_pab_score(const CompatibilityGraph& graph, std::span<const Points> scores) {
    if (scores.size() != graph.vertex_count()) throw Defect("one score per vertex of the graph");
    std::vector<Points> levels;
    for (std::size_t v : graph.bye_eligible) levels.push_back(scores[v]);
    std::sort(levels.begin(), levels.end());
    // `unique` removes neighbouring equals only, hence the sort before it. Scores 2, 1, 2 become
    // levels 1, 2, so each score costs at most one completion test.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const Points& level : levels) {
        std::vector<std::size_t> candidates;
        for (std::size_t v : graph.bye_eligible)
            if (scores[v] == level) candidates.push_back(v);
        if (completable_without_one_of(graph, candidates)) return PabScore{level, std::move(candidates)};
    }
    // Also reached when no vertex is eligible, since there are then no levels to try.
    return std::nullopt;
}

std::uint64_t unplayed_rounds(const facts::PlayerFacts& player) {
    const auto& history = player.colour.history.colours;
    return static_cast<std::uint64_t>(std::count(history.begin(), history.end(), std::nullopt));
}

std::optional<PabAssignee> pab_assignee_unplayed_games(const CandidateContext& candidate) {
    if (!candidate.lowest_pab_score || candidate.downfloaters.size() != 1) return std::nullopt;
    const ParticipantId receiver = candidate.downfloaters.front();
    const facts::PlayerFacts& player = candidate.bracket.compatibility().facts().at(receiver, "a player of the compatibility graph is to be paired");

    const CompatibilityGraph& left = candidate.left;
    if (!left.relaxation) {
        if (player.first_bye_ineligibility) return std::nullopt;
    } else {
        // Under relaxation a barred player may still take the bye when the profile admits it;
        // the graph of the players left knows whom it admits.
        auto vertex = std::find(left.vertices.begin(), left.vertices.end(), receiver);
        if (vertex == left.vertices.end()) return std::nullopt;
        // `bye_eligible` holds vertex numbers, not participant ids, so the receiver's position in
        // `vertices` is looked up first.
        const auto number = static_cast<std::size_t>(vertex - left.vertices.begin());
        if (!std::binary_search(left.bye_eligible.begin(), left.bye_eligible.end(), number)) return std::nullopt;
    }
    if (player.score != *candidate.lowest_pab_score) return std::nullopt;

    return PabAssignee{receiver, unplayed_rounds(player)};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::pab

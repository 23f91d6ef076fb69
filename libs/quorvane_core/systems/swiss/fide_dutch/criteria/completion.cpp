#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"

#include <algorithm>
#include <deque>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/feasibility.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion {

namespace {

// Players barred from the bye are players of the round with a recorded first barring round.
constexpr const char* kByeIneligibility = "a player barred from the bye has a first bye ineligibility";

using algorithms::matching::blossom::gallai_edmonds;
using algorithms::matching::blossom::Side;
using algorithms::matching::feasibility::EdgeConstraints;
using algorithms::matching::feasibility::near_perfect_matching;
using algorithms::matching::feasibility::perfect_matching;
using algorithms::matching::weighted::Matching;
using procedures::relaxation::Departures;
using procedures::relaxation::profile_breaches;

/// The perfect or near-perfect matching of the graph along its edges, the unmatched vertex (for
/// an odd count) one of the bye-eligible vertices.
Result<std::optional<Matching>, algorithms::matching::error::MatchingError> complete_matching(
    const CompatibilityGraph& graph) {
    if (graph.vertex_count() % 2 == 1) return near_perfect_matching(graph.graph, graph.bye_eligible, EdgeConstraints{});
    return perfect_matching(graph.graph, EdgeConstraints{});
}

std::vector<ParticipantId> participants(const CompatibilityGraph& graph, const std::vector<std::size_t>& vertices) {
    std::vector<ParticipantId> result;
    result.reserve(vertices.size());
    for (std::size_t v : vertices) result.push_back(graph.vertices[v]);
    return result;
}

/// Why a graph without a complete matching has none: the Gallai-Edmonds decomposition. D holds
/// the vertices that some maximum matching misses, A the vertices outside D next to one of them;
/// every odd component of the graph without A is a group that needs a partner from A, and there
/// are more such groups than A can serve. Asked only of a graph already found without a complete
/// matching.
PartnerShortage partner_shortage(const CompatibilityGraph& graph) {
    const std::size_t n = graph.vertex_count();
    const std::vector<Side> sides = gallai_edmonds(graph.graph);
    std::vector<bool> in_a(n, false);
    std::vector<std::size_t> partners;
    for (std::size_t v = 0; v < n; ++v) {
        if (sides[v] != Side::Neighbour) continue;
        in_a[v] = true;
        partners.push_back(v);
    }

    std::vector<bool> reached(n, false);
    std::vector<OddGroup> groups;
    bool bye_possible = false;
    for (std::size_t start = 0; start < n; ++start) {
        if (in_a[start] || reached[start]) continue;
        std::vector<std::size_t> component;
        std::deque<std::size_t> queue = {start};
        reached[start] = true;
        while (!queue.empty()) {
            std::size_t u = queue.front();
            queue.pop_front();
            component.push_back(u);
            for (std::size_t w : graph.graph.neighbours(u)) {
                if (in_a[w] || reached[w]) continue;
                reached[w] = true;
                queue.push_back(w);
            }
        }
        if (component.size() % 2 == 0) continue;
        std::sort(component.begin(), component.end());
        bool can_take_bye = std::any_of(component.begin(), component.end(), [&](std::size_t v) {
            return std::binary_search(graph.bye_eligible.begin(), graph.bye_eligible.end(), v);
        });
        bye_possible = bye_possible || (n % 2 == 1 && can_take_bye);
        groups.push_back({participants(graph, component), can_take_bye});
    }
    return {participants(graph, partners), std::move(groups), bye_possible};
}

/// The players' legal completion found without their graph, their pairs judged one at a time;
/// none when they have none.
std::optional<LegalCompletion> completion_without_graph(const PairCompatibility& compatibility,
                                                        const compatibility::StrictPairs& strict) {
    const std::size_t n = strict.size();
    const auto mate = algorithms::matching::feasibility::complete_matching_of(
        n, [&](std::size_t u, std::size_t v) { return strict.admissible(u, v); },
        [&](std::size_t v) { return strict.bye_eligible(v); });
    if (!mate) return std::nullopt;
    // Each pair names its higher-ranked player first, the pairs in the round order of those.
    std::vector<std::size_t> position(n);
    for (std::size_t v = 0; v < n; ++v) position[v] = compatibility.facts().index.at(strict.participant(v));
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    LegalCompletion completion;
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t partner = (*mate)[v];
        if (partner == algorithms::matching::feasibility::kLeftOver)
            completion.bye = strict.participant(v);
        else if (position[v] < position[partner])
            pairs.emplace_back(position[v], position[partner]);
    }
    std::sort(pairs.begin(), pairs.end());
    const auto& players = compatibility.facts().players;
    for (const auto& [first, second] : pairs)
        completion.pairs.emplace_back(players[first].participant, players[second].participant);
    return completion;
}

/// The least-departure matching of a relaxed graph over all its edges and bye-eligible vertices,
/// its pairs and bye named by participant; none when the graph has no complete matching.
std::optional<LegalCompletion> least_named(const CompatibilityGraph& graph) {
    auto matching =
        cant_fail(graph.least_matching(graph.bye_eligible), "the least departure was computed with the same weights");
    if (!matching) return std::nullopt;
    LegalCompletion named;
    for (auto [u, v] : matching->pairs) named.pairs.emplace_back(graph.vertices[u], graph.vertices[v]);
    if (matching->bye) named.bye = graph.vertices[*matching->bye];
    return named;
}

}  // namespace

DepartureMeasure RelaxedCompletion::least() const { return Departures::measure(least_completion.departures); }

std::optional<LegalCompletion> legal_completion(const CompatibilityGraph& graph) {
    if (graph.relaxation) {
        const auto& least = graph.relaxation->least();
        if (!least || *least != DepartureMeasure{}) return std::nullopt;
        auto completion = least_named(graph);
        if (!completion) throw Defect("the least departure is attained");
        return completion;
    }
    auto matching =
        cant_fail(complete_matching(graph), "the eligible vertices belong to the graph and there are no constraints");
    if (!matching) return std::nullopt;
    LegalCompletion completion;
    const auto& partner = matching->partner;
    for (std::size_t v = 0; v < graph.vertex_count(); ++v) {
        if (!partner[v])
            completion.bye = graph.vertices[v];
        else if (v < *partner[v])
            completion.pairs.emplace_back(graph.vertices[v], graph.vertices[*partner[v]]);
    }
    return completion;
}

bool has_legal_completion(const CompatibilityGraph& graph) {
    if (graph.relaxation) return legal_completion(graph).has_value();
    return algorithms::matching::feasibility::has_complete_matching(graph.graph, graph.bye_eligible);
}

Result<Completion, DutchError> check_strict(const PairCompatibility& compatibility,
                                            std::span<const ParticipantId> players) {
    // The decomposition reads the graph's edges as the legal pairs, so it is always built strictly.
    if (compatibility.profile()) return check_strict(compatibility.strict(), players);
    // A round that can be completed is shown so by one pairing found without listing every pair
    // that may meet; only the obstruction of one that cannot needs the graph.
    if (auto legal = completion_without_graph(compatibility, TRY(compatibility.strict_pairs(players))))
        return Completion(std::move(*legal));
    const CompatibilityGraph graph = TRY(compatibility.graph(players));
    const std::size_t n = graph.vertex_count();
    if (auto legal = legal_completion(graph)) return Completion(std::move(*legal));

    std::vector<std::size_t> lonely;
    for (std::size_t v = 0; v < n; ++v)
        if (graph.graph.neighbours(v).empty()) lonely.push_back(v);
    Incompleteness incompleteness{participants(graph, lonely), NoByeCandidate{}, n};

    if (n % 2 == 1 && graph.bye_eligible.empty()) {
        NoByeCandidate none;
        for (ParticipantId participant : graph.vertices) {
            const auto& first = compatibility.facts().at(participant, kByeIneligibility).first_bye_ineligibility;
            if (!first) throw Defect(kByeIneligibility);
            none.players.push_back({participant, *first});
        }
        incompleteness.obstruction = std::move(none);
        return Completion(std::move(incompleteness));
    }
    incompleteness.obstruction = partner_shortage(graph);
    return Completion(std::move(incompleteness));
}

Result<std::optional<LeastCompletion>, DutchError> least_completion(const PairCompatibility& compatibility,
                                                                    const CompatibilityGraph& graph) {
    if (!graph.relaxation) return std::optional<LeastCompletion>();
    auto named = least_named(graph);
    if (!named) return std::optional<LeastCompletion>();
    LeastCompletion least{std::move(named->pairs), named->bye, {}};
    auto departures = TRY(compatibility.departures(least.pairs, least.bye));
    if (!departures) throw Defect("every pair and bye of the graph is admissible");
    least.departures = std::move(*departures);
    return std::optional<LeastCompletion>(std::move(least));
}

Result<Completion, DutchError> check_completion(const PairCompatibility& compatibility,
                                                std::span<const ParticipantId> players) {
    if (!compatibility.profile()) return check_strict(compatibility, players);
    Completion strict = TRY(check_strict(compatibility.strict(), players));
    auto* incompleteness = std::get_if<Incompleteness>(&strict);
    if (incompleteness == nullptr) return strict;

    const CompatibilityGraph relaxed = TRY(compatibility.graph(players));
    auto least = TRY(least_completion(compatibility, relaxed));
    if (!least) return strict;
    if (!profile_breaches(*compatibility.profile(), Departures::measure(least->departures)).empty()) return strict;
    return Completion(RelaxedCompletion{std::move(*incompleteness), std::move(*least)});
}

Result<Completion, DutchError> check_round(const PairCompatibility& compatibility) {
    std::vector<ParticipantId> players;
    players.reserve(compatibility.facts().players.size());
    for (const auto& player : compatibility.facts().players) players.push_back(player.participant);
    return check_completion(compatibility, players);
}

Result<bool, DutchError> completion_possible(const PairCompatibility& compatibility,
                                             std::span<const ParticipantId> players) {
    const CompatibilityGraph graph = TRY(compatibility.graph(players));
    return has_legal_completion(graph);
}

Result<std::optional<RelaxationRefusal>, DutchError> relaxation_refusal(const PairCompatibility& compatibility,
                                                                        std::span<const ParticipantId> players) {
    if (!compatibility.profile()) return std::optional<RelaxationRefusal>();
    if (TRY(completion_possible(compatibility.strict(), players))) return std::optional<RelaxationRefusal>();
    const CompatibilityGraph relaxed = TRY(compatibility.graph(players));
    if (!relaxed.relaxation) throw Defect("a graph built under a profile is relaxed");
    const auto& least = relaxed.relaxation->least();
    if (!least) return std::optional<RelaxationRefusal>(RelaxationRefusal::NoCompletion{});
    auto breaches = profile_breaches(*compatibility.profile(), *least);
    if (breaches.empty()) return std::optional<RelaxationRefusal>();
    return std::optional<RelaxationRefusal>(RelaxationRefusal::ProfileExceeded{*least, std::move(breaches)});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion

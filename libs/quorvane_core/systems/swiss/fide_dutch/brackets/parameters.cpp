#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>

#include "quorvane_core/algorithms/matching/feasibility.hpp"
#include "quorvane_core/algorithms/matching/weighted.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters {

namespace {

using algorithms::matching::weighted::kWeightBound;
using algorithms::matching::weighted::some_maximum_weight_complete_matching;
using algorithms::matching::weighted::WeightedEdge;
using algorithms::matching::weighted::WeightedGraph;
using compatibility::graph::CompatibilityGraph;
using compatibility::graph::WeightSource;
using domain::ids::ParticipantId;

/// What a player is to the bracket. Our vertices are numbered MDPs first, then residents, then
/// lower players, so in a pair of an MDP and a resident the MDP has the smaller number.
struct Role {
    enum Kind : std::uint8_t { Mdp, Resident, Lower } kind;
    /// The MDP's level: the index of its run of equal scores among the MDPs.
    std::size_t level = 0;
};

/// The optimum weight of a pair of the given roles.
__int128 edge_weight(const LevelWeights& weights, const Role& a, const Role& b) {
    if (a.kind == Role::Resident && b.kind == Role::Resident) return weights.resident_pair();
    if (a.kind == Role::Mdp && b.kind == Role::Resident) return weights.mdp_with_resident(a.level);
    if (a.kind == Role::Resident && b.kind == Role::Mdp) return weights.mdp_with_resident(b.level);
    // Two MDPs, or anyone with a lower player: not a pair of this bracket.
    return 0;
}

/// A complete matching of the players from the bracket down (our vertex i is the i-th of them)
/// found without their graph, with the bye, for an odd count, at the lowest score of a player who
/// may take it.
struct Exhibit {
    /// Smaller vertex first.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::optional<Points> lowest_pab_score;
};

/// A complete matching that pairs the first min(M0, residents) MDPs each with a resident and the
/// other residents among themselves, one of them left over when they are odd in number: as many
/// pairs within the bracket and as many MDPs, level by level, as any matching can have, so that
/// it is an optimum whenever its weight reaches that bound. None when these steps find no such
/// matching, which proves nothing: the weighted matching then decides.
std::optional<Exhibit> exhibit(const compatibility::StrictPairs& strict, const std::vector<Points>& scores,
                               std::size_t m0, std::size_t resident_end) {
    constexpr std::size_t kNone = SIZE_MAX;
    const std::size_t n = strict.size();
    std::vector<std::size_t> mate(n, kNone);
    Exhibit shown;
    std::size_t bye = kNone;
    if (n % 2 == 1) {
        // Nobody may take the bye at a lower score than the lowest of those who may take it, so
        // a completion leaving one of them over proves it the lowest bye score.
        for (std::size_t v = 0; v < n; ++v)
            if (strict.bye_eligible(v) && (!shown.lowest_pab_score || scores[v] < *shown.lowest_pab_score))
                shown.lowest_pab_score = scores[v];
        if (!shown.lowest_pab_score) return std::nullopt;
        for (std::size_t v = n; v-- > 0;)
            if (strict.bye_eligible(v) && scores[v] == *shown.lowest_pab_score) {
                bye = v;
                break;
            }
        if (bye < m0) return std::nullopt;
    }

    // 1. The first MDPs each with a resident, along augmenting paths between the two sides.
    std::vector<std::size_t> residents;
    for (std::size_t v = m0; v < resident_end; ++v)
        if (v != bye) residents.push_back(v);
    const std::size_t paired_mdps = std::min(m0, residents.size());
    std::vector<std::size_t> seen(n, kNone);
    const std::function<bool(std::size_t, std::size_t)> take = [&](std::size_t mdp, std::size_t stamp) {
        for (const std::size_t r : residents) {
            if (seen[r] == stamp || !strict.admissible(mdp, r)) continue;
            seen[r] = stamp;
            if (mate[r] == kNone || take(mate[r], stamp)) {
                mate[r] = mdp;
                mate[mdp] = r;
                return true;
            }
        }
        return false;
    };
    for (std::size_t mdp = 0; mdp < paired_mdps; ++mdp)
        if (!take(mdp, mdp)) return std::nullopt;

    // 2. The other residents among themselves, and 3. everybody still unpaired but the bye
    // completely. A partner per vertex of `among`, from a complete matching of them.
    const auto complete = [&](const std::vector<std::size_t>& among, bool one_may_stay) {
        const auto found = algorithms::matching::feasibility::complete_matching_of(
            among.size(), [&](std::size_t a, std::size_t b) { return strict.admissible(among[a], among[b]); },
            [one_may_stay](std::size_t) { return one_may_stay; });
        if (!found) return false;
        for (std::size_t a = 0; a < among.size(); ++a)
            if ((*found)[a] != algorithms::matching::feasibility::kLeftOver) mate[among[a]] = among[(*found)[a]];
        return true;
    };
    std::vector<std::size_t> unpaired;
    for (const std::size_t r : residents)
        if (mate[r] == kNone) unpaired.push_back(r);
    if (!complete(unpaired, true)) return std::nullopt;
    unpaired.clear();
    for (std::size_t v = 0; v < n; ++v)
        if (mate[v] == kNone && v != bye) unpaired.push_back(v);
    if (!complete(unpaired, false)) return std::nullopt;

    for (std::size_t v = 0; v < n; ++v)
        if (mate[v] != kNone && v < mate[v]) shown.pairs.emplace_back(v, mate[v]);
    return shown;
}

}  // namespace

Result<LevelWeights, DutchError> LevelWeights::of(const std::vector<std::uint64_t>& counts, std::size_t moved_down) {
    const error::ParameterWeightOverflow overflow{moved_down, counts.size()};
    LevelWeights weights;
    weights.m.resize(counts.size());
    // The sum of m[j]·count[j] over the levels below the current one.
    __int128 below = 0;
    for (std::size_t k = counts.size(); k-- > 0;) {
        __int128 term = 0;
        if (__builtin_add_overflow(below, static_cast<__int128>(1), &weights.m[k]) ||
            __builtin_mul_overflow(weights.m[k], static_cast<__int128>(counts[k]), &term) ||
            __builtin_add_overflow(below, term, &below))
            return fail(overflow);
    }
    __int128 largest = 0;
    if (__builtin_add_overflow(below, static_cast<__int128>(1), &weights.total) ||
        __builtin_add_overflow(weights.total, weights.m.empty() ? static_cast<__int128>(0) : weights.m.front(),
                               &largest) ||
        largest > kWeightBound)
        return fail(overflow);
    return weights;
}

Result<std::optional<BracketParameters>, DutchError> BracketParameters::of(const PairCompatibility& compatibility,
                                                                           const Bracket& bracket) {
    using None = std::optional<BracketParameters>;
    const facts::RoundFacts& facts = compatibility.facts();

    std::vector<ParticipantId> players;
    players.reserve(bracket.moved_down.size() + bracket.residents.size() + bracket.lower.size());
    players.insert(players.end(), bracket.moved_down.begin(), bracket.moved_down.end());
    players.insert(players.end(), bracket.residents.begin(), bracket.residents.end());
    players.insert(players.end(), bracket.lower.begin(), bracket.lower.end());
    const std::size_t n = players.size();
    // Strictly, a field where the bracket can pair as many players as its sizes allow is shown so
    // by one matching found without the graph of the players.
    std::optional<compatibility::StrictPairs> strict;
    if (!compatibility.profile()) strict = TRY(compatibility.strict_pairs(players));

    const std::size_t m0 = bracket.moved_down.size();
    const std::size_t resident_end = m0 + bracket.residents.size();
    std::vector<Points> scores;
    std::vector<Role> roles;
    std::vector<std::uint64_t> counts;
    scores.reserve(n);
    roles.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        scores.push_back(facts.at(players[i], "a player of the compatibility graph is to be paired").score);
        if (i < m0) {
            if (i == 0 || scores[i] != scores[i - 1]) counts.push_back(0);
            ++counts.back();
            roles.push_back({Role::Mdp, counts.size() - 1});
        } else {
            roles.push_back({i < resident_end ? Role::Resident : Role::Lower});
        }
    }

    // The parameters the optimum's pairs (our numbering, smaller vertex first) give.
    const auto parameters_of = [&](const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                                   std::optional<Points> lowest_pab_score,
                                   std::optional<DepartureMeasure> least_departure) {
        BracketParameters parameters;
        parameters.lowest_pab_score = lowest_pab_score;
        parameters.least_departure = least_departure;
        std::vector<bool> paired(m0, false);
        for (const auto& [u, v] : pairs) {
            // With the MDPs numbered first, a pair within the bracket has a resident as its larger
            // vertex and no lower player.
            if (roles[v].kind != Role::Resident) continue;
            ++parameters.max_pairs;
            if (roles[u].kind == Role::Mdp) {
                paired[u] = true;
                ++parameters.m1;
            }
        }
        parameters.mdp_scores.assign(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(m0));
        for (std::size_t i = 0; i < m0; ++i)
            if (!paired[i]) parameters.limbo_scores.push_back(scores[i]);
        parameters.m0 = m0;
        parameters.players = resident_end;
        parameters.score = bracket.score;
        return parameters;
    };

    if (strict) {
        if (const auto shown = exhibit(*strict, scores, m0, resident_end)) {
            const LevelWeights weights = TRY(LevelWeights::of(counts, m0));
            // No matching pairs more than min(M0, R) MDPs with residents, nor more than half the
            // other residents among themselves, and the levels' weights favour the first MDPs.
            const std::size_t residents = resident_end - m0;
            const std::size_t mdp_pairs = std::min(m0, residents);
            __int128 bound = static_cast<__int128>(mdp_pairs + (residents - mdp_pairs) / 2) * weights.resident_pair();
            for (std::size_t i = 0; i < mdp_pairs; ++i) bound += weights.mdp_with_resident(roles[i].level) - weights.total;
            __int128 weight = 0;
            for (const auto& [u, v] : shown->pairs) weight += edge_weight(weights, roles[u], roles[v]);
            if (weight == bound) return None(parameters_of(shown->pairs, shown->lowest_pab_score, std::nullopt));
        }
    }

    const CompatibilityGraph graph = TRY(compatibility.graph(players));

    // The compatibility graph numbers its vertices in round order, which need not be the
    // bracket's order of MDPs; our vertex i is players[i], and the two numberings are mapped
    // both ways.
    std::map<ParticipantId, std::size_t> graph_vertex;
    for (std::size_t g = 0; g < graph.vertex_count(); ++g) graph_vertex.emplace(graph.vertices[g], g);
    if (graph_vertex.size() != n) throw Defect("the compatibility graph has one vertex per player");
    std::vector<std::size_t> to_graph(n);
    std::vector<std::size_t> from_graph(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto found = graph_vertex.find(players[i]);
        if (found == graph_vertex.end()) throw Defect("the compatibility graph has one vertex per player");
        to_graph[i] = found->second;
        from_graph[found->second] = i;
    }
    std::vector<Points> graph_scores(n, Points::zero());
    for (std::size_t i = 0; i < n; ++i) graph_scores[to_graph[i]] = scores[i];

    // For an odd count one player sits out, and only at the lowest score at which that keeps the
    // rest completely pairable.
    std::optional<Points> lowest_pab_score;
    std::vector<std::size_t> bye_vertices;  // in the graph's numbering
    if (n % 2 == 1) {
        auto pab = criteria::pab::lowest_pab_score(graph, graph_scores);
        if (!pab) return None();
        lowest_pab_score = pab->score;
        bye_vertices = std::move(pab->vertices);
    }

    const LevelWeights weights = TRY(LevelWeights::of(counts, m0));

    // The optimum's pairs in our numbering, smaller vertex first.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::optional<DepartureMeasure> least_departure;
    if (!graph.relaxation) {
        std::vector<WeightedEdge> edges;
        edges.reserve(graph.graph.edge_count());
        for (const auto& [gu, gv] : graph.edges()) {
            const std::size_t u = from_graph[gu];
            const std::size_t v = from_graph[gv];
            edges.push_back({u, v, edge_weight(weights, roles[u], roles[v])});
        }
        auto weighted = cant_fail(WeightedGraph::make(n, edges), "the edges of a graph, with weights in range");
        std::vector<std::size_t> eligible;
        for (std::size_t g : bye_vertices) eligible.push_back(from_graph[g]);
        // Only the optimum's weight is read (its pairs within the bracket and its MDPs paired by
        // level, which the weight determines), so any optimum serves.
        auto matching = cant_fail(some_maximum_weight_complete_matching(weighted, eligible),
                                  "the eligible vertices belong to the graph");
        if (!matching) return None();
        const auto& partner = matching->partner;
        for (std::size_t u = 0; u < n; ++u)
            if (partner[u] && u < *partner[u]) pairs.emplace_back(u, *partner[u]);
    } else {
        // Among the matchings of the round's least departure, one of greatest weight.
        const WeightSource source{
            [&](std::size_t gu, std::size_t gv) {
                return edge_weight(weights, roles[from_graph[gu]], roles[from_graph[gv]]);
            },
            weights.largest()};
        auto least = graph.least_matching(bye_vertices, source);
        if (!least.ok()) return fail(error::ParameterWeightOverflow{m0, counts.size()});
        if (!least.value()) return None();
        for (const auto& [gu, gv] : least.value()->pairs) {
            const std::size_t u = from_graph[gu];
            const std::size_t v = from_graph[gv];
            pairs.emplace_back(std::min(u, v), std::max(u, v));
        }
        least_departure = graph.relaxation->least();
    }

    return None(parameters_of(pairs, lowest_pab_score, least_departure));
}

std::vector<Points> BracketParameters::downfloater_scores() const {
    // Each pair within the bracket uses one resident when it pairs an MDP and two otherwise.
    std::uint64_t residents = 0;
    std::uint64_t twice_pairs = 0;
    std::uint64_t residents_paired = 0;
    std::uint64_t left = 0;
    if (__builtin_sub_overflow(players, m0, &residents) || __builtin_mul_overflow(max_pairs, 2u, &twice_pairs) ||
        __builtin_sub_overflow(twice_pairs, m1, &residents_paired) ||
        __builtin_sub_overflow(residents, residents_paired, &left))
        throw Defect("the optimum pairs no more residents than the bracket has");
    std::vector<Points> downfloaters = limbo_scores;
    downfloaters.insert(downfloaters.end(), left, score);
    return downfloaters;
}

std::uint64_t BracketParameters::downfloater_count() const {
    std::uint64_t paired = 0;
    std::uint64_t unpaired = 0;
    if (__builtin_mul_overflow(max_pairs, std::uint64_t{2}, &paired) ||
        __builtin_sub_overflow(players, paired, &unpaired))
        throw Defect("MaxPairs pairs fit in the bracket");
    return unpaired;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::brackets::parameters

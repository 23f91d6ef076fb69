#include "quorvane_core/systems/swiss/fide_dutch/compatibility/relaxed.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "quorvane_core/algorithms/matching/weighted.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed {

namespace {

using algorithms::matching::weighted::kWeightBound;
using algorithms::matching::weighted::maximum_weight_complete_matching;
using algorithms::matching::weighted::WeightedEdge;
using algorithms::matching::weighted::WeightedGraph;

constexpr std::size_t kCounts = 5;

std::array<std::uint64_t, kCounts> counts(const DepartureMeasure& m) {
    return {m.repeated_games, m.earlier_meetings, m.ineligible_byes, m.ineligibility_reasons, m.colour_conflicts};
}

/// a·b + c, or none when a step leaves the signed 128-bit range.
std::optional<__int128> multiply_add(__int128 a, __int128 b, __int128 c) {
    __int128 product = 0;
    __int128 sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) return std::nullopt;
    return sum;
}

DepartureMeasure sum(const DepartureMeasure& a, const DepartureMeasure& b) {
    // The radices bound the total a matching reaches in each count to 64 bits.
    auto add = [](std::uint64_t x, std::uint64_t y) {
        std::uint64_t total = 0;
        if (__builtin_add_overflow(x, y, &total)) throw Defect("a matching's departure fits its radices");
        return total;
    };
    return {add(a.repeated_games, b.repeated_games), add(a.earlier_meetings, b.earlier_meetings),
            add(a.ineligible_byes, b.ineligible_byes), add(a.ineligibility_reasons, b.ineligibility_reasons),
            add(a.colour_conflicts, b.colour_conflicts)};
}

/// The most pairs a matching of `vertex_count` vertices has.
__int128 most_pairs(std::size_t vertex_count) { return static_cast<__int128>(vertex_count / 2); }

}  // namespace

Result<GraphRelaxation, WeightOverflow> GraphRelaxation::make(std::size_t vertex_count,
                                                              std::span<const MeasuredPair> pairs,
                                                              std::vector<std::optional<DepartureMeasure>> byes) {
    if (byes.size() != vertex_count) throw Defect("one bye entry per vertex");

    std::map<VertexPair, DepartureMeasure> pair_measures;
    std::array<std::uint64_t, kCounts> pair_maxima{};
    for (const MeasuredPair& pair : pairs) {
        if (pair.measure == DepartureMeasure{}) continue;
        pair_measures[std::minmax(pair.u, pair.v)] = pair.measure;
        auto c = counts(pair.measure);
        for (std::size_t k = 0; k < kCounts; ++k) pair_maxima[k] = std::max(pair_maxima[k], c[k]);
    }
    std::array<std::uint64_t, kCounts> bye_maxima{};
    for (const auto& bye : byes) {
        if (!bye) continue;
        auto c = counts(*bye);
        for (std::size_t k = 0; k < kCounts; ++k) bye_maxima[k] = std::max(bye_maxima[k], c[k]);
    }

    // Radix k exceeds the largest total a complete matching (at most E pairs and one bye) can
    // reach in count k, so the digits never carry. Every step is checked, not only the product:
    // the total itself must fit the 64-bit count, the radix and each place value the signed
    // 128-bit range, and the product 2^100.
    const __int128 pairs_at_most = most_pairs(vertex_count);
    std::array<__int128, kCounts> radices{};
    for (std::size_t k = 0; k < kCounts; ++k) {
        auto total = multiply_add(pair_maxima[k], pairs_at_most, bye_maxima[k]);
        if (!total || *total > std::numeric_limits<std::uint64_t>::max()) return fail(WeightOverflow{});
        radices[k] = *total + 1;
    }
    std::array<__int128, kCounts> place_values{};
    __int128 place = 1;
    for (std::size_t k = kCounts; k-- > 0;) {
        place_values[k] = place;
        __int128 next = 0;
        if (__builtin_mul_overflow(place, radices[k], &next) || next > kWeightBound) return fail(WeightOverflow{});
        place = next;
    }

    GraphRelaxation relaxation(std::move(byes), std::move(pair_measures), place_values, place);
    std::vector<VertexPair> edges;
    edges.reserve(pairs.size());
    for (const MeasuredPair& pair : pairs) edges.emplace_back(pair.u, pair.v);
    std::vector<std::size_t> all(vertex_count);
    for (std::size_t v = 0; v < vertex_count; ++v) all[v] = v;
    auto least = cant_fail(relaxation.solve(edges, all, nullptr),
                           "unscaled departure weights stay within the range checked above");
    if (least) relaxation.least_ = least->measure;
    return relaxation;
}

DepartureMeasure GraphRelaxation::measure_of(std::size_t u, std::size_t v) const {
    auto at = pair_measures_.find(std::minmax(u, v));
    return at == pair_measures_.end() ? DepartureMeasure{} : at->second;
}

__int128 GraphRelaxation::encode(const DepartureMeasure& measure) const {
    auto c = counts(measure);
    __int128 total = 0;
    for (std::size_t k = 0; k < kCounts; ++k) {
        auto next = multiply_add(c[k], place_values_[k], total);
        if (!next || *next > kWeightBound) throw Defect("a measure of the graph fits its radices");
        total = *next;
    }
    return total;
}

Result<std::optional<LeastMatching>, WeightOverflow> GraphRelaxation::least_matching(
    std::span<const VertexPair> pairs, std::span<const std::size_t> bye_vertices) const {
    if (!least_) return std::optional<LeastMatching>();
    auto found = TRY(solve(pairs, bye_vertices, nullptr));
    if (found && found->measure != *least_) return std::optional<LeastMatching>();
    return found;
}

Result<std::optional<LeastMatching>, WeightOverflow> GraphRelaxation::least_matching(
    std::span<const VertexPair> pairs, std::span<const std::size_t> bye_vertices, const WeightSource& source) const {
    if (!least_) return std::optional<LeastMatching>();
    auto found = TRY(solve(pairs, bye_vertices, &source));
    // A restriction that only reaches a larger departure than the whole graph is no answer.
    if (found && found->measure != *least_) return std::optional<LeastMatching>();
    return found;
}

Result<std::optional<LeastMatching>, WeightOverflow> GraphRelaxation::solve(std::span<const VertexPair> pairs,
                                                                            std::span<const std::size_t> bye_vertices,
                                                                            const WeightSource* source) const {
    const std::size_t n = vertex_count();
    // K scales the departure above every base total: a matching's base weights add up to at
    // most E·W < K, so one step of departure outweighs them all.
    const __int128 largest = source ? std::max<__int128>(source->largest, 0) : 0;
    auto scale = multiply_add(most_pairs(n), largest, 1);
    if (!scale) return fail(WeightOverflow{});
    auto span_needed = multiply_add(range_, *scale, largest);
    if (!span_needed || *span_needed > kWeightBound) return fail(WeightOverflow{});

    auto scaled = [&](const DepartureMeasure& measure) -> Result<__int128, WeightOverflow> {
        __int128 weight = 0;
        if (__builtin_mul_overflow(encode(measure), *scale, &weight)) return fail(WeightOverflow{});
        return weight;
    };

    std::vector<WeightedEdge> edges;
    edges.reserve(pairs.size() + (n % 2 == 1 ? bye_vertices.size() : 0));
    for (const VertexPair& given : pairs) {
        auto [u, v] = std::minmax(given.first, given.second);
        const __int128 base = source ? source->weight(u, v) : 0;
        // Base weights within 0 and the largest keep every edge in range (T·K + W was checked
        // above); one beyond them may not, and then the matching could not weigh it exactly.
        __int128 weight = 0;
        if (__builtin_sub_overflow(base, TRY(scaled(measure_of(u, v))), &weight) || weight < -kWeightBound ||
            weight > kWeightBound)
            return fail(WeightOverflow{});
        edges.push_back({u, v, weight});
    }
    if (n % 2 == 1) {
        // The extra vertex n stands for the bye: the vertex matched with it sits out.
        std::vector<std::size_t> candidates;
        for (std::size_t v : bye_vertices)
            if (v < n && byes_[v]) candidates.push_back(v);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (std::size_t v : candidates) edges.push_back({v, n, -TRY(scaled(*byes_[v]))});
    }

    const std::size_t matched_count = n % 2 == 1 ? n + 1 : n;
    auto graph = cant_fail(WeightedGraph::make(matched_count, edges), "the edges of a graph, with weights in range");
    auto matching = cant_fail(maximum_weight_complete_matching(graph, {}), "no eligible vertex is named");
    if (!matching) return std::optional<LeastMatching>();

    LeastMatching least;
    const auto& partner = matching->partner;
    for (std::size_t v = 0; v < n; ++v) {
        if (!partner[v]) throw Defect("a complete matching matches every vertex");
        const std::size_t mate = *partner[v];
        if (mate == n) {
            if (!byes_[v]) throw Defect("an admissible bye");
            least.bye = v;
            least.measure = sum(least.measure, *byes_[v]);
        } else if (v < mate) {
            least.pairs.emplace_back(v, mate);
            least.measure = sum(least.measure, measure_of(v, mate));
        }
    }
    return std::optional<LeastMatching>(std::move(least));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility::relaxed

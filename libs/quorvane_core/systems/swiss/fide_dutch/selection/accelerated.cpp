#include "quorvane_core/systems/swiss/fide_dutch/selection/accelerated.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/weighted.hpp"
#include "quorvane_core/algorithms/matching/weighted_solver.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/ordinal.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated {

namespace {

using algorithms::matching::blossom::Augmenter;
using algorithms::matching::weighted::WeightedEdge;
using algorithms::matching::weighted::WeightedGraph;
using candidates::bsn::Bsn;
using candidates::position::Exchange;
using candidates::position::MdpSet;
using domain::ids::ParticipantId;
using domain::points::Points;
using objective::EdgeKind;
using objective::Shape;

using u128 = unsigned __int128;

/// The product of (range + 1) over every packed component may not exceed this: the place values
/// then keep every edge weight within the exact range of the matching.
constexpr u128 kProductBound = u128{1} << 100;

/// `product` times (`range` + 1), or none above the bound.
std::optional<u128> times(u128 product, std::uint64_t range) {
    u128 result = 0;
    if (__builtin_mul_overflow(product, u128{range} + 1, &result) || result > kProductBound) return std::nullopt;
    return result;
}

/// The product of (range + 1) over the components, or none above the bound.
std::optional<u128> product_of(std::span<const Component> components) {
    u128 product = 1;
    for (const Component& component : components) {
        const auto next = times(product, component.range);
        if (!next) return std::nullopt;
        product = *next;
    }
    return product;
}

constexpr std::uint8_t kUndecided = 2;
constexpr std::uint8_t kChosen = 1;
constexpr std::uint8_t kNotChosen = 0;

std::int64_t signed_value(std::uint64_t value, const char* invariant) {
    if (value > static_cast<std::uint64_t>(INT64_MAX)) throw Defect(invariant);
    return static_cast<std::int64_t>(value);
}

/// A score repeated as many times as a component's value.
void repeat(std::vector<Points>& into, Points score, std::uint64_t times_over) {
    into.insert(into.end(), times_over, score);
}

}  // namespace

Descent::Descent(const Board& board, const BracketContext& context)
    : constraints_(Constraints::of(board)),
      forced_mate_(board.vertex_count(), SIZE_MAX),
      board_(&board),
      context_(&context) {}

DutchError Descent::mismatch() const { return error::SearchMismatch{context_->bracket().number}; }

Component Descent::unpaired_key(std::size_t position) const {
    const Board& board = *board_;
    const std::size_t x = board.vertex_of.at(position - 1);
    Component key{{}, 1, 1};
    for (const std::size_t e : board.incident[x])
        if (board.edges[e].kind == EdgeKind::Internal) key.entries.emplace_back(e, -1);
    return key;
}

Component Descent::partner_key(std::size_t position, std::span<const std::size_t> candidates) const {
    const Board& board = *board_;
    const std::size_t x = board.vertex_of.at(position - 1);
    std::vector<std::size_t> index_of(board.vertex_count(), SIZE_MAX);
    for (std::size_t i = 0; i < candidates.size(); ++i) index_of.at(candidates[i]) = i;
    Component key{{}, 0, candidates.empty() ? 0 : candidates.size() - 1};
    for (const std::size_t e : board.incident[x]) {
        if (board.edges[e].kind != EdgeKind::Internal) continue;
        const std::size_t i = index_of[board.edges[e].u == x ? board.edges[e].v : board.edges[e].u];
        if (i != SIZE_MAX && i != 0) key.entries.emplace_back(e, static_cast<std::int64_t>(i));
    }
    return key;
}

bool Descent::open(std::size_t e) const {
    const auto& edge = board_->edges[e];
    if (constraints_.forbidden[e] || forced_mate_[edge.u] != SIZE_MAX || forced_mate_[edge.v] != SIZE_MAX) return false;
    return edge.kind == EdgeKind::Internal || (!constraints_.settled[edge.u] && !constraints_.settled[edge.v]);
}

// The weights are the scratch's: `weight` on the `weighed` edges, in edge order, 0 elsewhere.
//
// Most of a board's pairs weigh nothing: those of the players below the bracket and the next
// score group, present only so that the bracket leaves a field that can still be paired. The
// optimum is first sought without them: a heaviest matching of the weighed pairs alone weighs at
// least as much as every complete matching (whose weight is that of its weighed pairs). Where the
// players it leaves over can all be paired along pairs that weigh nothing, together they make a
// complete matching of that weight, so an optimal one. Only where they cannot is the whole field
// solved. Which optimal matching is found does not matter: the descent reads the values of the
// packed components, which every optimum shares, and the partners of the players it decides,
// which those values name.
Result<std::optional<std::vector<std::size_t>>, DutchError> Descent::optimum() {
    using Mates = std::vector<std::size_t>;
    const Board& board = *board_;
    const std::size_t n = board.vertex_count();
    auto& scratch = scratch_;

    // The heaviest matching of the open pairs that weigh something, on their end vertices.
    auto& core_of = scratch.local;
    auto& core = scratch.global;
    core_of.assign(n, SIZE_MAX);
    core.clear();
    auto& edges = scratch.allowed;
    auto& edge_index = scratch.allowed_index;
    edges.clear();
    edge_index.clear();
    for (const std::size_t e : scratch.weighed) {
        if (scratch.weight[e] == 0 || !open(e)) continue;
        for (const std::size_t end : {board.edges[e].u, board.edges[e].v})
            if (core_of[end] == SIZE_MAX) {
                core_of[end] = 0;
                core.push_back(end);
            }
        edge_index.push_back(e);
    }
    std::sort(core.begin(), core.end());
    for (std::size_t i = 0; i < core.size(); ++i) core_of[core[i]] = i;
    for (const std::size_t e : edge_index)
        edges.push_back({core_of[board.edges[e].u], core_of[board.edges[e].v], scratch.weight[e]});
    // The edge list and the solver's buffers serve every solve of the bracket.
    auto graph = WeightedGraph::make(core.size(), std::move(edges));
    if (!graph.ok()) return std::optional<Mates>();

    Mates mate(n + 1, Augmenter::kExposed);
    for (std::size_t v = 0; v < n; ++v)
        if (forced_mate_[v] != SIZE_MAX) mate[v] = forced_mate_[v];
    if (core_solver_)
        core_solver_->solve_again_from_greedy(graph.value());
    else
        core_solver_ = algorithms::matching::weighted::Solver::solve_from_greedy(graph.value());
    for (std::size_t i = 0; i < core.size(); ++i)
        if (const auto other = core_solver_->partner(i)) mate[core[i]] = core[*other];
    edges = std::move(graph).value().release_edges();

    // The rest: every vertex neither forced nor matched above, along open pairs that weigh
    // nothing; with an odd number of them, one extra vertex n stands for the one left over and
    // is joined to those that may be.
    auto& rest = scratch.rest;
    rest.assign(n + 1, 0);
    std::size_t count = 0;
    for (std::size_t v = 0; v < n; ++v)
        if (mate[v] == Augmenter::kExposed) {
            rest[v] = 1;
            ++count;
        }
    auto& spare = scratch.spare;
    spare.assign(n + 1, 0);
    const bool odd = count % 2 == 1;
    if (odd) {
        rest[n] = 1;
        for (const std::size_t v : board.unmatched_allowed)
            if (rest[v] && !constraints_.settled[v]) spare[v] = 1;
    }
    const auto weighs_nothing = [&](std::size_t e) { return (!scratch.is_weighed[e] || scratch.weight[e] == 0) && open(e); };
    const auto other_end = [&](std::size_t e, std::size_t v) {
        return board.edges[e].u == v ? board.edges[e].v : board.edges[e].u;
    };
    const auto neighbours = [&](std::size_t v, const auto& visit) {
        if (v == n) {
            for (const std::size_t u : board.unmatched_allowed)
                if (spare[u] && visit(u)) return;
            return;
        }
        for (const std::size_t e : board.incident[v]) {
            if (!weighs_nothing(e)) continue;
            const std::size_t u = other_end(e, v);
            if (rest[u] && visit(u)) return;
        }
        if (spare[v]) visit(n);
    };
    // The pairs of the last solve's rest that are still open start the matching; each vertex
    // still exposed then takes its first exposed neighbour, and only the few left need a search.
    auto& last = last_mate_;
    last.resize(n + 1, Augmenter::kExposed);
    const auto exposed = [&](std::size_t v) { return rest[v] && mate[v] == Augmenter::kExposed; };
    for (std::size_t v = 0; v <= n; ++v) {
        const std::size_t u = last[v];
        if (!exposed(v) || u == Augmenter::kExposed || u < v || !exposed(u)) continue;
        bool still = false;
        if (u == n) {
            still = spare[v] != 0;
        } else if (const auto e = edge_between(v, u)) {
            still = weighs_nothing(*e);
        }
        if (still) {
            mate[v] = u;
            mate[u] = v;
        }
    }
    if (!augmenter_) augmenter_.emplace(n + 1);
    if (!augmenter_->complete(mate, [&](std::size_t v) { return rest[v] != 0; }, neighbours)) return whole_optimum();
    last = mate;
    if (odd) {
        for (std::size_t v = 0; v < n; ++v)
            if (mate[v] == n) mate[v] = Augmenter::kExposed;
    }
    mate.resize(n);
    return std::optional<Mates>(std::move(mate));
}

std::optional<std::size_t> Descent::edge_between(std::size_t v, std::size_t u) const {
    // A vertex's edges run in ascending order of their other end.
    const auto& incident = board_->incident[v];
    const auto other = [&](std::size_t e) { return board_->edges[e].u == v ? board_->edges[e].v : board_->edges[e].u; };
    const auto found = std::partition_point(incident.begin(), incident.end(), [&](std::size_t e) { return other(e) < u; });
    if (found != incident.end() && other(*found) == u) return *found;
    for (const std::size_t e : incident)
        if (other(e) == u) return e;
    return std::nullopt;
}

// The same optimum over the whole field at once.
Result<std::optional<std::vector<std::size_t>>, DutchError> Descent::whole_optimum() {
    using Mates = std::vector<std::size_t>;
    const Board& board = *board_;
    const std::size_t n = board.vertex_count();
    auto& local = scratch_.local;
    auto& global = scratch_.global;
    local.assign(n, SIZE_MAX);
    global.clear();
    for (std::size_t v = 0; v < n; ++v)
        if (forced_mate_[v] == SIZE_MAX) {
            local[v] = global.size();
            global.push_back(v);
        }
    auto& allowed = scratch_.allowed;
    allowed.clear();
    for (std::size_t e = 0; e < board.edges.size(); ++e) {
        if (!open(e)) continue;
        const auto& edge = board.edges[e];
        allowed.push_back({local[edge.u], local[edge.v], scratch_.is_weighed[e] ? scratch_.weight[e] : 0});
    }
    auto graph = WeightedGraph::make(global.size(), allowed);
    if (!graph.ok()) return std::optional<Mates>();
    std::vector<std::size_t> unmatched;
    for (const std::size_t v : board.unmatched_allowed)
        if (!constraints_.settled[v] && local[v] != SIZE_MAX) unmatched.push_back(local[v]);
    auto matching = algorithms::matching::weighted::maximum_weight_complete_matching(graph.value(), unmatched);
    if (!matching.ok()) throw Defect("the eligible vertices belong to the graph");
    if (!matching.value()) return fail(mismatch());
    Mates mate(n, SIZE_MAX);
    for (std::size_t v = 0; v < n; ++v) {
        if (forced_mate_[v] != SIZE_MAX)
            mate[v] = forced_mate_[v];
        else if (const auto other = matching.value()->partner[local[v]])
            mate[v] = global[*other];
    }
    return std::optional<Mates>(std::move(mate));
}

Result<std::optional<Descent::Step>, DutchError> Descent::step(std::span<const Component> fixed,
                                                               const std::optional<std::vector<std::uint64_t>>& expected,
                                                               std::span<const Component> fresh) {
    const Board& board = *board_;
    std::vector<const Component*> active;
    active.reserve(fixed.size() + fresh.size());
    for (const Component& c : fixed) active.push_back(&c);
    for (const Component& c : fresh) active.push_back(&c);

    // As many active components as fit beside the board's under the bound, in order.
    auto product = product_of(board.components);
    if (!product) return std::optional<Step>();
    std::size_t k = 0;
    for (; k < active.size(); ++k) {
        const auto next = times(*product, active[k]->range);
        if (!next) break;
        product = next;
    }
    if (!active.empty() && k == 0) return std::optional<Step>();

    auto solved = TRY(solve(std::span<const Component* const>(active.data(), k)));
    if (!solved) return std::optional<Step>();
    Solution solution = std::move(*solved);
    if (!board_values_)
        board_values_ = solution.board_values;
    else if (*board_values_ != solution.board_values)
        return fail(mismatch());
    if (k < fixed.size()) {
        // Before the fixed components have values to keep, they not fitting means the bound
        // leaves the search no room: the rule-order walk decides instead.
        if (!expected) return std::optional<Step>();
        return fail(mismatch());
    }
    if (expected && (expected->size() != fixed.size() ||
                     !std::equal(expected->begin(), expected->end(), solution.active_values.begin())))
        return fail(mismatch());
    if (k == fixed.size() && !fresh.empty()) return std::optional<Step>();
    optimum_mates_ = solution.mates;
    return std::optional<Step>(Step{std::move(solution), k, k - fixed.size()});
}

Result<std::optional<Solution>, DutchError> Descent::solve(std::span<const Component* const> active) {
    const Board& board = *board_;
    // Place values, the last packed component's 1; the weight of an edge is minus the sum of
    // its entries times their place values, so that the heaviest matching is the one whose
    // packed values are lexicographically least.
    std::vector<const Component*> packed;
    packed.reserve(board.components.size() + active.size());
    for (const Component& c : board.components) packed.push_back(&c);
    packed.insert(packed.end(), active.begin(), active.end());
    // The per-edge buffers are kept from solve to solve, and only the edges some component
    // weighs are written: a large bracket solves often, over a field whose pairs mostly weigh
    // nothing, and clearing buffers of its size each time would cost as much as the solve.
    const std::size_t edge_count = board.edges.size();
    auto& weight = scratch_.weight;
    auto& weighed = scratch_.weighed;
    auto& is_weighed = scratch_.is_weighed;
    auto& board_weighed = scratch_.board_weighed;
    if (weight.size() != edge_count) {
        // The board's components weigh the same edges in every solve: they are listed once.
        weight.assign(edge_count, 0);
        is_weighed.assign(edge_count, 0);
        board_weighed.clear();
        for (const Component& c : board.components)
            for (const auto& entry : c.entries)
                if (!is_weighed[entry.first]) {
                    is_weighed[entry.first] = 1;
                    board_weighed.push_back(entry.first);
                }
        std::sort(board_weighed.begin(), board_weighed.end());
        weighed = board_weighed;
    }
    // The edges that only the last solve's further components weighed are dropped.
    if (weighed.size() != board_weighed.size()) {
        for (const std::size_t e : weighed) {
            is_weighed[e] = 0;
            weight[e] = 0;
        }
        for (const std::size_t e : board_weighed) is_weighed[e] = 1;
        weighed = board_weighed;
    }
    for (const std::size_t e : weighed) weight[e] = 0;
    __int128 place = 1;
    for (std::size_t i = packed.size(); i-- > 0;) {
        for (const auto& [e, value] : packed[i]->entries) {
            if (!is_weighed[e]) {
                is_weighed[e] = 1;
                weighed.push_back(e);
            }
            __int128 term = 0;
            if (__builtin_mul_overflow(place, static_cast<__int128>(value), &term) ||
                __builtin_sub_overflow(weight[e], term, &weight[e]))
                return std::optional<Solution>();
        }
        place *= static_cast<__int128>(packed[i]->range) + 1;
    }
    if (weighed.size() != board_weighed.size()) std::sort(weighed.begin(), weighed.end());

    auto mates = TRY(optimum());
    if (!mates) return std::optional<Solution>();
    const std::size_t n = board.vertex_count();
    std::vector<std::optional<std::size_t>> partner(n);
    for (std::size_t v = 0; v < n; ++v)
        if ((*mates)[v] < n) partner[v] = (*mates)[v];

    // Only the weighed edges have entries: the components' values are read from them alone.
    auto& chosen = scratch_.chosen;
    chosen.resize(edge_count, 0);
    for (const std::size_t e : weighed)
        chosen[e] = partner[board.edges[e].u] == board.edges[e].v ? 1 : 0;
    Solution solution;
    solution.mates = std::move(partner);
    solution.board_values.reserve(board.components.size());
    for (const Component& c : board.components) solution.board_values.push_back(c.value(chosen));
    for (const Component* c : active) solution.active_values.push_back(c->value(chosen));
    for (const std::size_t e : weighed) chosen[e] = 0;
    return std::optional<Solution>(std::move(solution));
}

void Descent::consider_first(const candidates::prepare::CandidatePreparation& preparation) {
    auto first = sequence::heterogeneous::BracketCandidates(preparation).next();
    if (!first) return;
    // The preparation lists the players in bracket order.
    std::map<ParticipantId, std::size_t> position_of;
    for (std::size_t i = 0; i < preparation.players().size(); ++i) position_of.emplace(preparation.players()[i], i + 1);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& [a, b] : first->generated.candidate.pairs) {
        const auto pa = position_of.find(a);
        const auto pb = position_of.find(b);
        if (pa == position_of.end() || pb == position_of.end()) throw Defect("a candidate pairs players of its bracket");
        pairs.emplace_back(pa->second, pb->second);
    }
    first_ = First{std::move(first->generated.candidate.position), std::move(pairs)};
}

// The first candidate is the descent's answer when it reaches the optimum: the descent finds the
// earliest candidate in rule order that does. It is so when its own pairs give the board's
// components their optimal values, and the best completion of the round after them the rest.
// The answer is taken without the descent only where the descent could not have fallen back:
// each of its solves then has room beside the board's components for its first keys (a
// candidate that reaches the optimum answers every one-bit question of the partners' phases
// "yes", so no wider key is asked).
Result<bool, DutchError> Descent::first_reaches_optimum() {
    const Board& board = *board_;
    const auto& parameters = context_->parameters();
    if (!first_ || !board_values_) return false;

    auto room = product_of(board.components);
    if (room) room = times(*room, 1);
    if (!room) return false;
    if (parameters.max_pairs < parameters.m1 || parameters.players < parameters.m0) return false;
    const std::uint64_t pairs = parameters.max_pairs - parameters.m1;
    if (pairs > 0) {
        const std::uint64_t residents = parameters.players - parameters.m0;
        if (residents < parameters.m1) return false;
        const std::uint64_t length = residents - parameters.m1;
        u128 weight_range = 0;
        for (std::uint64_t j = 0; j < pairs; ++j)
            if (length > 2 * j + 1) weight_range += length - (2 * j + 1);
        if (weight_range > UINT64_MAX) return false;
        room = times(*room, pairs);
        if (room) room = times(*room, static_cast<std::uint64_t>(weight_range));
        if (!room) return false;
    }

    // Its pairs as edges of the bracket.
    std::vector<std::size_t> edges;
    auto& chosen = scratch_.chosen;
    chosen.resize(board.edges.size(), 0);
    const auto clear = [&] {
        for (const std::size_t e : edges) chosen[e] = 0;
    };
    for (const auto& [a, b] : first_->pairs) {
        const auto e = edge_between(board.vertex_of.at(a - 1), board.vertex_of.at(b - 1));
        if (!e || board.edges[*e].kind != EdgeKind::Internal || chosen[*e]) {
            clear();
            return false;
        }
        chosen[*e] = 1;
        edges.push_back(*e);
    }
    // The components that only the bracket's own pairs move take their values from them alone.
    bool reaches = true;
    for (std::size_t c = 0; c < board.components.size() && reaches; ++c) {
        const Component& component = board.components[c];
        __int128 value = component.base;
        bool own = true;
        for (const auto& [e, v] : component.entries) {
            if (board.edges[e].kind != EdgeKind::Internal) {
                own = false;
                break;
            }
            if (chosen[e]) value += v;
        }
        if (own) reaches = value == static_cast<__int128>((*board_values_)[c]);
    }
    clear();
    if (!reaches) return false;

    // The best completion after them, no other pair of the bracket allowed.
    const Constraints constraints = constraints_;
    const std::vector<std::size_t> forced_mate = forced_mate_;
    for (const std::size_t e : edges) {
        constraints_.force(board, e);
        forced_mate_[board.edges[e].u] = board.edges[e].v;
        forced_mate_[board.edges[e].v] = board.edges[e].u;
    }
    for (std::size_t e = 0; e < board.edges.size(); ++e)
        if (board.edges[e].kind == EdgeKind::Internal && forced_mate_[board.edges[e].u] != board.edges[e].v)
            constraints_.forbidden[e] = 1;
    auto solved = solve({});
    constraints_ = constraints;
    forced_mate_ = forced_mate;
    // A candidate after which the round cannot be completed reaches nothing.
    if (!solved.ok() || !solved.value()) return false;
    return solved.value()->board_values == *board_values_;
}

Result<std::optional<std::vector<std::size_t>>, DutchError> Descent::assign_partners(
    std::span<const std::size_t> positions, std::span<const std::size_t> candidates) {
    const Board& board = *board_;
    std::vector<std::size_t> partners(positions.size());
    // A candidate once given to a player is closed to the others (its other edges are forbidden),
    // so the keys list only the open ones: the same order, smaller ranges, more keys per solve.
    std::vector<std::uint8_t> taken(board.vertex_count(), 0);
    const auto decide = [&](std::size_t player, std::size_t mate) -> Result<void, DutchError> {
        const std::size_t x = board.vertex_of.at(positions[player] - 1);
        const auto edge = std::find_if(board.incident[x].begin(), board.incident[x].end(), [&](std::size_t e) {
            return board.edges[e].kind == EdgeKind::Internal &&
                   (board.edges[e].u == x ? board.edges[e].v : board.edges[e].u) == mate;
        });
        if (edge == board.incident[x].end()) return fail(mismatch());
        constraints_.force(board, *edge);
        forced_mate_[x] = mate;
        forced_mate_[mate] = x;
        taken[mate] = 1;
        partners[player] = mate;
        return {};
    };
    // Each player's partner in the last optimum found is a good guess of his partner in rule
    // order. A short key asks each player for the place of his partner counted from his first
    // open candidate that the players before him in the solve are not expected to take (as the
    // guesses have them), the places from `reach` on told apart no further: `bits` bits a player,
    // so many players fit one solve. Every place in that window has a value of its own, so a
    // wrong guess for one player blurs no later answer inside it. The answers are read in order
    // while they name the partner as the full partner key would (the least open place that keeps
    // the optimum): while only one place that the players before him did not take gives his
    // answer. Where the first player's answer is not such, the full partner keys decide at least
    // one player. The width grows after an answer it could not tell apart and shrinks while every
    // answer is read.
    std::size_t bits = 2;
    std::size_t done = 0;
    while (done < positions.size()) {
        std::vector<std::size_t> open;
        for (const std::size_t candidate : candidates)
            if (!taken[candidate]) open.push_back(candidate);
        std::vector<std::size_t> place_of(board.vertex_count(), SIZE_MAX);
        for (std::size_t i = 0; i < open.size(); ++i) place_of[open[i]] = i;
        const std::uint64_t reach = (std::uint64_t{1} << bits) - 1;
        // The value of each place for the j-th player of the solve: its distance above the first
        // place that the players before him are not expected to take (0 at or below it), at
        // most `reach`.
        std::vector<std::uint8_t> expected_taken(open.size(), 0);
        std::vector<std::uint64_t> value_at(open.size());
        const auto values_for = [&] {
            std::size_t start = 0;
            while (start < open.size() && expected_taken[start]) ++start;
            for (std::size_t i = 0; i < open.size(); ++i)
                value_at[i] = i <= start ? 0 : std::min<std::uint64_t>(i - start, reach);
        };
        // The guesses are read before the solve, which finds a new optimum.
        std::vector<std::size_t> guess(positions.size(), SIZE_MAX);
        for (std::size_t player = done; player < positions.size() && !optimum_mates_.empty(); ++player)
            if (const auto mate = optimum_mates_[board.vertex_of.at(positions[player] - 1)]) guess[player] = place_of[*mate];
        const auto expect = [&](std::size_t player) {
            if (guess[player] != SIZE_MAX) expected_taken[guess[player]] = 1;
        };
        std::vector<Component> keys;
        keys.reserve(positions.size() - done);
        for (std::size_t player = done; player < positions.size(); ++player) {
            values_for();
            const std::size_t x = board.vertex_of.at(positions[player] - 1);
            Component key{{}, 0, reach};
            for (const std::size_t e : board.incident[x]) {
                if (board.edges[e].kind != EdgeKind::Internal) continue;
                const std::size_t i = place_of[board.edges[e].u == x ? board.edges[e].v : board.edges[e].u];
                if (i != SIZE_MAX && value_at[i] != 0) key.entries.emplace_back(e, static_cast<std::int64_t>(value_at[i]));
            }
            keys.push_back(std::move(key));
            expect(player);
        }
        const auto step = TRY(this->step({}, std::nullopt, keys));
        if (!step) return std::optional<std::vector<std::size_t>>();
        std::fill(expected_taken.begin(), expected_taken.end(), 0);
        std::vector<std::uint8_t> taken_now(open.size(), 0);
        const std::size_t first = done;
        std::size_t j = 0;
        bool blurred = false;
        for (; j < step->fresh; ++j) {
            values_for();
            const std::size_t x = board.vertex_of.at(positions[done] - 1);
            const auto mate = step->solution.mates[x];
            if (!mate || place_of[*mate] == SIZE_MAX) return fail(mismatch());
            const std::size_t place = place_of[*mate];
            const std::uint64_t value = step->solution.active_values[j];
            if (value != value_at[place]) return fail(mismatch());
            std::size_t alike = 0;
            for (std::size_t i = 0; i < open.size(); ++i)
                if (value_at[i] == value && !taken_now[i]) ++alike;
            if (alike != 1) {
                blurred = value == reach;
                break;
            }
            taken_now[place] = 1;
            expect(first + j);
            TRY(decide(done, *mate));
            ++done;
        }
        if (blurred || j == 0)
            bits = std::min<std::size_t>(bits + 1, 8);
        else if (bits > 1 && j == step->fresh)
            --bits;
        if (j > 0) continue;

        // The full partner keys: each player's partner by its place among the open candidates.
        keys.clear();
        for (std::size_t i = done; i < positions.size(); ++i) keys.push_back(partner_key(positions[i], open));
        const auto keyed = TRY(this->step({}, std::nullopt, keys));
        if (!keyed) return std::optional<std::vector<std::size_t>>();
        for (std::size_t k = 0; k < keyed->fresh; ++k, ++done) {
            const auto mate = keyed->solution.mates[board.vertex_of.at(positions[done] - 1)];
            if (!mate) return fail(mismatch());
            TRY(decide(done, *mate));
        }
    }
    return std::optional<std::vector<std::size_t>>(std::move(partners));
}

Result<std::optional<Found>, DutchError> Descent::run() && {
    const Board& board = *board_;
    const auto& parameters = context_->parameters();
    const std::size_t m0 = parameters.m0;
    const std::size_t m1 = parameters.m1;
    const std::size_t n = board.vertex_of.size();
    const auto forbid_internal = [&](std::size_t vertex) {
        for (const std::size_t e : board.incident[vertex])
            if (board.edges[e].kind == EdgeKind::Internal) constraints_.forbidden[e] = 1;
    };

    // The root: the optimum of the board's components.
    if (!TRY(step({}, std::nullopt, {}))) return std::optional<Found>();
    if (TRY(first_reaches_optimum())) return std::optional<Found>(Found{first_->position, *board_values_});

    // The MDP set (C.04.3 Art. 3.7.1): from the first MDP on, paired while the optimum allows.
    std::vector<Bsn> chosen;
    std::vector<Bsn> mdp_transposition;
    if (m0 > 0) {
        std::vector<std::uint8_t> state(m0, kUndecided);
        const auto decide = [&](std::size_t position, bool paired) {
            state[position - 1] = paired ? kChosen : kNotChosen;
            const std::size_t vertex = board.vertex_of[position - 1];
            if (paired)
                constraints_.settled[vertex] = 1;
            else
                forbid_internal(vertex);
        };
        for (;;) {
            const std::size_t c1 = static_cast<std::size_t>(std::count(state.begin(), state.end(), kChosen));
            const std::size_t c0 = static_cast<std::size_t>(std::count(state.begin(), state.end(), kNotChosen));
            std::vector<std::size_t> undecided;
            for (std::size_t p = 1; p <= m0; ++p)
                if (state[p - 1] == kUndecided) undecided.push_back(p);
            if (undecided.empty()) break;
            if (c1 == m1 || c0 == m0 - m1) {
                for (const std::size_t p : undecided) decide(p, c1 < m1);
                break;
            }
            std::vector<Component> keys;
            keys.reserve(undecided.size());
            for (const std::size_t p : undecided) keys.push_back(unpaired_key(p));
            const auto step = TRY(this->step({}, std::nullopt, keys));
            if (!step) return std::optional<Found>();
            for (std::size_t j = 0; j < step->fresh; ++j) decide(undecided[j], step->solution.active_values[j] == 0);
        }
        for (std::size_t p = 1; p <= m0; ++p)
            if (state[p - 1] == kChosen) chosen.push_back(p);

        // The MDP transposition (Art. 3.7.2): each chosen MDP in turn meets the earliest resident
        // the optimum allows.
        const std::vector<std::size_t> residents(board.vertex_of.begin() + static_cast<std::ptrdiff_t>(m0),
                                                 board.vertex_of.end());
        const auto partners = TRY(assign_partners(chosen, residents));
        if (!partners) return std::optional<Found>();
        for (const std::size_t vertex : *partners) {
            const auto found = std::find(board.vertex_of.begin(), board.vertex_of.end(), vertex);
            if (found == board.vertex_of.end()) throw Defect("a player of the bracket");
            mdp_transposition.push_back(static_cast<Bsn>(found - board.vertex_of.begin()) + 1);
        }
    }

    // The remainder: the residents the MDPs do not meet, in bracket order.
    const std::set<Bsn> met(mdp_transposition.begin(), mdp_transposition.end());
    std::vector<std::size_t> remainder;  // bracket positions
    for (std::size_t p = m0 + 1; p <= n; ++p)
        if (!met.contains(p)) remainder.push_back(p);
    const std::size_t length = remainder.size();
    if (parameters.max_pairs < parameters.m1) throw Defect("M1 is not above MaxPairs");
    const std::size_t pairs = parameters.max_pairs - parameters.m1;
    signed_value(pairs, "the remainder's pairs fit 64 bits");

    Exchange exchange = Exchange::none();
    std::vector<Bsn> transposition;
    if (pairs > 0) {
        std::vector<std::size_t> index_of(board.vertex_count(), SIZE_MAX);
        for (std::size_t i = 0; i < length; ++i) index_of[board.vertex_of[remainder[i] - 1]] = i;
        // The remainder's pairs as (edge, lower index, higher index), and each player's.
        struct RemainderEdge {
            std::size_t edge;
            std::size_t lo;
            std::size_t hi;
        };
        std::vector<RemainderEdge> remainder_edges;
        std::vector<std::vector<RemainderEdge>> at(length);
        for (std::size_t e = 0; e < board.edges.size(); ++e) {
            const auto& edge = board.edges[e];
            if (edge.kind != EdgeKind::Internal) continue;
            const std::size_t a = index_of[edge.u];
            const std::size_t c = index_of[edge.v];
            if (a == SIZE_MAX || c == SIZE_MAX) continue;
            const RemainderEdge r{e, std::min(a, c), std::max(a, c)};
            remainder_edges.push_back(r);
            at[r.lo].push_back(r);
            at[r.hi].push_back(r);
        }

        // The exchange (Art. 4.3.2): first the fewest players exchanged, then the least sum of
        // the upper players' BSNs; then player by player from S1's last up and from S2's first
        // down.
        Component size_key{{}, signed_value(pairs, "a count"), pairs};
        Component weight_key{{}, 0, 0};
        for (const auto& r : remainder_edges) {
            if (r.lo < pairs) size_key.entries.emplace_back(r.edge, -1);
            weight_key.entries.emplace_back(r.edge, signed_value(r.lo + 1, "a remainder BSN fits 64 bits"));
        }
        for (std::size_t j = 0; j < pairs; ++j)
            if (length > 2 * j + 1) weight_key.range += length - (2 * j + 1);
        const std::array<Component, 2> fixed{size_key, weight_key};
        const auto indicator = [&](std::size_t x) {
            const bool s1 = x < pairs;
            Component key{{}, s1 ? 0 : 1, 1};
            for (const auto& r : remainder_edges)
                if (r.lo == x) key.entries.emplace_back(r.edge, s1 ? 1 : -1);
            return key;
        };

        std::vector<std::uint8_t> exchanged(length, kUndecided);
        const auto decide = [&](std::size_t x, bool moves) {
            exchanged[x] = moves ? kChosen : kNotChosen;
            const bool above = (x < pairs) != moves;  // a kept S1 player or an exchanged S2 player
            for (const auto& r : at[x]) {
                const std::size_t other = r.lo == x ? r.hi : r.lo;
                if (above ? other < x : other > x) constraints_.forbidden[r.edge] = 1;
            }
            if (above) constraints_.settled[board.vertex_of[remainder[x] - 1]] = 1;
        };
        std::vector<std::size_t> order;
        for (std::size_t x = pairs; x-- > 0;) order.push_back(x);
        for (std::size_t x = pairs; x < length; ++x) order.push_back(x);

        std::optional<std::vector<std::uint64_t>> expected;
        for (;;) {
            if (expected) {
                const std::uint64_t target = (*expected)[0];
                for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, pairs}, {pairs, length}}) {
                    const std::uint64_t side = last - first;
                    std::uint64_t moved = 0;
                    std::uint64_t kept = 0;
                    for (std::size_t x = first; x < last; ++x) {
                        if (exchanged[x] == kChosen) ++moved;
                        if (exchanged[x] == kNotChosen) ++kept;
                    }
                    if (moved == target || kept + target == side)
                        for (std::size_t x = first; x < last; ++x)
                            if (exchanged[x] == kUndecided) decide(x, moved < target);
                }
            }
            std::vector<std::size_t> undecided;
            for (const std::size_t x : order)
                if (exchanged[x] == kUndecided) undecided.push_back(x);
            if (undecided.empty()) break;
            std::vector<Component> keys;
            keys.reserve(undecided.size());
            for (const std::size_t x : undecided) keys.push_back(indicator(x));
            const auto step = TRY(this->step(fixed, expected, keys));
            if (!step) return std::optional<Found>();
            if (!expected) {
                expected = std::vector<std::uint64_t>(step->solution.active_values.begin(),
                                                      step->solution.active_values.begin() + 2);
                signed_value((*expected)[0], "a count");
            }
            for (std::size_t j = 0; j < step->fresh; ++j)
                decide(undecided[j], step->solution.active_values[2 + j] == 0);
        }

        std::vector<Bsn> from_s1;
        std::vector<Bsn> from_s2;
        std::vector<std::size_t> upper;  // S1' as bracket positions
        std::vector<std::size_t> lower;  // S2' as vertices
        for (std::size_t x = 0; x < length; ++x) {
            const bool moves = exchanged[x] == kChosen;
            if (moves) (x < pairs ? from_s1 : from_s2).push_back(x + 1);
            if ((x < pairs) != moves)
                upper.push_back(remainder[x]);
            else
                lower.push_back(board.vertex_of[remainder[x] - 1]);
        }
        exchange = TRY(Exchange::make(std::move(from_s1), std::move(from_s2)));

        // The transposition (Art. 4.2.2): each S1 player in turn meets the earliest S2 player
        // the optimum allows.
        const auto partners = TRY(assign_partners(upper, lower));
        if (!partners) return std::optional<Found>();
        for (const std::size_t vertex : *partners) {
            if (index_of[vertex] == SIZE_MAX) throw Defect("a partner of the remainder");
            transposition.push_back(index_of[vertex] + 1);
        }
    }

    MdpSet mdp_set = m0 > 0 ? TRY(MdpSet::make(std::move(chosen))) : MdpSet::none();
    if (!board_values_) throw Defect("the root was solved");
    return std::optional<Found>(Found{
        SequencePosition{std::move(mdp_set), std::move(mdp_transposition), std::move(exchange), std::move(transposition)},
        *board_values_});
}

bool fits_weight_bound(std::span<const Component> components) { return product_of(components).has_value(); }

bool matches_optimum(const Board& board, std::span<const std::uint64_t> board_values,
                     std::span<const CriterionMeasure> measures, const std::optional<DepartureMeasure>& least) {
    const auto value = [&](std::size_t component) {
        return static_cast<std::uint64_t>(signed_value(board_values[component], "a component is not negative"));
    };
    // Each item's score as many times as its component's value, in item order; with a total,
    // the default score for the rest of it (none when the items exceed the total: no measure).
    const auto items_of = [&](const std::vector<std::pair<Points, std::size_t>>& items,
                              std::optional<std::pair<Points, std::uint64_t>> rest) {
        std::vector<Points> scores;
        std::uint64_t used = 0;
        for (const auto& [score, component] : items) {
            repeat(scores, score, value(component));
            used += value(component);
        }
        if (rest) {
            if (used > rest->second) return std::optional<std::vector<Points>>();
            repeat(scores, rest->first, rest->second - used);
        }
        return std::optional<std::vector<Points>>(std::move(scores));
    };
    struct Rebuild {
        const decltype(value)& value_of;
        const decltype(items_of)& items;
        CriterionMeasure operator()(const Shape::Fixed& shape) const { return shape.measure; }
        CriterionMeasure operator()(const Shape::Counted& shape) const {
            return CriterionMeasure::count(value_of(shape.component));
        }
        CriterionMeasure operator()(const Shape::DownfloaterScores& shape) const {
            const auto scores = items(shape.items, std::pair(shape.default_score, value_of(shape.total)));
            return scores ? criteria::floats::vector(*scores) : CriterionMeasure::boolean(false);
        }
        CriterionMeasure operator()(const Shape::Lookahead& shape) const {
            const std::uint64_t total = value_of(shape.total);
            const auto scores = items(shape.items, std::pair(shape.default_score, total));
            return scores ? criteria::lookahead::following_bracket_measure(total, *scores)
                          : CriterionMeasure::boolean(false);
        }
        CriterionMeasure operator()(const Shape::ScoreDifferences& shape) const {
            return criteria::floats::vector(*items(shape.items, std::nullopt));
        }
    };
    const Rebuild rebuild{value, items_of};
    if (board.shapes.size() != measures.size()) return false;
    for (std::size_t k = 0; k < measures.size(); ++k)
        if (!(std::visit(rebuild, board.shapes[k].which) == measures[k])) return false;

    if (!board.departure_components) return !least.has_value();
    if (!least) return false;
    const auto& d = *board.departure_components;
    return value(d[0]) == least->repeated_games && value(d[1]) == least->earlier_meetings &&
           value(d[2]) == least->ineligible_byes && value(d[3]) == least->ineligibility_reasons &&
           value(d[4]) == least->colour_conflicts;
}

namespace {

/// How many of a bracket's first candidates in rule order are looked at for a perfect one before
/// the board is built.
constexpr std::size_t kEarlyCandidates = 8;

/// The selection of the first perfect candidate among the bracket's first candidates in rule
/// order; none when they hold none. A perfect candidate meets every quality criterion at its best
/// attainable value: the rule-order walk stops at the first one, and no candidate reaches a
/// better optimum than it, nor the same one earlier, so it is what the descent would find. A
/// candidate whose colour or float criteria miss their best values cannot be perfect and is
/// passed over before the rest of the round is judged after it.
Result<std::optional<BracketSelection>, DutchError> early_perfect(const BracketContext& context) {
    using None = std::optional<BracketSelection>;
    const auto& bracket = context.bracket();
    const auto& facts = context.compatibility().facts();
    const auto preparation = TRY(candidates::prepare::CandidatePreparation::make(bracket, context.parameters()));
    const auto judge = TRY(reference::Judge::make(context));
    const criteria::floats::FloatCriteria floats{bracket, facts};
    sequence::heterogeneous::BracketCandidates sequence(preparation);
    for (std::size_t looked = 0; looked < kEarlyCandidates; ++looked) {
        auto next = sequence.next();
        if (!next) return None();
        const auto& pairs = next->generated.candidate.pairs;
        // What the judge would refuse to evaluate is left to the search and the judge.
        const auto colours = criteria::colour::evaluate_colours(facts, pairs);
        if (!colours.ok()) return None();
        if (!std::all_of(colours.value().lists.begin(), colours.value().lists.end(),
                         [](const auto& list) { return list.empty(); }))
            continue;
        const auto float_measures = floats.evaluate(pairs);
        if (!float_measures.ok()) return None();
        const auto& measured = float_measures.value().measures;
        if (!std::equal(measured.begin(), measured.end(), judge.ideal().begin(), judge.ideal().end())) continue;

        auto verdict = TRY(judge.judge(next->generated.candidate)).into_case();
        auto* acceptable = std::get_if<reference::Verdict::Acceptable>(&verdict);
        if (acceptable == nullptr || !acceptable->perfect) continue;
        const auto& found = next->generated.candidate.position;
        auto candidate = TRY(preparation.prepare(found));
        const auto position = TRY(ordinal::ordinal(preparation, found));
        BracketSelection selection;
        selection.kept = NormativeCandidates<SelectedCandidate>::make(
            SelectedCandidate(position, std::move(candidate), std::move(acceptable->measures), SelectionKind::Perfect));
        selection.walked = 1;
        return None(std::move(selection));
    }
    return None();
}

}  // namespace

Result<std::variant<BracketSelection, FallBack>, DutchError> descend(const BracketContext& context) {
    using Outcome = std::variant<BracketSelection, FallBack>;
    const auto& bracket = context.bracket();
    // Parameters the round pairing derived are those a recomputation would give.
    if (!context.parameters_derived()) {
        const auto recomputed = TRY(brackets::parameters::BracketParameters::of(context.compatibility(), bracket));
        if (!recomputed || !(*recomputed == context.parameters())) return Outcome(FallBack{});
    }
    if (auto perfect = TRY(early_perfect(context))) return Outcome(std::move(*perfect));
    const auto board = TRY(Board::build(context));
    if (!board || !fits_weight_bound(board->components)) return Outcome(FallBack{});

    const auto preparation = TRY(candidates::prepare::CandidatePreparation::make(bracket, context.parameters()));
    Descent descent(*board, context);
    descent.consider_first(preparation);
    const auto found = TRY(std::move(descent).run());
    if (!found) return Outcome(FallBack{});

    auto candidate = TRY(preparation.prepare(found->position));
    const auto judge = TRY(reference::Judge::make(context));
    auto verdict = TRY(judge.judge(candidate)).into_case();
    auto* acceptable = std::get_if<reference::Verdict::Acceptable>(&verdict);
    if (!acceptable) return fail(error::SearchMismatch{bracket.number});
    if (!matches_optimum(*board, found->board_values, acceptable->measures, context.parameters().least_departure))
        return fail(error::SearchMismatch{bracket.number});
    const auto position = TRY(ordinal::ordinal(preparation, found->position));

    const SelectionKind kind = acceptable->perfect ? SelectionKind::Perfect : SelectionKind::Best;
    BracketSelection selection;
    selection.kept = NormativeCandidates<SelectedCandidate>::make(
        SelectedCandidate(position, std::move(candidate), std::move(acceptable->measures), kind));
    selection.walked = 1;
    return Outcome(std::move(selection));
}

Result<BracketSelection, DutchError> select_accelerated(const BracketContext& context, TraceSink& sink,
                                                        TraceContext round) {
    using diagnostics::trace::payload::CandidateReported;
    using diagnostics::trace::payload::CandidatesSkipped;
    using diagnostics::trace::payload::CriterionMeasured;
    using diagnostics::trace::payload::kind_of;
    using diagnostics::trace::payload::SkippedAfterSelected;
    using diagnostics::trace::payload::SkippedBeforeSelected;

    auto outcome = TRY(descend(context));
    if (std::holds_alternative<FallBack>(outcome))
        return reference::select_reference(context, sink, std::move(round));
    BracketSelection selection = std::get<BracketSelection>(std::move(outcome));
    if (!sink.accepts(kind_of<CandidateReported>()) || !selection.kept || selection.kept->candidates().size() != 1)
        return selection;

    // What the walk would have recorded of this bracket: the candidates before the chosen one
    // as not walked, the chosen one with its measures and, unless it is perfect, the rest of the
    // sequence as not walked either.
    TraceContext walk = std::move(round);
    walk.decision = procedures::decision::kBracketCandidateSelection;
    walk.bracket = diagnostics::trace::context::GroupNumber{context.bracket().number};
    const procedures::decision::RuleReference selection_rule{"C.04.3", "3.8.1"};
    const SelectedCandidate& selected = selection.kept->candidates().front();
    constexpr std::uint64_t kUnknown = UINT64_MAX;
    const std::uint64_t p = selected.position().value_or(kUnknown);
    if (p != 0) reference::emit(sink, walk, selection_rule, CandidatesSkipped{0, p, SkippedBeforeSelected{}});
    reference::emit(sink, walk, selection_rule, CandidateReported{p});
    const auto measures = selected.measures();
    for (std::size_t k = 0; k < std::min(kQualityCriteria, measures.size()); ++k) {
        const QualityCriterion criterion = QualityCriterion::at(k);
        reference::emit(sink, walk, criterion.rule(), CriterionMeasured{p, criterion.id(), measures[k]});
    }
    if (selected.kind() == SelectionKind::Best) {
        const auto total = sequence::heterogeneous::candidate_count(context.parameters()).value();
        if (!total || !selected.position()) {
            const std::uint64_t first = selected.position() ? p + 1 : kUnknown;
            reference::emit(sink, walk, selection_rule, CandidatesSkipped{first, kUnknown, SkippedAfterSelected{}});
        } else if (*total > u128{p} + 1) {
            const u128 after = *total - (u128{p} + 1);
            reference::emit(sink, walk, selection_rule,
                            CandidatesSkipped{p + 1, after > kUnknown ? kUnknown : static_cast<std::uint64_t>(after),
                                              SkippedAfterSelected{}});
        }
    }
    return selection;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated

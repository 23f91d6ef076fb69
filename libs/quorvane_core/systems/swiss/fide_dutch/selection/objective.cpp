/*
 * Turns one bracket into a set of edges with integer weights, so that the measures of a candidate
 * can be read off the edges it chooses. Board::build numbers the players as vertices, lists and
 * classifies the edges, and then appends components, the relaxed departures first and the quality
 * criteria after them. Each component is a base plus what the chosen edges add or take away, and
 * the shapes tell which components make up which criterion, in criterion order. Component::value
 * evaluates such a sum for a selection, while Constraints narrows the edges still open as pairs
 * are decided.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection/objective.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/lookahead.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::objective {

namespace {

using criteria::floats::Back;
using criteria::floats::Direction;
using domain::ids::ParticipantId;
using facts::PlayerFacts;

constexpr const char* kGraphVertex = "a player of the graph is to be paired";

// Bases and entries are signed because pairs may subtract, while counts come unsigned. The check
// stops a count above INT64_MAX from turning into a negative base.
std::int64_t signed_count(std::uint64_t count) {
    if (count > static_cast<std::uint64_t>(INT64_MAX)) throw Defect("a count of the board fits 64 bits");
    return static_cast<std::int64_t>(count);
}

/// Appends components to the board and gives their indices.
class Components {
public:
    // Keeps a pointer to the board's own vector, so the board must stay in place while components
    // are added. Indices stay valid because components are appended and not removed or reordered.
    explicit Components(std::vector<Component>& components) : components_(&components) {}

    /// A component with `value(e)` on every edge e where it is not 0.
    template <class Value>
    std::size_t add(std::size_t edge_count, const Value& value, std::int64_t base, std::uint64_t range) {
        // The base is the value when no edge is chosen, and the range is the largest value the
        // caller vouches for. Zero weights are left out, so the entries are sparse and in
        // ascending edge order. An `edge_count` below the board's own means that the edges after
        // it weigh nothing here.
        Component component{{}, base, range};
        for (std::size_t e = 0; e < edge_count; ++e)
            if (const std::int64_t v = value(e); v != 0) component.entries.emplace_back(e, v);
        components_->push_back(std::move(component));
        return components_->size() - 1;
    }

private:
    std::vector<Component>* components_;
};

/// The distinct values, highest first.
std::vector<Points> descending_distinct(const std::vector<Points>& values) {
    // The ordered set drops duplicates: 3, 2, 3, 1 gives 3, 2, 1. An empty list stays empty, and
    // the criterion using it then gets no component per value.
    const std::set<Points, std::greater<>> distinct(values.begin(), values.end());
    return {distinct.begin(), distinct.end()};
}

/// The largest count among the bye edges plus the ⌊V/2⌋ largest among the others, V being the
/// distinct end vertices of the others with a count: no matching holds more of them, nor more
/// than one bye edge. None beyond 64 bits.
std::optional<std::uint64_t> departure_range(const std::vector<BoardEdge>& edges,
                                             const std::vector<std::uint64_t>& counts) {
    // Bye edges are kept apart because they share the bye slot, so at most one of them can be
    // chosen. Their largest count therefore enters once and not as a sum.
    std::uint64_t largest_bye = 0;
    std::vector<std::uint64_t> others;
    std::set<std::size_t> ends;
    for (std::size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].kind == EdgeKind::Bye) {
            largest_bye = std::max(largest_bye, counts[e]);
        } else if (counts[e] != 0) {
            // An edge without a count is skipped together with its ends, since counting those
            // would raise V and loosen the bound for nothing.
            others.push_back(counts[e]);
            ends.insert(edges[e].u);
            ends.insert(edges[e].v);
        }
    }
    std::sort(others.begin(), others.end(), std::greater<>());
    std::uint64_t range = largest_bye;
    // Chosen edges share no end, so V vertices hold at most ⌊V/2⌋ of them. With counts 5, 3 and 2
    // on edges over four vertices, two are taken, which gives 8; a largest bye count of 1 makes it
    // 9.
    const std::size_t taken = std::min(others.size(), ends.size() / 2);
    for (std::size_t i = 0; i < taken; ++i)
        if (__builtin_add_overflow(range, others[i], &range)) return std::nullopt;
    return range;
}

}  // namespace

// Adds to the base the weights of the edges flagged in `chosen`, which must have a flag for each
// edge the entries name. The sum runs in 128 bits so that it cannot wrap before it is checked.
std::uint64_t Component::value(std::span<const std::uint8_t> chosen) const {
    __int128 total = base;
    for (const auto& [edge, v] : entries)
        if (chosen[edge]) total += v;
    if (total < 0) throw Defect("a component is not negative");
    // The weight bound of the search is computed from the ranges, so a value above its range would
    // break the packing of several components into one weight. It is treated as a defect and not
    // clamped.
    if (total > static_cast<__int128>(range)) throw Defect("a component stays within its range");
    return static_cast<std::uint64_t>(total);
}

// Gives no board when a departure count or its range does not fit the integers used, and passes on
// the errors of the graph, the colour evaluation and the score differences. The steps depend on
// their order: edges refer to vertex numbers, components to edge indices, and shapes to component
// indices.
Result<std::optional<Board>, DutchError> Board::build(const BracketContext& context) {
    const auto& bracket = context.bracket();
    const auto& parameters = context.parameters();
    const auto& facts = context.compatibility().facts();
    const auto& groups = context.groups().groups;
    const Points b = bracket.score;

    // 1. Vertices: the graph of the bracket and everybody below it, numbered as it numbers them.
    std::vector<ParticipantId> players;
    players.reserve(bracket.moved_down.size() + bracket.residents.size() + bracket.lower.size());
    for (const auto* list : {&bracket.moved_down, &bracket.residents, &bracket.lower})
        players.insert(players.end(), list->begin(), list->end());
    const auto graph = TRY(context.compatibility().graph(players));
    const std::size_t n = graph.vertex_count();

    std::vector<const PlayerFacts*> of_vertex(n);
    std::map<ParticipantId, std::size_t> vertex_of_player;
    for (std::size_t v = 0; v < n; ++v) {
        // From here on players are addressed by vertex number, which the graph chooses and which
        // need not follow the order of `players`. The map leads back from a participant to the
        // vertex.
        of_vertex[v] = &facts.at(graph.vertices[v], kGraphVertex);
        vertex_of_player.emplace(graph.vertices[v], v);
    }

    const std::set<ParticipantId> moved_down(bracket.moved_down.begin(), bracket.moved_down.end());
    const std::set<ParticipantId> residents(bracket.residents.begin(), bracket.residents.end());
    // The bracket's number serves directly as the index of the group after it: with four groups,
    // number 3 gives groups[3], the last one, and number 4 means that no group follows.
    const bool has_next_group = bracket.number < groups.size();
    std::set<ParticipantId> next_group;
    if (has_next_group) next_group.insert(groups[bracket.number].members.begin(), groups[bracket.number].members.end());

    Board board;
    // The one extra place is for the bye slot that step 3 may append.
    board.vertex_kinds.reserve(n + 1);
    for (std::size_t v = 0; v < n; ++v) {
        const ParticipantId p = graph.vertices[v];
        // Bracket membership is tested first, so a player below the bracket becomes NextGroup or,
        // failing that, Lower.
        board.vertex_kinds.push_back(moved_down.contains(p)  ? VertexKind::MovedDown
                                     : residents.contains(p) ? VertexKind::Resident
                                     : next_group.contains(p) ? VertexKind::NextGroup
                                                              : VertexKind::Lower);
    }
    // `vertex_of` is indexed by bracket position, moved-down players first and residents after
    // them, both in the bracket's order. This is how a position in the bracket is translated into
    // a vertex.
    for (const auto* list : {&bracket.moved_down, &bracket.residents})
        for (const ParticipantId p : *list) {
            const auto found = vertex_of_player.find(p);
            if (found == vertex_of_player.end()) throw Defect("every bracket player is a vertex of the board");
            board.vertex_of.push_back(found->second);
        }

    // 2. Edges, in ascending order of their smaller end, then of the other.
    const auto kind_of = [&](std::size_t u, std::size_t v) {
        // Internal needs a resident at one end at least, and Following needs a player of the next
        // group. Two moved-down players meet neither condition, so their edge is Outer even though
        // both belong to the bracket; the criteria below rely on this when they look for the
        // single moved-down end of an Internal edge.
        const VertexKind a = board.vertex_kinds[u];
        const VertexKind c = board.vertex_kinds[v];
        const auto in_bracket = [](VertexKind k) { return k == VertexKind::MovedDown || k == VertexKind::Resident; };
        if (in_bracket(a) && in_bracket(c) && (a == VertexKind::Resident || c == VertexKind::Resident))
            return EdgeKind::Internal;
        const auto in_following = [&](VertexKind k) { return in_bracket(k) || k == VertexKind::NextGroup; };
        if (in_following(a) && in_following(c) && (a == VertexKind::NextGroup || c == VertexKind::NextGroup))
            return EdgeKind::Following;
        return EdgeKind::Outer;
    };
    board.incident.resize(n);
    board.edges.reserve(graph.graph.edge_count());
    for (std::size_t u = 0; u < n; ++u) board.incident[u].reserve(graph.graph.neighbours(u).size());
    for (std::size_t u = 0; u < n; ++u)
        for (const std::size_t v : graph.graph.neighbours(u)) {
            // A pair is taken from its smaller end, so one listed at both ends still gives a
            // single edge, with u < v.
            if (v <= u) continue;
            // The index has to be read before the edge is appended, when the size of the list is
            // still the new edge's number.
            board.incident[u].push_back(board.edges.size());
            board.incident[v].push_back(board.edges.size());
            board.edges.push_back({u, v, kind_of(u, v)});
        }

    // 3. The pairing-allocated bye.
    std::vector<std::size_t> bye_candidates;
    // With an even number of players nobody is left over, so the list stays empty. With an odd
    // number, a candidate must be eligible in the graph and have exactly the lowest bye score.
    if (n % 2 == 1 && parameters.lowest_pab_score)
        for (const std::size_t v : graph.bye_eligible)
            if (of_vertex[v]->score == *parameters.lowest_pab_score) bye_candidates.push_back(v);
    // In a relaxed round the bye can itself be a departure and needs an edge to carry that weight,
    // so it becomes a pair with an extra vertex. With seven players, 0 to 6, the slot is vertex 7.
    // Without relaxation the bye weighs nothing, and it is enough to list the vertices that may
    // remain unmatched.
    if (n % 2 == 1 && graph.relaxation) {
        board.vertex_kinds.push_back(VertexKind::ByeSlot);
        board.incident.emplace_back();
        for (const std::size_t v : bye_candidates) {
            board.incident[v].push_back(board.edges.size());
            board.incident[n].push_back(board.edges.size());
            board.edges.push_back({v, n, EdgeKind::Bye});
        }
    } else {
        board.unmatched_allowed = bye_candidates;
    }
    // The bye edges are in by now, and the edge list must not change after this point: component
    // entries name edges by index, and the arrays below have this length.
    const std::size_t edge_count = board.edges.size();
    Components components(board.components);

    // 4. Departure components (relaxed round only).
    if (graph.relaxation) {
        std::array<std::vector<std::uint64_t>, kDepartureCounts> counts;
        for (auto& list : counts) list.resize(edge_count);
        for (std::size_t e = 0; e < edge_count; ++e) {
            const BoardEdge& edge = board.edges[e];
            procedures::relaxation::DepartureMeasure measure;
            if (edge.kind == EdgeKind::Bye) {
                // The player is at `u` of a bye edge and the slot at `v`, so `u` indexes the byes.
                const auto& bye = graph.relaxation->byes()[edge.u];
                if (!bye) throw Defect("a bye edge joins a player who may receive the bye");
                measure = *bye;
            } else {
                measure = graph.relaxation->measure_of(edge.u, edge.v);
            }
            // The order of these five values fixes the order of the departure components, whose
            // indices are stored by the same `k`.
            const std::array<std::uint64_t, kDepartureCounts> values{measure.repeated_games, measure.earlier_meetings,
                                                                      measure.ineligible_byes,
                                                                      measure.ineligibility_reasons,
                                                                      measure.colour_conflicts};
            for (std::size_t k = 0; k < kDepartureCounts; ++k) {
                // Component entries are signed 64-bit numbers. A larger count is an expected limit
                // here and gives no board, where `signed_count` would throw.
                if (values[k] > static_cast<std::uint64_t>(INT64_MAX)) return std::optional<Board>();
                counts[k][e] = values[k];
            }
        }
        std::array<std::size_t, kDepartureCounts> indices{};
        for (std::size_t k = 0; k < kDepartureCounts; ++k) {
            // The bound is taken over the whole graph, not just the bracket, because departures
            // are weighed on Outer and Bye edges too. The base is 0, since nothing departs from
            // the rules until an edge is chosen.
            const auto range = departure_range(board.edges, counts[k]);
            if (!range) return std::optional<Board>();
            indices[k] = components.add(
                edge_count, [&](std::size_t e) { return static_cast<std::int64_t>(counts[k][e]); }, 0, *range);
        }
        board.departure_components = indices;
    }

    // 5. The quality criteria, C5 to C21. Each of them weighs only pairs of the bracket or of the
    // following bracket: their components need look no further than the last such edge.
    std::size_t weighed_edges = edge_count;
    // The cut removes trailing Outer edges and the bye edges, which were appended last. Outer
    // edges may still lie before it, so the weight functions below have to test the kind of an
    // edge themselves.
    while (weighed_edges > 0 && board.edges[weighed_edges - 1].kind != EdgeKind::Internal &&
           board.edges[weighed_edges - 1].kind != EdgeKind::Following)
        --weighed_edges;
    const std::uint64_t big_n = bracket.moved_down.size() + bracket.residents.size();
    const auto is_internal = [&](std::size_t e) { return board.edges[e].kind == EdgeKind::Internal; };
    const auto kind = [&](std::size_t v) { return board.vertex_kinds[v]; };
    const auto score = [&](std::size_t v) { return of_vertex[v]->score; };
    const auto count_if_vertex = [&](const std::function<bool(std::size_t)>& holds) {
        std::uint64_t count = 0;
        // Stops at n, which leaves out the bye slot: `of_vertex` has no entry for that vertex, so
        // asking for its score would read past the end.
        for (std::size_t v = 0; v < n; ++v)
            if (holds(v)) ++count;
        return count;
    };
    // On an Internal edge, its moved-down end (at most one), or none.
    const auto moved_down_end = [&](std::size_t e) -> std::optional<std::size_t> {
        const BoardEdge& edge = board.edges[e];
        if (kind(edge.u) == VertexKind::MovedDown) return edge.u;
        if (kind(edge.v) == VertexKind::MovedDown) return edge.v;
        return std::nullopt;
    };

    // C5: the lowest bye score does not depend on the candidate.
    board.shapes.push_back(Shape{Shape::Fixed{CriterionMeasure::points(parameters.lowest_pab_score.value_or(Points::zero()))}});

    // C6: the bracket's players left unpaired.
    const std::size_t total = components.add(
        weighed_edges, [&](std::size_t e) { return is_internal(e) ? -2 : 0; }, signed_count(big_n), big_n);
    // A pair in the bracket takes two from the number of its players. With seven players the base
    // is 7, and three Internal edges bring it down to 1.
    board.shapes.push_back(Shape{Shape::Counted{total}});

    // C7: the scores of the downfloaters; unpaired moved-down players by score, residents at b.
    {
        std::vector<Points> scores;
        for (std::size_t v = 0; v < n; ++v)
            if (kind(v) == VertexKind::MovedDown) scores.push_back(score(v));
        // The shape takes over the total of the previous criterion and adds one count per score
        // for moved-down players. Unpaired residents need no component, being the total less those
        // counts.
        Shape::DownfloaterScores shape{b, total, {}};
        for (const Points s : descending_distinct(scores)) {
            const std::uint64_t of_score =
                count_if_vertex([&](std::size_t v) { return kind(v) == VertexKind::MovedDown && score(v) == s; });
            const std::size_t index = components.add(
                weighed_edges,
                [&](std::size_t e) {
                    if (!is_internal(e)) return std::int64_t{0};
                    const auto end = moved_down_end(e);
                    // The moved-down end alone is counted. With moved-down players at 4, 4 and
                    // 3.5, the component for 4 starts at 2, and pairing one of those two with a
                    // resident lowers it to 1.
                    return end && score(*end) == s ? std::int64_t{-1} : std::int64_t{0};
                },
                signed_count(of_score), of_score);
            shape.items.emplace_back(s, index);
        }
        board.shapes.push_back(Shape{std::move(shape)});
    }

    // C8: what the following bracket (the downfloaters with the next score group) leaves over.
    if (has_next_group) {
        const auto in_following = [&](std::size_t v) {
            return kind(v) == VertexKind::MovedDown || kind(v) == VertexKind::Resident || kind(v) == VertexKind::NextGroup;
        };
        const auto following_edge = [&](std::size_t e) {
            return board.edges[e].kind == EdgeKind::Internal || board.edges[e].kind == EdgeKind::Following;
        };
        // Here the bracket and the next group are matched together. Seven players and six more
        // start at 13; three Internal and three Following edges leave 1.
        const std::uint64_t players_following = big_n + groups[bracket.number].members.size();
        const std::size_t following_total = components.add(
            weighed_edges, [&](std::size_t e) { return following_edge(e) ? -2 : 0; }, signed_count(players_following),
            players_following);
        std::vector<Points> scores;
        for (std::size_t v = 0; v < n; ++v)
            if (in_following(v)) scores.push_back(score(v));
        std::vector<Points> distinct = descending_distinct(scores);
        if (distinct.empty()) throw Defect("G' is not empty");
        // The lowest score gets no component of its own, because its count is the total less the
        // counts of the higher scores. It has to be read before `pop_back` removes it from the
        // list.
        Shape::Lookahead shape{following_total, distinct.back(), {}};
        distinct.pop_back();
        for (const Points s : distinct) {
            const std::uint64_t of_score =
                count_if_vertex([&](std::size_t v) { return in_following(v) && score(v) == s; });
            const std::size_t index = components.add(
                weighed_edges,
                [&](std::size_t e) {
                    if (!following_edge(e)) return std::int64_t{0};
                    // Both ends can have the score, unlike in the previous criterion, so an edge
                    // between two such players takes away 2.
                    return -static_cast<std::int64_t>((score(board.edges[e].u) == s ? 1 : 0) +
                                                      (score(board.edges[e].v) == s ? 1 : 0));
                },
                signed_count(of_score), of_score);
            shape.items.emplace_back(s, index);
        }
        board.shapes.push_back(Shape{std::move(shape)});
    } else {
        // Without a next group the measure is the same for every candidate. A fixed shape keeps
        // the criterion's place in the list without adding a component.
        board.shapes.push_back(Shape{Shape::Fixed{criteria::lookahead::following_bracket_measure(0, {})}});
    }

    // C9: the unplayed rounds of the player who would receive the bye, when the bracket's
    // optimum leaves exactly one of its players unpaired at the lowest bye score.
    if (parameters.lowest_pab_score && 2 * parameters.max_pairs + 1 == parameters.players) {
        // The weight stays 0 for players outside the bracket, not eligible for the bye or not at
        // the lowest bye score, so pairing them does not change the value.
        std::vector<std::int64_t> w(n, 0);
        const std::set<std::size_t> bye_eligible(graph.bye_eligible.begin(), graph.bye_eligible.end());
        std::uint64_t sum = 0;
        for (std::size_t v = 0; v < n; ++v) {
            if ((kind(v) != VertexKind::MovedDown && kind(v) != VertexKind::Resident) || !bye_eligible.contains(v) ||
                score(v) != *parameters.lowest_pab_score)
                continue;
            const auto& colours = of_vertex[v]->colour.history.colours;
            // A round without a colour is stored as an empty optional, and those are what is
            // counted.
            w[v] = static_cast<std::int64_t>(std::count(colours.begin(), colours.end(), std::nullopt));
            sum += static_cast<std::uint64_t>(w[v]);
        }
        // The base is the sum over the candidates, and a pair removes the weights of both ends, so
        // what remains belongs to the player left unpaired. With weights 2, 0 and 1 the base is 3;
        // pairing the first two leaves 1.
        const std::size_t index = components.add(
            weighed_edges,
            [&](std::size_t e) { return is_internal(e) ? -(w[board.edges[e].u] + w[board.edges[e].v]) : 0; },
            signed_count(sum), sum);
        board.shapes.push_back(Shape{Shape::Counted{index}});
    } else {
        board.shapes.push_back(Shape{Shape::Fixed{CriterionMeasure::count(0)}});
    }

    // C10 to C13: each pair's colour violations; the lists of a set of pairs add up.
    {
        std::array<std::vector<std::int64_t>, criteria::colour::kColourCriteria> counts;
        for (auto& list : counts) list.assign(weighed_edges, 0);
        std::array<std::int64_t, criteria::colour::kColourCriteria> largest{};
        for (std::size_t e = 0; e < weighed_edges; ++e) {
            if (!is_internal(e)) continue;
            // The pair is evaluated alone, so its violations become a weight that does not depend
            // on the other pairs chosen.
            const auto evaluation = TRY(criteria::colour::evaluate_colours(
                facts, {{graph.vertices[board.edges[e].u], graph.vertices[board.edges[e].v]}}));
            for (std::size_t k = 0; k < criteria::colour::kColourCriteria; ++k) {
                counts[k][e] = signed_count(evaluation.lists[k].size());
                largest[k] = std::max(largest[k], counts[k][e]);
            }
        }
        for (std::size_t k = 0; k < criteria::colour::kColourCriteria; ++k) {
            // At most ⌊N/2⌋ pairs fit in the bracket, and none has more than the largest count
            // found. With nine players and a largest count of 2 the range is 8.
            const std::size_t index = components.add(
                weighed_edges, [&](std::size_t e) { return counts[k][e]; }, 0,
                static_cast<std::uint64_t>(largest[k]) * (big_n / 2));
            board.shapes.push_back(Shape{Shape::Counted{index}});
        }
    }

    // C14 to C21: floats one and two rounds before.
    const auto floated = [&](std::size_t v, Back back, Direction direction) {
        return criteria::floats::float_in(of_vertex[v]->floats, back) == direction;
    };
    // C14, C16: residents who floated down then and float down again.
    const auto resident_downfloats = [&](Back back) {
        const auto tracked = [&](std::size_t v) { return kind(v) == VertexKind::Resident && floated(v, back, Direction::Down); };
        // The count starts as if no tracked resident were paired, and a pair takes away one for
        // each tracked end. Three tracked residents give 3, and an edge joining two of them leaves
        // 1.
        const std::uint64_t count = count_if_vertex(tracked);
        const std::size_t index = components.add(
            weighed_edges,
            [&](std::size_t e) {
                if (!is_internal(e)) return std::int64_t{0};
                return -static_cast<std::int64_t>((tracked(board.edges[e].u) ? 1 : 0) + (tracked(board.edges[e].v) ? 1 : 0));
            },
            signed_count(count), count);
        board.shapes.push_back(Shape{Shape::Counted{index}});
    };
    // On an Internal edge with a moved-down end, its resident end.
    const auto resident_of_mdp_pair = [&](std::size_t e) -> std::optional<std::size_t> {
        if (!is_internal(e)) return std::nullopt;
        const auto end = moved_down_end(e);
        if (!end) return std::nullopt;
        // An Internal edge has a resident at one end at least, so once one end is known to be
        // moved down, the other is the resident.
        return *end == board.edges[e].u ? board.edges[e].v : board.edges[e].u;
    };
    // C15, C17: residents who floated up then and meet a moved-down player.
    const auto resident_upfloats = [&](Back back) {
        const auto tracked = [&](std::size_t v) { return kind(v) == VertexKind::Resident && floated(v, back, Direction::Up); };
        const std::uint64_t count = count_if_vertex(tracked);
        const std::size_t index = components.add(
            weighed_edges,
            [&](std::size_t e) {
                const auto resident = resident_of_mdp_pair(e);
                // This criterion counts upwards from 0, because the float arises from the pair
                // itself: an unpaired resident, or one paired with another resident, adds nothing.
                return resident && tracked(*resident) ? std::int64_t{1} : std::int64_t{0};
            },
            0, std::min<std::uint64_t>(count, parameters.m0));
        board.shapes.push_back(Shape{Shape::Counted{index}});
    };
    // C18, C20: moved-down players who floated down then: their score less their opponent's,
    // which is b when paired in the bracket and b - 1 when they float on.
    const auto mdp_differences = [&](Back back) -> Result<void, DutchError> {
        // The subtraction common to the whole bracket still needs a participant to go with it. A
        // resident stands in when nobody moved down, so the bracket must have at least one player.
        const ParticipantId first = bracket.moved_down.empty() ? bracket.residents.front() : bracket.moved_down.front();
        const Points below = TRY(criteria::floats::difference(b, Points::integer(1), first));
        std::vector<std::optional<std::pair<Points, Points>>> ab(n);
        std::vector<Points> values;
        for (std::size_t v = 0; v < n; ++v) {
            if (kind(v) != VertexKind::MovedDown || !floated(v, back, Direction::Down)) continue;
            const ParticipantId p = graph.vertices[v];
            Points a = TRY(criteria::floats::difference(score(v), b, p));
            Points c = TRY(criteria::floats::difference(score(v), below, p));
            values.push_back(a);
            values.push_back(c);
            // The first value applies when the player is paired in the bracket, the second when
            // the player floats on. The entry stays empty for players who did not float down in
            // the round looked at.
            ab[v] = std::pair(a, c);
        }
        Shape::ScoreDifferences shape;
        for (const Points x : descending_distinct(values)) {
            std::uint64_t base = 0;
            std::uint64_t range = 0;
            for (std::size_t v = 0; v < n; ++v) {
                if (!ab[v]) continue;
                // With no edge chosen all tracked players float on, so the base counts those whose
                // floating value is x, and the range those who can reach x in either way. With b =
                // 3 and players at 4 and 5, the pairs of values are (1, 2) and (2, 3); for x = 2
                // the base is 1 and the range 2.
                if (ab[v]->second == x) ++base;
                if (ab[v]->first == x || ab[v]->second == x) ++range;
            }
            const std::size_t index = components.add(
                weighed_edges,
                [&](std::size_t e) {
                    if (!is_internal(e)) return std::int64_t{0};
                    const auto end = moved_down_end(e);
                    if (!end || !ab[*end]) return std::int64_t{0};
                    const auto& [a, c] = *ab[*end];
                    // Pairing moves a player from the second value to the first, so one component
                    // gains what another loses. In the example, pairing the player at 4 takes 1
                    // from x = 2 and adds 1 to x = 1.
                    if (a == x && c != x) return std::int64_t{1};
                    if (c == x && a != x) return std::int64_t{-1};
                    return std::int64_t{0};
                },
                signed_count(base), range);
            shape.items.emplace_back(x, index);
        }
        board.shapes.push_back(Shape{std::move(shape)});
        return {};
    };
    // C19, C21: residents who floated up then and meet a moved-down player: the MDP's score less b.
    const auto opponent_differences = [&](Back back) -> Result<void, DutchError> {
        const auto tracked = [&](std::size_t v) { return kind(v) == VertexKind::Resident && floated(v, back, Direction::Up); };
        const std::uint64_t t = count_if_vertex(tracked);
        std::vector<std::optional<Points>> d(n);
        std::vector<Points> values;
        for (std::size_t v = 0; v < n; ++v) {
            if (kind(v) != VertexKind::MovedDown) continue;
            // Set for every moved-down player, whatever their own floats, since it is the
            // resident's history that decides here. The dereference in the weight function below
            // relies on this.
            d[v] = TRY(criteria::floats::difference(score(v), b, graph.vertices[v]));
            values.push_back(*d[v]);
        }
        Shape::ScoreDifferences shape;
        for (const Points x : descending_distinct(values)) {
            const std::uint64_t of_value = count_if_vertex([&](std::size_t v) { return d[v] && *d[v] == x; });
            const std::size_t index = components.add(
                weighed_edges,
                [&](std::size_t e) {
                    const auto resident = resident_of_mdp_pair(e);
                    if (!resident || !tracked(*resident)) return std::int64_t{0};
                    const auto end = moved_down_end(e);
                    return *d[*end] == x ? std::int64_t{1} : std::int64_t{0};
                },
                0, std::min(of_value, t));
            // A unit of this count uses up one moved-down player with the difference x and one
            // tracked resident, hence the smaller of the two numbers as range. Three such players
            // and two such residents give at most 2.
            shape.items.emplace_back(x, index);
        }
        board.shapes.push_back(Shape{std::move(shape)});
        return {};
    };

    // The calls append their shapes as C14 to C21, so their order is the rank of the criteria and
    // must not change. The last four can fail on a score difference and therefore pass their error
    // on.
    resident_downfloats(Back::Previous);
    resident_upfloats(Back::Previous);
    resident_downfloats(Back::TwoBefore);
    resident_upfloats(Back::TwoBefore);
    TRY(mdp_differences(Back::Previous));
    TRY(opponent_differences(Back::Previous));
    TRY(mdp_differences(Back::TwoBefore));
    TRY(opponent_differences(Back::TwoBefore));
    return std::optional<Board>(std::move(board));
}

// Starts with nothing forbidden and nothing settled. The flags are sized for this board and must
// be used with it alone.
Constraints Constraints::of(const Board& board) {
    return Constraints{std::vector<std::uint8_t>(board.edges.size(), 0),
                       std::vector<std::uint8_t>(board.vertex_count(), 0)};
}

// Decides a pair by closing the other edges at both of its ends. With edges 0-1, 0-2 and 1-3,
// forcing 0-1 forbids the other two. Flags are set and not cleared, so taking a decision back
// needs a copy made beforehand. Two forced edges must not share an end, because the second call
// would forbid the first edge.
void Constraints::force(const Board& board, std::size_t edge) {
    if (edge >= board.edges.size()) throw Defect("a forced edge is an edge of the board");
    const BoardEdge& forced = board.edges[edge];
    for (const std::size_t end : {forced.u, forced.v}) {
        settled.at(end) = 1;
        for (const std::size_t other : board.incident.at(end)) {
            if (other >= forbidden.size()) throw Defect("an incident edge is an edge of the constraints");
            if (other != edge) forbidden[other] = 1;
        }
    }
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::objective

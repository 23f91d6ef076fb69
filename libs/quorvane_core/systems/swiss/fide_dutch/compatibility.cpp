/*
 * Judges whether players may be paired or given the bye under the absolute criteria, and builds
 * the graph of admissible pairs for matching. Without a relaxation profile a violation rules a
 * pair out; with one, some violations are admitted and recorded as departures, whose measures go
 * into the graph. The public queries on groups of players run `check_named` first, because later
 * steps look players up by index and expect each to appear once. `departures` and `graph` follow
 * the profile, while `evaluate` and `strict_pairs` ignore it.
 */
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"

#include <algorithm>
#include <map>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility {

namespace {

using algorithms::matching::graph::VertexPair;
using common::admission::Admission;
using procedures::relaxation::ColourConflict;
using procedures::relaxation::Departures;
using criteria::absolute::AbsoluteCriterion;
using criteria::absolute::pair_violations;
using criteria::absolute::ranks_above;
using procedures::relaxation_profile::DepartureKind;
using relaxed::GraphRelaxation;
using relaxed::MeasuredPair;

/// The participants as they are named: each pair's first and second player, then the bye.
std::vector<ParticipantId> named_in(std::span<const ParticipantPair> pairs, std::optional<ParticipantId> bye) {
    std::vector<ParticipantId> named;
    // Two names for each pair and one more for a possible bye, so the list never reallocates.
    named.reserve(2 * pairs.size() + 1);
    for (const auto& [first, second] : pairs) {
        named.push_back(first);
        named.push_back(second);
    }
    if (bye) named.push_back(*bye);
    return named;
}

}  // namespace

// Turns a missing player into an error, so callers can dereference the pointer they get without
// testing it for null.
Result<const PlayerFacts*, DutchError> PairCompatibility::player(ParticipantId participant) const {
    const PlayerFacts* facts = facts_->player(participant);
    if (facts == nullptr) return fail(error::PlayerNotToBePaired{participant});
    return facts;
}

Result<void, DutchError> PairCompatibility::check_named(std::span<const ParticipantId> named) const {
    std::map<ParticipantId, std::size_t> counts;
    // The map is ordered by participant, so which unknown player is reported does not depend on
    // the order of the names. Unknown players are refused before repeats, and the `at` lookup in
    // the next loop relies on that, since it throws for an absent key.
    for (ParticipantId participant : named) ++counts[participant];
    for (const auto& [participant, count] : counts) TRY(player(participant));
    // Of the players named twice, the one who stands first in the round order is reported.
    std::optional<std::size_t> first_repeated;
    for (const auto& [participant, count] : counts) {
        if (count < 2) continue;
        std::size_t position = facts_->index.at(participant);
        // If the players at positions 5 and 2 are both named twice, the one at position 2 is
        // reported.
        if (!first_repeated || position < *first_repeated) first_repeated = position;
    }
    if (first_repeated) return fail(error::DuplicatePlayer{facts_->players[*first_repeated].participant});
    return {};
}

Result<PairFacts, DutchError> PairCompatibility::pair(ParticipantId a, ParticipantId b) const {
    const PlayerFacts* first = TRY(player(a));
    const PlayerFacts* second = TRY(player(b));
    // Tested after both lookups, so an unknown player paired with himself is reported as unknown
    // rather than as a duplicate.
    if (a == b) return fail(error::DuplicatePlayer{a});
    return PairFacts{first, second};
}

// The two empty-looking results differ: no value means that the pair is not admissible, while an
// empty list means that it is admissible and departs from nothing.
std::optional<std::vector<Departure>> PairCompatibility::departures_of(const PlayerFacts& a,
                                                                       const PlayerFacts& b) const {
    std::vector<Departure> departures;
    for (const Violation& violation : pair_violations(played_, a, b)) {
        switch (violation.criterion) {
            case AbsoluteCriterion::C1: {
                // A previous meeting is not refused outright: the admission weighs it against the
                // profile, and may reject it, admit it with a departure or admit it without one.
                Admission admission = played_.admission(facts_->round, a.participant, b.participant, profile_);
                if (admission.rejected()) return std::nullopt;
                if (const Departure* departure = admission.departure()) departures.push_back(*departure);
                break;
            }
            case AbsoluteCriterion::C3:
                // Without a profile, or with one that does not permit this kind, a colour conflict
                // rules the pair out at once and departures collected so far are dropped.
                if (!profile_ || !profile_->permits(DepartureKind::ColourConflict)) return std::nullopt;
                departures.push_back(Departure::with_rule(
                    facts_->round, {a.participant, b.participant}, common::admission::rule(AbsoluteCriterion::C3),
                    ColourConflict{{}, std::nullopt, violation.colour.value()},
                    profile_->entry(DepartureKind::ColourConflict).maximum));
                break;
            case AbsoluteCriterion::C2: unreachable("a pair names no PAB assignee");
        }
    }
    // Sorting makes the list independent of the order in which the violations were found.
    std::sort(departures.begin(), departures.end());
    return departures;
}

Admission PairCompatibility::bye_admission(const PlayerFacts& player) const {
    return common::pab::admit_bye(facts_->round, player.participant, player.bye_ineligibilities, profile_);
}

Result<bool, DutchError> PairCompatibility::admits_bye(ParticipantId participant) const {
    const PlayerFacts* facts = TRY(player(participant));
    // Without a profile a single ineligibility is enough to refuse the bye. With one,
    // `bye_admission` decides, so an ineligible player may still be admitted.
    if (!profile_) return facts->bye_ineligibilities.empty();
    return !bye_admission(*facts).rejected();
}

Result<std::optional<std::vector<Departure>>, DutchError> PairCompatibility::departures(
    std::span<const ParticipantPair> pairs, std::optional<ParticipantId> bye) const {
    // Pairs and bye are checked as one list, so a player in two pairs, or in a pair and the bye,
    // is refused as a duplicate. Errors therefore come before any verdict on admissibility.
    TRY(check_named(named_in(pairs, bye)));
    std::vector<Departure> all;
    for (const auto& [first, second] : pairs) {
        PairFacts facts = TRY(pair(first, second));
        auto found = departures_of(*facts.first, *facts.second);
        // One inadmissible pair makes the whole proposal inadmissible. This is a successful result
        // without a value, not an error.
        if (!found) return std::optional<std::vector<Departure>>();
        all.insert(all.end(), found->begin(), found->end());
    }
    if (bye) {
        Admission admission = bye_admission(*TRY(player(*bye)));
        if (admission.rejected()) return std::optional<std::vector<Departure>>();
        if (const Departure* departure = admission.departure()) all.push_back(*departure);
    }
    // Each pair's list is sorted, but joining them does not keep that order, so the whole is
    // sorted again.
    std::sort(all.begin(), all.end());
    return std::optional<std::vector<Departure>>(std::move(all));
}

Result<std::optional<DepartureMeasure>, DutchError> PairCompatibility::pairs_measure(
    std::span<const ParticipantPair> pairs) const {
    // No bye is passed, so the measure covers the pairs alone. An inadmissible pair leaves no
    // measure, which differs from the measure of an empty list.
    auto found = TRY(departures(pairs, std::nullopt));
    if (!found) return std::optional<DepartureMeasure>();
    return std::optional<DepartureMeasure>(Departures::measure(*found));
}

Result<std::vector<Violation>, DutchError> PairCompatibility::evaluate(std::span<const ParticipantPair> pairs,
                                                                       std::optional<ParticipantId> bye) const {
    TRY(check_named(named_in(pairs, bye)));
    std::vector<PairFacts> ranked;
    ranked.reserve(pairs.size());
    for (const auto& [first, second] : pairs) ranked.push_back(TRY(pair(first, second)));
    // Pairs may name their players in either order, so the higher-ranked one is worked out for
    // each comparison.
    auto higher = [](const PairFacts& pair) -> const PlayerFacts& {
        return ranks_above(*pair.first, *pair.second) ? *pair.first : *pair.second;
    };
    // Ordering pairs by their higher-ranked player makes the report independent of the order in
    // which they were passed. `check_named` has ensured that no two pairs share a player.
    std::sort(ranked.begin(), ranked.end(),
              [&](const PairFacts& x, const PairFacts& y) { return ranks_above(higher(x), higher(y)); });

    std::vector<Violation> violations;
    for (const PairFacts& pair : ranked) {
        auto found = pair_violations(played_, *pair.first, *pair.second);
        violations.insert(violations.end(), found.begin(), found.end());
    }
    if (bye) {
        const PlayerFacts* facts = TRY(player(*bye));
        // A player with several grounds of ineligibility yields one violation, carrying the first
        // of them.
        if (!facts->bye_ineligibilities.empty())
            violations.push_back(Violation::ineligible_bye(*bye, facts->bye_ineligibilities.front()));
    }
    // The sort must be stable: it groups violations by criterion while those of one criterion keep
    // the ranking order of their pairs. The bye's violation, appended last, moves to its own
    // criterion's place.
    std::stable_sort(violations.begin(), violations.end(),
                     [](const Violation& x, const Violation& y) { return x.criterion < y.criterion; });
    return violations;
}

Result<StrictPairs, DutchError> PairCompatibility::strict_pairs(std::span<const ParticipantId> players) const {
    // `judged_strictly` checks nothing itself: an unknown player would make its lookup throw, and
    // a repeated one would overwrite his earlier vertex number. Vertices are numbered in the order
    // the players are given.
    TRY(check_named(players));
    return judged_strictly(players);
}

StrictPairs PairCompatibility::judged_strictly(std::span<const ParticipantId> players) const {
    const std::size_t n = players.size();
    // `UINT32_MAX` marks a player without a vertex below. With this limit the highest vertex
    // number is at most `UINT32_MAX` - 1 and cannot be mistaken for the marker.
    if (n > UINT32_MAX) throw Defect("a round has fewer than 2^32 players");
    StrictPairs strict;
    strict.players_.reserve(n);
    strict.conflicting_.assign(n, StrictPairs::kFree);
    strict.met_.resize(n);
    // A pair is admissible unless the two met (C1) or, neither of them a topscorer, prefer the same
    // colour absolutely (C3). Each vertex's meetings are looked up once, not once per pair.
    std::vector<std::uint32_t> vertex_at(facts_->players.size(), UINT32_MAX);
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t position = facts_->index.at(players[v]);
        const PlayerFacts& player = facts_->players[position];
        strict.players_.push_back(&player);
        // Maps a position in the round facts back to a vertex; players outside the given list keep
        // the marker.
        vertex_at[position] = static_cast<std::uint32_t>(v);
        // A topscorer keeps `kFree`, as does a player without an absolute preference. The others
        // get 0 for White or 1 for Black, so two players conflict when they hold the same code
        // other than `kFree`.
        if (player.topscorer) continue;
        if (const auto colour = criteria::absolute::absolute_preference(player))
            strict.conflicting_[v] = *colour == criteria::absolute::ChessColour::White ? 0 : 1;
    }
    for (const auto& [pair, rounds] : played_.pairs()) {
        if (rounds.empty()) continue;
        // The history may name players who are not in this round's facts, so they are looked up
        // with `find` and skipped; `at` would throw for them.
        const auto a = facts_->index.find(pair.first);
        const auto b = facts_->index.find(pair.second);
        if (a == facts_->index.end() || b == facts_->index.end()) continue;
        const std::uint32_t u = vertex_at[a->second];
        const std::uint32_t v = vertex_at[b->second];
        // Meetings matter only when both players are among the vertices. Each is then entered on
        // both sides, so it can be found from either player.
        if (u == UINT32_MAX || v == UINT32_MAX || u == v) continue;
        strict.met_[u].push_back(v);
        strict.met_[v].push_back(u);
    }
    for (auto& met : strict.met_) std::sort(met.begin(), met.end());
    return strict;
}

Result<CompatibilityGraph, DutchError> PairCompatibility::graph(std::span<const ParticipantId> players) const {
    TRY(check_named(players));

    // The round facts hold the players in round order (score descending, then TPN ascending), so
    // their positions give the vertex order.
    std::vector<std::size_t> positions;
    positions.reserve(players.size());
    for (ParticipantId participant : players) positions.push_back(facts_->index.at(participant));
    // Vertex numbers follow the ranking, not the caller's order: players at positions 7, 2 and 5
    // become vertices 2, 0 and 1. In `strict_pairs` the same list would be numbered as given.
    std::sort(positions.begin(), positions.end());
    const std::size_t n = positions.size();
    std::vector<const PlayerFacts*> vertex_facts;
    std::vector<ParticipantId> vertices;
    for (std::size_t position : positions) {
        vertex_facts.push_back(&facts_->players[position]);
        vertices.push_back(facts_->players[position].participant);
    }

    std::vector<VertexPair> edges;
    std::vector<std::size_t> bye_eligible;
    std::optional<GraphRelaxation> relaxation;
    if (!profile_) {
        // The findings of `pair_violations`, per pair without building them.
        const StrictPairs strict = judged_strictly(vertices);
        for (std::size_t v = 0; v < n; ++v)
            if (strict.bye_eligible(v)) bye_eligible.push_back(v);
        // `vertices` is moved before the admissibility callback runs. That is harmless because
        // `strict` holds pointers into the round facts and its own indices, nothing that refers to
        // `vertices`.
        return CompatibilityGraph{
            std::move(vertices),
            algorithms::matching::graph::Graph::of_pairs(
                n, [&strict](std::size_t i, std::size_t j) { return strict.admissible(i, j); }),
            std::move(bye_eligible), std::nullopt};
    } else {
        std::vector<MeasuredPair> measured;
        // Each unordered pair is judged once with i < j, so 4 players take 6 judgements. Edges and
        // measures are appended together, and a pair that is not admissible gets neither.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                auto found = departures_of(*vertex_facts[i], *vertex_facts[j]);
                if (!found) continue;
                edges.emplace_back(i, j);
                measured.push_back({i, j, Departures::measure(*found)});
            }
        // An entry left without a value means that the vertex may not take the bye, while a
        // default measure means that it may at no cost.
        std::vector<std::optional<DepartureMeasure>> byes(n);
        for (std::size_t v = 0; v < n; ++v) {
            Admission admission = bye_admission(*vertex_facts[v]);
            if (admission.rejected()) continue;
            const Departure* departure = admission.departure();
            // An admitted bye departs from nothing; an ineligible one counts 1 and its entries.
            byes[v] = departure ? Departures::measure(std::span<const Departure>(departure, 1)) : DepartureMeasure{};
            bye_eligible.push_back(v);
        }
        auto made = GraphRelaxation::make(n, measured, std::move(byes));
        // The only failure passed on from building the relaxation is reported as a weight
        // overflow, with the number of vertices.
        if (!made.ok()) return fail(error::DepartureWeightOverflow{n});
        relaxation.emplace(std::move(made).value());
    }

    // Only the branch with a profile gets here, as the strict one has returned. Its loops produce
    // i < j < n, which is what justifies treating a failure as impossible.
    auto graph = cant_fail(algorithms::matching::graph::Graph::make(n, edges),
                           "vertices are in range and every edge joins two distinct vertices");
    return CompatibilityGraph{std::move(vertices), std::move(graph), std::move(bye_eligible), std::move(relaxation)};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility

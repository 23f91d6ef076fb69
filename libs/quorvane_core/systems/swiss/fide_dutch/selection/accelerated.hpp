#pragma once

// The bracket selector the engine pairs with. Instead of walking a bracket's candidates in rule
// order (C.04.3 Art. 3.8.1), it finds the best candidate with exact weighted matchings over the
// bracket's objective board: first the optimum of the quality criteria, then, decision by
// decision in the order the rules rank candidates (the MDP set, the MDP transposition, the
// exchange of the remainder and its transposition, Art. 3.6, 3.7, 4.2 and 4.3), the earliest
// candidate that reaches it. The candidate found is prepared, numbered in the rule order and
// judged by the judge of the rule-order walk; it is accepted only when the judge confirms the
// measures the search optimised, and a disagreement is a defect of the engine
// (DUT_SEARCH_MISMATCH), never a different pairing. Where the search does not apply (its exact
// weights would not fit), the rule-order walk itself chooses.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "quorvane_core/algorithms/matching/blossom.hpp"
#include "quorvane_core/algorithms/matching/weighted.hpp"
#include "quorvane_core/algorithms/matching/weighted_solver.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/objective.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated {

using candidates::position::SequencePosition;
using criteria::context::BracketContext;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using error::DutchError;
using evaluation::measure::CriterionMeasure;
using objective::Board;
using objective::Component;
using objective::Constraints;
using objective::Solution;
using procedures::relaxation::DepartureMeasure;

/// Where the descent ended: the position of the candidate it found and the values of the
/// board's components at the optimum.
struct Found {
    SequencePosition position;
    std::vector<std::uint64_t> board_values;
    bool operator==(const Found&) const = default;
};

/// The search of one bracket. It borrows the board and the context, which must outlive it.
class Descent {
public:
    Descent(const Board& board, const BracketContext& context);

    /// The position of the earliest optimal candidate; none where the search cannot decide the
    /// bracket within its exact weights (the caller walks the rule order instead);
    /// DUT_SEARCH_MISMATCH when a solve contradicts the board or an earlier solve; the errors of
    /// the MDP set and the exchange.
    Result<std::optional<Found>, DutchError> run() &&;

    /// One solve: the result, the number of active components that took part and how many of
    /// them are new.
    struct Step {
        Solution solution;
        std::size_t active;
        std::size_t fresh;
    };
    /// Solves with the fixed components (their values must equal `expected` when given) and as
    /// many of the new ones as fit beside the board's components under the weight bound. None
    /// when not one new component fits, or the graph cannot be weighed; DUT_SEARCH_MISMATCH when
    /// no complete matching exists, the board's values differ from the root's, or the fixed
    /// components do not fit or take other values. When the fixed components do not fit before
    /// any value is expected of them, none: the bound leaves no room for the search.
    Result<std::optional<Step>, DutchError> step(std::span<const Component> fixed,
                                                 const std::optional<std::vector<std::uint64_t>>& expected,
                                                 std::span<const Component> fresh);

    /// Has the run look first at the bracket's first candidate in rule order, as `preparation`
    /// generates it: when that candidate reaches the optimum of the root solve, and the descent
    /// could not have fallen back, it is the answer without further solves.
    void consider_first(const candidates::prepare::CandidatePreparation& preparation);

    /// Whether the moved-down player at bracket position `position` stays unpaired: 1, else 0.
    Component unpaired_key(std::size_t position) const;
    /// The index in `candidates` of the partner of the player at bracket position `position`
    /// (0 when the partner is not among them).
    Component partner_key(std::size_t position, std::span<const std::size_t> candidates) const;

private:
    /// Gives partners from `candidates` to the players at `positions` in turn, forcing each edge
    /// decided; the partners' vertices, in the players' order, or none.
    Result<std::optional<std::vector<std::size_t>>, DutchError> assign_partners(std::span<const std::size_t> positions,
                                                                                std::span<const std::size_t> candidates);
    DutchError mismatch() const;
    /// One solve packing the board's components and `active`: the optimum's partners and the
    /// components' values; none when the weights are refused; DUT_SEARCH_MISMATCH when no
    /// complete matching exists.
    Result<std::optional<Solution>, DutchError> solve(std::span<const Component* const> active);
    Result<bool, DutchError> first_reaches_optimum();
    /// Whether the edge may be chosen by the next solve: not forbidden, between two vertices no
    /// forced edge pairs, and an auxiliary edge only between vertices not settled.
    bool open(std::size_t edge) const;
    /// A complete matching of the open edges of maximum weight under the scratch's weights, as a
    /// partner per vertex (SIZE_MAX: none); none when the weights are refused; DUT_SEARCH_MISMATCH
    /// when no complete matching exists.
    Result<std::optional<std::vector<std::size_t>>, DutchError> optimum();
    Result<std::optional<std::vector<std::size_t>>, DutchError> whole_optimum();
    std::optional<std::size_t> edge_between(std::size_t v, std::size_t u) const;

    Constraints constraints_;
    /// For each vertex its partner by a forced edge (SIZE_MAX: none).
    std::vector<std::size_t> forced_mate_;
    std::optional<std::vector<std::uint64_t>> board_values_;
    /// Buffers of one solve, reused by the next.
    struct Scratch {
        /// Per edge, its weight when `is_weighed`; the edges some packed component weighs, in
        /// edge order.
        std::vector<__int128> weight;
        std::vector<std::uint8_t> is_weighed;
        std::vector<std::size_t> weighed;
        /// The edges the board's own components weigh, in edge order.
        std::vector<std::size_t> board_weighed;
        /// Per vertex (and the extra one): left for the pairs that weigh nothing; may be left over.
        std::vector<std::uint8_t> rest;
        std::vector<std::uint8_t> spare;
        std::vector<std::size_t> local;
        std::vector<std::size_t> global;
        std::vector<algorithms::matching::weighted::WeightedEdge> allowed;
        std::vector<std::size_t> allowed_index;
        std::vector<std::uint8_t> chosen;
    };
    Scratch scratch_;
    struct First {
        SequencePosition position;
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
    };
    std::optional<First> first_;
    /// The last solve's matching of the rest, where the next one starts.
    std::vector<std::size_t> last_mate_;
    /// The partners of the last optimum a step found, which every decision so far keeps.
    std::vector<std::optional<std::size_t>> optimum_mates_;
    std::optional<algorithms::matching::blossom::Augmenter> augmenter_;
    /// The solver of the pairs that weigh something, whose buffers every solve reuses.
    std::optional<algorithms::matching::weighted::Solver> core_solver_;
    const Board* board_;
    const BracketContext* context_;
};

/// Whether the product of (range + 1) over the components is at most 2^100, the bound under
/// which their packed weights stay within the exact range of the matching; exactly 2^100 fits.
bool fits_weight_bound(std::span<const Component> components);

/// Whether the measures rebuilt from the board's shapes with the found values equal the judge's,
/// and the departure components' values the bracket's least departure (which must be absent on a
/// board without them).
bool matches_optimum(const Board& board, std::span<const std::uint64_t> board_values,
                     std::span<const CriterionMeasure> measures, const std::optional<DepartureMeasure>& least);

/// The search does not apply: the caller walks the rule order.
struct FallBack {
    bool operator==(const FallBack&) const = default;
};

/// The bracket's selection found by the search and confirmed by the judge, or FallBack; the
/// errors of every step, DUT_SEARCH_MISMATCH when the judge disagrees with the search.
Result<std::variant<BracketSelection, FallBack>, DutchError> descend(const BracketContext& context);

/// The bracket selector: the search's selection, or the rule-order walk's where it falls back.
/// At the full trace level an accepted selection records the candidates it passed over before
/// and after the chosen one, the chosen one and its measures.
Result<BracketSelection, DutchError> select_accelerated(const BracketContext& context, TraceSink& sink,
                                                        TraceContext round);

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::accelerated

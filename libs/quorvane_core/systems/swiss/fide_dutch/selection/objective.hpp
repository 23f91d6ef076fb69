#pragma once

// A bracket as the input of a search by weighted matchings: the objective board. Its graph holds
// the bracket's players and everybody still to be paired below it, its edges the pairs the round
// still admits. Each quality criterion C6 to C21 (C.04.3 Art. 2.4) and, in a relaxed round, each
// count of the departure from the absolute criteria becomes one or more components: linear
// functions of the edges a matching chooses, all to be made as small as possible, the first the
// most significant. A shape per criterion turns the components' values back into the measure the
// judge of the rule-order selection would give, so that the search's optimum can be checked
// against the rules' own definition.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection::objective {

using criteria::context::BracketContext;
using domain::points::Points;
using error::DutchError;
using evaluation::measure::CriterionMeasure;

/// What a vertex of the board stands for, in value order.
enum class VertexKind : std::uint8_t {
    MovedDown = 0,
    Resident = 1,
    /// A player of the score group right after the bracket's own.
    NextGroup = 2,
    /// A player of any later score group.
    Lower = 3,
    /// The pairing-allocated bye, in a relaxed round with an odd number of players left.
    ByeSlot = 4,
};

/// What an edge of the board stands for, in value order. Every kind but `Internal` is an
/// auxiliary edge: it completes the rest of the round, it is not a pair of the bracket.
enum class EdgeKind : std::uint8_t {
    /// A resident with a moved-down player or with another resident.
    Internal = 0,
    /// A pair of the following bracket: among moved-down players, residents and next-group
    /// players, with at least one next-group player.
    Following = 1,
    /// Two moved-down players, or a pair with a lower-group player.
    Outer = 2,
    /// A player and the bye slot.
    Bye = 3,
};

/// A linear function of the chosen edges: `base` plus the values of the entries whose edge is
/// chosen. Over every complete matching of its board it lies within 0 and `range`.
struct Component {
    /// (edge index, value), values other than 0 only, in edge order.
    std::vector<std::pair<std::size_t, std::int64_t>> entries;
    std::int64_t base = 0;
    std::uint64_t range = 0;

    /// The value for the edges flagged in `chosen` (one flag per board edge); a value outside
    /// 0 to `range` is a defect of the board.
    std::uint64_t value(std::span<const std::uint8_t> chosen) const;

    bool operator==(const Component&) const = default;
};

/// How one quality measure is rebuilt from the components' values.
struct Shape {
    /// The measure does not depend on the candidate.
    struct Fixed {
        CriterionMeasure measure;
        bool operator==(const Fixed&) const = default;
    };
    /// The count of the component's value.
    struct Counted {
        std::size_t component;
        bool operator==(const Counted&) const = default;
    };
    /// The downfloaters' scores (C7): each item's score as many times as its component's value,
    /// the default score for the rest of the total's value, highest first.
    struct DownfloaterScores {
        Points default_score;
        std::size_t total;
        std::vector<std::pair<Points, std::size_t>> items;
        bool operator==(const DownfloaterScores&) const = default;
    };
    /// The following bracket (C8): the total and the scores of the items, then the default.
    struct Lookahead {
        std::size_t total;
        Points default_score;
        std::vector<std::pair<Points, std::size_t>> items;
        bool operator==(const Lookahead&) const = default;
    };
    /// Score differences (C18 to C21): each item's value as many times as its component's value.
    struct ScoreDifferences {
        std::vector<std::pair<Points, std::size_t>> items;
        bool operator==(const ScoreDifferences&) const = default;
    };
    using Case = std::variant<Fixed, Counted, DownfloaterScores, Lookahead, ScoreDifferences>;

    Case which;
    bool operator==(const Shape&) const = default;
};

struct BoardEdge {
    /// The smaller end vertex.
    std::size_t u;
    std::size_t v;
    EdgeKind kind;
    bool operator==(const BoardEdge&) const = default;
};

/// The five counts of a departure measure, most significant first.
inline constexpr std::size_t kDepartureCounts = 5;

struct Board {
    /// In a relaxed round only: the components of the five departure counts, in their order.
    std::optional<std::array<std::size_t, kDepartureCounts>> departure_components;
    /// One per vertex: the board's vertex count.
    std::vector<VertexKind> vertex_kinds;
    /// The vertex of the player at bracket position p (MDPs first, then residents) at p - 1.
    std::vector<std::size_t> vertex_of;
    std::vector<BoardEdge> edges;
    /// For each vertex, the indices of its edges, ascending.
    std::vector<std::vector<std::size_t>> incident;
    /// The vertices a complete matching may leave unmatched.
    std::vector<std::size_t> unmatched_allowed;
    /// Most significant first.
    std::vector<Component> components;
    /// One per quality criterion, C5 to C21.
    std::vector<Shape> shapes;

    /// The board of the context's bracket with every player below it. None where the search does
    /// not apply (a departure count of 2^63 or more, or a departure range beyond 64 bits). The
    /// errors of the compatibility graph and of a pair's colour evaluation are returned
    /// unchanged; SWS_SCORE_OVERFLOW names the moved-down player whose score difference (or,
    /// for the bracket's score less one point, the player at bracket position 1) cannot be
    /// represented.
    static Result<std::optional<Board>, DutchError> build(const BracketContext& context);

    std::size_t vertex_count() const { return vertex_kinds.size(); }

    bool operator==(const Board&) const = default;
};

/// What the search has decided so far; flags are only ever set.
struct Constraints {
    /// One per board edge.
    std::vector<std::uint8_t> forbidden;
    /// One per board vertex: its partner comes from a bracket pair (auxiliary edges are closed).
    std::vector<std::uint8_t> settled;

    /// No flag set.
    static Constraints of(const Board& board);
    /// Decides the edge: settles both end vertices and forbids every other edge at either of
    /// them. An edge outside the board is a defect of the caller.
    void force(const Board& board, std::size_t edge);

    bool operator==(const Constraints&) const = default;
};

/// One solve of the search.
struct Solution {
    /// For each board vertex, its partner, or none.
    std::vector<std::optional<std::size_t>> mates;
    /// One per board component.
    std::vector<std::uint64_t> board_values;
    /// One per further component that took part in the solve.
    std::vector<std::uint64_t> active_values;

    bool operator==(const Solution&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection::objective

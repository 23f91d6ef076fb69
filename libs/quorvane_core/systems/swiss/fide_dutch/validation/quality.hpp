#pragma once

// The quality of a proposed round bracket by bracket, beside the engine's own pairing of it. From
// a pairing's pairs alone the brackets are formed again as the FIDE Dutch System forms them
// (C.04.3 Art. 1.3): score group by score group from the highest down, the players a bracket
// leaves unpaired moving down into the next. Each bracket is measured by the quality criteria C5
// to C21 (Art. 2.3 and 2.4) with the judge of the rule-order selection, and the proposal's
// brackets are compared with the engine's in that order: the first bracket whose pairs differ
// decides, the smaller measure winning criterion by criterion; later brackets are not compared,
// since they follow from different downfloaters.
//
// A pair belongs to the first bracket that holds both its players: a pair of players from
// different score groups falls into the bracket of the lower one, to which the higher-ranked
// player has moved down.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::quality {

using brackets::scoregroup::ScoreGroups;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using domain::ids::ParticipantId;
using domain::points::Points;
using fide_dutch::error::DutchError;
using evaluation::criterion::CriterionId;
using evaluation::measure::CriterionMeasure;

/// One bracket of a pairing as judged.
struct BracketQuality {
    /// The pairs of the bracket, each written higher-ranked player first, ordered by the rank of
    /// that player: independent of the boards' colours and order.
    std::vector<ParticipantPair> pairs;
    /// The players of the bracket its pairs leave unpaired, in bracket order; those of the last
    /// bracket include the bye's holder.
    std::vector<ParticipantId> downfloaters;
    /// C5 to C21, in that order.
    std::vector<CriterionMeasure> measures;
    /// The score of the bracket's score group.
    Points score;
    /// 1 for the highest score group, 2 for the next, ...
    std::uint32_t bracket;

    bool operator==(const BracketQuality&) const = default;
};

/// How the proposal's brackets compare with the engine's.
class QualityComparison {
public:
    /// No bracket's pairs differ, or there is no engine pairing to compare with.
    struct Identical {
        bool operator==(const Identical&) const = default;
    };
    /// The first bracket whose pairs differ has the same 17 measures in both.
    struct EqualQuality {
        std::uint32_t bracket;
        bool operator==(const EqualQuality&) const = default;
    };
    /// The first bracket whose pairs differ is decided by `criterion`, the first of C5 to C21 on
    /// which the two differ.
    struct Decided {
        std::uint32_t bracket;
        CriterionId criterion;
        bool proposal_worse;
        bool operator==(const Decided&) const = default;
    };
    using Case = std::variant<Identical, EqualQuality, Decided>;

    template <class C>
        requires std::constructible_from<Case, C>
    QualityComparison(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    /// The number of the first bracket whose pairs differ; none when identical.
    std::optional<std::uint32_t> bracket() const;

    bool operator==(const QualityComparison&) const = default;

private:
    Case case_;
};

/// The brackets of the proposal and of the engine's pairing, and how they compare.
struct QualityReport {
    std::vector<BracketQuality> proposal;
    /// Present when the engine's pairing was given.
    std::optional<std::vector<BracketQuality>> engine;
    QualityComparison comparison;

    bool operator==(const QualityReport&) const = default;
};

/// The brackets the pairs form under the strict compatibility, one per score group, highest
/// first. The first error ends it: those of the bracket parameters, the bracket context, the
/// judge, the downfloaters and the next bracket, unchanged; DUT_NO_BRACKET_PARAMETERS for a
/// bracket from which the players cannot all be paired; DUT_NO_ACCEPTABLE_CANDIDATE for a
/// bracket whose pairs break C1, C3 or leave the rest of the round unpairable (C4).
Result<std::vector<BracketQuality>, DutchError> brackets(const PairCompatibility& compatibility,
                                                         const ScoreGroups& groups,
                                                         std::span<const ParticipantPair> pairs);

/// The first bracket, by position, whose pairs differ, compared on C5 to C21; identical when
/// none differs.
QualityComparison compare(std::span<const BracketQuality> proposal, std::span<const BracketQuality> engine);

/// The players of the proposal's bracket whose partner there (none for a downfloater) is not
/// their partner in the engine's bracket: both players of each pair in pair order, then the
/// downfloaters.
std::vector<ParticipantId> differing_players(const BracketQuality& proposal, const BracketQuality& engine);

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::quality

#pragma once

// What every decision cites and how decisions are named: the rule article a decision applies,
// and the dotted identifiers of the decisions the FIDE Dutch System takes.

#include <compare>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/static_text.hpp"

namespace quorvane_core::procedures::decision {

/// A cited rule article, e.g. document "C.04.3" and article "2.2.1". Both texts are program data.
struct RuleReference {
    std::string_view document;
    std::string_view article;

    /// "C.04.3 Art. 2.2.1".
    std::string display() const { return fmt::format("{} Art. {}", document, article); }

    bool operator==(const RuleReference&) const = default;
    // Ordered by document, then article, bytewise.
    std::strong_ordering operator<=>(const RuleReference& other) const {
        if (auto order = document.compare(other.document) <=> 0; order != 0) return order;
        return article.compare(other.article) <=> 0;
    }
};

/// A decision identifier: a static dotted text naming the decision.
class DecisionId : public StaticText<DecisionId> {
public:
    using StaticText::StaticText;
};

/// Whether the round can be paired at all (strictly, or under relaxation).
inline constexpr DecisionId kRoundFeasibility("dutch.round.feasibility");
/// Whether the departures of a relaxed round are permitted.
inline constexpr DecisionId kRoundRelaxation("dutch.round.relaxation");
/// The candidate chosen for one bracket.
inline constexpr DecisionId kBracketCandidateSelection("dutch.bracket.candidate_selection");
/// Who receives the pairing-allocated bye.
inline constexpr DecisionId kPabAssignment("dutch.pab.assignment");
/// The colours of one pair, and the initial colour of the round.
inline constexpr DecisionId kColourAllocation("dutch.colour.allocation");

}  // namespace quorvane_core::procedures::decision

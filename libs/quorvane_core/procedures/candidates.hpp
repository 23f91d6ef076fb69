#pragma once

// The best candidates a procedure has found so far while it walks its candidates: never empty,
// pairwise unequal, mutually equivalent under the preference they were offered with, in the
// order they entered. The first one stands for all of them.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/evaluation/comparator.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/decision.hpp"

namespace quorvane_core::procedures::candidates {

using decision::RuleReference;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using evaluation::comparator::Comparison;
using evaluation::comparator::LexicographicComparator;
using evaluation::criterion::CriterionId;
using evaluation::measure::CriterionMeasure;

/// A preference's verdict on an offered candidate against the first listed one.
enum class Verdict : std::uint8_t { OfferedPreferred, ListedPreferred, Equivalent };

template <class C>
class NormativeCandidates {
public:
    /// The list holding the one candidate: every walk starts so.
    static NormativeCandidates make(C first) { return NormativeCandidates(std::move(first)); }

    /// Offers one more candidate. One equal to a listed candidate is dropped; otherwise the
    /// preference compares it with the first listed one: preferred, it replaces the whole list;
    /// the listed one preferred, it is dropped; equivalent, it is appended.
    template <class Preference>
        requires std::invocable<Preference&, const C&, const C&>
    void offer(C offered, Preference&& prefer) {
        if (std::find(candidates_.begin(), candidates_.end(), offered) != candidates_.end()) return;
        switch (prefer(std::as_const(offered), std::as_const(candidates_.front()))) {
            case Verdict::OfferedPreferred:
                candidates_.clear();
                candidates_.push_back(std::move(offered));
                return;
            case Verdict::ListedPreferred: return;
            case Verdict::Equivalent: candidates_.push_back(std::move(offered)); return;
        }
    }

    const std::vector<C>& candidates() const { return candidates_; }
    /// Moves the list out, in its order, for the procedure's result.
    std::vector<C> into_candidates() && { return std::move(candidates_); }

private:
    explicit NormativeCandidates(C first) { candidates_.push_back(std::move(first)); }
    std::vector<C> candidates_;
};

/// A candidate that carries its own number in the rule order of its decision, as a bracket
/// candidate carries the number the rule-order walk gives it (absent when it does not fit).
template <class C>
concept NumberedCandidate = requires(const C& candidate) {
    { candidate.walk_number() } -> std::convertible_to<std::optional<std::uint64_t>>;
};

/// A bracket candidate as the bracket preference judges it: its measures of the comparator's
/// criteria, in the comparator's order, and the number the rule-order walk gave it.
template <class C>
concept RankedCandidate = NumberedCandidate<C> && requires(const C& candidate) {
    { candidate.measures() } -> std::convertible_to<std::span<const CriterionMeasure>>;
};

/// The rule a deciding criterion cites ("C.04.3" "2.3.1" for C5, "2.4.1" to "2.4.16" for C6 to C21).
using CriterionRule = RuleReference (*)(CriterionId);

/// The article cited when two candidates are equal under every criterion: C.04.3 Art. 3.8.1,
/// the earlier candidate in rule order is kept.
inline constexpr RuleReference kEqualCandidatesRule{"C.04.3", "3.8.1"};

/// The preference of bracket candidates: the comparator decides (offered candidate on the
/// left); on equal measures the smaller walk number wins, so among candidates equivalent under
/// the criteria the first in rule order is kept. When the sink accepts comparison events, each
/// offer emits one (and, when the comparison decided, a rejection event naming the losing
/// candidate and its measure of the deciding criterion) before the list changes; otherwise no
/// event is built.
template <RankedCandidate C>
class BracketPreference {
public:
    BracketPreference(const LexicographicComparator& comparator, TraceSink& sink, const TraceContext& context,
                      CriterionRule rule_of)
        : comparator_(comparator), sink_(sink), context_(context), rule_of_(rule_of) {}

    Verdict operator()(const C& offered, const C& listed) const {
        using namespace diagnostics::trace::payload;
        const Comparison comparison = cant_fail(comparator_.compare(offered.measures(), listed.measures()),
                                                "two measure vectors of C5 – C21 of the same kinds");
        auto decided = comparison.decided();

        if (sink_.accepts(kind_of<CandidatesCompared>())) {
            RuleReference rule = decided ? rule_of_(decided->criterion) : kEqualCandidatesRule;
            std::uint64_t offered_number = walk_number(offered);
            std::uint64_t listed_number = walk_number(listed);
            sink_.emit(cited(rule), CandidatesCompared{offered_number, listed_number, comparison});
            if (decided) {
                const C& loser = decided->left_is_better ? listed : offered;
                sink_.emit(cited(rule), CandidateRejected{walk_number(loser), decided->criterion,
                                                          measure_of(loser, decided->criterion)});
            }
        }

        if (decided) return decided->left_is_better ? Verdict::OfferedPreferred : Verdict::ListedPreferred;
        auto a = offered.walk_number();
        auto b = listed.walk_number();
        if (a == b) return Verdict::Equivalent;
        if (!a || !b) throw Defect("every candidate of the rule-order walk carries its walk number");
        return *a < *b ? Verdict::OfferedPreferred : Verdict::ListedPreferred;
    }

private:
    static std::uint64_t walk_number(const C& candidate) {
        auto number = candidate.walk_number();
        if (!number) throw Defect("every traced bracket candidate carries its walk number");
        return *number;
    }

    CriterionMeasure measure_of(const C& candidate, CriterionId criterion) const {
        const auto& entries = comparator_.entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].criterion == criterion) return std::span<const CriterionMeasure>(candidate.measures())[i];
        throw Defect("the deciding criterion is one of the comparator's");
    }

    TraceContext cited(RuleReference rule) const {
        TraceContext context = context_;
        context.rule = rule;
        return context;
    }

    const LexicographicComparator& comparator_;
    TraceSink& sink_;
    const TraceContext& context_;
    CriterionRule rule_of_;
};

/// The preference of initial-colour allocations: every two unequal allocations are equivalent,
/// so every distinct allocation offered is kept, in the order offered.
struct EveryCandidateEquivalent {
    template <class C>
    Verdict operator()(const C&, const C&) const {
        return Verdict::Equivalent;
    }
};

}  // namespace quorvane_core::procedures::candidates

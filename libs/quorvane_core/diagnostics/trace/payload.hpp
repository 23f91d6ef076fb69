#pragma once

// The content of a trace event: sixteen kinds, numbered 0 to 15 by their position in the
// variant. The kind decides from which trace level an event is kept (see level.hpp).

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/diagnostics/determinacy.hpp"
#include "quorvane_core/diagnostics/trace/detail/variant_index.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/evaluation/comparator.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/missing.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"

namespace quorvane_core::diagnostics::trace::payload {

using domain::ids::ParticipantId;
using domain::points::Points;
using evaluation::comparator::Comparison;
using evaluation::criterion::CriterionId;
using evaluation::measure::CriterionMeasure;
using level::PayloadKind;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;
using procedures::missing::MissingSet;

/// Why a payload could not be built from its parts. No code or message: the emitters build
/// payloads from values they have checked, so this is a defect of the engine.
enum class TraceError : std::uint8_t { InvalidProceduralStep, InvalidCode, InvalidBracketTargets };

/// Kind 0: a score group formed (C.04.3 Art. 1.3.1).
struct ScoreGroupFormed {
    Points score;
    std::vector<ParticipantId> members;
    bool operator==(const ScoreGroupFormed&) const = default;
};

/// The targets of a bracket; M1 never exceeds MaxPairs.
struct BracketTargets {
    std::uint64_t max_pairs;
    std::uint64_t m1;
    bool operator==(const BracketTargets&) const = default;
};

/// Kind 1: a bracket formed (C.04.3 Art. 1.3.2).
class BracketFormed {
public:
    /// Refused with InvalidBracketTargets when M1 exceeds MaxPairs.
    static Result<BracketFormed, TraceError> make(std::uint32_t number, Points score,
                                                  std::vector<ParticipantId> residents,
                                                  std::vector<ParticipantId> moved_down,
                                                  std::optional<BracketTargets> targets);

    std::uint32_t number() const { return number_; }
    Points score() const { return score_; }
    const std::vector<ParticipantId>& residents() const { return residents_; }
    const std::vector<ParticipantId>& moved_down() const { return moved_down_; }
    /// Present when the bracket's parameters were given.
    const std::optional<BracketTargets>& targets() const { return targets_; }
    bool operator==(const BracketFormed&) const = default;

private:
    BracketFormed(std::uint32_t number, Points score, std::vector<ParticipantId> residents,
                  std::vector<ParticipantId> moved_down, std::optional<BracketTargets> targets)
        : number_(number),
          score_(score),
          residents_(std::move(residents)),
          moved_down_(std::move(moved_down)),
          targets_(targets) {}

    std::uint32_t number_;
    Points score_;
    std::vector<ParticipantId> residents_;
    std::vector<ParticipantId> moved_down_;
    std::optional<BracketTargets> targets_;
};

/// Kind 2: a candidate of a bracket's sequence, by its position.
struct CandidateReported {
    std::uint64_t position;
    bool operator==(const CandidateReported&) const = default;
};

/// Kind 3: a candidate rejected on a criterion, with its measure there.
struct CandidateRejected {
    /// Absent when the rejection concerns no numbered candidate (the round feasibility check).
    std::optional<std::uint64_t> candidate;
    CriterionId criterion;
    CriterionMeasure measure;
    bool operator==(const CandidateRejected&) const = default;
};

/// Why a run of candidates was not walked.
struct SkipNoted {
    std::string_view text;
    bool operator==(const SkipNoted&) const = default;
};
struct SkippedBeforeSelected {
    bool operator==(const SkippedBeforeSelected&) const = default;
};
struct SkippedAfterSelected {
    bool operator==(const SkippedAfterSelected&) const = default;
};
using SkipReason = std::variant<SkipNoted, SkippedBeforeSelected, SkippedAfterSelected>;

/// Kind 4: a run of candidates of the sequence that the search did not walk.
struct CandidatesSkipped {
    std::uint64_t first;
    std::uint64_t count;
    SkipReason reason;
    bool operator==(const CandidatesSkipped&) const = default;
};

/// Kind 5: one quality measure of a candidate.
struct CriterionMeasured {
    std::uint64_t candidate;
    CriterionId criterion;
    CriterionMeasure measure;
    bool operator==(const CriterionMeasured&) const = default;
};

/// Kind 6: an offered candidate compared with the first kept one.
struct CandidatesCompared {
    std::uint64_t offered;
    std::uint64_t kept;
    Comparison outcome;
    bool operator==(const CandidatesCompared&) const = default;
};

/// Kind 7: a candidate and the ordinal of its transposition.
struct TranspositionReported {
    std::uint64_t candidate;
    std::uint64_t transposition;
    bool operator==(const TranspositionReported&) const = default;
};

/// Kind 8: a candidate and the ordinal of its exchange.
struct ExchangeReported {
    std::uint64_t candidate;
    std::uint64_t exchange;
    bool operator==(const ExchangeReported&) const = default;
};

/// Kind 9: a pair's colours allocated.
struct ColoursAllocated {
    ParticipantId white;
    ParticipantId black;
    bool operator==(const ColoursAllocated&) const = default;
};

/// Kind 10: a decision made.
struct DecisionMade {
    std::uint64_t candidates;
    DecisionId decision;
    determinacy::Kind determinacy;
    /// The chosen candidate's place, from 0, in the rule order of the decision: the number a
    /// bracket candidate carries in its bracket's sequence, otherwise its place among the
    /// candidates the procedure offered. Absent when the decision chose none, or when a bracket
    /// candidate's number does not fit.
    std::optional<std::uint64_t> selected;
    bool operator==(const DecisionMade&) const = default;
};

/// Kind 11: a decision left undetermined.
struct DecisionUndetermined {
    std::uint64_t candidates;
    DecisionId decision;
    /// The missing values; absent when the candidates are merely equivalent under the rules.
    std::optional<MissingSet> missing;
    bool operator==(const DecisionUndetermined&) const = default;
};

/// Kind 12: the implementation tie-break chose among equivalent candidates.
struct ImplementationSelected {
    determinacy::ImplementationSelection selection;
    /// The chosen candidate's number when the emitter knows it; the execution record does not.
    std::optional<std::uint64_t> selected;
    bool operator==(const ImplementationSelected&) const = default;
};

/// Kind 13: a procedural step with the rules it applies. No operation of the engine emits it.
class ProceduralStep {
public:
    /// Refused with InvalidProceduralStep for an empty text.
    static Result<ProceduralStep, TraceError> make(std::string_view text, std::vector<RuleReference> rules);
    std::string_view text() const { return text_; }
    const std::vector<RuleReference>& rules() const { return rules_; }
    bool operator==(const ProceduralStep&) const = default;

private:
    ProceduralStep(std::string_view text, std::vector<RuleReference> rules) : text_(text), rules_(std::move(rules)) {}
    std::string_view text_;
    std::vector<RuleReference> rules_;
};

/// Kind 14: a code. No operation of the engine emits it.
class CodeNoted {
public:
    /// Refused with InvalidCode unless the text is an upper-case code: A-Z, then A-Z, 0-9 or '_'.
    static Result<CodeNoted, TraceError> make(std::string_view code);
    std::string_view code() const { return code_; }
    bool operator==(const CodeNoted&) const = default;

private:
    explicit CodeNoted(std::string_view code) : code_(code) {}
    std::string_view code_;
};

/// Kind 15: a round paired under relaxation (C.04.3 Art. 1.9.3).
struct RelaxationApplied {
    procedures::relaxation::DepartureMeasure least;
    procedures::relaxation_profile::RelaxationProfile profile;
    std::vector<procedures::relaxation::Departure> departures;
    bool operator==(const RelaxationApplied&) const = default;
};

class TracePayload {
public:
    using Case = std::variant<ScoreGroupFormed, BracketFormed, CandidateReported, CandidateRejected,
                              CandidatesSkipped, CriterionMeasured, CandidatesCompared, TranspositionReported,
                              ExchangeReported, ColoursAllocated, DecisionMade, DecisionUndetermined,
                              ImplementationSelected, ProceduralStep, CodeNoted, RelaxationApplied>;
    static_assert(std::variant_size_v<Case> == level::kPayloadKinds);

    template <class C>
        requires std::constructible_from<Case, C>
    TracePayload(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    /// The kind, 0 to 15: the position of the variant.
    PayloadKind kind() const { return static_cast<PayloadKind>(case_.index()); }
    const Case& which() const { return case_; }
    bool operator==(const TracePayload&) const = default;

private:
    Case case_;
};

/// The kind number of a payload variant, for emitters that ask the sink before building it.
template <class C>
constexpr PayloadKind kind_of() {
    return static_cast<PayloadKind>(detail::VariantIndex<C, TracePayload::Case>::value);
}

}  // namespace quorvane_core::diagnostics::trace::payload

#pragma once

// The rule-order walk of a homogeneous bracket, or of a heterogeneous bracket's remainder
// (C.04.3 Art. 3.6): first every transposition of S2 (Art. 4.2.2), then each resident exchange
// in the order of Art. 4.3.2 with every transposition of the S2 it leaves. A pairing met again
// under a later exchange is no new candidate and is skipped.
//
// Skipping needs no record of the pairings seen. A pairing of a remainder is first produced by
// exactly one exchange: the one that moves to S2 the higher player of each pair inside S1 and
// every unpaired S1 player, and to S1 the lower player of each pair inside S2 (it moves the
// fewest players, and of those the smallest difference). So an element is new exactly when its
// exchange is that one, which shows in its pairs alone (`first_occurrence`), in constant memory
// however long the walk runs.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/exchange.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/transposition.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous {

using brackets::bracket::Bracket;
using candidates::bsn::Bsn;
using candidates::candidate::Candidate;
using candidates::position::Exchange;
using candidates::position::MdpSet;
using candidates::prepare::CandidatePreparation;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::payload::TracePayload;
using diagnostics::trace::sink::TraceSink;
using error::DutchError;
using exchange::Exchanges;
using procedures::decision::RuleReference;
using transposition::Transpositions;

/// One element of the walk, in the BSNs of the bracket or remainder walked.
struct HomogeneousElement {
    /// 0 for the first exchange taken, counting every exchange; none before the first.
    std::optional<std::uint64_t> exchange_ordinal;
    /// The exchange in force; the empty one before the first.
    Exchange exchange;
    /// The S2 members that meet S1, in S1's order.
    std::vector<Bsn> transposition;
    /// (S1[i], transposition[i]) for every i.
    std::vector<std::pair<Bsn, Bsn>> pairs;
    /// The S2 members outside the transposition, ascending.
    std::vector<Bsn> unpaired;
    /// The transpositions taken before this one under the same exchange.
    std::uint64_t transposition_ordinal;

    bool operator==(const HomogeneousElement&) const = default;
};

/// Whether the pairs, each (S1 member, partner) for S1 as `exchange` left it, are the first
/// occurrence of their pairing in the walk: the exchange is the one that first produces it.
/// Equivalently every S1 member that came from S2 meets a higher player who stayed in S2, and
/// every other S1 member meets a player who stayed in S2 or a higher player who left S1.
bool first_occurrence(const Exchange& exchange, std::span<const std::pair<Bsn, Bsn>> pairs);

/// Every element in rule order, repeated pairings included.
class HomogeneousSequence {
public:
    /// Both lists are sorted and freed of repeats.
    HomogeneousSequence(std::vector<Bsn> s1, std::vector<Bsn> s2);

    /// The next element; none once the walk is over, and from then on.
    std::optional<HomogeneousElement> next();

private:
    std::vector<Bsn> initial_s1_;
    std::vector<Bsn> initial_s2_;
    /// S1 and S2 as the exchange in force left them.
    std::vector<Bsn> s1_;
    std::vector<Bsn> s2_;
    Exchanges exchanges_;
    Exchange exchange_ = Exchange::none();
    std::optional<std::uint64_t> exchange_ordinal_;
    Transpositions transpositions_;
    std::uint64_t transposition_ordinal_ = 0;
};

/// The elements of a walk that pair their players in a way not met before in it. The ordinals
/// of a skipped element are consumed all the same.
class DistinctHomogeneous {
public:
    DistinctHomogeneous(std::vector<Bsn> s1, std::vector<Bsn> s2) : walk_(std::move(s1), std::move(s2)) {}

    std::optional<HomogeneousElement> next();

private:
    HomogeneousSequence walk_;
};

/// Offers one event to the sink: only when it keeps the payload's kind is the context copied
/// and the rule set on it.
void emit(TraceSink& sink, const TraceContext& context, RuleReference rule, TracePayload payload);

/// The context of the events of a candidate of `bracket`: `context` naming the bracket by its
/// number. None when the sink keeps none of the kinds those events have, so that nothing is
/// copied for a sink below the full trace.
std::optional<TraceContext> candidate_context(const TraceSink& sink, const TraceContext& context,
                                              const Bracket& bracket);

/// A candidate of a remainder walk (or of the whole walk of a bracket without MDPs).
struct GeneratedCandidate {
    std::optional<std::uint64_t> exchange_ordinal;
    Candidate candidate;
    /// Its number among the candidates its walk yielded, from 0.
    std::uint64_t index;
    std::uint64_t transposition_ordinal;

    /// Records the candidate as candidate `x` of `bracket`'s sequence (C.04.3 Art. 3.6.1), with
    /// its exchange ordinal (Art. 4.3.2) when it has one and its transposition ordinal
    /// (Art. 4.2.2); the context names the bracket by its number.
    void trace(TraceSink& sink, const TraceContext& context, const Bracket& bracket, std::uint64_t x) const;
    /// The exchange and transposition events of candidate `x` under a candidate context.
    void trace_ordinals(TraceSink& sink, const TraceContext& candidate_context, std::uint64_t x) const;

    bool operator==(const GeneratedCandidate&) const = default;
};

/// The distinct candidates of one remainder under one MDP-pairing, prepared as candidates of
/// the bracket. Borrows the preparation, which must outlive it.
class HomogeneousCandidates {
public:
    /// The remainder left by pairing the MDPs of `mdp_set` with `mdp_transposition` (both empty
    /// for a bracket without MDPs); the preparation's errors.
    static Result<HomogeneousCandidates, DutchError> after_mdp_pairing(const CandidatePreparation& preparation,
                                                                       const MdpSet& mdp_set,
                                                                       std::vector<Bsn> mdp_transposition);

    std::optional<GeneratedCandidate> next();

private:
    HomogeneousCandidates(const CandidatePreparation& preparation, const MdpSet& mdp_set,
                          std::vector<Bsn> mdp_transposition, std::vector<Bsn> s1, std::vector<Bsn> s2)
        : walk_(std::move(s1), std::move(s2)),
          mdp_set_(mdp_set),
          mdp_transposition_(std::move(mdp_transposition)),
          preparation_(&preparation) {}

    DistinctHomogeneous walk_;
    MdpSet mdp_set_;
    std::vector<Bsn> mdp_transposition_;
    const CandidatePreparation* preparation_;
    std::uint64_t yielded_ = 0;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous

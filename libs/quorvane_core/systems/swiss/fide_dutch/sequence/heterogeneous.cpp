/*
 * Walks a bracket's candidates as three nested loops that stay suspended between calls: sets of
 * MDPs, transpositions of the residents that meet a set, and the remainder walk each such pairing
 * leaves. `next` drains the innermost walk and calls `next_pairing` to move the outer two on when
 * it runs dry. The ordinals of both outer levels are kept beside the walks and copied into each
 * candidate. `candidate_count` multiplies the sizes of the same three levels without walking them.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous {

namespace {

constexpr procedures::decision::RuleReference kHeterogeneousCandidate{"C.04.3", "3.7"};
// A candidate can report two TranspositionReported events with the same `x`; the rule cited tells
// this one from the remainder's.
constexpr procedures::decision::RuleReference kMdpPairing{"C.04.3", "3.7.2"};

std::uint64_t incremented(std::uint64_t ordinal) {
    std::uint64_t next = 0;
    if (__builtin_add_overflow(ordinal, 1u, &next)) throw Defect("a walk numbers fewer than 2^64 candidates");
    return next;
}

}  // namespace

void BracketCandidate::trace(TraceSink& sink, const TraceContext& context, const Bracket& bracket,
                             std::uint64_t x) const {
    if (bracket.moved_down.empty()) return generated.trace(sink, context, bracket, x);
    const std::optional<TraceContext> of_bracket = homogeneous::candidate_context(sink, context, bracket);
    if (!of_bracket) return;
    using namespace diagnostics::trace::payload;
    homogeneous::emit(sink, *of_bracket, kHeterogeneousCandidate, CandidateReported{x});
    // Pairing no MDP still forms one empty MDP-pairing with ordinal 0, which is not reported.
    if (generated.candidate.mdp_pair_count > 0)
        homogeneous::emit(sink, *of_bracket, kMdpPairing, TranspositionReported{x, mdp_transposition_ordinal});
    generated.trace_ordinals(sink, *of_bracket, x);
}

BracketCandidates::BracketCandidates(const CandidatePreparation& preparation)
    : preparation_(&preparation),
      sets_(preparation.parameters().mdp_scores, preparation.parameters().limbo_scores),
      residents_(candidates::bsn::bsn_range(preparation.parameters().m0 + 1, preparation.parameters().players)) {}

std::optional<BracketCandidate> BracketCandidates::next() {
    while (true) {
        // A used-up remainder yields nothing, so control falls through to the next pairing; the
        // loop also passes over a pairing whose remainder is empty.
        if (remainder_) {
            if (std::optional<GeneratedCandidate> generated = remainder_->next()) {
                // Only an MDP-pairing of the set in force has a remainder to walk (C.04.3 Art. 3.7).
                if (!set_ordinal_) throw Defect("a remainder is walked for the set in force");
                if (!mdp_transposition_ordinal_) throw Defect("a remainder is walked after its MDP-pairing is formed");
                BracketCandidate candidate{std::move(*generated), next_ordinal_, *set_ordinal_,
                                           *mdp_transposition_ordinal_};
                next_ordinal_ = incremented(next_ordinal_);
                return candidate;
            }
        }
        if (!next_pairing()) return std::nullopt;
    }
}

bool BracketCandidates::next_pairing() {
    while (true) {
        // Empty on the first call, which therefore goes straight on to fetch a set.
        if (mdp_transpositions_) {
            if (std::optional<std::vector<Bsn>> mdp_transposition = mdp_transpositions_->next()) {
                mdp_transposition_ordinal_ = mdp_transposition_ordinal_ ? incremented(*mdp_transposition_ordinal_) : 0;
                auto walk =
                    HomogeneousCandidates::after_mdp_pairing(*preparation_, set_, std::move(*mdp_transposition));
                if (!walk.ok()) throw Defect("a valid set and a transposition of the residents are in the sequence");
                remainder_.emplace(std::move(walk).value());
                return true;
            }
        }
        // The old remainder belongs to the set being left. Dropping it also sends calls after the
        // end straight back here.
        remainder_.reset();
        std::optional<MdpSet> set = sets_.next();
        if (!set) {
            // The sets stay used up, so every later call ends here too.
            mdp_transpositions_.reset();
            return false;
        }
        set_ordinal_ = set_ordinal_ ? incremented(*set_ordinal_) : 0;
        set_ = std::move(*set);
        mdp_transpositions_.emplace(residents_, set_.bsns().size());
        // Numbering restarts under each set, so its first transposition gets 0 again.
        mdp_transposition_ordinal_.reset();
    }
}

Count remainder_count(std::uint64_t players, std::uint64_t p) {
    // Tested before 2 * p is formed, which could wrap for a huge p. For 5 players and p = 2 the
    // count is C(5, 4)·3 = 15.
    if (p > players / 2) return 0;
    return count::binomial(players, 2 * p) * count::pairings(p);
}

Count candidate_count(const BracketParameters& parameters) {
    // These bounds keep the unsigned subtractions below from wrapping.
    if (parameters.m0 > parameters.players || parameters.m1 > parameters.m0 || parameters.m1 > parameters.max_pairs)
        return 0;
    const std::uint64_t residents = parameters.players - parameters.m0;
    const std::uint64_t p = parameters.max_pairs - parameters.m1;
    const Count sets = mdp_sets::valid_mdp_set_count(parameters.mdp_scores, parameters.limbo_scores);
    // Too few residents to meet the MDPs; tested before residents - M1 is formed.
    if (residents < parameters.m1) return 0;
    return sets * count::falling_factorial(residents, parameters.m1) * remainder_count(residents - parameters.m1, p);
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous

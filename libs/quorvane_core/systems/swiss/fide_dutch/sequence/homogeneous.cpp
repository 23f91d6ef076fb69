/*
 * Produces the elements of a walk, drops repeated pairings and turns the rest into prepared
 * candidates. `HomogeneousSequence` takes each transposition under the exchange in force before it
 * asks for another exchange. `DistinctHomogeneous` filters its elements through
 * `first_occurrence`, and `HomogeneousCandidates` adds the fixed MDP-pairing and has the
 * preparation build the candidate. The trace functions report a candidate with the ordinals it got
 * in the unfiltered walk.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/homogeneous.hpp"

#include <algorithm>
#include <iterator>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/subgroups.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous {

namespace {

constexpr RuleReference kHomogeneousCandidate{"C.04.3", "3.6.1"};
constexpr RuleReference kExchange{"C.04.3", "4.3.2"};
constexpr RuleReference kTransposition{"C.04.3", "4.2.2"};

}  // namespace

// Higher and lower go by BSN. Take S1 {1, 2}, S2 {3, 4} and the exchange of 2 for 3, which leaves
// S1 {1, 3}. The pairs 1-2 and 3-4 pass: 2 left S1 but is above 1, and 4 stayed in S2 above 3. The
// pairs 1-4 and 3-2 fail, since 3 meets a player who left S1: that pairing came up before any
// exchange. Under the empty exchange no test applies, so every element is new.
bool first_occurrence(const Exchange& exchange, std::span<const std::pair<Bsn, Bsn>> pairs) {
    const std::vector<Bsn>& left_s1 = exchange.from_s1();
    const std::vector<Bsn>& left_s2 = exchange.from_s2();
    for (const auto& [member, partner] : pairs) {
        const bool partner_left_s1 = candidates::bsn::holds(left_s1, partner);
        if (candidates::bsn::holds(left_s2, member)) {
            // The lower player of a pair inside S2: the higher one stayed there.
            if (partner_left_s1 || partner < member) return false;
        } else if (partner_left_s1 && partner < member) {
            // A pair inside S1 whose higher player stayed: the exchange moved the lower one.
            return false;
        }
    }
    return true;
}

// The later members are built from the earlier ones, so this relies on their order of declaration
// in the class.
HomogeneousSequence::HomogeneousSequence(std::vector<Bsn> s1, std::vector<Bsn> s2)
    : initial_s1_(candidates::bsn::ascending_distinct(std::move(s1))),
      initial_s2_(candidates::bsn::ascending_distinct(std::move(s2))),
      s1_(initial_s1_),
      s2_(initial_s2_),
      exchanges_(initial_s1_, initial_s2_),
      transpositions_(s2_, s1_.size()) {}

std::optional<HomogeneousElement> HomogeneousSequence::next() {
    std::optional<std::vector<Bsn>> transposition = transpositions_.next();
    // A loop, since an exchange whose S2 yields no transposition is passed over, though it still
    // takes an ordinal.
    while (!transposition) {
        std::optional<Exchange> exchange = exchanges_.next();
        if (!exchange) return std::nullopt;
        // Always from the initial subgroups (C.04.3 Art. 4.3.1), never from the last exchange's.
        auto halves = candidates::subgroups::exchanged(initial_s1_, initial_s2_, *exchange);
        if (!halves.ok()) throw Defect("an exchange moves members of the subgroups it was made of");
        s1_ = std::move(halves.value().s1);
        s2_ = std::move(halves.value().s2);
        exchange_ = std::move(*exchange);
        exchange_ordinal_ = exchange_ordinal_ ? *exchange_ordinal_ + 1 : 0;
        // Built only after both subgroups are replaced, as it reads the new S2 and the size of the
        // new S1.
        transpositions_ = Transpositions(s2_, s1_.size());
        transposition_ordinal_ = 0;
        transposition = transpositions_.next();
    }

    // The exchange is copied, not moved, because later transpositions under it need it again.
    HomogeneousElement element{exchange_ordinal_, exchange_, std::move(*transposition), {}, {}, transposition_ordinal_};
    ++transposition_ordinal_;
    element.pairs.reserve(s1_.size());
    for (std::size_t i = 0; i < s1_.size(); ++i) element.pairs.emplace_back(s1_[i], element.transposition[i]);
    // std::set_difference needs sorted ranges, while the transposition must keep S1's order, so a
    // copy is sorted. With S2 {4, 5, 6} and transposition {6, 4}, 5 is left unpaired.
    std::vector<Bsn> met = element.transposition;
    std::sort(met.begin(), met.end());
    std::set_difference(s2_.begin(), s2_.end(), met.begin(), met.end(), std::back_inserter(element.unpaired));
    return element;
}

std::optional<HomogeneousElement> DistinctHomogeneous::next() {
    // One call may run through many repeats before it finds a new pairing or the end.
    while (std::optional<HomogeneousElement> element = walk_.next())
        if (first_occurrence(element->exchange, element->pairs)) return element;
    return std::nullopt;
}

void emit(TraceSink& sink, const TraceContext& context, RuleReference rule, TracePayload payload) {
    if (!sink.accepts(payload.kind())) return;
    // The caller reuses its context for the candidate's other events, so the rule goes on a copy.
    TraceContext cited = context;
    cited.rule = rule;
    sink.emit(std::move(cited), std::move(payload));
}

std::optional<TraceContext> candidate_context(const TraceSink& sink, const TraceContext& context,
                                              const Bracket& bracket) {
    using namespace diagnostics::trace::payload;
    // These are the kinds that a candidate's trace emits; a kind added there must be added here
    // too, or a sink that keeps only that kind would get nothing.
    if (!sink.accepts(kind_of<CandidateReported>()) && !sink.accepts(kind_of<TranspositionReported>()) &&
        !sink.accepts(kind_of<ExchangeReported>()))
        return std::nullopt;
    TraceContext of_bracket = context;
    of_bracket.bracket = diagnostics::trace::context::GroupNumber{bracket.number};
    return of_bracket;
}

void GeneratedCandidate::trace(TraceSink& sink, const TraceContext& context, const Bracket& bracket,
                               std::uint64_t x) const {
    const std::optional<TraceContext> of_bracket = candidate_context(sink, context, bracket);
    if (!of_bracket) return;
    emit(sink, *of_bracket, kHomogeneousCandidate, diagnostics::trace::payload::CandidateReported{x});
    trace_ordinals(sink, *of_bracket, x);
}

void GeneratedCandidate::trace_ordinals(TraceSink& sink, const TraceContext& candidate_context,
                                        std::uint64_t x) const {
    using namespace diagnostics::trace::payload;
    // Tests presence, not value: ordinal 0 is the first real exchange and is reported.
    if (exchange_ordinal) emit(sink, candidate_context, kExchange, ExchangeReported{x, *exchange_ordinal});
    emit(sink, candidate_context, kTransposition, TranspositionReported{x, transposition_ordinal});
}

Result<HomogeneousCandidates, DutchError> HomogeneousCandidates::after_mdp_pairing(
    const CandidatePreparation& preparation, const MdpSet& mdp_set, std::vector<Bsn> mdp_transposition) {
    // An error from the preparation is returned to the caller here. The transposition is read
    // before the next statement moves it away.
    candidates::prepare::HomogeneousPart part = TRY(preparation.homogeneous_part(mdp_set.bsns(), mdp_transposition));
    return HomogeneousCandidates(preparation, mdp_set, std::move(mdp_transposition), std::move(part.s1),
                                 std::move(part.s2));
}

std::optional<GeneratedCandidate> HomogeneousCandidates::next() {
    std::optional<HomogeneousElement> element = walk_.next();
    if (!element) return std::nullopt;
    // Moves the exchange and transposition out of the element; only its ordinals may be read
    // afterwards.
    const candidates::position::SequencePosition position{mdp_set_, mdp_transposition_, std::move(element->exchange),
                                                          std::move(element->transposition)};
    auto candidate = preparation_->prepare(position);
    if (!candidate.ok()) throw Defect("a position of the walk is in the bracket's sequence");
    // The index counts only the candidates yielded, while the two ordinals also count skipped
    // elements and so can have gaps.
    return GeneratedCandidate{element->exchange_ordinal, std::move(candidate).value(), yielded_++,
                              element->transposition_ordinal};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous

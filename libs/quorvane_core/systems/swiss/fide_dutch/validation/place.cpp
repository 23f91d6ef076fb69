#include "quorvane_core/systems/swiss/fide_dutch/validation/place.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/ordinal.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::place {

namespace {

using candidates::bsn::Bsn;
using candidates::candidate::CandidateIdentity;
using candidates::position::Exchange;
using candidates::position::MdpSet;
using domain::points::Points;

/// The Limbo the pairing leaves: the scores of the MDPs that meet nobody, highest first.
std::vector<Points> limbo_of(const BracketParameters& parameters, const std::vector<std::pair<Bsn, Bsn>>& mdp_pairs) {
    std::vector<Points> limbo;
    for (Bsn mdp = 1; mdp <= parameters.m0; ++mdp) {
        const bool paired = std::any_of(mdp_pairs.begin(), mdp_pairs.end(),
                                        [mdp](const auto& pair) { return pair.first == mdp; });
        // The preparation checked that the parameters hold one score per MDP.
        if (!paired) limbo.push_back(parameters.mdp_scores[mdp - 1]);
    }
    std::stable_sort(limbo.begin(), limbo.end(), std::greater<>());
    return limbo;
}

}  // namespace

std::string_view NotACandidate::article() const {
    struct Article {
        std::string_view operator()(const MdpsPairedTogether&) const { return "3.3.3"; }
        std::string_view operator()(const PairCount&) const { return "3.1.2"; }
        std::string_view operator()(const MdpPairCount&) const { return "3.1.3"; }
        std::string_view operator()(const LimboScores&) const { return "4.4.1"; }
    };
    return std::visit(Article{}, case_);
}

Result<Placement, DutchError> place(const Bracket& bracket, const BracketParameters& parameters,
                                    std::span<const ParticipantPair> pairs) {
    const auto preparation = TRY(candidates::prepare::CandidatePreparation::make(bracket, parameters));
    const std::vector<ParticipantPair> given(pairs.begin(), pairs.end());
    const std::vector<ParticipantId> unpaired = TRY(bracket.downfloaters(given));

    // Every pair in BSNs, the smaller first, the pairs ascending.
    const std::vector<ParticipantId>& players = preparation.players();
    std::map<ParticipantId, Bsn> bsn_of;
    for (Bsn bsn = 1; bsn <= players.size(); ++bsn) bsn_of.emplace(players[bsn - 1], bsn);
    auto bsn = [&bsn_of](ParticipantId player) {
        const auto at = bsn_of.find(player);
        if (at == bsn_of.end()) throw Defect("a player of the bracket has a BSN");
        return at->second;
    };
    std::vector<std::pair<Bsn, Bsn>> bsn_pairs;
    bsn_pairs.reserve(given.size());
    for (const auto& [a, b] : given) {
        const Bsn x = bsn(a);
        const Bsn y = bsn(b);
        bsn_pairs.emplace_back(std::min(x, y), std::max(x, y));
    }
    std::sort(bsn_pairs.begin(), bsn_pairs.end());

    // The basic requirements of a candidate, in this order.
    const Bsn m0 = parameters.m0;
    for (const auto& [low, high] : bsn_pairs)
        if (high <= m0) return Placement(NotACandidate::MdpsPairedTogether{players[low - 1], players[high - 1]});
    if (bsn_pairs.size() != parameters.max_pairs)
        return Placement(NotACandidate::PairCount{bsn_pairs.size(), parameters.max_pairs});
    std::vector<std::pair<Bsn, Bsn>> mdp_pairs;
    std::vector<std::pair<Bsn, Bsn>> resident_pairs;
    for (const auto& pair : bsn_pairs) (pair.first <= m0 ? mdp_pairs : resident_pairs).push_back(pair);
    if (mdp_pairs.size() != parameters.m1) return Placement(NotACandidate::MdpPairCount{mdp_pairs.size(), parameters.m1});
    if (limbo_of(parameters, mdp_pairs) != parameters.limbo_scores) return Placement(NotACandidate::LimboScores{});

    // The MDP-pairing: the set of paired MDPs and the residents they meet, in the set's order.
    std::vector<Bsn> paired_mdps;
    std::vector<Bsn> mdp_transposition;
    for (const auto& [mdp, resident] : mdp_pairs) {
        paired_mdps.push_back(mdp);
        mdp_transposition.push_back(resident);
    }
    // The remainder: the residents the MDPs do not meet, renumbered from 1 in bracket order.
    std::map<Bsn, Bsn> remainder_bsn;
    for (Bsn resident = m0 + 1; resident <= parameters.players; ++resident)
        if (std::find(mdp_transposition.begin(), mdp_transposition.end(), resident) == mdp_transposition.end())
            remainder_bsn.emplace(resident, remainder_bsn.size() + 1);
    std::vector<std::pair<Bsn, Bsn>> remainder_pairs;
    remainder_pairs.reserve(resident_pairs.size());
    for (const auto& [low, high] : resident_pairs) {
        const auto first = remainder_bsn.find(low);
        const auto second = remainder_bsn.find(high);
        if (first == remainder_bsn.end() || second == remainder_bsn.end())
            throw Defect("a player of a remainder pair is in the remainder");
        remainder_pairs.emplace_back(first->second, second->second);
    }
    // S1 is the remainder's first p BSNs; the first players of the pairs form S1 after the
    // exchange, so the exchange moves the S1 members that lead no pair down and the leaders
    // from S2 up (C.04.3 Art. 4.3), and the transposition lists their partners.
    const Bsn p = remainder_pairs.size();
    std::vector<Bsn> from_s1;
    std::vector<Bsn> from_s2;
    std::vector<Bsn> transposition;
    for (Bsn member = 1; member <= p; ++member)
        if (std::none_of(remainder_pairs.begin(), remainder_pairs.end(),
                         [member](const auto& pair) { return pair.first == member; }))
            from_s1.push_back(member);
    for (const auto& [leader, partner] : remainder_pairs) {
        if (leader > p) from_s2.push_back(leader);
        transposition.push_back(partner);
    }
    SequencePosition position{TRY(MdpSet::make(std::move(paired_mdps))), std::move(mdp_transposition),
                              TRY(Exchange::make(std::move(from_s1), std::move(from_s2))), std::move(transposition)};

    // The position must prepare to the very pairing it was read from.
    const auto prepared = preparation.prepare(position);
    if (!prepared.ok() || CandidateIdentity::of(prepared.value().pairs, prepared.value().unpaired) !=
                              CandidateIdentity::of(given, unpaired))
        return fail(fide_dutch::error::PlaceMismatch{bracket.number});
    const auto ordinal = TRY(selection::ordinal::ordinal(preparation, position));
    return Placement(Place{ordinal, std::move(position)});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::place

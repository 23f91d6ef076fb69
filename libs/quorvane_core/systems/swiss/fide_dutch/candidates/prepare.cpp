/*
 * Turns a sequence position into the pairs and downfloaters it names. The MDP set selects the
 * subgroups, the MDP transposition pairs off the chosen MDPs, the residents left over are
 * renumbered as the remainder, the exchange alters the remainder's halves, and the last
 * transposition pairs them. The first stage that fails ends the preparation with its error. Two
 * numberings are in use: bracket BSNs look up `players_`, remainder BSNs look up the homogeneous
 * part's own `players`.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/prepare.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare {

namespace {

/// The player of a BSN that the checks before have put in range.
ParticipantId player(const std::vector<ParticipantId>& players, Bsn bsn) {
    // BSNs count from 1, so 0 would wrap around in the subtraction below.
    if (bsn == 0 || bsn > players.size()) throw Defect("a checked BSN names a player");
    return players[bsn - 1];
}

}  // namespace

Result<BsnTags, DutchError> BsnTags::of_remainder(const CandidatePreparation& preparation,
                                                  std::vector<Bsn> bracket_bsns) {
    const std::vector<ParticipantId>& players = preparation.players();
    // Sorting first lets the two ends stand for the whole range check, and it fixes the new
    // numbering: bracket BSNs 5, 3, 6 become 3, 5, 6, so remainder BSN 2 is the player with
    // bracket BSN 5.
    std::sort(bracket_bsns.begin(), bracket_bsns.end());
    if (!bracket_bsns.empty()) {
        if (bracket_bsns.front() == 0) return fail(error::NotABsn{0, players.size()});
        if (bracket_bsns.back() > players.size()) return fail(error::NotABsn{bracket_bsns.back(), players.size()});
    }
    // Comes after the range check, so looking up the repeated player cannot throw.
    if (auto repeated = std::adjacent_find(bracket_bsns.begin(), bracket_bsns.end()); repeated != bracket_bsns.end())
        return fail(error::DuplicatePlayer{player(players, *repeated)});

    BsnTags tags;
    tags.players.reserve(bracket_bsns.size());
    for (Bsn bsn : bracket_bsns) tags.players.push_back(player(players, bsn));
    return tags;
}

Result<CandidatePreparation, DutchError> CandidatePreparation::make(const Bracket& bracket,
                                                                    const BracketParameters& parameters) {
    // `split` relies on this check when it subtracts M1 from MaxPairs.
    TRY(subgroups::check_parameters(bracket, parameters));
    std::vector<ParticipantId> players;
    players.reserve(bracket.moved_down.size() + bracket.residents.size());
    // This order defines the bracket BSNs: with 2 MDPs and 5 residents, BSN 3 is the first
    // resident.
    players.insert(players.end(), bracket.moved_down.begin(), bracket.moved_down.end());
    players.insert(players.end(), bracket.residents.begin(), bracket.residents.end());
    return CandidatePreparation(bracket, parameters, std::move(players));
}

// Runs the same first two stages as `prepare` and stops before any exchange.
Result<HomogeneousPart, DutchError> CandidatePreparation::homogeneous_part(
    std::span<const Bsn> mdp_set, std::span<const Bsn> mdp_transposition) const {
    const Subgroups subgroups = TRY(Subgroups::of_bracket(*bracket_, *parameters_, mdp_set));
    return split(subgroups, mdp_transposition);
}

Result<HomogeneousPart, DutchError> CandidatePreparation::split(const Subgroups& subgroups,
                                                                std::span<const Bsn> mdp_transposition) const {
    const error::SequenceElement element = error::SequenceElement::MdpTransposition;
    HomogeneousPart part;
    // Without MDPs the bracket itself is the homogeneous part, so both numberings coincide and
    // nothing is renumbered; a transposition that still names residents is refused.
    if (bracket_->moved_down.empty()) {
        if (!mdp_transposition.empty()) return fail(error::NotInSequence{element});
        part.players = players_;
        part.s1 = subgroups.s1;
        part.s2 = subgroups.s2;
        part.limbo = subgroups.limbo;
        return part;
    }

    subgroups::PairedOff mdp_pairing = TRY(subgroups::pair_off(subgroups.s1, subgroups.s2, mdp_transposition, element));
    // Read before `rest` is moved from below.
    const std::size_t remainder = mdp_pairing.rest.size();
    part.mdp_pairs = std::move(mdp_pairing.pairs);
    part.players = TRY(BsnTags::of_remainder(*this, std::move(mdp_pairing.rest))).players;
    // The parameters were checked: M1 <= MaxPairs and the remainder can hold p pairs.
    const std::size_t p = parameters_->max_pairs - parameters_->m1;
    if (2 * p > remainder) throw Defect("the remainder holds the pairs of its S1");
    // With MaxPairs 4, M1 2 and a remainder of 5, p is 2: S1 is 1 to 2 and S2 is 3 to 5. When p is
    // 0, S1 is empty and S2 is the whole remainder.
    part.s1 = bsn::bsn_range(1, p);
    part.s2 = bsn::bsn_range(p + 1, remainder);
    return part;
}

Result<Candidate, DutchError> CandidatePreparation::prepare(const SequencePosition& position) const {
    const Subgroups subgroups = TRY(Subgroups::of_bracket(*bracket_, *parameters_, position.mdp_set.bsns()));
    const HomogeneousPart part = TRY(split(subgroups, position.mdp_transposition));
    const Exchanged halves = TRY(part.exchanged(position.exchange));
    const subgroups::PairedOff remainder = TRY(
        subgroups::pair_off(halves.s1, halves.s2, position.transposition, error::SequenceElement::Transposition));

    std::vector<std::pair<ParticipantId, ParticipantId>> pairs;
    pairs.reserve(part.mdp_pairs.size() + remainder.pairs.size());
    for (const auto& [mdp, resident] : part.mdp_pairs)
        pairs.emplace_back(player(players_, mdp), player(players_, resident));
    // These BSNs count within the homogeneous part; looked up in `players_` they would name the
    // wrong players once MDPs are paired.
    for (const auto& [first, second] : remainder.pairs)
        pairs.emplace_back(player(part.players, first), player(part.players, second));
    std::vector<ParticipantId> unpaired;
    unpaired.reserve(subgroups.limbo.size() + remainder.rest.size());
    // The Limbo still carries bracket BSNs, unlike the remainder's leftovers after it.
    for (Bsn bsn : subgroups.limbo) unpaired.push_back(player(players_, bsn));
    for (Bsn bsn : remainder.rest) unpaired.push_back(player(part.players, bsn));
    return Candidate{position, std::move(pairs), std::move(unpaired), part.mdp_pairs.size()};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare

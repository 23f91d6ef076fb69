#pragma once

// Turns a position of a bracket's rule-order sequence into the candidate it names (C.04.3
// Art. 3.2 to 3.7): the subgroups for the position's MDP set, the MDP-pairing formed with its
// MDP transposition, the remainder renumbered from 1 in bracket order, its exchange applied and
// S1 paired off against its transposition. Every step checks the position, so a position built
// by hand (by a search or from a proposed pairing) is refused with the element that is not in
// the sequence rather than trusted.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/subgroups.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using bsn::Bsn;
using candidate::Candidate;
using domain::ids::ParticipantId;
using error::DutchError;
using position::Exchange;
using position::SequencePosition;
using subgroups::Exchanged;
using subgroups::Subgroups;

/// The bracket once its MDP-pairing is formed, ready to be paired as a homogeneous bracket in
/// its own BSNs: the remainder's after an MDP-pairing, the bracket's own without MDPs.
struct HomogeneousPart {
    /// (MDP, resident) in bracket BSNs, in the order of the MDP set; empty without MDPs.
    std::vector<std::pair<Bsn, Bsn>> mdp_pairs;
    /// The part's players by its own BSNs: BSN i is entry i - 1.
    std::vector<ParticipantId> players;
    /// In the part's BSNs: 1 to p and p + 1 to its size, p being MaxPairs - M1.
    std::vector<Bsn> s1;
    std::vector<Bsn> s2;
    /// Always empty: a heterogeneous bracket's Limbo stays with its subgroups.
    std::vector<Bsn> limbo;

    /// S1 and S2 after the exchange. DUT_NOT_IN_SEQUENCE (exchange) when it moves a player who
    /// is not in the subgroup it leaves.
    Result<Exchanged, DutchError> exchanged(const Exchange& exchange) const {
        return subgroups::exchanged(s1, s2, exchange);
    }

    bool operator==(const HomogeneousPart&) const = default;
};

class CandidatePreparation;

/// A remainder's players in ascending order of their bracket BSNs: remainder BSN i is entry
/// i - 1, so the remainder keeps the bracket's order.
struct BsnTags {
    std::vector<ParticipantId> players;

    /// DUT_NOT_A_BSN when a BSN is 0 or above the bracket's size (0 reported first, then the
    /// largest); DUT_DUPLICATE_PLAYER naming the player of a BSN given twice.
    static Result<BsnTags, DutchError> of_remainder(const CandidatePreparation& preparation,
                                                    std::vector<Bsn> bracket_bsns);

    bool operator==(const BsnTags&) const = default;
};

/// Prepares the candidates of one bracket. It borrows the bracket and its parameters, which
/// must outlive it, and changes nothing.
class CandidatePreparation {
public:
    /// DUT_PARAMETERS_OF_ANOTHER_BRACKET unless the parameters are the bracket's
    /// (`subgroups::check_parameters`).
    static Result<CandidatePreparation, DutchError> make(const Bracket& bracket, const BracketParameters& parameters);

    /// The bracket's players by BSN: the MDPs in their order, then the residents in theirs.
    const std::vector<ParticipantId>& players() const { return players_; }
    const Bracket& bracket() const { return *bracket_; }
    const BracketParameters& parameters() const { return *parameters_; }

    /// The candidate the position names. The first failing step's error: the subgroups'
    /// (mdp_set), the MDP-pairing's (mdp_transposition), the exchange's (exchange) or the
    /// remainder pairing's (transposition), each DUT_NOT_IN_SEQUENCE.
    Result<Candidate, DutchError> prepare(const SequencePosition& position) const;

    /// The homogeneous part left by pairing the MDPs of `mdp_set` with the residents of
    /// `mdp_transposition`: `Subgroups::of_bracket`, then `split`.
    Result<HomogeneousPart, DutchError> homogeneous_part(std::span<const Bsn> mdp_set,
                                                         std::span<const Bsn> mdp_transposition) const;

    /// The homogeneous part of the subgroups after the MDP-pairing (C.04.3 Art. 3.7.2): with
    /// MDPs, S1 paired off against `mdp_transposition` (DUT_NOT_IN_SEQUENCE, mdp_transposition)
    /// and the remaining residents renumbered; without MDPs, the bracket itself, and any MDP
    /// transposition is DUT_NOT_IN_SEQUENCE (mdp_transposition).
    Result<HomogeneousPart, DutchError> split(const Subgroups& subgroups, std::span<const Bsn> mdp_transposition) const;

private:
    CandidatePreparation(const Bracket& bracket, const BracketParameters& parameters,
                         std::vector<ParticipantId> players)
        : bracket_(&bracket), parameters_(&parameters), players_(std::move(players)) {}

    const Bracket* bracket_;
    const BracketParameters* parameters_;
    std::vector<ParticipantId> players_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::prepare

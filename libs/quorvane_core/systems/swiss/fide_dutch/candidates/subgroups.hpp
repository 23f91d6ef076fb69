#pragma once

// The subgroups of a bracket (C.04.3 Art. 3.2): S1, the players who are paired first; S2, the
// players they meet; and Limbo, the moved-down players left out of the MDP-pairing. Also the
// two operations every candidate is built with: pairing S1 off against a transposition of S2
// (Art. 4.2) and exchanging players between S1 and S2 (Art. 4.3). Everything is told in BSNs.

#include <span>
#include <utility>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::subgroups {

using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using bsn::Bsn;
using error::DutchError;
using error::SequenceElement;
using position::Exchange;

/// Nothing, or DUT_PARAMETERS_OF_ANOTHER_BRACKET when the parameters cannot be this bracket's:
/// their M0, number of players or score differ from the bracket's (the score compared as
/// stored), or their targets fit no bracket of that size (M1 above M0 or MaxPairs, more pairs
/// than the residents can fill, or score lists of the wrong lengths). The last checks keep the
/// counts of the walk from going below zero on parameters that were filled in by hand.
Result<void, DutchError> check_parameters(const Bracket& bracket, const BracketParameters& parameters);

struct Subgroups {
    /// Without MDPs, BSNs 1 to MaxPairs; with MDPs, the MDP set.
    std::vector<Bsn> s1;
    /// Without MDPs, BSNs MaxPairs + 1 to N; with MDPs, every resident, M0 + 1 to N.
    std::vector<Bsn> s2;
    /// The MDPs outside the MDP set, ascending; empty without MDPs.
    std::vector<Bsn> limbo;

    /// The subgroups of the bracket when the MDPs of `mdp_set` are paired. The parameters'
    /// error of `check_parameters`; DUT_NOT_IN_SEQUENCE (mdp_set) when the set repeats a BSN,
    /// does not hold M1 MDPs, names a resident or names BSN 0.
    static Result<Subgroups, DutchError> of_bracket(const Bracket& bracket, const BracketParameters& parameters,
                                                    std::span<const Bsn> mdp_set);

    bool operator==(const Subgroups&) const = default;
};

/// S1 paired off against a transposition: the pairs (S1[i], transposition[i]) in S1's order,
/// and the rest of S2, ascending.
struct PairedOff {
    std::vector<std::pair<Bsn, Bsn>> pairs;
    std::vector<Bsn> rest;

    bool operator==(const PairedOff&) const = default;
};

/// Pairs the ascending `s1` with the S2 members of `transposition`, taken in the given order.
/// DUT_NOT_IN_SEQUENCE with `element` when the transposition repeats a BSN, is not as long as
/// S1 or names a player outside the ascending `s2`.
Result<PairedOff, DutchError> pair_off(std::span<const Bsn> s1, std::span<const Bsn> s2,
                                       std::span<const Bsn> transposition, SequenceElement element);

/// S1 and S2 after an exchange, each ascending.
struct Exchanged {
    std::vector<Bsn> s1;
    std::vector<Bsn> s2;

    bool operator==(const Exchanged&) const = default;
};

/// The ascending `s1` and `s2` after `exchange` (C.04.3 Art. 4.3.1): its `from_s1` move to S2
/// and its `from_s2` to S1. DUT_NOT_IN_SEQUENCE (exchange) when a BSN of `from_s1` is not in
/// S1 or one of `from_s2` is not in S2. The empty exchange changes nothing.
Result<Exchanged, DutchError> exchanged(std::span<const Bsn> s1, std::span<const Bsn> s2, const Exchange& exchange);

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::subgroups

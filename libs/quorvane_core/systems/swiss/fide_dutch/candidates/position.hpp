#pragma once

// Where a candidate stands in its bracket's rule-order sequence (C.04.3 Art. 3 and 4): which
// moved-down players are paired (the MDP set), whom they meet (the MDP transposition), which
// resident exchange is applied to the remainder (Art. 4.3), and which transposition of S2 pairs
// it (Art. 4.2). Positions are ordered as the sequence generates them.

#include <compare>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/bsn.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::position {

using bsn::Bsn;
using error::DutchError;

/// A resident exchange between S1 and S2 (C.04.3 Art. 4.3.1): equally many BSNs move each way.
/// The empty exchange stands for no exchange.
class Exchange {
public:
    /// Both lists sorted ascending. DUT_NOT_IN_SEQUENCE (exchange) when their lengths differ or a
    /// list repeats a BSN; whether the BSNs belong to S1 and S2 is the preparation's check.
    static Result<Exchange, DutchError> make(std::vector<Bsn> from_s1, std::vector<Bsn> from_s2);
    /// No exchange.
    static Exchange none() { return Exchange({}, {}); }

    /// The BSNs leaving S1 (as S1 stands before the exchange), ascending.
    const std::vector<Bsn>& from_s1() const { return from_s1_; }
    /// The BSNs leaving S2, ascending.
    const std::vector<Bsn>& from_s2() const { return from_s2_; }
    bool empty() const { return from_s1_.empty(); }

    bool operator==(const Exchange&) const = default;
    /// The order of C.04.3 Art. 4.3.2: fewer BSNs moved first; then the smaller difference of
    /// the sums (S2's leavers minus S1's); then, from the highest BSN leaving S1 downwards, the
    /// higher BSN first; then, from the lowest BSN leaving S2 upwards, the lower BSN first.
    std::strong_ordering operator<=>(const Exchange& other) const;

private:
    Exchange(std::vector<Bsn> from_s1, std::vector<Bsn> from_s2)
        : from_s1_(std::move(from_s1)), from_s2_(std::move(from_s2)) {}

    std::vector<Bsn> from_s1_;
    std::vector<Bsn> from_s2_;
};

/// The MDPs chosen to be paired, by their BSNs.
class MdpSet {
public:
    /// Sorted ascending. DUT_NOT_IN_SEQUENCE (mdp_set) when a BSN is repeated; the bounds and
    /// the size are the preparation's check.
    static Result<MdpSet, DutchError> make(std::vector<Bsn> bsns);
    /// No MDP paired.
    static MdpSet none() { return MdpSet({}); }

    /// Ascending, without repeats.
    const std::vector<Bsn>& bsns() const { return bsns_; }

    bool operator==(const MdpSet&) const = default;
    /// Lexicographic over the BSNs; on a common prefix the shorter set first.
    std::strong_ordering operator<=>(const MdpSet& other) const { return bsns_ <=> other.bsns_; }

private:
    explicit MdpSet(std::vector<Bsn> bsns) : bsns_(std::move(bsns)) {}

    std::vector<Bsn> bsns_;
};

struct SequencePosition {
    MdpSet mdp_set;
    /// The residents' bracket BSNs that meet the MDPs of the set, in the set's order.
    std::vector<Bsn> mdp_transposition;
    /// In remainder BSNs.
    Exchange exchange;
    /// The S2 members that meet S1, in S1's order, in BSNs of the homogeneous part.
    std::vector<Bsn> transposition;

    bool operator==(const SequencePosition&) const = default;
    /// The order of the rule-order sequence: the parts compared in turn, the first that differs
    /// deciding. BSN lists compare element by element, the shorter first on a common prefix;
    /// the exchanges by their own order. Every two positions are ordered.
    std::strong_ordering operator<=>(const SequencePosition&) const = default;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::position

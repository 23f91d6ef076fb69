#pragma once

// The valid sets of MDPs to pair in a heterogeneous bracket (C.04.3 Art. 3.7.1): the bracket
// parameters fix M1 and the scores of the MDPs that stay in Limbo, so a set is valid when the
// MDPs it leaves out have exactly those scores. The sets are generated in lexicographic order
// of their ascending BSNs, one successor at a time by a greedy completion, and counted by a
// closed formula.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/position.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/sequence/count.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets {

using candidates::position::MdpSet;
using count::Count;
using domain::points::Points;

/// The MDPs grouped by score, and how many of each score a valid set pairs.
struct Quotas {
    /// For each MDP in BSN order, its class: the classes are the distinct MDP scores, numbered
    /// in order of first occurrence.
    std::vector<std::size_t> classes;
    /// For each class, its MDPs less the Limbo scores equal to its score.
    std::vector<std::uint64_t> quotas;

    /// The MDP indices from `start` on, in order, that fill `quotas` class by class: each
    /// index is taken while its class still has quota. None unless every quota is met.
    /// From 0 this is the lexicographically smallest valid set.
    static std::optional<std::vector<std::size_t>> smallest_completion(std::span<const std::size_t> classes,
                                                                       std::vector<std::uint64_t> quotas,
                                                                       std::size_t start);

    bool operator==(const Quotas&) const = default;
};

/// The quotas of the MDP scores (in BSN order) against the Limbo scores; none when a Limbo
/// score is no MDP's or appears more often than MDPs have it.
std::optional<Quotas> quotas(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores);

/// The number of valid sets: the product over the classes of C(class size, quota); 0 when the
/// quotas are none.
Count valid_mdp_set_count(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores);

/// The valid MDP sets in lexicographic order of their ascending BSNs. Without MDPs, or with
/// M1 = 0, the one valid set is the empty one.
class ValidMdpSets {
public:
    ValidMdpSets(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores);

    /// The next set; none once they are used up, and from then on.
    std::optional<MdpSet> next();

private:
    std::optional<std::vector<std::size_t>> successor(const std::vector<std::size_t>& current) const;

    std::optional<Quotas> quotas_;
    /// The next set, as ascending MDP indices (index i is BSN i + 1).
    std::optional<std::vector<std::size_t>> current_;
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets

/*
 * Enumerates and counts the choices of MDPs whose left-out members have exactly the Limbo scores.
 * The score lists are first reduced to a class per MDP and a quota per class, and both the
 * closed-form count and the enumeration work from that reduction alone. The enumeration keeps one
 * prepared set: the constructor builds the smallest, and next() hands it out after computing the
 * one that follows. A Limbo score that cannot be matched leaves no quotas, which gives a count of
 * 0 and an enumeration that ends at once.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/mdp_sets.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets {

std::optional<std::vector<std::size_t>> Quotas::smallest_completion(std::span<const std::size_t> classes,
                                                                     std::vector<std::uint64_t> quotas,
                                                                     std::size_t start) {
    std::vector<std::size_t> taken;
    for (std::size_t index = start; index < classes.size(); ++index) {
        // The quotas were passed by value, so counting them down here leaves the caller's numbers
        // intact.
        std::uint64_t& quota = quotas[classes[index]];
        if (quota == 0) continue;
        --quota;
        taken.push_back(index);
    }
    // A quota still open means too few MDPs of that class lie from `start` on, so this prefix has
    // no completion.
    if (std::any_of(quotas.begin(), quotas.end(), [](std::uint64_t quota) { return quota != 0; })) return std::nullopt;
    return taken;
}

std::optional<Quotas> quotas(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores) {
    // Points are kept in lowest terms, so equal values are equal fields.
    std::vector<Points> scores;
    Quotas result;
    result.classes.reserve(mdp_scores.size());
    for (const Points& score : mdp_scores) {
        const auto found = std::find(scores.begin(), scores.end(), score);
        const std::size_t of = static_cast<std::size_t>(found - scores.begin());
        if (found == scores.end()) {
            scores.push_back(score);
            result.quotas.push_back(0);
        }
        result.classes.push_back(of);
        // The quota first counts the class size; the Limbo loop then subtracts. MDP scores 3, 3, 2
        // with Limbo score 3 give classes 0, 0, 1 and quotas 1, 1.
        ++result.quotas[of];
    }
    for (const Points& score : limbo_scores) {
        const auto found = std::find(scores.begin(), scores.end(), score);
        if (found == scores.end()) return std::nullopt;
        std::uint64_t& quota = result.quotas[static_cast<std::size_t>(found - scores.begin())];
        if (quota == 0) return std::nullopt;
        --quota;
    }
    return result;
}

Count valid_mdp_set_count(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores) {
    const std::optional<Quotas> of = quotas(mdp_scores, limbo_scores);
    if (!of) return 0;
    std::vector<std::uint64_t> sizes(of->quotas.size(), 0);
    // The quotas are already reduced by Limbo, so the class sizes are counted again. For classes
    // 0, 0, 1 and quotas 1, 1 the product is C(2,1) * C(1,1) = 2.
    for (std::size_t of_class : of->classes) ++sizes[of_class];
    Count count = 1;
    for (std::size_t c = 0; c < sizes.size(); ++c) count *= count::binomial(sizes[c], of->quotas[c]);
    return count;
}

ValidMdpSets::ValidMdpSets(std::span<const Points> mdp_scores, std::span<const Points> limbo_scores)
    : quotas_(quotas(mdp_scores, limbo_scores)) {
    if (quotas_) current_ = Quotas::smallest_completion(quotas_->classes, quotas_->quotas, 0);
}

// Needs quotas_ to be present, which holds because next() calls it only with a current set. With
// classes 0, 0, 1 and quotas 1, 1, the set {0, 2} cannot move its second index, so the first moves
// to 1 and the completion adds 2, giving {1, 2}. An empty set has no index to move and so has no
// successor.
std::optional<std::vector<std::size_t>> ValidMdpSets::successor(const std::vector<std::size_t>& current) const {
    const std::vector<std::size_t>& classes = quotas_->classes;
    // Keep the first c - 1 indices, move the c-th to a later MDP whose class still has quota,
    // and complete greedily after it; the longest prefix that allows it gives the successor.
    for (std::size_t c = current.size(); c >= 1; --c) {
        std::vector<std::uint64_t> remaining = quotas_->quotas;
        for (std::size_t place = 0; place + 1 < c; ++place) --remaining[classes[current[place]]];
        for (std::size_t index = current[c - 1] + 1; index < classes.size(); ++index) {
            if (remaining[classes[index]] == 0) continue;
            std::vector<std::uint64_t> left = remaining;
            --left[classes[index]];
            auto completion = Quotas::smallest_completion(classes, std::move(left), index + 1);
            if (!completion) continue;
            std::vector<std::size_t> next(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(c - 1));
            next.push_back(index);
            next.insert(next.end(), completion->begin(), completion->end());
            return next;
        }
    }
    return std::nullopt;
}

std::optional<MdpSet> ValidMdpSets::next() {
    if (!current_) return std::nullopt;
    std::vector<std::size_t> indices = std::move(*current_);
    // The successor replaces the moved-from value at once, so current_ is either the next set or
    // none.
    current_ = successor(indices);

    std::vector<candidates::bsn::Bsn> bsns;
    bsns.reserve(indices.size());
    for (std::size_t index : indices) bsns.push_back(index + 1);
    auto set = MdpSet::make(std::move(bsns));
    if (!set.ok()) throw Defect("distinct indices");
    return std::move(set).value();
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::mdp_sets

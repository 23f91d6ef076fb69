/*
 * Builds brackets from a bare shape for the candidate tests and translates between BSNs and
 * participant identifiers. The ShapedBracket constructor fills a bracket and matching parameters,
 * preparation() hands both to the code under test, and pairs() and unpaired() read a candidate
 * back in BSNs. Random shapes, throwing builders and failure-message printers complete the kit.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::testing_support {

using systems::swiss::fide_dutch::candidates::candidate::Candidate;
using systems::swiss::fide_dutch::candidates::position::Exchange;
using systems::swiss::fide_dutch::candidates::position::MdpSet;
using systems::swiss::fide_dutch::candidates::position::SequencePosition;
using systems::swiss::fide_dutch::candidates::prepare::CandidatePreparation;

// The one player below the bracket takes the next number after its own players, so he cannot
// collide with any of them.
ShapedBracket::ShapedBracket(const BracketShape& shape)
    : bracket{{}, {}, {participant(shape.players + 1)}, pts(3), 2} {
    const std::size_t m0 = shape.mdp_scores.size();
    // BSNs are handed out in ascending order, so the first M0 land in moved_down and the rest in
    // residents: with 8 players and 2 MDP scores, 1 and 2 move down and 3 to 8 reside. The shape
    // must not list more MDP scores than players.
    for (std::size_t bsn = 1; bsn <= shape.players; ++bsn)
        (bsn <= m0 ? bracket.moved_down : bracket.residents).push_back(participant(bsn));
    parameters.mdp_scores = shape.mdp_scores;
    parameters.limbo_scores = shape.limbo_scores;
    parameters.m0 = m0;
    parameters.max_pairs = shape.max_pairs;
    parameters.m1 = shape.m1;
    parameters.players = shape.players;
    // The score has to equal the bracket's, since preparation refuses parameters whose score
    // differs.
    parameters.score = bracket.score;
}

CandidatePreparation ShapedBracket::preparation() const {
    auto made = CandidatePreparation::make(bracket, parameters);
    if (!made.ok()) throw Defect("bad bracket in a fixture: " + made.error().message());
    return std::move(made).value();
}

// BSN 1 becomes 703 and BSN 8 becomes 724. Identifiers rise with the BSN but never equal it, so a
// mix-up of the two shows.
domain::ids::ParticipantId ShapedBracket::participant(std::size_t bsn) {
    return domain::ids::ParticipantId::make(700 + 3 * bsn).value();
}

std::size_t ShapedBracket::bsn(domain::ids::ParticipantId participant) const {
    const std::uint64_t id = participant.value();
    // The lower bound also keeps the unsigned subtraction from wrapping; 700 itself would be BSN 0
    // and is refused. 705 leaves a remainder of 2 and is refused as well.
    if (id < 703 || (id - 700) % 3 != 0) throw Defect("a participant of a shaped bracket");
    return (id - 700) / 3;
}

BsnPairs ShapedBracket::pairs(const Candidate& candidate) const {
    BsnPairs pairs;
    for (const auto& [first, second] : candidate.pairs) pairs.emplace_back(bsn(first), bsn(second));
    return pairs;
}

std::vector<std::size_t> ShapedBracket::unpaired(const Candidate& candidate) const {
    std::vector<std::size_t> bsns;
    for (const auto& player : candidate.unpaired) bsns.push_back(bsn(player));
    return bsns;
}

BracketShape random_shape(std::mt19937_64& random) {
    // Both bounds are inclusive, and low must not exceed high.
    auto uniform = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    BracketShape shape{uniform(0, 10), 0};
    const std::uint64_t m0 = uniform(0, std::min<std::uint64_t>(shape.players, 4));
    const std::uint64_t residents = shape.players - m0;
    shape.m1 = uniform(0, std::min(m0, residents));
    // Each MDP pair uses one resident and each further pair two. With 6 residents and M1 1,
    // MaxPairs lies between 1 and 1 + 5 / 2 = 3. M1 was capped by the residents, so the
    // subtraction cannot wrap.
    shape.max_pairs = shape.m1 + uniform(0, (residents - shape.m1) / 2);
    const domain::points::Points scores[] = {pts(3), pts(5, 2), pts(2)};
    for (std::uint64_t i = 0; i < m0; ++i) shape.mdp_scores.push_back(scores[uniform(0, 2)]);
    std::vector<domain::points::Points> limbo = shape.mdp_scores;
    std::shuffle(limbo.begin(), limbo.end(), random);
    // Limbo holds the M0 - M1 MDPs that are not paired, so the shuffled copy of the scores is cut
    // to that length.
    limbo.erase(limbo.begin() + static_cast<std::ptrdiff_t>(m0 - shape.m1), limbo.end());
    // About one non-empty Limbo in ten gets the score 1, which is none of the three values drawn
    // for MDPs.
    if (!limbo.empty() && uniform(0, 9) == 0) limbo.front() = pts(1);
    shape.limbo_scores = limbo;
    return shape;
}

Exchange exchange(std::vector<std::size_t> from_s1, std::vector<std::size_t> from_s2) {
    auto made = Exchange::make(std::move(from_s1), std::move(from_s2));
    if (!made.ok()) throw Defect("bad exchange in a fixture: " + made.error().message());
    return std::move(made).value();
}

MdpSet mdp_set(std::vector<std::size_t> bsns) {
    auto made = MdpSet::make(std::move(bsns));
    if (!made.ok()) throw Defect("bad MDP set in a fixture: " + made.error().message());
    return std::move(made).value();
}

SequencePosition position(std::vector<std::size_t> set, std::vector<std::size_t> mdp_transposition, Exchange moved,
                          std::vector<std::size_t> transposition) {
    return SequencePosition{mdp_set(std::move(set)), std::move(mdp_transposition), std::move(moved),
                            std::move(transposition)};
}

}  // namespace quorvane_core::testing_support

namespace quorvane_core::systems::swiss::fide_dutch::candidates::position {

// GoogleTest finds PrintTo through the argument's namespace, so both printers must live beside the
// types they print.
void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << (exchange.empty() ? std::string("-")
                              : fmt::format("{}<->{}", fmt::join(exchange.from_s1(), ","),
                                            fmt::join(exchange.from_s2(), ",")));
}

void PrintTo(const SequencePosition& position, std::ostream* out) {
    *out << fmt::format("mdp set {} / mdp transposition {} / exchange ", fmt::join(position.mdp_set.bsns(), ","),
                        fmt::join(position.mdp_transposition, ","));
    PrintTo(position.exchange, out);
    *out << fmt::format(" / transposition {}", fmt::join(position.transposition, ","));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::position

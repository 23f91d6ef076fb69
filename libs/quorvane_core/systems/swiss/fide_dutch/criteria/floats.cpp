#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/evaluation/kind.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats {

std::optional<Direction> float_in(const facts::floats::FloatHistory& history, Back back) {
    const std::uint32_t round = history.round.value();
    const std::uint32_t steps = static_cast<std::uint32_t>(back);
    // The round looked at is round - steps, history element round - steps - 1.
    if (round <= steps) return std::nullopt;
    const std::size_t element = round - steps - 1;
    if (element >= history.rounds.size()) return std::nullopt;
    struct Direct {
        std::optional<Direction> operator()(const facts::floats::Float& f) const {
            return f.upward ? Direction::Up : Direction::Down;
        }
        std::optional<Direction> operator()(const facts::floats::PairingAllocatedBye&) const { return Direction::Down; }
        std::optional<Direction> operator()(const facts::floats::ScoredWithoutPlaying&) const { return Direction::Down; }
        std::optional<Direction> operator()(const facts::floats::NoFloat&) const { return std::nullopt; }
    };
    return std::visit(Direct{}, history.rounds[element]);
}

Result<Points, DutchError> difference(Points minuend, Points subtrahend, ParticipantId mdp) {
    auto result = minuend.checked_sub(subtrahend);
    if (!result.ok()) return fail(common::error::ScoreOverflow{mdp});
    return std::move(result).value();
}

namespace {

// Every player a candidate names is a player of the bracket, so the round facts know him.
constexpr const char* kHasFacts = "every player of the bracket has facts";

using evaluation::measure::PointsVector;
using facts::PlayerFacts;
using facts::floats::FloatHistory;
using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;

bool floated(const RoundFacts& facts, ParticipantId participant, Back back, Direction direction) {
    return float_in(facts.at(participant, kHasFacts).floats, back) == direction;
}

/// C14, C16: downfloating residents who floated down in the round looked at.
CriterionMeasure resident_downfloats(const RoundFacts& facts, const FloatMembership& membership, Back back) {
    std::uint64_t count = 0;
    for (ParticipantId resident : membership.downfloating_residents)
        if (floated(facts, resident, back, Direction::Down)) ++count;
    return CriterionMeasure::count(count);
}

/// C15, C17: residents paired with an MDP who floated up in the round looked at.
CriterionMeasure resident_upfloats(const RoundFacts& facts, const FloatMembership& membership, Back back) {
    std::uint64_t count = 0;
    for (const auto& [resident, mdp] : membership.mdp_opponents)
        if (floated(facts, resident, back, Direction::Up)) ++count;
    return CriterionMeasure::count(count);
}

/// C18, C20: for every MDP who floated down in the round looked at, his score minus his
/// partner's; one left unpaired is measured against the bracket's score less one point.
Result<CriterionMeasure, DutchError> mdp_differences(const RoundFacts& facts, const Bracket& bracket,
                                                     const FloatMembership& membership, Back back) {
    std::vector<Points> differences;
    for (const auto& [mdp, partner] : membership.mdp_partners) {
        const PlayerFacts& player = facts.at(mdp, kHasFacts);
        if (float_in(player.floats, back) != Direction::Down) continue;
        Points against = partner ? facts.at(*partner, kHasFacts).score
                                 : TRY(difference(bracket.score, Points::integer(1), mdp));
        differences.push_back(TRY(difference(player.score, against, mdp)));
    }
    return vector(differences);
}

/// C19, C21: for every resident paired with an MDP who floated up in the round looked at, the
/// MDP's score minus the resident's.
Result<CriterionMeasure, DutchError> opponent_differences(const RoundFacts& facts, const FloatMembership& membership,
                                                          Back back) {
    std::vector<Points> differences;
    for (const auto& [resident, mdp] : membership.mdp_opponents) {
        const PlayerFacts& player = facts.at(resident, kHasFacts);
        if (float_in(player.floats, back) != Direction::Up) continue;
        differences.push_back(TRY(difference(facts.at(mdp, kHasFacts).score, player.score, mdp)));
    }
    return vector(differences);
}

}  // namespace

Result<FloatMembership, DutchError> FloatMembership::of(const Bracket& bracket, const Pairs& pairs) {
    const std::vector<ParticipantId> downfloaters = TRY(bracket.downfloaters(pairs));

    // The checks above leave every player in at most one pair; emplace keeps the first anyway.
    std::map<ParticipantId, ParticipantId> partner;
    for (const auto& [first, second] : pairs) {
        partner.emplace(first, second);
        partner.emplace(second, first);
    }
    const std::set<ParticipantId> mdps(bracket.moved_down.begin(), bracket.moved_down.end());

    FloatMembership membership;
    for (ParticipantId player : downfloaters)
        if (!mdps.contains(player)) membership.downfloating_residents.push_back(player);
    for (ParticipantId resident : bracket.residents) {
        const auto found = partner.find(resident);
        if (found != partner.end() && mdps.contains(found->second))
            membership.mdp_opponents.emplace_back(resident, found->second);
    }
    for (ParticipantId mdp : bracket.moved_down) {
        const auto found = partner.find(mdp);
        membership.mdp_partners.emplace_back(mdp, found == partner.end() ? std::nullopt
                                                                         : std::optional<ParticipantId>(found->second));
    }
    return membership;
}

Result<FloatEvaluation, DutchError> FloatCriteria::evaluate(const Pairs& pairs) const {
    const FloatMembership membership = TRY(FloatMembership::of(bracket, pairs));
    // One statement per fallible measure, in criterion order: the first overflow met is that of
    // the earliest criterion, and leaving early from inside a braced list would not release
    // the measures already built in it.
    CriterionMeasure c18 = TRY(mdp_differences(facts, bracket, membership, Back::Previous));
    CriterionMeasure c19 = TRY(opponent_differences(facts, membership, Back::Previous));
    CriterionMeasure c20 = TRY(mdp_differences(facts, bracket, membership, Back::TwoBefore));
    CriterionMeasure c21 = TRY(opponent_differences(facts, membership, Back::TwoBefore));
    return FloatEvaluation{{
        resident_downfloats(facts, membership, Back::Previous),
        resident_upfloats(facts, membership, Back::Previous),
        resident_downfloats(facts, membership, Back::TwoBefore),
        resident_upfloats(facts, membership, Back::TwoBefore),
        std::move(c18),
        std::move(c19),
        std::move(c20),
        std::move(c21),
    }};
}

FloatCriterion float_criterion(std::size_t k) {
    if (k >= kFloatCriteria) throw Defect("a float criterion index is 0 to 7");
    return static_cast<FloatCriterion>(k);
}

Result<CriterionMeasure, DutchError> FloatCriteria::ideal(std::size_t index) const {
    const auto mdp_differences = [&](Back back) -> Result<CriterionMeasure, DutchError> {
        // At best every MDP that floated down then meets a resident of the bracket's score.
        std::vector<Points> differences;
        for (ParticipantId mdp : bracket.moved_down) {
            const PlayerFacts& player = facts.at(mdp, kHasFacts);
            if (float_in(player.floats, back) != Direction::Down) continue;
            differences.push_back(TRY(difference(player.score, bracket.score, mdp)));
        }
        return vector(differences);
    };
    switch (float_criterion(index)) {
        case FloatCriterion::C14:
        case FloatCriterion::C15:
        case FloatCriterion::C16:
        case FloatCriterion::C17: return CriterionMeasure::count(0);
        case FloatCriterion::C18: return mdp_differences(Back::Previous);
        case FloatCriterion::C20: return mdp_differences(Back::TwoBefore);
        case FloatCriterion::C19:
        case FloatCriterion::C21: return vector({});
    }
    unreachable("a float criterion is one of C14 to C21");
}

CriterionMeasure vector(std::span<const Points> values) {
    return CriterionMeasure::vector(PointsVector::make(evaluation::kind::VectorOrder::SortedDescending, values));
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::floats

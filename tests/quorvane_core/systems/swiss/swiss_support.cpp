/*
 * Turns short tables of boards, points and participant numbers into the inputs of a Swiss pairing.
 * Rounds go into a tournament builder, derived turns the builder into the state before a round,
 * and eligible and round_facts start from that state. Builders and rounds are consumed step by
 * step, so each chained call moves the old value and assigns the new one back.
 */
#include "quorvane_core/systems/swiss/swiss_support.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvane_core::testing_support {

systems::swiss::common::parameters::ScoringPoints swiss_scoring() { return {pts(1), pts(1, 2), pts(0)}; }

ChessRound games(std::uint32_t number, const std::vector<Board>& boards,
                 std::vector<domain::participation::ParticipationRecord> records) {
    ChessRound record = round(number);
    // Widened to 64 bits before the multiplication. The counter is raised before each use, so
    // round 2 numbers its boards 201, 202 and so on; from the 101st board on, the numbers would
    // run into those of round 3, which start at 301.
    std::uint64_t next = std::uint64_t{number} * 100;
    for (const Board& b : boards) record = std::move(record).encounter(played(++next, b.white, b.black, b.result));
    for (auto& participation : records) record = std::move(record).participation(std::move(participation));
    return record;
}

domain::participation::ParticipationRecord pairing_bye(std::uint64_t participant, domain::points::Points points) {
    return record(participant, domain::participation::ParticipationKind::pairing_allocated_bye(), points);
}

ChessState derived(ChessBuilder builder, std::uint32_t round) {
    auto snapshot = std::move(builder).build();
    if (!snapshot.ok()) throw std::runtime_error("fixture snapshot refused: " + snapshot.error().display());
    auto state = state::derive::derive(snapshot.value(), rnd(round));
    if (!state.ok()) throw std::runtime_error("fixture derivation refused: " + state.error().display());
    return std::move(state).value();
}

ChessState scored(const std::vector<domain::points::Points>& scores, std::uint32_t round_to_pair) {
    // When round 1 is to be paired, only the number of scores counts, as no earlier round can hold
    // the points. For the scores 1 and 1/2 before round 3, round 1 gives participants 1 and 2 byes
    // of 1 and 1/2, and round 2 is added empty.
    ChessBuilder tournament = builder().participants(enrolments(scores.size()));
    if (round_to_pair > 1) {
        ChessRound first = round(1);
        for (std::size_t i = 0; i < scores.size(); ++i)
            first = std::move(first).participation(
                record(i + 1, domain::participation::ParticipationKind::requested_bye(), scores[i]));
        tournament = std::move(tournament).round(std::move(first));
        for (std::uint32_t r = 2; r < round_to_pair; ++r) tournament = std::move(tournament).round(round(r));
    }
    return derived(std::move(tournament), round_to_pair);
}

systems::swiss::common::eligibility::RoundEligibility eligible(const ChessState& state,
                                                               const std::set<std::uint64_t>& absent) {
    std::set<domain::ids::ParticipantId> ids;
    for (std::uint64_t id : absent) ids.insert(pid(id));
    auto eligibility = systems::swiss::common::eligibility::RoundEligibility::of(state, ids);
    if (!eligibility.ok()) throw std::runtime_error("fixture eligibility refused: " + eligibility.error().message());
    return std::move(eligibility).value();
}

systems::swiss::fide_dutch::facts::RoundFacts round_facts(
    const ChessState& state, std::uint32_t number_of_rounds,
    const systems::swiss::common::parameters::ScoringPoints& scoring) {
    // Nobody is announced absent here, so eligibility rests on the state alone.
    auto facts = systems::swiss::fide_dutch::facts::RoundFacts::derive(state, eligible(state), scoring, number_of_rounds);
    if (!facts.ok()) throw std::runtime_error("fixture facts refused: " + facts.error().message());
    return std::move(facts).value();
}

std::vector<domain::ids::ParticipantId> pids(const std::vector<std::uint64_t>& ids) {
    std::vector<domain::ids::ParticipantId> result;
    result.reserve(ids.size());
    for (std::uint64_t id : ids) result.push_back(pid(id));
    return result;
}

}  // namespace quorvane_core::testing_support

/*
 * Turns plain numbers into the domain values that the tests work with. Small wrappers make
 * identifiers, round numbers and points, and the helpers for enrolments, games and participation
 * records combine them; played and scheduled games both start from board. Results that can fail
 * are unwrapped at once with value(), so callers must pass numbers that the domain types accept.
 */
#include "quorvane_core/state/snapshot_support.hpp"

#include "quorvane_core/chess/snapshot.hpp"

namespace quorvane_core::testing_support {

domain::ids::ParticipantId pid(std::uint64_t n) { return domain::ids::ParticipantId::make(n).value(); }
domain::ids::EncounterId eid(std::uint64_t n) { return domain::ids::EncounterId::make(n).value(); }
domain::round::RoundNumber rnd(std::uint32_t n) { return domain::round::RoundNumber::make(n).value(); }
domain::points::Points pts(std::int64_t numerator, std::uint64_t denominator) {
    return domain::points::Points::make(numerator, denominator).value();
}

rules::ruleset::RulesetId fide_dutch() { return rules::ruleset::RulesetId("fide:dutch:2026-02-01"); }

chess::result::ChessScoring scoring() { return {pts(1), pts(1, 2), pts(0), pts(0)}; }

state::snapshot::Enrolment enrolment(std::uint64_t participant, std::uint32_t pairing_number, std::uint32_t entry,
                                     std::optional<std::uint32_t> withdrawal) {
    // Only a given withdrawal is turned into a round number; nullopt is passed on, and the
    // enrolment then has no withdrawal.
    std::optional<domain::round::RoundNumber> withdrawal_round;
    if (withdrawal) withdrawal_round = rnd(*withdrawal);
    return {pid(participant), domain::ids::PairingNumber::make(pairing_number).value(), rnd(entry), withdrawal_round};
}

std::vector<state::snapshot::Enrolment> enrolments(std::uint64_t n) {
    std::vector<state::snapshot::Enrolment> all;
    // With n = 3 this gives the participant and pairing number pairs (1, 1), (2, 2) and (3, 3);
    // with n = 0 the loop does not run and the list is empty.
    for (std::uint64_t p = 1; p <= n; ++p) all.push_back(enrolment(p, static_cast<std::uint32_t>(p)));
    return all;
}

ChessBuilder builder() {
    return ChessBuilder::make(domain::ids::TournamentId::make(1).value(), fide_dutch(), chess::snapshot::chess_layout());
}

// The provenance is fixed to Generated, so a test that needs a manual round calls ChessRound::make
// itself.
ChessRound round(std::uint32_t number) { return ChessRound::make(rnd(number), state::snapshot::Provenance::Generated); }

chess::result::ChessPairing board(std::uint64_t encounter, std::uint64_t white, std::uint64_t black) {
    return {eid(encounter), pid(white), pid(black)};
}

ChessEncounter played(std::uint64_t encounter, std::uint64_t white, std::uint64_t black,
                      chess::result::PlayedResult result) {
    return board(encounter, white, black).played(result, scoring()).value();
}

ChessEncounter scheduled(std::uint64_t encounter, std::uint64_t white, std::uint64_t black) {
    return board(encounter, white, black).scheduled().value();
}

domain::participation::ParticipationRecord record(std::uint64_t participant, domain::participation::ParticipationKind kind,
                                                  domain::points::Points points) {
    return {pid(participant), std::move(kind), points};
}

}  // namespace quorvane_core::testing_support

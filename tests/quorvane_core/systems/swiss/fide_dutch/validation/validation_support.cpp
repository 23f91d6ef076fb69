/*
 * Builds tournament snapshots for tests, has the engine pair their next round, and converts
 * between pairings, proposals and plain lists of seats. A typical path takes a snapshot from
 * first_round or second_round through engine_pairing to proposal_of, and seats_of then reduces the
 * proposal to participant numbers that a test can rearrange and hand back to proposal. A snapshot
 * that is refused or a round that cannot be paired throws std::runtime_error, so a broken fixture
 * stops the test instead of passing it an error value.
 */
#include "quorvane_core/systems/swiss/fide_dutch/validation/validation_support.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"

namespace quorvane_core::testing_support {

using chess::result::PlayedResult;
using domain::participation::ParticipationKind;

ChessSnapshot snapshot_of(ChessBuilder builder, const SwissSettings& settings) {
    auto snapshot = std::move(builder).configuration(swiss_configuration(settings)).build();
    if (!snapshot.ok()) throw std::runtime_error("fixture snapshot refused: " + snapshot.error().display());
    return std::move(snapshot).value();
}

ChessSnapshot first_round(std::uint64_t players, const SwissSettings& settings) {
    return snapshot_of(builder().participants(enrolments(players)), settings);
}

// White wins every game of round 1, so 1, 3, 5 and 7 finish it as winners and 2, 4, 6 and 8 as
// losers.
ChessSnapshot second_round(const SwissSettings& settings) {
    constexpr PlayedResult W = PlayedResult::WhiteWins;
    return snapshot_of(builder().participants(enrolments(8)).round(games(1, {{1, 2, W}, {3, 4, W}, {5, 6, W}, {7, 8, W}})),
                       settings);
}

RoundPairing engine_pairing(const ChessSnapshot& snapshot, const std::set<std::uint64_t>& absent) {
    systems::swiss::fide_dutch::round::pair_round::FideDutchSystem system{kEngineSelector, {}};
    for (std::uint64_t participant : absent) system.absent.insert(pid(participant));
    // Without a configured initial colour the round decides it, as the application lets it.
    auto policy = dutch_policy(diagnostics::trace::level::TraceLevel::Off);
    policy.missing_parameters = procedures::policy::MissingParametersPolicy::ImplementationSelect;
    auto scheduled = schedule(system, snapshot, policy, procedures::scheduling::DiagnosticsRequest::None);
    if (!scheduled.ok()) throw std::runtime_error("fixture round not scheduled: " + scheduled.error().message());
    const auto& rounds = scheduled.value().rounds;
    // Exactly one round must come back, and it must hold a pairing, because the return below
    // dereferences it unconditionally.
    if (rounds.size() != 1 || !rounds.front().pairing) throw std::runtime_error("fixture round not paired");
    return *rounds.front().pairing;
}

ChessProposal proposal(std::uint32_t round, const std::vector<Seats>& boards,
                       std::vector<domain::participation::ParticipationRecord> records) {
    ChessProposal proposed{{}, std::move(records), rnd(round)};
    // Encounter ids start at the round times 100 plus 1: round 2 gives 201, 202 and so on. From
    // the 101st board they would run into the next round's ids. Widening before the multiplication
    // keeps it out of 32-bit arithmetic.
    std::uint64_t encounter = std::uint64_t{round} * 100;
    for (const Seats& board : boards)
        proposed.encounters.push_back({eid(++encounter), {{Colour::White, pid(board.white)}, {Colour::Black, pid(board.black)}}});
    return proposed;
}

// The absent set is not checked against the pairing, so pass the one given to engine_pairing.
ChessProposal proposal_of(const RoundPairing& pairing, const std::set<std::uint64_t>& absent) {
    std::vector<Seats> boards;
    for (const auto& board : pairing.boards) boards.push_back({board.white.value(), board.black.value()});
    std::vector<domain::participation::ParticipationRecord> records;
    if (pairing.bye)
        records.push_back(record(pairing.bye->participant.value(), ParticipationKind::pairing_allocated_bye(),
                                 pairing.bye->points));
    const ParticipationKind absence = ParticipationKind::absence();
    for (std::uint64_t participant : absent) records.push_back(record(participant, absence));
    return proposal(pairing.round.value(), boards, std::move(records));
}

std::vector<Seats> seats_of(const ChessProposal& proposal) {
    std::vector<Seats> boards;
    for (const auto& encounter : proposal.encounters) {
        Seats seats{0, 0};
        // The role decides the side, not the order of the seats; a side without a seat stays 0.
        for (const auto& seat : encounter.seats) (seat.role == Colour::White ? seats.white : seats.black) = seat.participant.value();
        boards.push_back(seats);
    }
    return boards;
}

}  // namespace quorvane_core::testing_support

/*
 * Plays a simulated tournament forward round by round, with the service choosing the pairings and
 * the simulator supplying plans and results. The simulation is the only state carried between
 * rounds: for each one its snapshot is rebuilt as a fresh service tournament, paired, and the
 * pairing translated back and recorded. Pairing numbers may differ between the two sides because
 * late entrants are renumbered, so boards are matched through participant ids.
 */
#include "next_round/field.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace bench::next_round {

namespace {

using quorvane_application::tournament::Snapshot;
using quorvane_application::tournament::Tournament;
using quorvane_core::cant_fail;
using quorvane_core::Defect;
using quorvane_core::rules::config::parameter::ValueSource;
using quorvane_core::state::snapshot::Enrolment;
namespace attendance = quorvane_application::commands::attendance;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

quorvane_core::domain::round::RoundNumber round_number(std::uint32_t round) {
    return cant_fail(quorvane_core::domain::round::RoundNumber::make(round), "rounds count from 1");
}

/// The enrolments numbered as the service numbers late entries, after every player of the first
/// round (in the simulator's order otherwise). A TRF file has no entry round: it lists a late
/// entrant as a player absent from the rounds before his entry, so it keeps the numbers of a
/// round only when nobody of a lower number enters later.
std::vector<Enrolment> late_entries_last(std::vector<Enrolment> enrolments) {
    // Sorting pointers leaves the enrolments in their original sequence and changes only their
    // numbers. The pointers stay valid because the vector does not grow while they are in use.
    std::vector<Enrolment*> order;
    for (auto& enrolment : enrolments) order.push_back(&enrolment);
    // False sorts before true, so entrants of round 1 come first, each group by its old number. If
    // number 2 of three players enters in round 3, the order is 1, 3, 2: old 3 becomes 2 and old 2
    // becomes 3.
    std::ranges::stable_sort(order, {}, [](const auto* enrolment) {
        return std::pair(enrolment->entry_round.value() > 1, enrolment->pairing_number.value());
    });
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at]->pairing_number =
            cant_fail(quorvane_core::domain::ids::PairingNumber::make(static_cast<std::uint32_t>(at + 1)),
                      "pairing numbers count from 1");
    return enrolments;
}

}  // namespace

Tournament service_tournament(const simulator::Tournament& simulated, const simulator::RoundPlan& plan) {
    const Snapshot snapshot = simulated.snapshot().value();
    quorvane_core::rules::config::configuration::TournamentConfiguration configuration;
    for (const auto& [key, configured] : simulated.configuration().values()) {
        // Only the source of the initial colour is replaced; its value and every other entry are
        // carried over as they were.
        const ValueSource source = key.first == parameters::kInitialColour ? ValueSource::ExternallySupplied
                                                                           : configured.source;
        configuration.insert(key.first, key.second, configured.value, source).value();
    }
    auto builder = quorvane_core::state::snapshot::SnapshotBuilder<quorvane_core::chess::colour::ChessColour>::make(
                       snapshot.tournament(), snapshot.ruleset(), snapshot.layout())
                       .configuration(std::move(configuration))
                       .participants(late_entries_last(snapshot.enrolments()));
    for (const auto& round : snapshot.rounds()) builder = std::move(builder).round(round);
    auto made = Tournament::import(std::move(builder).build().value(), {},
                                   quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw Defect("the simulated tournament was refused: " + made.error().message());
    Tournament tournament = std::move(made).value();
    const auto round = round_number(plan.round);
    // Announcements come after the import because they act on the finished tournament, and they
    // apply to the planned round alone.
    for (const auto& player : plan.absences) attendance::announce_absence(tournament, player, round).value();
    for (const auto& player : plan.requested_byes)
        attendance::request_bye(tournament, player, round, attendance::ByeValue::Half).value();
    return tournament;
}

// The tournament must be the one the round was paired from, since the ranks on its boards are that
// tournament's pairing numbers. A rank nobody holds throws a Defect.
simulator::RoundPairing simulated_round(const NextRound& round, const Tournament& tournament) {
    auto participant = [&](std::uint32_t rank) {
        for (const auto& enrolment : tournament.snapshot().enrolments())
            if (enrolment.pairing_number.value() == rank) return enrolment.participant;
        throw Defect(fmt::format("no participant numbered {}", rank));
    };
    simulator::RoundPairing pairing{{}, std::nullopt, round_number(round.round), std::nullopt};
    // Boards are numbered from 1 in the order the service returned them.
    for (std::size_t board = 0; board < round.boards.size(); ++board)
        pairing.boards.push_back({participant(round.boards[board].white), participant(round.boards[board].black),
                                  static_cast<std::uint32_t>(board + 1), {}});
    // The bye is worth what the tournament's own configuration gives; without one the field stays
    // empty.
    if (round.bye)
        pairing.bye = {participant(*round.bye), tournament.points_parameter(parameters::kPabPoints).value()};
    return pairing;
}

quorvane_core::Result<Tournament, Failure> before_round(const simulator::TournamentSpec& spec, std::uint32_t round) {
    // A round outside the tournament is a caller's mistake and throws, unlike a refused pairing,
    // which is returned.
    if (round < 1 || round > spec.rounds) throw Defect("a round of the tournament");
    simulator::Tournament simulation(spec);
    // For round 3 this plays rounds 1 and 2; for round 1 it does not run.
    for (std::uint32_t played = 1; played < round; ++played) {
        const simulator::RoundPlan plan = simulation.plan();
        const Tournament tournament = service_tournament(simulation, plan);
        const NextRound paired = TRY(pair_next_round(tournament));
        // The plan recorded is the one the service tournament was built from, so absences and byes
        // agree with the pairing.
        auto recorded = simulation.record(plan, simulated_round(paired, tournament));
        if (!recorded.ok()) throw Defect("the simulator records the service's round: " + recorded.error().message());
    }
    return service_tournament(simulation, simulation.plan());
}

}  // namespace bench::next_round

/*
 * Builds the tournaments, proposals and snapshots that tests start from, going through the
 * application's own operations so that the results obey its rules. Small makers turn plain numbers
 * into typed values, and the larger helpers combine them: field fills a setup and creates it,
 * while pair_by_hand makes a proposal and has it accepted. Refused application operations pass
 * through must, which throws, so a broken precondition stops a test where it arises. two_rounds
 * takes a separate path and builds a core snapshot directly, without a tournament.
 */
#include "quorvane_application/tournament_support.hpp"

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::testing_support {

namespace {

using quorvane_core::chess::result::ChessPairing;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using quorvane_core::state::snapshot::Enrolment;
using quorvane_core::state::snapshot::Provenance;
using quorvane_core::state::snapshot::SnapshotBuilder;
using tournament::ChessColour;
using tournament::RoundRecord;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

}  // namespace

// This and the three makers below unwrap the result of make without looking at it, so callers must
// pass values that make accepts.
types::Points points(std::int64_t numerator, std::uint64_t denominator) {
    return types::Points::make(numerator, denominator).value();
}
types::PlayerId player(std::uint64_t id) { return types::PlayerId::make(id).value(); }
types::Round round(std::uint32_t number) { return types::Round::make(number).value(); }
types::GameId game(std::uint64_t id) { return types::GameId::make(id).value(); }

// For a void result this is preferred to the template, being a non-template match. Throwing leaves
// the calling helper as well, whereas a fatal test assertion would return from one function only.
void must(quorvane_core::Result<void, errors::ApplicationError> result) {
    if (!result.ok()) throw quorvane_core::Defect("the test's operation was refused: " + result.error().message());
}

Tournament created(TournamentSetup setup) { return must(setup.create()); }

Tournament imported(const Snapshot& snapshot, std::vector<std::pair<types::PlayerId, types::PlayerDetails>> players) {
    return must(Tournament::import(snapshot, players, tournament::default_decision_policy()));
}

types::Player rated(std::string surname, std::optional<std::uint32_t> rating) {
    types::PlayerDetails details = types::PlayerDetails{}.with_surname(std::move(surname));
    details.international_rating = rating;
    // The empty second member leaves the pairing number open.
    return types::Player{std::move(details), std::nullopt};
}

Tournament field(std::uint64_t players, std::uint32_t rounds) {
    TournamentSetup setup;
    setup.number_of_rounds(rounds).initial_colour(ChessColour::White);
    // Ratings are all different, so rating alone settles the order. They stay above zero up to 240
    // players, where the last one gets 2400 - 2390 = 10.
    for (std::uint64_t index = 0; index < players; ++index)
        setup.players.push_back(rated(fmt::format("P{:02}", index + 1), static_cast<std::uint32_t>(2400 - 10 * index)));
    return created(std::move(setup));
}

services::pairing::ProposedRound proposal(const Tournament& tournament,
                                          const std::vector<std::pair<std::uint64_t, std::uint64_t>>& boards,
                                          std::optional<std::uint64_t> bye) {
    namespace pairing = services::pairing;
    types::Round next = tournament.next_round();
    // The absences and the digest are taken from the tournament at this moment, so a proposal
    // describes the state before any later change.
    pairing::Basis basis{commands::attendance::known_absences(tournament, next), {},
                         missing_results::digest_of(tournament.snapshot())};
    pairing::ProposedRound proposed{{}, std::move(basis), {}, std::nullopt, next};
    std::uint32_t board = 0;
    // Boards are numbered from 1 in the order given, with White first in each pair.
    for (const auto& [white, black] : boards) proposed.boards.push_back({++board, player(white), player(black)});
    // The bye's points come from the tournament's own configuration, so they follow whatever it
    // sets.
    if (bye) proposed.bye = pairing::ProposedBye{player(*bye), must(tournament.points_parameter(parameters::kPabPoints))};
    return proposed;
}

void pair_by_hand(Tournament& tournament, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& boards,
                  std::optional<std::uint64_t> bye) {
    // The proposal is complete before accept_round starts to change the tournament, and a refusal
    // throws.
    must(services::pairing::accept_round(tournament, proposal(tournament, boards, bye)));
}

ChessPairing board(std::uint64_t id, std::uint64_t white, std::uint64_t black) {
    return {game(id), player(white), player(black)};
}

TournamentConfiguration with_rounds(std::int64_t rounds) {
    TournamentConfiguration configuration;
    configuration
        .insert(parameters::kNumberOfRounds, ScopeKey::tournament(),
                ParameterValue::integer(rounds), ValueSource::TournamentDefined)
        .value();
    return configuration;
}

Snapshot two_rounds(TournamentConfiguration configuration, quorvane_core::rules::ruleset::RulesetId ruleset) {
    auto tpn = [](std::uint32_t number) { return types::Tpn::make(number).value(); };
    const ChessScoring scoring{points(1), points(1, 2), points(0), points(0)};
    // Identifier and pairing number differ for each participant, so confusing the two shows up in
    // a result. Participant 4 still plays games 2 and 4, as its withdrawal takes effect in round
    // 3.
    std::vector<Enrolment> enrolments = {
        {player(1), tpn(4), round(1), std::nullopt},
        {player(2), tpn(3), round(1), std::nullopt},
        {player(3), tpn(2), round(1), std::nullopt},
        {player(4), tpn(1), round(1), round(3)},
    };
    // Game identifiers run on across the rounds. Each participant changes colour between them:
    // participant 1 is White in game 1 and Black in game 4. Round 2 has no finished game, so
    // scores rest on round 1: 1 point for participant 1, 0 for 2, and a half each for 3 and 4.
    return SnapshotBuilder<ChessColour>::make(quorvane_core::domain::ids::TournamentId::make(1).value(), ruleset,
                                              quorvane_core::chess::snapshot::chess_layout())
        .configuration(std::move(configuration))
        .participants(std::move(enrolments))
        .round(RoundRecord::make(round(1), Provenance::Generated)
                   .encounter(board(1, 1, 2).played(PlayedResult::WhiteWins, scoring).value())
                   .encounter(board(2, 3, 4).played(PlayedResult::Draw, scoring).value()))
        .round(RoundRecord::make(round(2), Provenance::Generated)
                   .encounter(board(3, 2, 3).scheduled().value())
                   .encounter(board(4, 4, 1).adjourned().value()))
        .build()
        .value();
}

}  // namespace quorvane_application::testing_support

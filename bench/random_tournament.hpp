#pragma once

// The random rounds of `random_rounds` as a tournament of the service, the way the benchmarks of
// the standings and of the rating report time it: the number of rounds configured, every
// participant with an international rating drawn from 1400 to 2699 (seeded by the number of
// participants, so the figures stay comparable from run to run), and a tie-break sequence
// supplied with the tournament.

#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "random_rounds.hpp"

namespace bench {

/// The tournament of `participants` and `rounds`, ranked by `sequence`; `details` gives each
/// participant's details by identifier before the rating is drawn (none: no details but the
/// rating).
inline quorvane_application::tournament::Tournament random_tournament(
    std::uint64_t participants, std::uint32_t rounds, std::string_view sequence,
    const std::function<quorvane_application::types::PlayerDetails(std::uint64_t)>& details = {}) {
    using namespace quorvane_core;
    using quorvane_application::types::PlayerDetails;
    using Builder = state::snapshot::SnapshotBuilder<chess::colour::ChessColour>;
    RandomRounds facts = random_rounds(participants, rounds);
    std::mt19937_64 random(participants);
    std::vector<std::pair<quorvane_application::types::PlayerId, PlayerDetails>> players;
    for (const state::snapshot::Enrolment& enrolment : facts.enrolments) {
        PlayerDetails player = details ? details(enrolment.participant.value()) : PlayerDetails{};
        player.international_rating = static_cast<std::uint32_t>(1400 + random() % 1300);
        players.emplace_back(enrolment.participant, std::move(player));
    }
    rules::config::configuration::TournamentConfiguration configuration;
    configuration
        .insert(systems::swiss::common::parameters::kNumberOfRounds, rules::config::parameter::ScopeKey::tournament(),
                rules::config::parameter::ParameterValue::integer(rounds),
                rules::config::parameter::ValueSource::TournamentDefined)
        .value();
    Builder builder = Builder::make(domain::ids::TournamentId::make(1).value(),
                                    systems::swiss::fide_dutch::ruleset::kFideDutch, chess::snapshot::chess_layout())
                          .configuration(std::move(configuration))
                          .participants(std::move(facts.enrolments));
    for (auto& round : facts.rounds) builder = std::move(builder).round(std::move(round));
    return quorvane_application::tournament::Tournament::import_with_tie_breaks(
               std::move(builder).build().value(), players, quorvane_application::tournament::default_decision_policy(),
               quorvane_application::standings::descriptor::TieBreakSequence::parse(sequence).value())
        .value();
}

}  // namespace bench

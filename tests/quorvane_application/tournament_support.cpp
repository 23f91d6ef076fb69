#include "quorvane_application/tournament_support.hpp"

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

}  // namespace

types::Points points(std::int64_t numerator, std::uint64_t denominator) {
    return types::Points::make(numerator, denominator).value();
}
types::PlayerId player(std::uint64_t id) { return types::PlayerId::make(id).value(); }
types::Round round(std::uint32_t number) { return types::Round::make(number).value(); }
types::GameId game(std::uint64_t id) { return types::GameId::make(id).value(); }

ChessPairing board(std::uint64_t id, std::uint64_t white, std::uint64_t black) {
    return {game(id), player(white), player(black)};
}

TournamentConfiguration with_rounds(std::int64_t rounds) {
    TournamentConfiguration configuration;
    configuration
        .insert(quorvane_core::systems::swiss::common::parameters::kNumberOfRounds, ScopeKey::tournament(),
                ParameterValue::integer(rounds), ValueSource::TournamentDefined)
        .value();
    return configuration;
}

Snapshot two_rounds(TournamentConfiguration configuration, quorvane_core::rules::ruleset::RulesetId ruleset) {
    auto tpn = [](std::uint32_t number) { return types::Tpn::make(number).value(); };
    const ChessScoring scoring{points(1), points(1, 2), points(0), points(0)};
    std::vector<Enrolment> enrolments = {
        {player(1), tpn(4), round(1), std::nullopt},
        {player(2), tpn(3), round(1), std::nullopt},
        {player(3), tpn(2), round(1), std::nullopt},
        {player(4), tpn(1), round(1), round(3)},
    };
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

/*
 * Gathers one recorded round into a single value. The missing-results lookup comes first and
 * decides whether there is a round to read; only then are the snapshot and the games walked and
 * copied out.
 */
#include "quorvane_application/queries/result_facts.hpp"

namespace quorvane_application::queries::result_facts {

std::optional<RoundFacts> round_facts(const Tournament& tournament, Round round) {
    std::optional<MissingResultsRecord> record = missing_results::missing_results_record(tournament, round);
    if (!record) return std::nullopt;
    // Rounds count from 1 and the vector from 0, so round 3 is read at index 2. The return above
    // must stay ahead of this line: for round 0 the subtraction would wrap.
    const tournament::RoundRecord& recorded = tournament.snapshot().rounds()[round.value() - 1];
    RoundFacts facts{{}, {}, std::move(*record), round, recorded.provenance()};
    for (const tournament::Game& game : tournament.games(round)) {
        std::optional<BoardFact::Result> result;
        if (const auto* completed = std::get_if<tournament::GameState::Completed>(&game.state.value))
            result = BoardFact::Result{completed->white, completed->black};
        facts.boards.push_back({game.white, game.black, std::move(result)});
    }
    for (const auto& participation : recorded.participations())
        facts.participations.push_back({participation.kind, participation.participant, participation.points});
    return facts;
}

}  // namespace quorvane_application::queries::result_facts

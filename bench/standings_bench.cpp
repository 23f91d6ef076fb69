// Time to compute the standings after round 13 of a tournament with a six-kind tie-break
// sequence, for 100, 500 and 2,500 participants: gathering the facts from the tournament,
// building the view, every column and the ranking, as one request of the arbiter does. The
// sequence BH/C1, BH, SB, DE, WIN, ARO asks for direct encounter after three columns, when the
// groups are small; DE first asks for it on every score group of points alone. Both should grow
// about linearly with the number of participants (n log n at most).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "random_rounds.hpp"

namespace {

using namespace quorvane_core;
using quorvane_application::tournament::Tournament;
using Builder = state::snapshot::SnapshotBuilder<chess::colour::ChessColour>;

constexpr std::uint32_t kRounds = 13;

// The random rounds of `random_rounds`, with ratings drawn from 1400 to 2699 and the sequence
// supplied with the tournament.
Tournament tournament(std::uint64_t participants, std::string_view sequence) {
    bench::RandomRounds facts = bench::random_rounds(participants, kRounds);
    std::mt19937_64 random(participants);
    std::vector<std::pair<quorvane_application::types::PlayerId, quorvane_application::types::PlayerDetails>> details;
    for (const state::snapshot::Enrolment& enrolment : facts.enrolments) {
        quorvane_application::types::PlayerDetails player;
        player.international_rating = static_cast<std::uint32_t>(1400 + random() % 1300);
        details.emplace_back(enrolment.participant, std::move(player));
    }
    rules::config::configuration::TournamentConfiguration configuration;
    configuration
        .insert(systems::swiss::common::parameters::kNumberOfRounds, rules::config::parameter::ScopeKey::tournament(),
                rules::config::parameter::ParameterValue::integer(kRounds),
                rules::config::parameter::ValueSource::TournamentDefined)
        .value();
    Builder builder = Builder::make(domain::ids::TournamentId::make(1).value(),
                                    systems::swiss::fide_dutch::ruleset::kFideDutch, chess::snapshot::chess_layout())
                          .configuration(std::move(configuration))
                          .participants(std::move(facts.enrolments));
    for (auto& round : facts.rounds) builder = std::move(builder).round(std::move(round));
    return Tournament::import_with_tie_breaks(
               std::move(builder).build().value(), details, quorvane_application::tournament::default_decision_policy(),
               quorvane_application::standings::descriptor::TieBreakSequence::parse(sequence).value())
        .value();
}

void standings_after_last_round(benchmark::State& state, std::string_view sequence) {
    const Tournament field = tournament(static_cast<std::uint64_t>(state.range(0)), sequence);
    const auto last = quorvane_application::types::Round::make(kRounds).value();
    for (auto _ : state) {
        auto standings = quorvane_application::standings::ranking::standings(field, last);
        if (!standings.ok()) {
            state.SkipWithError(standings.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(standings);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StandingsSixKinds(benchmark::State& state) { standings_after_last_round(state, "BH/C1,BH,SB,DE,WIN,ARO"); }
void BM_StandingsDirectEncounterFirst(benchmark::State& state) {
    standings_after_last_round(state, "DE,BH/C1,BH,SB,WIN,ARO");
}

BENCHMARK(BM_StandingsSixKinds)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingsDirectEncounterFirst)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

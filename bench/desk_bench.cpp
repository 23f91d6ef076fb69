// The commands of the tournament desk on a tournament of 2,500 participants after 5 of its 9
// rounds, each timed twice: as the page runs it, through `dispatch_command` with its arguments
// read, the session locked, the service called, the view built and the reply written; and as the
// service alone runs the same use case. The difference is what the command adds (conversion,
// view, reply, the hand-over to the worker pool); the target is under 20 ms for each of the
// tournament view, generating and accepting a round, recording a result and the standings.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "app/bridge/shared_session.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/platform/app_handle.hpp"
#include "app/replies/records.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "quorvane_json/exchange/standings.hpp"
#include "random_rounds.hpp"

namespace {

namespace app = quorvane_application;
using app::tournament::Tournament;
using quorvane_app::bridge::session::Session;
using quorvane_app::bridge::shared_session::SharedSession;

constexpr std::uint64_t kParticipants = 2500;
constexpr std::uint32_t kPlayed = 5;
constexpr std::uint32_t kRounds = 9;

/// The random rounds as a tournament of 9 rounds with 5 played, every participant named and
/// rated, ranked by a tie-break sequence.
Tournament played() {
    using namespace quorvane_core;
    bench::RandomRounds facts = bench::random_rounds(kParticipants, kPlayed);
    std::mt19937_64 random(kParticipants);
    std::vector<std::pair<app::types::PlayerId, app::types::PlayerDetails>> players;
    for (const auto& enrolment : facts.enrolments) {
        const std::uint64_t id = enrolment.participant.value();
        app::types::PlayerDetails details = app::types::PlayerDetails{}
                                                .with_surname(fmt::format("Surname {}", id * 7919 % 100003))
                                                .with_given_name(fmt::format("Given {}", id % 97))
                                                .with_federation(id % 3 == 0 ? "NOR" : "DEN");
        details.international_rating = static_cast<std::uint32_t>(1400 + random() % 1300);
        players.emplace_back(enrolment.participant, std::move(details));
    }
    rules::config::configuration::TournamentConfiguration configuration;
    configuration
        .insert(systems::swiss::common::parameters::kNumberOfRounds, rules::config::parameter::ScopeKey::tournament(),
                rules::config::parameter::ParameterValue::integer(kRounds),
                rules::config::parameter::ValueSource::TournamentDefined)
        .value();
    using Builder = state::snapshot::SnapshotBuilder<chess::colour::ChessColour>;
    Builder builder = Builder::make(domain::ids::TournamentId::make(1).value(),
                                    systems::swiss::fide_dutch::ruleset::kFideDutch, chess::snapshot::chess_layout())
                          .configuration(std::move(configuration))
                          .participants(std::move(facts.enrolments));
    for (auto& round : facts.rounds) builder = std::move(builder).round(std::move(round));
    return Tournament::import_with_tie_breaks(std::move(builder).build().value(), players,
                                              app::tournament::default_decision_policy(),
                                              app::standings::descriptor::TieBreakSequence::parse("BH/C1,BH,SB").value())
        .value();
}

/// The tournament, the round the engine pairs next, and the tournament with that round accepted.
struct Fixture {
    Tournament before = played();
    app::services::pairing::ProposedRound proposal =
        *app::services::pairing::generate_next_round(before, {}).value().into_pairing();
    Tournament accepted = [this] {
        Tournament copy = before;
        app::services::pairing::accept_round(copy, proposal).value();
        return copy;
    }();
    std::uint64_t game = accepted.games(app::types::Round::make(kPlayed + 1).value()).front().game.value();
};

const Fixture& fixture() {
    static const Fixture made;
    return made;
}

/// A desk whose session holds a tournament, and a blocking call through the dispatcher.
class Desk {
public:
    Desk() : app_("/nonexistent"), dispatcher_(shared_, app_) {}

    void install(const Tournament& tournament, std::optional<app::services::pairing::ProposedRound> waiting = {}) {
        (void)shared_.frame([&](Session& session) -> quorvane_core::Result<int, quorvane_app::bridge::error::BridgeError> {
            session.install(tournament);
            session.generated_round = std::move(waiting);
            return 0;
        });
    }

    std::size_t call(std::string_view command, std::string arguments) {
        std::mutex mutex;
        std::condition_variable arrived;
        std::optional<quorvane_app::dispatcher::request::Answer> answer;
        dispatcher_.dispatch_command(command, quorvane_app::dispatcher::request::Body::json(std::move(arguments)),
                                     quorvane_app::dispatcher::request::Reply([&](auto given) {
                                         std::lock_guard lock(mutex);
                                         answer = std::move(given);
                                         arrived.notify_all();
                                     }));
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return answer.has_value(); });
        if (!answer->ok) throw std::runtime_error(fmt::format("{} failed: {}", command, answer->json));
        return answer->json.size();
    }

private:
    SharedSession shared_;
    quorvane_app::platform::app_handle::FixedAppHandle app_;
    quorvane_app::dispatcher::dispatcher::Dispatcher dispatcher_;
};

void BM_CommandTournamentView(benchmark::State& state) {
    fixture();  // made once, before any timing
    Desk desk;
    desk.install(fixture().before);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = desk.call("tournament", "{}");
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_CommandGenerate(benchmark::State& state) {
    fixture();  // made once, before any timing
    Desk desk;
    desk.install(fixture().before);
    for (auto _ : state) desk.call("generate_next_round", "{}");
}

void BM_ServiceGenerate(benchmark::State& state) {
    fixture();  // made once, before any timing
    for (auto _ : state) {
        auto result = app::services::pairing::generate_next_round(fixture().before, {});
        benchmark::DoNotOptimize(result);
    }
}

void BM_CommandAccept(benchmark::State& state) {
    fixture();  // made once, before any timing
    Desk desk;
    for (auto _ : state) {
        state.PauseTiming();
        desk.install(fixture().before, fixture().proposal);
        state.ResumeTiming();
        desk.call("accept_round", "{}");
    }
}

void BM_ServiceAccept(benchmark::State& state) {
    fixture();  // made once, before any timing
    for (auto _ : state) {
        state.PauseTiming();
        Tournament copy = fixture().before;
        state.ResumeTiming();
        auto accepted = app::services::pairing::accept_round(copy, fixture().proposal);
        benchmark::DoNotOptimize(accepted);
    }
}

void BM_CommandRecordResult(benchmark::State& state) {
    fixture();  // made once, before any timing
    Desk desk;
    const std::string arguments =
        fmt::format(R"({{"input":{{"game":{},"result":{{"kind":"draw"}}}}}})", fixture().game);
    for (auto _ : state) {
        state.PauseTiming();
        desk.install(fixture().accepted);
        state.ResumeTiming();
        desk.call("record_result", arguments);
    }
}

void BM_ServiceRecordResult(benchmark::State& state) {
    fixture();  // made once, before any timing
    const auto game = app::types::GameId::make(fixture().game).value();
    for (auto _ : state) {
        state.PauseTiming();
        Tournament copy = fixture().accepted;
        state.ResumeTiming();
        auto recorded = app::commands::results::record_result(copy, game, {app::commands::results::GameResult::Draw{}});
        benchmark::DoNotOptimize(recorded);
    }
}

void BM_CommandStandings(benchmark::State& state) {
    fixture();  // made once, before any timing
    Desk desk;
    desk.install(fixture().before);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = desk.call("standings", fmt::format(R"({{"round":{}}})", kPlayed));
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_ServiceStandings(benchmark::State& state) {
    fixture();  // made once, before any timing
    const auto round = app::types::Round::make(kPlayed).value();
    for (auto _ : state) {
        auto standings = app::standings::ranking::standings(fixture().before, round);
        benchmark::DoNotOptimize(standings);
    }
}

/// The conversions alone, on the calling thread: the view built and written as the reply of every
/// changing command, and the standings written as their exchange record and as the reply.
void BM_ConversionTournamentView(benchmark::State& state) {
    fixture();  // made once, before any timing
    for (auto _ : state) {
        std::string text = quorvane_app::replies::records::reply_text(
            quorvane_app::bridge::tournament_view::view_of(fixture().accepted, std::nullopt, true));
        benchmark::DoNotOptimize(text);
    }
}

void BM_ConversionStandings(benchmark::State& state) {
    fixture();  // made once, before any timing
    const auto standings = app::standings::ranking::standings(fixture().before, app::types::Round::make(kPlayed).value()).value();
    for (auto _ : state) {
        std::string text = quorvane_app::replies::records::reply_text(quorvane_app::bridge::views::JsonText{
            quorvane_json::exchange::standings::standings_to_json(standings).value()});
        benchmark::DoNotOptimize(text);
    }
}

}  // namespace

BENCHMARK(BM_ConversionTournamentView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionStandings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandTournamentView)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CommandGenerate)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_ServiceGenerate)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_CommandAccept)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
BENCHMARK(BM_ServiceAccept)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
BENCHMARK(BM_CommandRecordResult)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
BENCHMARK(BM_ServiceRecordResult)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
BENCHMARK(BM_CommandStandings)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
BENCHMARK(BM_ServiceStandings)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();

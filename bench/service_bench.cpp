// The tournament service's own cost per operation at 2,500 participants, apart from the pairing
// itself: entering the field in bulk and numbering it, then on a tournament with 12 rounds
// played (random pairings with results, made by hand so that no pairing run is timed) adding a
// player, accepting round 13 and recording one result. Every change rebuilds and checks the
// whole snapshot once (the floor, `DraftBuild`); acceptance also digests it once to check the
// proposal's facts (`Digest`). `Scenario` runs the whole road: bulk entry, then 13 rounds
// accepted and given their results, timing each step apart. Fixed seeds keep the figures
// comparable from run to run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace {

using namespace quorvane_application;
using commands::results::GameResult;
using services::pairing::ProposedRound;
using tournament::Tournament;
using Clock = std::chrono::steady_clock;

// An even field gives 1,250 boards a round and no bye; an odd count would send `random_proposal`
// through its bye branch.
constexpr std::uint64_t kPlayers = 2500;
constexpr std::uint32_t kRounds = 13;

// Throws a Defect when the service refuses an operation, so that a benchmark stops instead of
// timing a refused call. On success the value is moved out of the result.
template <class T>
T must(quorvane_core::Result<T, errors::ApplicationError> result) {
    if (!result.ok()) throw quorvane_core::Defect(result.error().message());
    return std::move(result).value();
}
void must(quorvane_core::Result<void, errors::ApplicationError> result) {
    if (!result.ok()) throw quorvane_core::Defect(result.error().message());
}

// The generator is seeded with the size of the field, so a given size yields the same players at
// each call. Surnames are drawn from 100,000 possibilities and may repeat; the index in the given
// name keeps the entries distinct.
std::vector<types::PlayerDetails> field(std::uint64_t players) {
    std::mt19937_64 random(players);
    std::vector<types::PlayerDetails> details;
    details.reserve(players);
    for (std::uint64_t index = 0; index < players; ++index) {
        types::PlayerDetails entry = types::PlayerDetails{}
                                         .with_surname(fmt::format("Surname{}", random() % 100000))
                                         .with_given_name(fmt::format("Given{}", index))
                                         .with_federation("NED");
        // Indices 0, 9, 18 and so on stay unrated, 278 of 2,500; the others get a rating from 1000
        // to 2799.
        if (index % 9 != 0) entry.international_rating = static_cast<std::uint32_t>(1000 + random() % 1800);
        details.push_back(std::move(entry));
    }
    return details;
}

// The setup fixes 13 rounds from the start, so that after 12 played rounds there is still one to
// accept.
Tournament empty() {
    tournament::TournamentSetup setup;
    setup.number_of_rounds(kRounds).initial_colour(tournament::ChessColour::White);
    return must(setup.create());
}

// The field is generated inside this call, so a caller that times it also times the making of
// names and ratings, as `BM_Scenario` does.
Tournament entered(std::uint64_t players) {
    Tournament tournament = empty();
    must(commands::participants::add_read_players(tournament, field(players),
                                                  {commands::participants::AddedNumbering::ByOrder{}}));
    return tournament;
}

/// The next round paired in a random order, on the tournament's current facts.
ProposedRound random_proposal(const Tournament& tournament, std::mt19937_64& random) {
    const types::Round next = tournament.next_round();
    std::vector<types::PlayerId> order;
    for (const auto& enrolment : tournament.snapshot().enrolments()) order.push_back(enrolment.participant);
    std::shuffle(order.begin(), order.end(), random);
    // The basis ties the proposal to the tournament as it stands, through a digest of its
    // snapshot. A proposal must therefore be made after the last change before its acceptance.
    services::pairing::Basis basis{commands::attendance::known_absences(tournament, next), {},
                                   missing_results::digest_of(tournament.snapshot())};
    ProposedRound proposal{{}, std::move(basis), {}, std::nullopt, next};
    // Neighbours in the shuffled order meet: index 0 gives board 1, index 4 gives board 3 with
    // order[4] and order[5]. Testing `index + 1` leaves out the last player of an odd field and
    // also holds for an empty one, where `size() - 1` would wrap around.
    for (std::size_t index = 0; index + 1 < order.size(); index += 2)
        proposal.boards.push_back({static_cast<std::uint32_t>(index / 2 + 1), order[index], order[index + 1]});
    if (order.size() % 2 == 1)
        proposal.bye = services::pairing::ProposedBye{
            order.back(),
            must(tournament.points_parameter(quorvane_core::systems::swiss::common::parameters::kPabPoints))};
    return proposal;
}

// The first draw gives a forfeit in 1 case of 16, a draw in 4 and a decisive game in 11, whose
// winner a second draw picks.
GameResult random_result(std::mt19937_64& random) {
    switch (random() % 16) {
        case 0: return {GameResult::ForfeitWin{tournament::ChessColour::White}};
        case 1:
        case 2:
        case 3:
        case 4: return {GameResult::Draw{}};
        default: return random() % 2 == 0 ? GameResult{GameResult::WhiteWins{}} : GameResult{GameResult::BlackWins{}};
    }
}

// Works on the last round in the snapshot, so it must follow `accept_round`; before any round is
// accepted, `back()` has no element to return.
void record_results(Tournament& tournament, std::mt19937_64& random) {
    for (const auto& game : tournament.games(tournament.snapshot().rounds().back().round()))
        must(commands::results::record_result(tournament, game.game, random_result(random)));
}

/// The field entered and `rounds` random rounds accepted with their results.
Tournament played(std::uint32_t rounds) {
    Tournament tournament = entered(kPlayers);
    // Seeding with the round count makes `played(12)` the same tournament in each benchmark that
    // calls it, so their figures rest on one base.
    std::mt19937_64 random(rounds);
    for (std::uint32_t round = 0; round < rounds; ++round) {
        // The proposal is made anew each time, since the previous round and its results have
        // changed the snapshot that the digest covers.
        must(services::pairing::accept_round(tournament, random_proposal(tournament, random)));
        record_results(tournament, random);
    }
    return tournament;
}

// The details are made once, but each iteration needs its own empty tournament because entering
// the players changes it; creating it is kept out of the timing.
void BM_AddReadPlayers(benchmark::State& state) {
    const std::vector<types::PlayerDetails> details = field(kPlayers);
    for (auto _ : state) {
        state.PauseTiming();
        Tournament tournament = empty();
        state.ResumeTiming();
        must(commands::participants::add_read_players(tournament, details,
                                                      {commands::participants::AddedNumbering::AfterExisting{}}));
        benchmark::DoNotOptimize(tournament);
    }
    state.counters["players"] = kPlayers;
}
BENCHMARK(BM_AddReadPlayers)->Unit(benchmark::kMillisecond);

// Entry happens once, untimed. Each iteration numbers a fresh copy, so none starts from the
// numbering left by the one before.
void BM_NumberPlayers(benchmark::State& state) {
    Tournament base = empty();
    must(commands::participants::add_read_players(base, field(kPlayers),
                                                  {commands::participants::AddedNumbering::AfterExisting{}}));
    for (auto _ : state) {
        state.PauseTiming();
        Tournament tournament = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(must(starting_list::number_players(tournament, std::nullopt, std::nullopt)));
    }
}
BENCHMARK(BM_NumberPlayers)->Unit(benchmark::kMillisecond);

// Working on a copy means each iteration adds the 2,501st player; on a shared tournament the field
// would grow with the number of iterations.
void BM_AddPlayer(benchmark::State& state) {
    const Tournament base = played(kRounds - 1);
    for (auto _ : state) {
        state.PauseTiming();
        Tournament tournament = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(must(commands::participants::add_player(
            tournament, types::Player{types::PlayerDetails{}.with_surname("Late"), std::nullopt})));
    }
}
BENCHMARK(BM_AddPlayer)->Unit(benchmark::kMillisecond);

void BM_AcceptRound(benchmark::State& state) {
    const Tournament base = played(kRounds - 1);
    std::mt19937_64 random(99);
    // One proposal serves all iterations, because each copy holds the same facts as `base`, from
    // which the digest was taken.
    const ProposedRound proposal = random_proposal(base, random);
    for (auto _ : state) {
        state.PauseTiming();
        Tournament tournament = base;
        state.ResumeTiming();
        must(services::pairing::accept_round(tournament, proposal));
    }
}
BENCHMARK(BM_AcceptRound)->Unit(benchmark::kMillisecond);

void BM_RecordResult(benchmark::State& state) {
    Tournament base = played(kRounds - 1);
    std::mt19937_64 random(7);
    // Round 13 is accepted but given no results here, so the timed call records a result for a
    // game just paired.
    must(services::pairing::accept_round(base, random_proposal(base, random)));
    // Index 600 lies near the middle of the round's 1,250 games; `at` throws if `kPlayers` is
    // lowered so far that the round has no such game.
    const types::GameId game = base.games(types::Round::make(kRounds).value()).at(600).game;
    for (auto _ : state) {
        state.PauseTiming();
        Tournament tournament = base;
        state.ResumeTiming();
        must(commands::results::record_result(tournament, game, {GameResult::Draw{}}));
    }
}
BENCHMARK(BM_RecordResult)->Unit(benchmark::kMillisecond);

void BM_DraftBuild(benchmark::State& state) {
    const Tournament base = played(kRounds);
    // The base is only read, so the loop needs neither a copy nor a pause.
    for (auto _ : state) benchmark::DoNotOptimize(must(tournament::Draft::of(base.snapshot()).build()));
}
BENCHMARK(BM_DraftBuild)->Unit(benchmark::kMillisecond);

void BM_Digest(benchmark::State& state) {
    const Tournament base = played(kRounds);
    for (auto _ : state) benchmark::DoNotOptimize(missing_results::digest_of(base.snapshot()));
}
BENCHMARK(BM_Digest)->Unit(benchmark::kMillisecond);

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The whole road once: bulk entry numbered by order, then 13 rounds accepted and given their
/// results, each step timed apart. The rounds are paired by hand, since the rule-order walk
/// does not pair a field of this size in reasonable time; the pairing itself is the engine's
/// cost, not the service's.
void BM_Scenario(benchmark::State& state) {
    for (auto _ : state) {
        std::mt19937_64 random(13);
        double accept = 0, results = 0;
        std::uint64_t recorded = 0;
        Clock::time_point start = Clock::now();
        Tournament tournament = entered(kPlayers);
        const double enter = seconds_since(start);
        for (std::uint32_t round = 1; round <= kRounds; ++round) {
            // Made before the clock restarts, so that the shuffle and the proposal's own digest do
            // not count as acceptance.
            const ProposedRound proposal = random_proposal(tournament, random);
            start = Clock::now();
            must(services::pairing::accept_round(tournament, proposal));
            accept += seconds_since(start);
            const auto games = tournament.games(tournament.snapshot().rounds().back().round());
            start = Clock::now();
            for (const auto& game : games)
                must(commands::results::record_result(tournament, game.game, random_result(random)));
            results += seconds_since(start);
            recorded += games.size();
        }
        state.counters["enter_ms"] = enter * 1e3;
        // The total is averaged over the rounds, so 2.6 s over 13 rounds shows as 200 ms. Results
        // are averaged over the games recorded, 13 × 1,250 = 16,250, while entry stays a single
        // total.
        state.counters["accept_ms"] = accept * 1e3 / kRounds;
        state.counters["result_ms"] = results * 1e3 / static_cast<double>(recorded);
    }
}
// Each pass overwrites the counters, so with more iterations they would show the last pass alone.
BENCHMARK(BM_Scenario)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

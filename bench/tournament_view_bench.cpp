// Time to build the tournament view of a tournament of 2,500 participants after 13 rounds and
// write it as the reply the page receives: the view every changing command answers with. The
// participants carry names, federations and FIDE identifiers, so that the starting order that
// `numberedByOrder` needs compares folded names. The target is under 20 ms for both steps.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "app/bridge/tournament_view.hpp"
#include "app/replies/records.hpp"
#include "random_tournament.hpp"

namespace {

using quorvane_application::tournament::Tournament;
using quorvane_application::types::PlayerDetails;

constexpr std::uint32_t kRounds = 13;

Tournament field(std::uint64_t participants) {
    return bench::random_tournament(participants, kRounds, "BH/C1,BH,SB", [](std::uint64_t id) {
        return PlayerDetails{}
            .with_surname(fmt::format("Ålesund-Øvrebø {}", id * 7919 % 100003))
            .with_given_name(fmt::format("Given {}", id % 97))
            .with_federation(id % 3 == 0 ? "NOR" : "DEN")
            .with_fide_id(fmt::format("{}", 1500000 + id));
    });
}

void BM_TournamentViewBuiltAndWritten(benchmark::State& state) {
    const Tournament tournament = field(static_cast<std::uint64_t>(state.range(0)));
    const std::optional<std::filesystem::path> path = std::filesystem::path("/home/arbiter/open.brenmoor");
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto view = quorvane_app::bridge::tournament_view::view_of(tournament, path, true);
        std::string text = quorvane_app::replies::records::reply_text(view);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_TournamentViewBuilt(benchmark::State& state) {
    const Tournament tournament = field(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        auto view = quorvane_app::bridge::tournament_view::view_of(tournament, std::nullopt, false);
        benchmark::DoNotOptimize(view);
    }
}

}  // namespace

BENCHMARK(BM_TournamentViewBuiltAndWritten)->Arg(100)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TournamentViewBuilt)->Arg(2500)->Unit(benchmark::kMillisecond);

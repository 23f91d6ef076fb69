// Time to make the rating report of a tournament after its 13th and last round, for 100, 500
// and 2,500 participants: gathering the report facts from the tournament, every check, the
// standings of the report and the content of the file, as one request of the arbiter does. The
// tournament's data, round dates and every player's FIDE data are filled in, so the report has
// no finding and its whole content is assembled. It should grow about linearly with the number
// of participants (n log n at most).

#include <benchmark/benchmark.h>

#include <cstdint>

#include <fmt/format.h>

#include "quorvane_application/rating_report/writing.hpp"
#include "random_tournament.hpp"

namespace {

using quorvane_application::tournament::Tournament;
namespace app = quorvane_application;

constexpr std::uint32_t kRounds = 13;

// The random tournament with the sequence BH/C1, BH, SB, every player's FIDE data, the
// tournament's data, a date for every round, the coded time control and the rating list: ready
// for its report.
Tournament tournament(std::uint64_t participants) {
    Tournament field = bench::random_tournament(participants, kRounds, "BH/C1,BH,SB", [](std::uint64_t id) {
        return app::types::PlayerDetails{}
            .with_surname(fmt::format("Player{}", id))
            .with_given_name("A")
            .with_fide_id(fmt::format("{}", 1000000 + id))
            .with_sex("m")
            .with_federation("NED")
            .with_birth_date("1990/00/00");
    });
    field.set_info(app::types::TournamentInfo{}
                       .with_name("Open")
                       .with_place("Town")
                       .with_federation("NED")
                       .with_start_date("2026/03/01")
                       .with_end_date("2026/03/13")
                       .with_chief_arbiter("Arbiter"));
    for (std::uint32_t round = 1; round <= kRounds; ++round)
        field.set_round_date(app::types::Round::make(round).value(),
                             app::rating_report::inputs::CalendarDate::make(2026, 3, static_cast<std::uint8_t>(round)))
            .value();
    field.set_time_control_code(app::rating_report::inputs::TimeControlCode::parse("5400+30").value());
    field.set_rating_list(app::rating_report::inputs::RatingList::Standard);
    return field;
}

void BM_RatingReport(benchmark::State& state) {
    const Tournament field = tournament(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        auto report = app::rating_report::writing::rating_report(field, "Program 1.0");
        if (!report.ok() || !report.value().content) {
            state.SkipWithError(report.ok() ? "the report has no content" : report.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RatingReport)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

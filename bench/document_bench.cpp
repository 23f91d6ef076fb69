// Time to save and to open the tournament document of a tournament of 2,500 players and 13
// rounds (the target is under 100 ms each). The tournament is the simulator's (late entries,
// absences, requested byes, withdrawals, forfeits, drawn results) with its rounds paired quickly
// instead of by the engine, which would take minutes, held by the service with every player's
// details; the benchmark first checks that the document opens as the tournament it was saved
// from.
//
//   SaveDocument  the tournament into its document text: its content with the fingerprint, every
//                 section's record and the indented writer
//   OpenDocument  the text back into the tournament: the versioned read, every section's checks
//                 and the reopening with its checks and the fingerprint

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/document.hpp"
#include "quick_tournament.hpp"
#include "simulator/tournament.hpp"

namespace {

using quorvane_application::tournament::Tournament;

/// The simulator's tournament played quickly (see quick_tournament.hpp), every player with details.
Tournament big_tournament() {
    const bench::simulator::Tournament simulated =
        bench::quickly_played({2500, 13, 2026, bench::simulator::Scoring::Standard});
    const auto snapshot = simulated.snapshot().value();
    std::vector<std::pair<quorvane_application::types::PlayerId, quorvane_application::types::PlayerDetails>> players;
    for (const auto& enrolment : snapshot.enrolments()) {
        const std::uint64_t id = enrolment.participant.value();
        auto details = quorvane_application::types::PlayerDetails{}
                           .with_surname(fmt::format("Player {}", id))
                           .with_given_name(id % 3 == 0 ? "" : "Anna Maria")
                           .with_federation(id % 5 == 0 ? "NOR" : "SWE")
                           .with_fide_id(fmt::format("{}", 100000 + id));
        if (id % 7 != 0) details.international_rating = static_cast<std::uint32_t>(1200 + id % 1500);
        players.emplace_back(enrolment.participant, std::move(details));
    }
    auto imported = Tournament::import(snapshot, players, quorvane_application::tournament::default_decision_policy());
    if (!imported.ok()) throw quorvane_core::Defect("the big tournament imports: " + imported.error().message());
    return std::move(imported).value();
}

const quorvane_application::document::DeviceIdentity kDevice{{0x0f, 0x1e, 0x2d}, "Desktop"};

const Tournament& tournament() {
    static const Tournament made = big_tournament();
    return made;
}

const std::string& text() {
    static const std::string written = [] {
        std::string saved = quorvane_json::document::tournament_to_json(tournament(), kDevice).value();
        auto opened = quorvane_json::document::tournament_from_json_with_notices(saved);
        if (!opened.ok()) throw quorvane_core::Defect("the document opens: " + opened.error().display());
        Tournament expected = tournament();
        expected.set_saved_by(kDevice);
        if (!(opened.value().tournament == expected)) throw quorvane_core::Defect("the document opens as it was saved");
        return saved;
    }();
    return written;
}

void SaveDocument(benchmark::State& state) {
    const std::string& expected = text();
    for (auto _ : state) {
        auto saved = quorvane_json::document::tournament_to_json(tournament(), kDevice);
        if (!saved.ok()) state.SkipWithError(saved.error().display().c_str());
        benchmark::DoNotOptimize(saved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * expected.size()));
    state.counters["megabytes"] = static_cast<double>(expected.size()) / 1e6;
}
BENCHMARK(SaveDocument)->Unit(benchmark::kMillisecond);

void OpenDocument(benchmark::State& state) {
    const std::string& saved = text();
    for (auto _ : state) {
        auto opened = quorvane_json::document::tournament_from_json_with_notices(saved);
        if (!opened.ok()) state.SkipWithError(opened.error().display().c_str());
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * saved.size()));
}
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace

// Time to parse the TRF file of a 1,000-player, 11-round tournament (header records and one
// line of about 200 characters per player, about 0.2 MB): it should take a few milliseconds
// at most. The file is the tests' generated tournament, written in the canonical layout; a
// fixed seed keeps the figures comparable from run to run.
//
// Time to import the same tournament into the service: every round block checked against its
// opponent's, the snapshot built and checked three times (by the import, by its build with the
// configuration, and by the aggregate, which trusts nothing it is given), the details read.
//
// Time to export a tournament of 2,500 players and 13 rounds (imported from the generated file)
// as a TRF file and to write its text: every round's games and byes mapped to round blocks, the
// totals added, the ranks given by the points alone or, with a tie-break sequence, by the
// standings after the last round. It should take milliseconds, not seconds.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/exporting.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/tournament_support.hpp"
#include "quorvane_trf/write.hpp"

namespace {

using namespace quorvane_trf;

void ParseTournament(benchmark::State& state) {
    const auto players = static_cast<std::uint32_t>(state.range(0));
    const std::string text = write::write(testing_support::tournament(players, 11, 2026)).value();
    for (auto _ : state) {
        auto parsed = parse::parse(text);
        if (!parsed.ok()) state.SkipWithError(parsed.error().message().c_str());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines"] = static_cast<double>(players + 12);
}
BENCHMARK(ParseTournament)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The generated tournament as a TRF-2026 file: without the older programs' XXR record, and
/// with forfeit losses worth nothing (a side that did not appear is never awarded points).
record::TrfFile importable(record::TrfFile file) {
    std::erase_if(file.records, [](const record::Record& any) { return std::holds_alternative<record::OtherRecord>(any); });
    for (record::Record& any : file.records)
        if (auto* header = std::get_if<record::TournamentRecord>(&any); header && header->tag.code() == "162")
            header->text = "W 1.0 D 0.5 L 0.0 A 0.0 P 1.0";
    return file;
}

void ImportTournament(benchmark::State& state) {
    const auto players = static_cast<std::uint32_t>(state.range(0));
    const record::TrfFile file = importable(testing_support::tournament(players, 11, 2026));
    for (auto _ : state) {
        auto made = map::import_tournament(file, map::ImportContext::for_ruleset(1),
                                           quorvane_application::tournament::default_decision_policy());
        if (!made.ok()) state.SkipWithError(made.error().message().c_str());
        benchmark::DoNotOptimize(made);
    }
    state.counters["players"] = static_cast<double>(players);
}
BENCHMARK(ImportTournament)->Arg(15)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The generated tournament of 13 rounds in the service, with the tie-break sequence of record
/// 212 when asked for.
quorvane_application::tournament::Tournament imported(std::uint32_t players, bool tie_breaks) {
    record::TrfFile file = importable(testing_support::tournament(players, 13, 2026));
    if (tie_breaks) file.records.insert(file.records.begin(), record::TournamentRecord{*record::TournamentTag::from_code("212"), "PTS,BH,SB"});
    auto made = map::import_tournament(file, map::ImportContext::for_ruleset(1),
                                       quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw quorvane_core::Defect("the generated tournament was refused: " + made.error().message());
    return std::move(made).value().tournament;
}

void ExportTournament(benchmark::State& state) {
    const auto players = static_cast<std::uint32_t>(state.range(0));
    const bool tie_breaks = state.range(1) != 0;
    const auto tournament = imported(players, tie_breaks);
    for (auto _ : state) {
        auto exported = map::exporting::export_tournament(tournament);
        if (!exported.ok()) state.SkipWithError(exported.error().message().c_str());
        auto text = write::write(exported.value().file);
        if (!text.ok()) state.SkipWithError(text.error().message().c_str());
        benchmark::DoNotOptimize(text);
    }
    state.counters["players"] = static_cast<double>(players);
}
// Ranked by the points alone (0) and by the standings of a tie-break sequence (1).
BENCHMARK(ExportTournament)->Args({2500, 0})->Args({2500, 1})->Unit(benchmark::kMillisecond);

}  // namespace

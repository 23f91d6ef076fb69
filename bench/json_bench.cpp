// Time to read and to write a tournament-document-sized JSON text of about 5 MB (well under 50 ms
// each is the target). The records are the JSON tests' small document: rounds of encounters whose
// seats carry tagged outcomes, as a document's snapshot section does; the text is written by the
// indented writer, so it has a document's layout and white space.
//
//   ParseText       the strict parser alone: the text into values with positions
//   ReadDocument    the versioned read: parse, version probe, records with path tracking
//   WriteDocument   the record into JSON values and the indented text
//   BuildJson       the record into JSON values only
//
// And the snapshot section of a tournament of 2,500 players and 13 rounds (about 19 MB of
// indented text), both ways: the snapshot into its records and the text, and the text back
// into records and, through every check and the snapshot builder, the snapshot. The tournament
// is the simulator's (late entries, absences, requested byes, withdrawals, forfeits, drawn
// results) with its rounds paired quickly instead of by the engine, which would take minutes;
// the benchmark first checks that the snapshot reads back unchanged.
//
//   SnapshotToText  snapshot_to_dto and the indented writer
//   TextToSnapshot  the plain read of the section and snapshot_from_dto
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/map/snapshot.hpp"
#include "quorvane_json/record_support.hpp"
#include "quorvane_json/syntax/parse.hpp"
#include "quick_tournament.hpp"
#include "simulator/tournament.hpp"

namespace {

using namespace quorvane_json;
using namespace quorvane_json::testing_support;

/// About `bytes` of indented text: rounds of 100 games, each seat with its outcome.
DocumentDto document_of(std::size_t bytes) {
    DocumentDto document{1, {1, {}, {}, {}, std::string("Benchmark")}};
    const OutcomeDto win{{1, 1}, {NominalDto::Win{}}, {RealizationDto::Played{}}};
    const OutcomeDto loss{{0, 1}, {NominalDto::Loss{}}, {RealizationDto::Other{"forfeit", false}}};
    std::uint64_t participant = 1;
    std::uint64_t id = 1;
    std::size_t size = 0;
    for (std::uint32_t number = 1; size < bytes; ++number) {
        RoundDto round{number, ProvenanceDto::Generated, {}};
        for (int game = 0; game < 100; ++game, participant += 2, ++id)
            round.encounters.push_back({id, {{participant, "WHITE", win}, {participant + 1, "BLACK", loss}}});
        document.snapshot.settings.push_back({{ScopeDto::Round{number}}, {ValueDto::Points{{1, 2}}}});
        document.snapshot.rounds.push_back(std::move(round));
        size = codec::write_document(document).value().size();
    }
    return document;
}

const DocumentDto& five_megabytes() {
    static const DocumentDto document = document_of(5'000'000);
    return document;
}

const std::string& five_megabyte_text() {
    static const std::string text = codec::write_document(five_megabytes()).value();
    return text;
}

void ParseText(benchmark::State& state) {
    const std::string& text = five_megabyte_text();
    for (auto _ : state) {
        auto parsed = syntax::parse(text);
        if (!parsed.ok()) state.SkipWithError(parsed.error().description.c_str());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseText)->Unit(benchmark::kMillisecond);

void ReadDocument(benchmark::State& state) {
    const std::string& text = five_megabyte_text();
    for (auto _ : state) {
        auto read = codec::read_versioned_document<DocumentDto>(text, codec::AcceptedVersions(1, 11));
        if (!read.ok()) state.SkipWithError(read.error().display().c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(ReadDocument)->Unit(benchmark::kMillisecond);

void WriteDocument(benchmark::State& state) {
    const DocumentDto& document = five_megabytes();
    std::size_t size = 0;
    for (auto _ : state) {
        auto written = codec::write_document(document);
        if (!written.ok()) state.SkipWithError(written.error().display().c_str());
        size = written.value().size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(WriteDocument)->Unit(benchmark::kMillisecond);

void BuildJson(benchmark::State& state) {
    const DocumentDto& document = five_megabytes();
    for (auto _ : state) benchmark::DoNotOptimize(record::to_json(document));
}
BENCHMARK(BuildJson)->Unit(benchmark::kMillisecond);

/// The snapshot of the simulator's tournament played quickly (see quick_tournament.hpp).
const map::ChessSnapshot& big_snapshot() {
    static const map::ChessSnapshot snapshot = [] {
        const bench::simulator::Tournament tournament =
            bench::quickly_played({2500, 13, 2026, bench::simulator::Scoring::Standard});
        return tournament.snapshot().value();
    }();
    return snapshot;
}

const quorvane_core::rules::registry::RulesetRegistry& registry() {
    static const quorvane_core::rules::registry::RulesetRegistry made = [] {
        quorvane_core::rules::registry::RulesetRegistry registry;
        quorvane_core::systems::swiss::fide_dutch::ruleset::register_ruleset(registry).value();
        return registry;
    }();
    return made;
}

const std::string& big_snapshot_text() {
    static const std::string text = [] {
        std::string written = codec::write_document(map::snapshot_to_dto(big_snapshot()).value()).value();
        const auto section = codec::read_plain_document<dto::snapshot::SnapshotDto>(written).value();
        if (!(map::snapshot_from_dto(section, registry()).value() == big_snapshot()))
            throw quorvane_core::Defect("the snapshot does not read back unchanged");
        return written;
    }();
    return text;
}

void SnapshotToText(benchmark::State& state) {
    const map::ChessSnapshot& snapshot = big_snapshot();
    const std::string& text = big_snapshot_text();
    for (auto _ : state) {
        auto written = codec::write_document(map::snapshot_to_dto(snapshot).value());
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(SnapshotToText)->Unit(benchmark::kMillisecond);

void TextToSnapshot(benchmark::State& state) {
    const std::string& text = big_snapshot_text();
    for (auto _ : state) {
        auto section = codec::read_plain_document<dto::snapshot::SnapshotDto>(text);
        if (!section.ok()) state.SkipWithError(section.error().display().c_str());
        auto snapshot = map::snapshot_from_dto(section.value(), registry());
        if (!snapshot.ok()) state.SkipWithError(snapshot.error().display().c_str());
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(TextToSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

// Time to build and check a snapshot of a 13-round tournament, to derive every participant's
// state before round 14, and to digest the snapshot, for 100, 500 and 2,500 participants. Each
// should grow about linearly with the number of participants (n log n at most): about x5 to x6.5
// from 100 to 500 and from 500 to 2,500. Building includes copying the facts into the builder.
// At 2,500 participants the allocator may hand the freed snapshot back to the system between
// iterations and fault it in again; GLIBC_TUNABLES=glibc.malloc.trim_threshold=4294967295 shows
// the figures without that.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "random_rounds.hpp"

namespace {

using namespace quorvane_core;
using chess::colour::ChessColour;
using Builder = state::snapshot::SnapshotBuilder<ChessColour>;
using Snapshot = state::snapshot::TournamentSnapshot<ChessColour>;

constexpr std::uint32_t kRounds = 13;

using Facts = bench::RandomRounds;

Facts tournament(std::uint64_t participants) { return bench::random_rounds(participants, kRounds); }

Builder builder_of(const Facts& facts) {
    Builder builder = Builder::make(domain::ids::TournamentId::make(1).value(),
                                    rules::ruleset::RulesetId("fide:dutch:2026-02-01"), chess::snapshot::chess_layout())
                          .participants(facts.enrolments);
    // Gathered newest round first, as an application appending a correction might.
    for (auto round = facts.rounds.rbegin(); round != facts.rounds.rend(); ++round) builder = std::move(builder).round(*round);
    return builder;
}

Snapshot snapshot_of(const Facts& facts) { return builder_of(facts).build().value(); }

void BuildAndCheckSnapshot(benchmark::State& state) {
    const Facts facts = tournament(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        auto snapshot = builder_of(facts).build();
        if (!snapshot.ok()) state.SkipWithError("inconsistent snapshot");
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetComplexityN(state.range(0));
}

void DeriveEveryParticipant(benchmark::State& state) {
    const Snapshot snapshot = snapshot_of(tournament(static_cast<std::uint64_t>(state.range(0))));
    const auto target = domain::round::RoundNumber::make(kRounds + 1).value();
    for (auto _ : state) {
        auto derived = state::derive::derive(snapshot, target);
        if (!derived.ok()) state.SkipWithError("derivation refused");
        benchmark::DoNotOptimize(derived);
    }
    state.SetComplexityN(state.range(0));
}

void DigestSnapshot(benchmark::State& state) {
    const Snapshot snapshot = snapshot_of(tournament(static_cast<std::uint64_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(encoding::canonical::CandidateDigest::of(snapshot));
    encoding::canonical::CanonicalWriter writer;
    snapshot.encode(writer);
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(writer.view().size());
}

BENCHMARK(BuildAndCheckSnapshot)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(DeriveEveryParticipant)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(DigestSnapshot)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace

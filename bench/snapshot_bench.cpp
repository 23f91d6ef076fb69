// Time to build and check a snapshot of a 13-round tournament, to derive every participant's
// state before round 14, and to digest the snapshot, for 100, 500 and 2,500 participants. Each
// should grow about linearly with the number of participants (n log n at most): about x5 to x6.5
// from 100 to 500 and from 500 to 2,500. Building includes copying the facts into the builder.
// At 2,500 participants the allocator may hand the freed snapshot back to the system between
// iterations and fault it in again; GLIBC_TUNABLES=glibc.malloc.trim_threshold=4294967295 shows
// the figures without that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace {

using namespace quorvane_core;
using chess::colour::ChessColour;
using chess::result::ChessPairing;
using chess::result::PlayedResult;
using domain::points::Points;
using Builder = state::snapshot::SnapshotBuilder<ChessColour>;
using Round = state::snapshot::RoundRecord<ChessColour>;
using Snapshot = state::snapshot::TournamentSnapshot<ChessColour>;

constexpr std::uint32_t kRounds = 13;

struct Facts {
    std::vector<state::snapshot::Enrolment> enrolments;
    std::vector<Round> rounds;
};

// Every round pairs the participants in a fresh random order; one game in 16 is a forfeit and
// an odd participant out gets the pairing-allocated bye. Fixed seeds keep the figures
// comparable from run to run.
Facts tournament(std::uint64_t participants) {
    const chess::result::ChessScoring scoring{Points::integer(1), Points::make(1, 2).value(), Points::zero(), Points::zero()};
    Facts facts;
    for (std::uint64_t p = 1; p <= participants; ++p)
        facts.enrolments.push_back({domain::ids::ParticipantId::make(p).value(),
                                    domain::ids::PairingNumber::make(static_cast<std::uint32_t>(p)).value(),
                                    domain::round::RoundNumber::first(), std::nullopt});
    std::mt19937_64 random(participants);
    std::vector<std::uint64_t> order(participants);
    std::iota(order.begin(), order.end(), 1);
    std::uint64_t encounter = 0;
    for (std::uint32_t r = 1; r <= kRounds; ++r) {
        std::shuffle(order.begin(), order.end(), random);
        Round round = Round::make(domain::round::RoundNumber::make(r).value(), state::snapshot::Provenance::Generated);
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            ChessPairing board{domain::ids::EncounterId::make(++encounter).value(),
                               domain::ids::ParticipantId::make(order[i]).value(),
                               domain::ids::ParticipantId::make(order[i + 1]).value()};
            const std::uint64_t draw = random();
            auto game = draw % 16 == 0 ? board.forfeit(ChessColour::White, scoring)
                                       : board.played(static_cast<PlayedResult>(draw % 3), scoring);
            round = std::move(round).encounter(std::move(game).value());
        }
        if (order.size() % 2 == 1)
            round = std::move(round).participation({domain::ids::ParticipantId::make(order.back()).value(),
                                                    domain::participation::ParticipationKind::pairing_allocated_bye(),
                                                    Points::integer(1)});
        facts.rounds.push_back(std::move(round));
    }
    return facts;
}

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

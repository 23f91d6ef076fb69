#pragma once

// The random tournament the benchmarks of snapshots and standings time: participants 1 to n
// with pairing numbers 1 to n, all entered in round 1, and rounds in which everybody plays.
// Every round pairs the participants in a fresh random order; one game in 16 is a forfeit won
// by White and the others are won, drawn or lost alike; an odd participant out gets the
// pairing-allocated bye. The seed is the number of participants, so the figures stay comparable
// from run to run.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace bench {

struct RandomRounds {
    std::vector<quorvane_core::state::snapshot::Enrolment> enrolments;
    std::vector<quorvane_core::state::snapshot::RoundRecord<quorvane_core::chess::colour::ChessColour>> rounds;
};

inline RandomRounds random_rounds(std::uint64_t participants, std::uint32_t rounds) {
    using namespace quorvane_core;
    using chess::colour::ChessColour;
    using domain::points::Points;
    const chess::result::ChessScoring scoring{Points::integer(1), Points::make(1, 2).value(), Points::zero(), Points::zero()};
    RandomRounds facts;
    for (std::uint64_t p = 1; p <= participants; ++p)
        facts.enrolments.push_back({domain::ids::ParticipantId::make(p).value(),
                                    domain::ids::PairingNumber::make(static_cast<std::uint32_t>(p)).value(),
                                    domain::round::RoundNumber::first(), std::nullopt});
    std::mt19937_64 random(participants);
    std::vector<std::uint64_t> order(participants);
    std::iota(order.begin(), order.end(), 1);
    std::uint64_t encounter = 0;
    for (std::uint32_t r = 1; r <= rounds; ++r) {
        std::shuffle(order.begin(), order.end(), random);
        auto round = state::snapshot::RoundRecord<ChessColour>::make(domain::round::RoundNumber::make(r).value(),
                                                                     state::snapshot::Provenance::Generated);
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            chess::result::ChessPairing board{domain::ids::EncounterId::make(++encounter).value(),
                                              domain::ids::ParticipantId::make(order[i]).value(),
                                              domain::ids::ParticipantId::make(order[i + 1]).value()};
            const std::uint64_t draw = random();
            auto game = draw % 16 == 0 ? board.forfeit(ChessColour::White, scoring)
                                       : board.played(static_cast<chess::result::PlayedResult>(draw % 3), scoring);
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

}  // namespace bench

#pragma once

// The simulator's tournament played quickly, for the benchmarks that need a large tournament with
// every round recorded but not its pairing by the engine (which would take minutes): the rounds
// paired in order of identifier, the field turned by a few places each round, colours alternating
// by board and round; the last player of an odd field has the bye.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/tournament.hpp"

namespace bench {

inline simulator::Tournament quickly_played(const simulator::TournamentSpec& spec) {
    using namespace quorvane_core::systems::swiss::fide_dutch;
    simulator::Tournament tournament(spec);
    for (std::uint32_t round = 1; round <= tournament.spec().rounds; ++round) {
        const simulator::RoundPlan plan = tournament.plan();
        std::vector<quorvane_core::domain::ids::ParticipantId> field(plan.players.begin(), plan.players.end());
        std::rotate(field.begin(), field.begin() + static_cast<std::ptrdiff_t>((3 * round) % field.size()), field.end());
        round::boards::RoundPairing pairing{{}, std::nullopt, quorvane_core::domain::round::RoundNumber::make(round).value(),
                                            std::nullopt};
        for (std::uint32_t board = 0; 2 * board + 1 < field.size(); ++board) {
            const bool turned = (board + round) % 2 == 1;
            pairing.boards.push_back({field[2 * board + (turned ? 1 : 0)], field[2 * board + (turned ? 0 : 1)], board + 1,
                                      colour::allocation::ColourRule::BothPreferences});
        }
        if (field.size() % 2 == 1) pairing.bye = round::pab::PabAward{field.back(), tournament.awards().pab};
        tournament.record(plan, pairing).value();
    }
    return tournament;
}

}  // namespace bench

#pragma once

// Tournaments and snapshots the aggregate's tests share.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"

namespace quorvane_application::testing_support {

using tournament::Snapshot;
using tournament::Tournament;
using tournament::TournamentConfiguration;
using tournament::TournamentSetup;

/// The value of an operation the test needs to succeed; a refusal ends the test as a defect
/// that names the error.
template <class T>
T must(quorvane_core::Result<T, errors::ApplicationError> result) {
    if (!result.ok()) throw quorvane_core::Defect("the test's operation was refused: " + result.error().message());
    return std::move(result).value();
}
void must(quorvane_core::Result<void, errors::ApplicationError> result);

Tournament created(TournamentSetup setup);
Tournament imported(const Snapshot& snapshot, std::vector<std::pair<types::PlayerId, types::PlayerDetails>> players = {});

/// A player with a surname and an optional international rating.
types::Player rated(std::string surname, std::optional<std::uint32_t> rating);

/// A tournament of `players` players, the first rated 2400 and each next one 10 less, entered in
/// that order (so identifier, pairing number and rating order agree), with the number of rounds
/// and White as the initial colour.
Tournament field(std::uint64_t players, std::uint32_t rounds);

types::Points points(std::int64_t numerator, std::uint64_t denominator = 1);
types::PlayerId player(std::uint64_t id);
types::Round round(std::uint32_t number);
types::GameId game(std::uint64_t id);
/// Game `id` with `white` against `black`, to be given its state.
quorvane_core::chess::result::ChessPairing board(std::uint64_t id, std::uint64_t white, std::uint64_t black);

/// A proposal of the tournament's next round made by hand: the boards (white, black) in order
/// and the bye, on the tournament's current facts with nothing read as adjourned.
services::pairing::ProposedRound proposal(const Tournament& tournament,
                                          const std::vector<std::pair<std::uint64_t, std::uint64_t>>& boards,
                                          std::optional<std::uint64_t> bye = std::nullopt);

/// Accepts the proposal of those boards as the next round.
void pair_by_hand(Tournament& tournament, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& boards,
                  std::optional<std::uint64_t> bye = std::nullopt);
/// A source that answers with its list, counting its bounds.
struct FixedSource : random::source::RandomSource {
    explicit FixedSource(std::vector<std::uint64_t> list = {}) : answers(std::move(list)) {}
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> bounds;
    std::uint64_t pick(std::uint64_t bound) override {
        bounds.push_back(bound);
        return answers.at(bounds.size() - 1);
    }
};

/// A configuration holding "swiss.number_of_rounds" as tournament defined.
TournamentConfiguration with_rounds(std::int64_t rounds);

/// Four participants (pairing numbers 4, 3, 2, 1 for identifiers 1 to 4; participant 4
/// withdrawn from round 3 on) and two rounds under the given ruleset: round 1 with game 1 (1
/// against 2, White wins) and game 2 (3 against 4, drawn), round 2 with game 3 (2 against 3,
/// scheduled) and game 4 (4 against 1, adjourned).
Snapshot two_rounds(TournamentConfiguration configuration,
                    quorvane_core::rules::ruleset::RulesetId ruleset =
                        quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch);

}  // namespace quorvane_application::testing_support

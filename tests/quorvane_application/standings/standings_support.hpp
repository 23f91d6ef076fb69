#pragma once

// Facts and tournaments the standings tests share.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane_application/standings/facts.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_application::standings::testing {

using facts::StandingsFacts;
using facts::View;
using types::Outcome;
using types::PlayerId;
using types::Points;
using types::Round;

Points pts(std::int64_t numerator, std::uint64_t denominator = 1);
PlayerId id(std::uint64_t value);
Round rd(std::uint32_t value);

/// Win 1, draw 1/2, loss 0.
facts::ScoringPoints standard_scoring();

/// One side's outcome: a played win, draw or loss, or a forfeit win or loss, with the points of
/// the scoring.
Outcome played_win(const facts::ScoringPoints& scoring = standard_scoring());
Outcome played_draw(const facts::ScoringPoints& scoring = standard_scoring());
Outcome played_loss(const facts::ScoringPoints& scoring = standard_scoring());
Outcome forfeit_win(const facts::ScoringPoints& scoring = standard_scoring());
Outcome forfeit_loss();

/// Records standings facts line by line; every refusal fails the test at once.
class FactsBuilder {
public:
    explicit FactsBuilder(facts::ScoringPoints scoring = standard_scoring(),
                          std::optional<std::uint32_t> unrated_rating = std::nullopt);

    /// A participant whose pairing number is its identifier unless given.
    FactsBuilder& player(std::uint64_t player, std::optional<std::uint32_t> rating = std::nullopt,
                         std::optional<std::uint32_t> tpn = std::nullopt);
    /// `count` participants 1 to count without ratings.
    FactsBuilder& players(std::uint64_t count);
    /// A game: "1-0", "0-1" or "=" played, "+-" or "-+" won by forfeit, "--" lost by both.
    FactsBuilder& game(std::uint32_t round, std::uint64_t white, std::uint64_t black, std::string_view result);
    FactsBuilder& game(std::uint32_t round, std::uint64_t white, std::uint64_t black, const Outcome& white_outcome,
                       const Outcome& black_outcome);
    /// The pairing-allocated bye, worth a win.
    FactsBuilder& pab(std::uint32_t round, std::uint64_t player);
    /// A round without a game of another kind: requested bye or absence.
    FactsBuilder& off(std::uint32_t round, std::uint64_t player, Points points, bool requested = true);

    const StandingsFacts& facts() const { return facts_; }
    View view(std::uint32_t round) const;

private:
    facts::ScoringPoints scoring_;
    StandingsFacts facts_;
};

/// One board of a tournament round: "1-0", "0-1", "=", "+-", "-+" or "" (no result yet).
struct Board {
    std::uint64_t white;
    std::uint64_t black;
    std::string_view result;
};

/// A round without a game: 'P' the pairing-allocated bye (a win), 'H' a requested half-point
/// bye, 'A' an absence (0).
struct Off {
    std::uint64_t player;
    char kind;
};

struct RoundPlan {
    std::vector<Board> boards;
    std::vector<Off> off = {};
};

/// A tournament of participants 1 to ratings.size() (pairing number = identifier, international
/// rating as given) under win 1, draw 1/2, loss 0, with `number_of_rounds` rounds of which the
/// given ones are recorded.
tournament::Tournament tournament_with(const std::vector<std::optional<std::uint32_t>>& ratings,
                                       const std::vector<RoundPlan>& rounds, std::uint32_t number_of_rounds);

}  // namespace quorvane_application::standings::testing

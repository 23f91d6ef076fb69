#pragma once

// A round written as a table of players (round_table_support.hpp) whose players also carry
// floats of the earlier rounds, so that the float criteria C14 to C21 have something to measure;
// and seeded random rounds of that kind, with a random bracket, for comparing selectors.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_core/procedures/relaxation_profile.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::testing_support {

/// The floats of rounds 1 to 3 of players by identifier.
using FloatRows = std::map<std::uint64_t, std::vector<systems::swiss::fide_dutch::facts::floats::RoundFloat>>;

/// Round 4 of the rows' players with their floats; strict without a profile. Holds references
/// into itself: made in place, never copied or moved.
class FloatingRound {
public:
    FloatingRound(std::vector<PlayerRow> rows, const FloatRows& floats, const Meetings& meetings = {},
                  std::optional<procedures::relaxation_profile::RelaxationProfile> profile = std::nullopt);
    FloatingRound(const FloatingRound&) = delete;
    FloatingRound& operator=(const FloatingRound&) = delete;

    const systems::swiss::fide_dutch::facts::RoundFacts facts;
    const systems::swiss::fide_dutch::compatibility::PairCompatibility compatibility;
    const systems::swiss::fide_dutch::brackets::scoregroup::ScoreGroups groups;
};

/// A floated-down and a floated-up entry of a float history, against `opponent`.
systems::swiss::fide_dutch::facts::floats::RoundFloat down(std::uint64_t opponent);
systems::swiss::fide_dutch::facts::floats::RoundFloat up(std::uint64_t opponent);
systems::swiss::fide_dutch::facts::floats::RoundFloat level();

/// A seeded random round of a few score groups (scores, colours, floats, topscorers, bye records,
/// earlier meetings and sometimes a relaxation profile) and one bracket of it with moved-down
/// players from the groups above. Holds references into itself.
class RandomBracket {
public:
    /// None when the drawn bracket has no parameters (its players cannot all be paired).
    static std::unique_ptr<RandomBracket> draw(std::uint64_t seed);

    RandomBracket(const RandomBracket&) = delete;
    RandomBracket& operator=(const RandomBracket&) = delete;

    std::uint64_t seed;
    /// What was drawn, to reproduce a failure.
    std::string description;
    FloatingRound round;
    systems::swiss::fide_dutch::brackets::bracket::Bracket bracket;
    std::optional<systems::swiss::fide_dutch::brackets::parameters::BracketParameters> parameters;
    std::optional<systems::swiss::fide_dutch::criteria::context::BracketContext> context;

    /// The drawing, before the round is built from it.
    struct Drawn {
        std::vector<PlayerRow> rows;
        FloatRows floats;
        Meetings meetings;
        std::optional<procedures::relaxation_profile::RelaxationProfile> profile;
        /// Each row's colours, which the row points to.
        std::vector<std::string> colours;
        /// The bracket's group (modulo the groups formed) and how its MDPs are drawn.
        std::uint64_t group = 0;
        std::uint64_t mdp_seed = 0;
        std::string description;
    };
    RandomBracket(std::uint64_t seed, Drawn drawn);
};

}  // namespace quorvane_core::testing_support

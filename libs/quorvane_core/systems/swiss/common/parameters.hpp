#pragma once

// The configuration vocabulary of the Swiss rules: the eight parameters a tournament may or must
// configure, with their types, defaults, permitted sources and descriptions, and the small
// readers the Dutch engine and the tournament service share (the scoring points, the configured
// initial colour) together with the round context against which the conditional parameters are
// judged. Every call recomputes from its arguments.

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::common::parameters {

using chess::colour::ChessColour;
using domain::points::Points;
using domain::round::RoundNumber;
using error::SwissError;
using rules::config::parameter::ParameterId;

// The Swiss parameters; every one has tournament scope.
inline constexpr ParameterId kNumberOfRounds{"swiss.number_of_rounds"};
inline constexpr ParameterId kInitialColour{"swiss.initial_colour"};
inline constexpr ParameterId kPabPoints{"swiss.pab.points"};
inline constexpr ParameterId kWinPoints{"scoring.points.win"};
inline constexpr ParameterId kDrawPoints{"scoring.points.draw"};
inline constexpr ParameterId kLossPoints{"scoring.points.loss"};
inline constexpr ParameterId kAbsencePoints{"swiss.absence.points"};
inline constexpr ParameterId kLateEntryMissedRoundPoints{"swiss.late_entry.missed_round_points"};

struct ScoringPoints;

/// The context of one round: the state over which the round-level procedures run and the
/// argument of the schema's applicability predicates.
struct SwissRoundContext {
    std::uint64_t players;                      // participants to be paired in the round
    std::uint64_t players_without_played_game;  // of them, those with no game that counts as played
    std::uint64_t pab_eligible_players;         // of them, those who may still receive the PAB
    RoundNumber round;                          // the round to be paired

    /// The context of the round the state was derived for, over the eligibility's players in
    /// list order: a player the state does not hold is SWS_UNKNOWN_PARTICIPANT; a game without
    /// result in a player's history is SWS_RESULT_MISSING (participant, round of that game). A
    /// player has played when some game of its history counts as played (an adjourned game
    /// does). It may still receive the pairing-allocated bye unless it had one, or some round it
    /// did not play gave it at least the points of a win (C.04.1 Art. 4).
    static Result<SwissRoundContext, SwissError> of(const state::derive::DerivedState<ChessColour>& state,
                                                    const eligibility::RoundEligibility& eligibility,
                                                    const ScoringPoints& scoring);

    bool operator==(const SwissRoundContext&) const = default;
};

/// The Swiss schema over the round context. Built once; the same schema on every call.
const rules::config::schema::ConfigurationSchema<SwissRoundContext>& schema();

/// Every access to a Swiss configuration reads through the Swiss schema.
using SwissAccess = rules::config::access::ConfigurationAccess<SwissRoundContext>;

/// The points of a game result.
struct ScoringPoints {
    Points win;
    Points draw;
    Points loss;

    /// Reads the win, draw and loss points, in this order, at the tournament key. The first
    /// failure wins: a refused read (its CFG_ error), SWS_MISSING_PARAMETER for a parameter
    /// without any value, SWS_PARAMETER_TYPE for a value that is not points.
    static Result<ScoringPoints, SwissError> read(const SwissAccess& access);

    bool operator==(const ScoringPoints&) const = default;
};

/// The colour an option of "swiss.initial_colour" names: White for "white", Black for "black",
/// compared exactly; none for any other text.
std::optional<ChessColour> initial_colour_option(std::string_view option);

/// The configured initial colour (C.04.3 Art. 5.1): White for "white", Black for "black",
/// nothing when it has not been drawn or supplied; a refused read gives its CFG_ error and any
/// other value SWS_PARAMETER_TYPE naming "swiss.initial_colour".
Result<std::optional<ChessColour>, SwissError> initial_colour(const SwissAccess& access);

/// The declared number of rounds: nothing when it has no value; a refused read gives its CFG_
/// error and a value that is not an integer from 1 to 4294967295 SWS_PARAMETER_TYPE naming
/// "swiss.number_of_rounds".
Result<std::optional<std::uint32_t>, SwissError> number_of_rounds(const SwissAccess& access);

/// Whether the initial colour is needed: at least two players, none of whom has played a game,
/// and an even number of them or someone who may receive the pairing-allocated bye.
bool needs_initial_colour(const SwissRoundContext& context);

/// Whether a pairing-allocated bye is awarded: an odd number of players.
bool awards_a_pab(const SwissRoundContext& context);

}  // namespace quorvane_core::systems::swiss::common::parameters

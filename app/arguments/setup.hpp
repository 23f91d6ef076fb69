#pragma once

// The argument records of a new tournament: its number of rounds, initial colour, scoring
// values and information, as the page sends them with "create_tournament" and
// "set_tournament_info"; and the rule for the ties the tie-breaks leave, of "set_remaining_ties"
// and "correct_sequence". A reader checks only the shape of its record; what the values mean and
// whether they are acceptable (a positive denominator, a known date, a known rule) is the
// operation's to judge.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/wire/read.hpp"

namespace quorvane_app::arguments::setup {

using wire::read::Read;
using wire::value::Json;

/// "white", "black", or "draw": drawn at random when the tournament is created.
enum class InitialColourChoice : std::uint8_t { White, Black, Draw };

/// Exact points as a fraction, read without judging it.
struct PointsValue {
    std::int64_t numerator = 0;
    std::uint64_t denominator = 0;
    bool operator==(const PointsValue&) const = default;
};

/// The scoring values of a new tournament; none leaves the ruleset's default.
struct TournamentConfiguration {
    std::optional<PointsValue> points_win;
    std::optional<PointsValue> points_draw;
    std::optional<PointsValue> points_loss;
    std::optional<PointsValue> pab_points;
    std::optional<PointsValue> absence_points;
    std::optional<PointsValue> late_entry_missed_round_points;
    bool operator==(const TournamentConfiguration&) const = default;
};

/// The tournament's information; none is not given, an empty text is given as empty.
struct NewTournamentInfo {
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> federation;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::vector<std::string> deputy_chief_arbiters;
    std::optional<std::string> time_control;
    std::optional<std::string> national_rating_federation;
    bool operator==(const NewTournamentInfo&) const = default;
};

struct NewTournament {
    std::uint32_t number_of_rounds = 0;
    InitialColourChoice initial_colour = InitialColourChoice::White;
    TournamentConfiguration configuration;
    NewTournamentInfo info;
    bool operator==(const NewTournament&) const = default;
};

Read<InitialColourChoice> read_initial_colour(const Json& value);
Read<PointsValue> read_points_value(const Json& value);
Read<TournamentConfiguration> read_configuration(const Json& value);
Read<NewTournamentInfo> read_tournament_info(const Json& value);
Read<NewTournament> read_new_tournament(const Json& value);
/// The rule for the remaining ties as text: any other text than "DRAWING_OF_LOTS" and "SHARED"
/// reads, and the bridge refuses it with its own failure.
Read<std::string> read_remaining_ties(const Json& value);

}  // namespace quorvane_app::arguments::setup

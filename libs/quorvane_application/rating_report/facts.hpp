#pragma once

// Everything the FIDE rating report needs of a tournament, in one self-contained value: the
// tournament's information, the players with their details and pairing numbers, every reported
// round with its games, participations, date and provenance, the report inputs, the scoring and
// the standings settings. The checks and the report content read only this value, never the
// tournament. Rounds are checked as they are added (known players, no self pairing); what the
// report file cannot express (a missing or doubled record, an unfinished game) is left for the
// checks to report as findings.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_application::rating_report::facts {

using errors::ApplicationError;
using inputs::RatingList;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::state::snapshot::Provenance;
using standings::descriptor::TieBreakSequence;
using standings::settings::DrawingOfLots;
using standings::settings::RemainingTies;
using types::Outcome;
using types::PlayerDetails;
using types::PlayerId;
using types::Points;
using types::Round;
using types::TournamentInfo;
using types::Tpn;

/// The ruleset the gathering reports for.
inline constexpr std::string_view kFideDutchRuleset = "fide:dutch:2026-02-01";

struct PlayerFacts {
    PlayerDetails details;
    PlayerId player;
    Tpn tpn;
    bool operator==(const PlayerFacts&) const = default;
};

/// One record of a reported round: a game by its state, or a round without a game.
struct RoundRecord {
    struct ScheduledGame {
        PlayerId white;
        PlayerId black;
        bool operator==(const ScheduledGame&) const = default;
    };
    struct AdjournedGame {
        PlayerId white;
        PlayerId black;
        bool operator==(const AdjournedGame&) const = default;
    };
    struct CompletedGame {
        PlayerId white;
        PlayerId black;
        Outcome white_outcome;
        Outcome black_outcome;
        bool operator==(const CompletedGame&) const = default;
    };
    /// A round without a game; an Other kind keeps its code.
    struct Participation {
        PlayerId player;
        ParticipationKind kind;
        Points points;
        bool operator==(const Participation&) const = default;
    };
    std::variant<ScheduledGame, AdjournedGame, CompletedGame, Participation> value;

    /// White and Black of a game; none for a participation.
    std::optional<std::pair<PlayerId, PlayerId>> sides() const;

    bool operator==(const RoundRecord&) const = default;
};

/// One reported round.
struct FactsRound {
    /// The games in the round record's order, then the participations in theirs.
    std::vector<RoundRecord> records;
    /// "YYYY-MM-DD", absent when the report inputs hold no date for the round.
    std::optional<std::string> date;
    /// MANUAL and MANUAL_OVERRIDE are rounds paired by hand.
    Provenance provenance;
    bool operator==(const FactsRound&) const = default;
};

class ReportFacts {
public:
    /// Facts of the ruleset and program texts, as given, with nothing else: no information,
    /// players, rounds, drawings of lots, time control code, tie-break sequence, number of rounds
    /// or unrated rating; win 1, draw 1/2, loss 0 and pairing-allocated bye 1; remaining ties
    /// DRAWING_OF_LOTS; no initial colour and no rating list.
    static ReportFacts make(std::string ruleset, std::string program);

    void set_info(TournamentInfo info) { info_ = std::move(info); }
    /// Replaces the four fields the standings settings give the report.
    void set_standings(std::optional<TieBreakSequence> sequence, RemainingTies remaining_ties,
                       std::vector<DrawingOfLots> drawings_of_lots, std::optional<std::uint32_t> unrated_rating);
    /// Appends a player: APP_INVALID_STANDINGS_FACTS with the player when its identifier
    /// (duplicate_player) or its pairing number (duplicate_tpn) is held already.
    Result<void, ApplicationError> player(PlayerFacts player);
    /// Appends the round as the next one. Each record in order: White, then Black, must be a
    /// player and then differ from each other; a participation's player must be a player.
    /// APP_INVALID_STANDINGS_FACTS (unknown_player, self_pairing) with the player and the new
    /// round's number, APP_ZERO_NUMBER ("round") when that number does not fit; the facts are
    /// unchanged on a refusal.
    Result<void, ApplicationError> round(FactsRound round);
    void set_time_control_code(std::optional<std::string> code) { time_control_code_ = std::move(code); }
    void set_number_of_rounds(std::optional<std::uint32_t> rounds) { number_of_rounds_ = rounds; }
    void set_points(Points win, Points draw, Points loss, Points pairing_allocated_bye);
    void set_initial_colour(std::optional<ChessColour> colour) { initial_colour_ = colour; }
    void set_rating_list(std::optional<RatingList> list) { rating_list_ = list; }

    const std::string& ruleset() const { return ruleset_; }
    /// As given, blanks included.
    const std::string& program() const { return program_; }
    const TournamentInfo& info() const { return info_; }
    /// In the order added: the snapshot's enrolment order when gathered from a tournament.
    const std::vector<PlayerFacts>& players() const { return players_; }
    /// Round r is the r-th.
    const std::vector<FactsRound>& rounds() const { return rounds_; }
    const std::optional<std::string>& time_control_code() const { return time_control_code_; }
    /// The announced number of rounds, not the number reported.
    const std::optional<std::uint32_t>& number_of_rounds() const { return number_of_rounds_; }
    const Points& win() const { return win_; }
    const Points& draw() const { return draw_; }
    const Points& loss() const { return loss_; }
    const Points& pairing_allocated_bye() const { return pairing_allocated_bye_; }
    const std::optional<TieBreakSequence>& tie_break_sequence() const { return tie_break_sequence_; }
    RemainingTies remaining_ties() const { return remaining_ties_; }
    const std::vector<DrawingOfLots>& drawings_of_lots() const { return drawings_of_lots_; }
    const std::optional<std::uint32_t>& unrated_rating() const { return unrated_rating_; }
    const std::optional<ChessColour>& initial_colour() const { return initial_colour_; }
    const std::optional<RatingList>& rating_list() const { return rating_list_; }

    bool operator==(const ReportFacts&) const = default;

private:
    ReportFacts(std::string ruleset, std::string program)
        : ruleset_(std::move(ruleset)), program_(std::move(program)) {}

    bool holds(PlayerId player) const { return identifiers_.contains(player); }

    std::string ruleset_;
    std::string program_;
    TournamentInfo info_;
    std::vector<PlayerFacts> players_;
    std::vector<FactsRound> rounds_;
    std::optional<std::string> time_control_code_;
    std::optional<std::uint32_t> number_of_rounds_;
    Points win_ = Points::integer(1);
    Points draw_ = Points::make(1, 2).value();
    Points loss_ = Points::zero();
    Points pairing_allocated_bye_ = Points::integer(1);
    std::optional<TieBreakSequence> tie_break_sequence_;
    RemainingTies remaining_ties_ = RemainingTies::DrawingOfLots;
    std::vector<DrawingOfLots> drawings_of_lots_;
    std::optional<std::uint32_t> unrated_rating_;
    std::optional<ChessColour> initial_colour_;
    std::optional<RatingList> rating_list_;
    // The players' identifiers and pairing numbers, for the checks of `player` and `round`.
    std::set<PlayerId> identifiers_;
    std::set<Tpn> pairing_numbers_;
};

/// The report facts of the tournament for the program text, in this order, the first refusal
/// ending it: the announced number of rounds (absent unless an integer from 1 to 4294967295);
/// the initial colour stored in the configuration (no default); the scoring (its SWS_ or CFG_
/// error); the pairing-allocated bye's points (CFG_ error, SWS_PARAMETER_TYPE or
/// SWS_MISSING_PARAMETER); the scoring must satisfy draw < win, 0 <= loss < draw
/// (APP_INVALID_STANDINGS_FACTS, problem "scoring"); the rating list, information and time
/// control code; every enrolled player; the standings settings; then rounds 1 to the last
/// recorded one, each with its games, its participations, its date of the report inputs and
/// its provenance, stopping at the first round without facts. Nothing of the tournament changes.
Result<ReportFacts, ApplicationError> rating_report_facts(const tournament::Tournament& tournament,
                                                          std::string_view program);

}  // namespace quorvane_application::rating_report::facts

/*
 * Collects what the rating report needs from a tournament into one `ReportFacts` value.
 * `rating_report_facts` drives the work: it copies the configuration and points, then the players,
 * then the standings settings, and last the rounds. `player` and `round` check what they are given
 * against what is already held, so players must be added before the rounds that name them. The
 * first error ends the collection and is returned in place of the facts.
 */
#include "quorvane_application/rating_report/facts.hpp"

#include <limits>
#include <type_traits>

#include "quorvane_application/queries/result_facts.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::rating_report::facts {

namespace {

using errors::FactsProblem;
using quorvane_core::fail;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

ApplicationError problem(FactsProblem kind, std::optional<PlayerId> player = std::nullopt,
                         std::optional<Round> round = std::nullopt) {
    return errors::InvalidStandingsFacts{kind, player, round};
}

/// The colour stored for "swiss.initial_colour"; a default the engine would apply is not one.
std::optional<ChessColour> stored_initial_colour(const tournament::Tournament& tournament) {
    // Only a stored choice of "white" or "black" gives a colour; nothing stored, a value of
    // another type or any other option gives none.
    auto stored = tournament.snapshot().configuration().value(parameters::kInitialColour, ScopeKey::tournament());
    if (!stored) return std::nullopt;
    const auto* choice = std::get_if<ParameterValue::Choice>(&stored->value.which());
    if (choice == nullptr) return std::nullopt;
    if (choice->option == "white") return ChessColour::White;
    if (choice->option == "black") return ChessColour::Black;
    return std::nullopt;
}

// Maps each game state to its own kind of record. Only a completed game carries outcomes, one for
// each side; the other two states keep just the players, so a later reader can tell a missing
// result from a real one.
RoundRecord record_of(const tournament::Game& game) {
    struct Record {
        const tournament::Game& game;
        RoundRecord operator()(const tournament::GameState::NoResultYet&) const {
            return {RoundRecord::ScheduledGame{game.white, game.black}};
        }
        RoundRecord operator()(const tournament::GameState::Adjourned&) const {
            return {RoundRecord::AdjournedGame{game.white, game.black}};
        }
        RoundRecord operator()(const tournament::GameState::Completed& completed) const {
            return {RoundRecord::CompletedGame{game.white, game.black, completed.white, completed.black}};
        }
    };
    return std::visit(Record{game}, game.state.value);
}

}  // namespace

ReportFacts ReportFacts::make(std::string ruleset, std::string program) {
    return ReportFacts(std::move(ruleset), std::move(program));
}

void ReportFacts::set_standings(std::optional<TieBreakSequence> sequence, RemainingTies remaining_ties,
                                std::vector<DrawingOfLots> drawings_of_lots,
                                std::optional<std::uint32_t> unrated_rating) {
    tie_break_sequence_ = std::move(sequence);
    remaining_ties_ = remaining_ties;
    drawings_of_lots_ = std::move(drawings_of_lots);
    unrated_rating_ = unrated_rating;
}

// The generic lambda relies on every alternative except `Participation` having `white` and
// `black`; a new kind of record without them would not compile until it gets its own branch.
std::optional<std::pair<PlayerId, PlayerId>> RoundRecord::sides() const {
    return std::visit(
        [](const auto& record) -> std::optional<std::pair<PlayerId, PlayerId>> {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Participation>) return std::nullopt;
            else return std::pair{record.white, record.black};
        },
        value);
}

// Both uniqueness checks come before the first insertion, so a refused player leaves the facts
// unchanged. When a pairing number is taken, the error names the newcomer, not the player who
// already holds it.
Result<void, ApplicationError> ReportFacts::player(PlayerFacts player) {
    if (holds(player.player)) return fail(problem(FactsProblem::DuplicatePlayer, player.player));
    if (pairing_numbers_.contains(player.tpn)) return fail(problem(FactsProblem::DuplicateTpn, player.player));
    identifiers_.insert(player.player);
    pairing_numbers_.insert(player.tpn);
    players_.push_back(std::move(player));
    return {};
}

Result<void, ApplicationError> ReportFacts::round(FactsRound round) {
    // Tested before the narrowing below: with 4294967295 rounds held, the next number would wrap
    // to 0.
    if (rounds_.size() >= std::numeric_limits<std::uint32_t>::max()) return fail(errors::ZeroNumber{"round"});
    // The number comes from the position, not from the caller: the first round added is 1, the
    // next 2. Rounds must therefore be added in order and without gaps.
    const Round number = Round::make(static_cast<std::uint32_t>(rounds_.size() + 1)).value();
    // All records are checked before the round is stored, so a failing round is not kept in part.
    for (const RoundRecord& record : round.records) {
        if (const auto* participation = std::get_if<RoundRecord::Participation>(&record.value)) {
            if (!holds(participation->player))
                return fail(problem(FactsProblem::UnknownPlayer, participation->player, number));
            continue;
        }
        // Participations have left the loop body by now, so `sides` always holds a pair here.
        const auto [white, black] = *record.sides();
        for (PlayerId side : {white, black})
            if (!holds(side)) return fail(problem(FactsProblem::UnknownPlayer, side, number));
        if (white == black) return fail(problem(FactsProblem::SelfPairing, white, number));
    }
    rounds_.push_back(std::move(round));
    return {};
}

void ReportFacts::set_points(Points win, Points draw, Points loss, Points pairing_allocated_bye) {
    win_ = win;
    draw_ = draw;
    loss_ = loss;
    pairing_allocated_bye_ = pairing_allocated_bye;
}

Result<ReportFacts, ApplicationError> rating_report_facts(const tournament::Tournament& tournament,
                                                          std::string_view program) {
    ReportFacts facts = ReportFacts::make(std::string(kFideDutchRuleset), std::string(program));
    const std::uint32_t rounds = tournament.number_of_rounds();
    // Zero means that no number is configured; the field is then left unset rather than reported
    // as 0.
    if (rounds != 0) facts.set_number_of_rounds(rounds);
    facts.set_initial_colour(stored_initial_colour(tournament));

    const auto scoring = TRY(tournament.scoring());
    const Points bye = TRY(tournament.points_parameter(parameters::kPabPoints));
    // Points compare exactly, cross-multiplied in 128 bits.
    if (!(scoring.draw < scoring.win && scoring.loss < scoring.draw && scoring.loss >= Points::zero()))
        return fail(problem(FactsProblem::Scoring));
    facts.set_points(scoring.win, scoring.draw, scoring.loss, bye);

    const inputs::ReportInputs& report_inputs = tournament.report_inputs();
    facts.set_rating_list(report_inputs.rating_list());
    facts.set_info(tournament.info());
    if (report_inputs.time_control_code()) facts.set_time_control_code(report_inputs.time_control_code()->text());

    // Has to run before the loop over rounds, which would otherwise fail with `UnknownPlayer` on
    // its first record.
    for (const auto& enrolment : tournament.snapshot().enrolments()) {
        types::PlayerInfo info = tournament.player_info(enrolment);
        TRY(facts.player({std::move(info.details), info.player, info.tpn}));
    }

    const standings::settings::StandingsSettings& settings = tournament.standings_settings();
    std::optional<TieBreakSequence> sequence;
    if (settings.sequence) sequence = settings.sequence->sequence;
    facts.set_standings(std::move(sequence), settings.remaining_ties, settings.drawings_of_lots,
                        settings.unrated_rating);

    const auto& records = tournament.snapshot().rounds();
    for (std::size_t index = 0; index < records.size(); ++index) {
        const Round r = records[index].round();
        const std::optional<queries::result_facts::RoundFacts> round_facts =
            queries::result_facts::round_facts(tournament, r);
        // Stops at the first round without facts instead of skipping it. Since
        // `ReportFacts::round` numbers by position, a skipped round 3 would let round 4 be stored
        // as the third. The reported rounds are thus an unbroken run from the start.
        if (!round_facts) break;
        FactsRound reported{{}, std::nullopt, round_facts->provenance};
        // Games go in first and participations after them, so the records of a round keep this
        // order in the facts.
        for (const tournament::Game& game : tournament.games(r)) reported.records.push_back(record_of(game));
        for (const auto& participation : round_facts->participations)
            reported.records.push_back(
                {RoundRecord::Participation{participation.player, participation.kind, participation.points}});
        // A round without an entered date is still reported, with its date left empty.
        if (auto date = report_inputs.round_date(r.value())) reported.date = date->display();
        TRY(facts.round(std::move(reported)));
    }
    return facts;
}

}  // namespace quorvane_application::rating_report::facts

/*
 * Builds test data for standings by two routes. FactsBuilder adds players, games and byes straight
 * to a StandingsFacts and hands out views of it, while tournament_with assembles a complete
 * snapshot and imports it as a Tournament. Both describe results by short strings seen from
 * White's side. Refusals from the facts, the pairings, the snapshot and the import are thrown as a
 * Defect, so a faulty fixture stops the test at its cause.
 */
#include "quorvane_application/standings/standings_support.hpp"

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"

namespace quorvane_application::standings::testing {

namespace {

using quorvane_core::Defect;
using quorvane_core::chess::result::ChessPairing;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::state::snapshot::Enrolment;
using quorvane_core::state::snapshot::Provenance;
using quorvane_core::state::snapshot::SnapshotBuilder;
using tournament::ChessColour;
using tournament::RoundRecord;
using types::Nominal;
using types::Realization;

// Unwraps a result or throws a Defect that starts with what, the label of the failed step. The
// result is taken by value so that its content can be moved out.
template <class T>
T checked(quorvane_core::Result<T, errors::ApplicationError> result, std::string_view what) {
    if (!result.ok()) throw Defect(std::string(what) + ": " + result.error().message());
    return std::move(result).value();
}

// Counterpart for operations that return no value; only the refusal matters.
void checked(quorvane_core::Result<void, errors::ApplicationError> result, std::string_view what) {
    if (!result.ok()) throw Defect(std::string(what) + ": " + result.error().message());
}

// Does the same for results with other error types, such as those of the chess pairings, under one
// fixed label.
template <class T, class E>
T made(quorvane_core::Result<T, E> result) {
    if (!result.ok()) throw Defect("a test fixture was refused: " + result.error().message());
    return std::move(result).value();
}

}  // namespace

Points pts(std::int64_t numerator, std::uint64_t denominator) {
    return testing_support::points(numerator, denominator);
}
PlayerId id(std::uint64_t value) { return testing_support::player(value); }
Round rd(std::uint32_t value) { return testing_support::round(value); }

// A half point is the exact fraction 1/2, given as numerator and denominator, not a rounded
// number.
facts::ScoringPoints standard_scoring() { return {pts(1), pts(1, 2), pts(0)}; }

// An outcome joins the nominal result, the points credited and the way it came about. The points
// come from the scoring passed in, so a test with its own scoring gets matching games.
Outcome played_win(const facts::ScoringPoints& s) { return {{Nominal::Win{}}, s.win, {Realization::Played{}}}; }
Outcome played_draw(const facts::ScoringPoints& s) { return {{Nominal::Draw{}}, s.draw, {Realization::Played{}}}; }
Outcome played_loss(const facts::ScoringPoints& s) { return {{Nominal::Loss{}}, s.loss, {Realization::Played{}}}; }
Outcome forfeit_win(const facts::ScoringPoints& s) { return {{Nominal::Win{}}, s.win, {Realization::ForfeitWin{}}}; }
// Takes no scoring: a forfeit loss is worth 0 here even when the scoring gives points for a played
// loss.
Outcome forfeit_loss() { return {{Nominal::Loss{}}, pts(0), {Realization::ForfeitLoss{}}}; }

// The scoring is kept beside the facts because later games and byes read their points from it.
// Scoring that the facts refuse makes the constructor throw.
FactsBuilder::FactsBuilder(facts::ScoringPoints scoring, std::optional<std::uint32_t> unrated_rating)
    : scoring_(scoring), facts_(checked(StandingsFacts::make(unrated_rating, scoring), "facts")) {}

FactsBuilder& FactsBuilder::player(std::uint64_t player, std::optional<std::uint32_t> rating,
                                   std::optional<std::uint32_t> tpn) {
    // Without an explicit number the player's id doubles as its Tpn, so player 3 gets 3. Tpn::make
    // is unwrapped directly and must accept the number.
    checked(facts_.player(id(player), types::Tpn::make(tpn.value_or(static_cast<std::uint32_t>(player))).value(),
                          rating),
            "player");
    return *this;
}

FactsBuilder& FactsBuilder::players(std::uint64_t count) {
    // Ids start at 1. The explicit this is required, because the loop variable hides the method of
    // the same name.
    for (std::uint64_t player = 1; player <= count; ++player) this->player(player);
    return *this;
}

FactsBuilder& FactsBuilder::game(std::uint32_t round, std::uint64_t white, std::uint64_t black,
                                 std::string_view result) {
    // The string becomes one outcome for each side. With "+-" White gets the win points as a
    // forfeit and Black gets 0; with "--" both sides lose by forfeit.
    if (result == "1-0") return game(round, white, black, played_win(scoring_), played_loss(scoring_));
    if (result == "0-1") return game(round, white, black, played_loss(scoring_), played_win(scoring_));
    if (result == "=") return game(round, white, black, played_draw(scoring_), played_draw(scoring_));
    if (result == "+-") return game(round, white, black, forfeit_win(scoring_), forfeit_loss());
    if (result == "-+") return game(round, white, black, forfeit_loss(), forfeit_win(scoring_));
    if (result == "--") return game(round, white, black, forfeit_loss(), forfeit_loss());
    throw Defect("unknown result " + std::string(result));
}

// Takes the two outcomes as they are, which allows pairs that no result string can express.
FactsBuilder& FactsBuilder::game(std::uint32_t round, std::uint64_t white, std::uint64_t black,
                                 const Outcome& white_outcome, const Outcome& black_outcome) {
    checked(facts_.game(rd(round), id(white), id(black), white_outcome, black_outcome), "game");
    return *this;
}

FactsBuilder& FactsBuilder::pab(std::uint32_t round, std::uint64_t player) {
    // This bye is worth as much as a win under the builder's scoring, whereas off leaves the
    // points to the caller.
    checked(facts_.participation(rd(round), id(player), ParticipationKind::pairing_allocated_bye(), scoring_.win),
            "bye");
    return *this;
}

FactsBuilder& FactsBuilder::off(std::uint32_t round, std::uint64_t player, Points points, bool requested) {
    checked(facts_.participation(rd(round), id(player),
                                 requested ? ParticipationKind::requested_bye() : ParticipationKind::absence(), points),
            "participation");
    return *this;
}

View FactsBuilder::view(std::uint32_t round) const { return checked(facts_.view(rd(round)), "view"); }

tournament::Tournament tournament_with(const std::vector<std::optional<std::uint32_t>>& ratings,
                                       const std::vector<RoundPlan>& rounds, std::uint32_t number_of_rounds) {
    // The scoring is fixed here, so the points for rounds off are written out below and have to be
    // kept in step with it by hand.
    const ChessScoring scoring{pts(1), pts(1, 2), pts(0), pts(0)};
    std::vector<Enrolment> enrolments;
    std::vector<std::pair<PlayerId, types::PlayerDetails>> details;
    // Players count from 1 and the ratings from 0, so player 1 takes ratings[0]. An empty entry
    // leaves the player without an international rating.
    for (std::uint64_t player = 1; player <= ratings.size(); ++player) {
        enrolments.push_back({id(player), types::Tpn::make(static_cast<std::uint32_t>(player)).value(), rd(1),
                              std::nullopt});
        types::PlayerDetails player_details =
            types::PlayerDetails{}.with_surname("Player " + std::to_string(player));
        player_details.international_rating = ratings[player - 1];
        details.emplace_back(id(player), std::move(player_details));
    }
    auto builder = SnapshotBuilder<ChessColour>::make(quorvane_core::domain::ids::TournamentId::make(1).value(),
                                                      quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch,
                                                      quorvane_core::chess::snapshot::chess_layout())
                       .configuration(testing_support::with_rounds(number_of_rounds))
                       .participants(std::move(enrolments));
    // Game numbers run on through all rounds so that each game has its own: with two boards a
    // round, round 2 starts at 3.
    std::uint64_t next_game = 1;
    for (std::uint32_t number = 1; number <= rounds.size(); ++number) {
        RoundRecord record = RoundRecord::make(rd(number), Provenance::Generated);
        for (const Board& board : rounds[number - 1].boards) {
            ChessPairing pairing{types::GameId::make(next_game++).value(), id(board.white), id(board.black)};
            // Adding an encounter consumes the record and returns the new one, so it must be
            // assigned back each time.
            if (board.result == "1-0") record = std::move(record).encounter(made(pairing.played(PlayedResult::WhiteWins, scoring)));
            else if (board.result == "0-1") record = std::move(record).encounter(made(pairing.played(PlayedResult::BlackWins, scoring)));
            else if (board.result == "=") record = std::move(record).encounter(made(pairing.played(PlayedResult::Draw, scoring)));
            else if (board.result == "+-") record = std::move(record).encounter(made(pairing.forfeit(ChessColour::White, scoring)));
            else if (board.result == "-+") record = std::move(record).encounter(made(pairing.forfeit(ChessColour::Black, scoring)));
            else if (board.result.empty()) record = std::move(record).encounter(made(pairing.scheduled()));
            else throw Defect("unknown result " + std::string(board.result));
        }
        for (const Off& off : rounds[number - 1].off) {
            // P is a pairing-allocated bye for 1 point, H a requested bye for half a point and A
            // an absence for 0.
            switch (off.kind) {
                case 'P':
                    record = std::move(record).participation(
                        ParticipationRecord{id(off.player), ParticipationKind::pairing_allocated_bye(), pts(1)});
                    break;
                case 'H':
                    record = std::move(record).participation(
                        ParticipationRecord{id(off.player), ParticipationKind::requested_bye(), pts(1, 2)});
                    break;
                case 'A':
                    record = std::move(record).participation(
                        ParticipationRecord{id(off.player), ParticipationKind::absence(), pts(0)});
                    break;
                default: throw Defect("unknown kind of round off");
            }
        }
        builder = std::move(builder).round(std::move(record));
    }
    auto snapshot = std::move(builder).build();
    if (!snapshot.ok()) throw Defect("the test's snapshot is inconsistent");
    // The plain import supplies no tie-break sequence, so tests start from default standings
    // settings.
    return checked(tournament::Tournament::import(snapshot.value(), details, tournament::default_decision_policy()),
                   "import");
}

}  // namespace quorvane_application::standings::testing

/*
 * Collects checked facts about players and rounds, then turns them into a view in which each
 * participant has one classified entry per round. standings_facts drives the recording: scoring
 * first, then players, then the games and participations of each round, because a record is
 * refused for a player not yet known. Records are keyed by round and player, and a game is stored
 * once for each side, which lets view compare what the two sides say. While reading, view also
 * gathers the denominators of all points, and View::units later relies on that common denominator
 * to count in whole numbers.
 */
#include "quorvane_application/standings/facts.hpp"

#include <algorithm>

#include "quorvane_application/queries/result_facts.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::standings::facts {

namespace {

using errors::FactsProblem;
using quorvane_core::fail;
using quorvane_core::domain::error::DomainError;
using quorvane_core::domain::error::PointsOverflow;
using types::Realization;

// Player and round stay empty for problems that concern the facts as a whole, such as the scoring
// or an empty list of players.
ApplicationError problem(FactsProblem kind, std::optional<PlayerId> player = std::nullopt,
                         std::optional<Round> round = std::nullopt) {
    return errors::InvalidStandingsFacts{kind, player, round};
}

/// The class a side's own realization gives, before the other side is looked at.
EntryClass own_class(const Realization& realization) {
    // There is one overload per alternative and no catch-all, so an alternative added to the
    // variant does not compile until it is given a class here.
    struct Classify {
        EntryClass operator()(const Realization::Played&) const { return EntryClass::Played; }
        EntryClass operator()(const Realization::ForfeitWin&) const { return EntryClass::ForfeitWin; }
        EntryClass operator()(const Realization::ForfeitLoss&) const { return EntryClass::ForfeitLoss; }
        EntryClass operator()(const Realization::Withdrew&) const { return EntryClass::ForfeitLoss; }
        EntryClass operator()(const Realization::Unplayed&) const { return EntryClass::GameNotPlayed; }
        EntryClass operator()(const Realization::Other& other) const {
            return other.played ? EntryClass::Played : EntryClass::GameNotPlayed;
        }
    };
    return std::visit(Classify{}, realization.value);
}

}  // namespace

// Rounds count from 1 and the vector from 0. Round 0 has to be refused before the subtraction,
// which would otherwise wrap to a huge index.
const ViewEntry& View::entry(PlayerId player, std::uint32_t r) const {
    auto found = entries.find(player);
    if (found == entries.end() || r == 0 || r > found->second.size())
        throw quorvane_core::Defect("an entry outside the standings view was asked for");
    return found->second[r - 1];
}

units::Units View::units(Points points) const {
    // The division below is exact only when the denominator of the points divides the view's. With
    // a view denominator of 6, points of 1/2 become 1 * (6 / 2) = 3 units, while 1/4 is refused
    // because 6 % 4 is 2.
    if (denominator % points.denominator() != 0)
        throw quorvane_core::Defect("points outside the standings view were counted in its units");
    return units::Units(points.numerator()) * units::Units(denominator / points.denominator());
}

Result<StandingsFacts, ApplicationError> StandingsFacts::make(std::optional<std::uint32_t> unrated_rating,
                                                              ScoringPoints scoring) {
    // The cuts and the standard points compare against a draw, so the results must be ordered.
    if (!(scoring.draw < scoring.win && scoring.loss >= Points::zero() && scoring.loss < scoring.draw))
        return fail(problem(FactsProblem::Scoring));
    return StandingsFacts(unrated_rating, scoring);
}

Result<void, ApplicationError> StandingsFacts::player(PlayerId id, Tpn tpn, std::optional<std::uint32_t> rating) {
    if (players_.contains(id)) return fail(problem(FactsProblem::DuplicatePlayer, id));
    // The insertion is both check and registration. It comes after the test of the id, so a
    // participant recorded twice does not leave its second pairing number reserved.
    if (!pairing_numbers_.insert(tpn).second) return fail(problem(FactsProblem::DuplicateTpn, id));
    players_.emplace(id, PlayerFact{tpn, rating});
    return {};
}

Result<void, ApplicationError> StandingsFacts::game(Round round, PlayerId white, PlayerId black,
                                                    const Outcome& white_outcome, const Outcome& black_outcome) {
    if (white == black) return fail(problem(FactsProblem::SelfPairing, white, round));
    // Both sides are checked before either is stored, so a refused game leaves no record for one
    // side alone.
    for (PlayerId side : {white, black}) {
        if (!players_.contains(side)) return fail(problem(FactsProblem::UnknownPlayer, side, round));
        if (records_.contains({round, side})) return fail(problem(FactsProblem::DuplicateRecord, side, round));
    }
    // Each side's record names the other as opponent, which is how view finds the matching record
    // again.
    records_.emplace(std::pair{round, white}, Raw{Raw::Game{white_outcome, black, ChessColour::White}});
    records_.emplace(std::pair{round, black}, Raw{Raw::Game{black_outcome, white, ChessColour::Black}});
    return {};
}

Result<void, ApplicationError> StandingsFacts::participation(Round round, PlayerId player, ParticipationKind kind,
                                                             Points points) {
    if (!players_.contains(player)) return fail(problem(FactsProblem::UnknownPlayer, player, round));
    if (records_.contains({round, player})) return fail(problem(FactsProblem::DuplicateRecord, player, round));
    records_.emplace(std::pair{round, player}, Raw{Raw::Participation{std::move(kind), points}});
    return {};
}

Result<View, ApplicationError> StandingsFacts::view(Round round) const {
    if (players_.empty()) return fail(problem(FactsProblem::Empty));
    // The denominator keeps its default of 1 until every entry has been read, so units must not be
    // called on this view before the end.
    View view{unrated_rating_, scoring_.win, scoring_.draw, scoring_.loss, {}, {}, {}, round.value()};
    units::CommonDenominator common;
    const auto take = [&](Points points) -> Result<void, ApplicationError> {
        if (!common.take(points.denominator()))
            return fail(ApplicationError(DomainError(PointsOverflow{})));
        return {};
    };
    // The scoring goes in even when no entry is worth a win or a draw, because the tie-breaks
    // convert these values to units too. Points of 1, 1/2 and 0 give 2, and a later entry of 1/3
    // raises it to 6.
    for (Points points : {scoring_.win, scoring_.draw, scoring_.loss}) TRY(take(points));
    // A player has an entry for each round up to `round` only where every round has a record of
    // each player: no more than the records allow, however far the round asked for lies.
    const std::size_t rounds = std::min<std::size_t>(round.value(), records_.size() / players_.size());
    for (const auto& [id, fact] : players_) {
        view.pairing_numbers.emplace(id, fact.tpn);
        view.ratings.emplace(id, fact.rating);
        view.entries[id].reserve(rounds);
    }
    for (std::uint32_t number = 1; number <= round.value(); ++number) {
        const Round r = Round::make(number).value();
        for (const auto& [id, fact] : players_) {
            auto found = records_.find({r, id});
            // Rounds are the outer loop and players come in id order, so the gap reported is the
            // earliest round and, within it, the lowest id.
            if (found == records_.end()) return fail(problem(FactsProblem::MissingRecord, id, r));
            // Without a game, the missing opponent, the white colour and the false win flag stay
            // as set here; only points and class are replaced.
            ViewEntry entry{Points::zero(), std::nullopt, EntryClass::Played, ChessColour::White, false};
            if (const auto* participation = std::get_if<Raw::Participation>(&found->second.value)) {
                entry.points = participation->points;
                // The kind is tested before the points. A pairing-allocated bye worth a full win
                // would otherwise be classed as OffRoundAboveDraw.
                if (participation->kind.kind() == ParticipationKind::Kind::PairingAllocatedBye)
                    entry.entry_class = EntryClass::PairingAllocatedBye;
                else if (participation->points > scoring_.draw)
                    entry.entry_class = EntryClass::OffRoundAboveDraw;
                else
                    entry.entry_class = EntryClass::OffRoundUpToDraw;
            } else {
                const auto& game = std::get<Raw::Game>(found->second.value);
                auto other = records_.find({r, game.opponent});
                const auto* other_game =
                    other == records_.end() ? nullptr : std::get_if<Raw::Game>(&other->second.value);
                // If this side is Played and the other is ForfeitLoss, the entry becomes
                // GameNotPlayed. An own class other than Played is kept whatever the other side
                // says.
                const EntryClass own = own_class(game.outcome.realization);
                // Stays empty when the opponent has no game record in this round. An empty value
                // equals no class, so a side that played then counts as GameNotPlayed.
                const std::optional<EntryClass> theirs =
                    other_game ? std::optional(own_class(other_game->outcome.realization)) : std::nullopt;
                if (own == EntryClass::ForfeitWin && theirs == EntryClass::ForfeitWin)
                    return fail(problem(FactsProblem::Realizations, id, r));
                // A game counts as played only when both sides played it.
                entry.entry_class = own == EntryClass::Played && theirs != EntryClass::Played
                                        ? EntryClass::GameNotPlayed
                                        : own;
                // The recorded points are kept even where the class was lowered to GameNotPlayed.
                entry.points = game.outcome.points;
                entry.opponent = game.opponent;
                entry.colour = game.colour;
                // Only the nominal result decides this; neither the points nor the entry class is
                // consulted.
                entry.won = std::holds_alternative<types::Nominal::Win>(game.outcome.nominal.value);
            }
            TRY(take(entry.points));
            view.entries[id].push_back(entry);
        }
    }
    view.denominator = common.value();
    return view;
}

Result<StandingsFacts, ApplicationError> standings_facts(const tournament::Tournament& tournament, Round round) {
    const auto scoring = TRY(tournament.scoring());
    StandingsFacts facts =
        TRY(StandingsFacts::make(tournament.standings_settings().unrated_rating, {scoring.win, scoring.draw, scoring.loss}));
    // Every participant must be in before the first game, since game and participation refuse an
    // unknown id.
    for (const auto& enrolment : tournament.snapshot().enrolments())
        TRY(facts.player(enrolment.participant, enrolment.pairing_number,
                         tournament.player_info(enrolment).details.international_rating));
    for (std::uint32_t number = 1; number <= round.value(); ++number) {
        const Round r = Round::make(number).value();
        const auto paired = queries::result_facts::round_facts(tournament, r);
        if (!paired) return fail(errors::RoundNotPaired{r});
        for (const auto& board : paired->boards) {
            if (!board.result) return fail(errors::RoundNotComplete{r});
            TRY(facts.game(r, board.white, board.black, board.result->white, board.result->black));
        }
        // A player who already has a game in this round is refused here as a duplicate record.
        for (const auto& participation : paired->participations)
            TRY(facts.participation(r, participation.player, participation.kind, participation.points));
    }
    return facts;
}

}  // namespace quorvane_application::standings::facts

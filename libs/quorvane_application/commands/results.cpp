/*
 * Sets the result of one game by building a new encounter for it and putting that in the old one's
 * place in a rebuilt snapshot. `record_result` and `correct_result` differ only in whether the
 * game must be without a result or have one; both then hand over to `store`. There the seats give
 * the players, the scoring and the result give the new encounter, and the round is copied around
 * it. The commit comes last, so a refusal at any step leaves the tournament unchanged.
 */
#include "quorvane_application/commands/results.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/encounter.hpp"

namespace quorvane_application::commands::results {

namespace {

using quorvane_core::fail;
using quorvane_core::chess::result::ChessPairing;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::domain::encounter::StateKind;
using tournament::Encounter;

using Place = Tournament::GamePlace;

// The place holds plain indexes, so it must come from the same snapshot. The reference points into
// that snapshot, so it is to be used before a commit replaces it.
const Encounter& at(const tournament::Snapshot& snapshot, Place place) {
    return snapshot.rounds()[place.round].encounters()[place.encounter];
}

/// The game's new encounter.
Result<Encounter, ApplicationError> encounter_of(const ChessPairing& pairing, const GameResult& result,
                                                 const ChessScoring& scoring) {
    // Each branch unwraps the engine's result and wraps it again, so that an engine error leaves
    // as an `ApplicationError`.
    return std::visit(
        [&](const auto& given) -> Result<Encounter, ApplicationError> {
            using Case = std::decay_t<decltype(given)>;
            if constexpr (std::is_same_v<Case, GameResult::WhiteWins>)
                return TRY(pairing.played(PlayedResult::WhiteWins, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::BlackWins>)
                return TRY(pairing.played(PlayedResult::BlackWins, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::Draw>)
                return TRY(pairing.played(PlayedResult::Draw, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::BothLose>)
                return TRY(pairing.played(PlayedResult::BothLose, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::WhiteDrawBlackLoss>)
                return TRY(pairing.played(PlayedResult::WhiteDrawBlackLoss, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::WhiteLossBlackDraw>)
                return TRY(pairing.played(PlayedResult::WhiteLossBlackDraw, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::ForfeitWin>)
                return TRY(pairing.forfeit(given.winner, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::WithdrawalForfeit>)
                return TRY(pairing.forfeit_by_withdrawal(given.winner, scoring));
            else if constexpr (std::is_same_v<Case, GameResult::DoubleForfeit>)
                return TRY(pairing.double_forfeit(scoring));
            else if constexpr (std::is_same_v<Case, GameResult::Unplayed>) {
                // White's award is converted first, so when both are refused the error is White's.
                auto white = TRY(given.white.core());
                auto black = TRY(given.black.core());
                return TRY(pairing.unplayed(white, black));
            } else {
                // A result case added to the variant without a branch here fails to compile
                // instead of being taken for an adjournment.
                static_assert(std::is_same_v<Case, GameResult::Adjourned>);
                // An adjourned game does not count as completed, so its later result goes through
                // `record_result`.
                return TRY(pairing.adjourned());
            }
        },
        result.value);
}

}  // namespace

Result<void, ApplicationError> record_result(Tournament& tournament, GameId game, const GameResult& result) {
    std::optional<Place> place = tournament.locate(game);
    if (!place) return fail(errors::UnknownGame{game});
    // Only a completed game is refused; a scheduled or adjourned one passes.
    if (at(tournament.snapshot(), *place).state().kind() == StateKind::Completed)
        return fail(errors::ResultAlreadyRecorded{game});
    return store(tournament, game, result);
}

Result<void, ApplicationError> correct_result(Tournament& tournament, GameId game, const GameResult& result) {
    std::optional<Place> place = tournament.locate(game);
    if (!place) return fail(errors::UnknownGame{game});
    // The mirror image of the test in `record_result`: for any known game exactly one of the two
    // functions goes on to `store`.
    if (at(tournament.snapshot(), *place).state().kind() != StateKind::Completed)
        return fail(errors::NoResultToCorrect{game});
    return store(tournament, game, result);
}

Result<void, ApplicationError> store(Tournament& tournament, GameId game, const GameResult& result) {
    // Located again, because `store` can be called directly and takes only the game's identifier.
    std::optional<Place> place = tournament.locate(game);
    if (!place) return fail(errors::UnknownGame{game});
    const Encounter& current = at(tournament.snapshot(), *place);
    // Seats are found by colour and not by position, so their order in the encounter does not
    // matter.
    auto seat = [&](ChessColour colour) -> const quorvane_core::domain::encounter::Seat<ChessColour>* {
        auto found = std::ranges::find_if(current.seats(), [&](const auto& s) { return s.role == colour; });
        return found == current.seats().end() ? nullptr : &*found;
    };
    const auto* white = seat(ChessColour::White);
    const auto* black = seat(ChessColour::Black);
    // An encounter lacking either colour cannot be a chess game, so it is reported like an
    // identifier that was not found.
    if (white == nullptr || black == nullptr) return fail(errors::UnknownGame{game});

    ChessScoring scoring = TRY(tournament.scoring());
    Encounter replacement = TRY(encounter_of(ChessPairing{game, white->participant, black->participant}, result, scoring));

    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    const tournament::RoundRecord& old = draft.rounds[place->round];
    // The round is assembled anew under its own number and provenance. `old` refers into the
    // draft, so the slot is overwritten only after everything has been copied from it.
    tournament::RoundRecord changed = tournament::RoundRecord::make(old.round(), old.provenance());
    // Encounters keep their positions: with four of them and the game at index 2, the new round
    // holds old 0, old 1, the replacement and old 3.
    for (std::size_t index = 0; index < old.encounters().size(); ++index)
        changed = std::move(changed).encounter(index == place->encounter ? replacement : old.encounters()[index]);
    // Without this copy the round would lose the records of players who had no game, such as byes
    // and absences.
    for (const auto& participation : old.participations()) changed = std::move(changed).participation(participation);
    draft.rounds[place->round] = std::move(changed);
    tournament::Snapshot built = TRY(std::move(draft).build());
    // The points of an unplayed game are the arbiter's own: they must stay within what the
    // engine adds up exactly, like the scoring's, which every other result takes its points from.
    if (std::holds_alternative<GameResult::Unplayed>(result.value)) TRY(tournament::check_points_range(built));
    tournament.commit(std::move(built));
    return {};
}

}  // namespace quorvane_application::commands::results

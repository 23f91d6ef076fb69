/*
 * Turns one board's pairing and a recorded result into a chess encounter. Each path that carries a
 * result makes one outcome per side through `outcome`, then hands both to `completed`, which seats
 * White before Black and leaves the check of the pair to the encounter type. Both forfeit paths
 * share `won_by_forfeit`. Scheduled and adjourned games skip all this and carry seats and a state
 * without outcomes.
 */
#include "quorvane_core/chess/result.hpp"

#include <utility>
#include <vector>

namespace quorvane_core::chess::result {

namespace {

using domain::result::ParticipantOutcome;
using domain::result::ResultRealization;
using Seat = domain::encounter::Seat<ChessColour>;

// Unwraps a `make` that is expected to succeed. A refusal is thrown as a `Defect`, not returned,
// so conditions a caller can cause must be checked before this call.
ParticipantOutcome outcome(NominalOutcome nominal, Points points, ResultRealization realization) {
    auto made = ParticipantOutcome::make(std::move(nominal), points, std::move(realization));
    // The constructors below build only outcomes that the rules admit; forfeit losses are
    // checked for a positive award before they get here.
    if (!made.ok()) throw Defect("chess result built an invalid outcome: " + made.error().message());
    return std::move(made).value();
}

// Shared by both single-forfeit methods; `absence` is how the loser's missing game is recorded,
// the only thing in which they differ.
Result<ChessPairing::Encounter, DomainError> won_by_forfeit(const ChessPairing& pairing, ChessColour winner,
                                                            const ChessScoring& scoring,
                                                            ResultRealization absence) {
    // Comes before any outcome is built, so a positive award reaches the caller as a `DomainError`
    // and not as a `Defect` from `outcome`. Zero passes.
    if (scoring.forfeit_loss.numerator() > 0) return fail(domain::error::AbsentSidePositiveAward{});
    ParticipantOutcome won = outcome(NominalOutcome::win(), scoring.win, ResultRealization::forfeit_win());
    ParticipantOutcome lost = outcome(NominalOutcome::loss(), scoring.forfeit_loss, std::move(absence));
    // `completed` takes White's outcome first, so the winner's colour decides the argument order:
    // with Black as winner the call is (lost, won).
    if (winner == ChessColour::White) return pairing.completed(std::move(won), std::move(lost));
    return pairing.completed(std::move(lost), std::move(won));
}

}  // namespace

Result<ChessPairing::Encounter, DomainError> ChessPairing::scheduled() const {
    return Encounter::without_result(encounter, {Seat{ChessColour::White, white}, Seat{ChessColour::Black, black}},
                                     domain::encounter::State::scheduled());
}

Result<ChessPairing::Encounter, DomainError> ChessPairing::adjourned() const {
    return Encounter::without_result(encounter, {Seat{ChessColour::White, white}, Seat{ChessColour::Black, black}},
                                     domain::encounter::State::adjourned());
}

// Every method here that records a result ends in this one, so the seat order is fixed in one
// place.
Result<ChessPairing::Encounter, DomainError> ChessPairing::completed(ParticipantOutcome white_outcome,
                                                                     ParticipantOutcome black_outcome) const {
    // Filled with `emplace_back` so that the outcomes are moved in; a braced list would copy them.
    std::vector<std::pair<Seat, ParticipantOutcome>> results;
    results.emplace_back(Seat{ChessColour::White, white}, std::move(white_outcome));
    results.emplace_back(Seat{ChessColour::Black, black}, std::move(black_outcome));
    return Encounter::completed(encounter, std::move(results));
}

Result<ChessPairing::Encounter, DomainError> ChessPairing::played(PlayedResult result,
                                                                  const ChessScoring& scoring) const {
    auto played = [](NominalOutcome nominal, Points points) {
        return outcome(std::move(nominal), points, ResultRealization::played());
    };
    // Each call builds a fresh outcome, because `completed` takes its arguments by value and some
    // results need the same kind twice.
    auto win = [&] { return played(NominalOutcome::win(), scoring.win); };
    auto draw = [&] { return played(NominalOutcome::draw(), scoring.draw); };
    auto loss = [&] { return played(NominalOutcome::loss(), scoring.loss); };
    // White's outcome is always the first argument. With win 1, draw 1/2 and loss 0,
    // `WhiteDrawBlackLoss` gives White 1/2 and Black 0.
    switch (result) {
        case PlayedResult::WhiteWins: return completed(win(), loss());
        case PlayedResult::BlackWins: return completed(loss(), win());
        case PlayedResult::Draw: return completed(draw(), draw());
        case PlayedResult::BothLose: return completed(loss(), loss());
        case PlayedResult::WhiteDrawBlackLoss: return completed(draw(), loss());
        case PlayedResult::WhiteLossBlackDraw: return completed(loss(), draw());
    }
    // Reached only by a value outside the six enumerators, such as one cast from an unchecked
    // integer.
    unreachable("played result out of range");
}

Result<ChessPairing::Encounter, DomainError> ChessPairing::forfeit(ChessColour winner,
                                                                   const ChessScoring& scoring) const {
    return won_by_forfeit(*this, winner, scoring, ResultRealization::forfeit_loss());
}

Result<ChessPairing::Encounter, DomainError> ChessPairing::forfeit_by_withdrawal(ChessColour winner,
                                                                                 const ChessScoring& scoring) const {
    return won_by_forfeit(*this, winner, scoring, ResultRealization::withdrew());
}

Result<ChessPairing::Encounter, DomainError> ChessPairing::double_forfeit(const ChessScoring& scoring) const {
    // The same check as for a single forfeit, needed here because this method does not go through
    // `won_by_forfeit`.
    if (scoring.forfeit_loss.numerator() > 0) return fail(domain::error::AbsentSidePositiveAward{});
    auto lost = [&] {
        return outcome(NominalOutcome::loss(), scoring.forfeit_loss, ResultRealization::forfeit_loss());
    };
    return completed(lost(), lost());
}

// No scoring is consulted: nominal and points come from each award as given, and the two sides
// need not match.
Result<ChessPairing::Encounter, DomainError> ChessPairing::unplayed(const UnplayedAward& white_award,
                                                                    const UnplayedAward& black_award) const {
    return completed(outcome(white_award.nominal, white_award.points, ResultRealization::unplayed()),
                     outcome(black_award.nominal, black_award.points, ResultRealization::unplayed()));
}

}  // namespace quorvane_core::chess::result

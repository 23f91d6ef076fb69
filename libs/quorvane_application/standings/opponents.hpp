#pragma once

// The tie-breaks built from the opponents' scores: Buchholz (BH) with its cut and median
// variants, Average of Opponents' Buchholz (AOB), Fore Buchholz (FB), Sonneborn-Berger (SB) and
// Koya (KS). Each round contributes one element to a participant's sum: the opponent's
// adjusted score for a game, and for a round without a real opponent a value that never
// exceeds the participant's own score (the "dummy opponent" of the FIDE tie-break
// regulations). Rounds the participant chose not to play are removed first by the cuts.
//
// All arithmetic is exact, in whole units of the view's common fraction (`units`): sums and
// products that no points value could hold are still counted exactly, and only a column's final
// values are put into points. An overflow (of 128 bits, or of a final value that points cannot
// hold) ends the column with the kernel's points error.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/facts.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"

namespace quorvane_application::standings::opponents {

using descriptor::TieBreakKind;
using descriptor::Variants;
using facts::View;
using quorvane_core::Result;
using quorvane_core::domain::error::DomainError;
using types::PlayerId;
using types::Points;
using units::Units;

/// A column: one value per participant of the view.
using Column = std::map<PlayerId, Points>;

/// The cuts of a descriptor of the Buchholz family or ARO: the lowest C + M (saturating at the
/// largest 32-bit count) and the highest M.
std::pair<std::uint32_t, std::uint32_t> cut_counts(const Variants& variants);

/// The participant's points over the rounds of the view; 0 for a participant outside it.
Result<Points, DomainError> score(const View& view, PlayerId player);

/// The score the participant's opponents count for it: its points, except that a trailing
/// stretch of rounds without a game worth at most a draw (forfeit losses may be among them)
/// counts those rounds as draws. An earlier such round counts as scored, and a forfeit loss
/// always does. 0 for a participant outside the view.
Result<Points, DomainError> adjusted_score(const View& view, PlayerId player);

/// The view in which every game of the last round counts as a played draw (colour and opponent
/// kept): the Fore Buchholz assumption that the last round is still to be played. Rounds
/// without an opponent stay as they are.
View fore(const View& view);

/// One round's contribution to an opponent-based sum, in units of the view.
struct OpponentElement {
    Units value;     // the contribution to a Buchholz-type sum
    Units points;    // the participant's own points of the round, which weigh it (Sonneborn-Berger)
    bool voluntary;  // a voluntarily unplayed round, which the cuts remove first
    bool operator==(const OpponentElement&) const = default;
};

/// Every participant's plain and adjusted score in a view, in units of the view.
class Scores {
public:
    static Result<Scores, DomainError> make(View view);

    const View& view() const { return view_; }
    const std::map<PlayerId, Units>& score() const { return score_; }
    const std::map<PlayerId, Units>& adjusted() const { return adjusted_; }

    /// One element per round, in round order. With S the participant's score and D the points of
    /// R draws: a played game counts the opponent's adjusted score; a round without a game
    /// counts the lesser of S and D; a forfeit counts the opponent's adjusted score when
    /// forfeits count as played, and otherwise, like a game not played, the lesser of the
    /// opponent's adjusted score and S.
    Result<std::vector<OpponentElement>, DomainError> elements(PlayerId player, bool forfeits_as_played) const;
    /// The sum of the elements' values after cutting: `cut_lowest` times the least value (a
    /// voluntary element first when there is one; the earliest on equal values), then
    /// `cut_highest` times the greatest (the latest on equal values).
    Result<Units, DomainError> buchholz(PlayerId player, std::uint32_t cut_lowest, std::uint32_t cut_highest,
                                        bool forfeits_as_played) const;

private:
    Scores(View view, std::map<PlayerId, Units> score, std::map<PlayerId, Units> adjusted)
        : view_(std::move(view)), score_(std::move(score)), adjusted_(std::move(adjusted)) {}

    View view_;
    std::map<PlayerId, Units> score_;
    std::map<PlayerId, Units> adjusted_;
};

/// The column of BH, AOB, FB, SB or KS with the descriptor's variants (C and M cut, L limit,
/// F fore, P forfeits as played); nothing for any other kind.
Result<std::optional<Column>, DomainError> column(const View& view, TieBreakKind kind, const Variants& variants);

}  // namespace quorvane_application::standings::opponents

#pragma once

// The checks of the FIDE rating report: the report facts against what the Tournament Report
// File can express and against the FIDE Rating Regulations. Every problem is a finding, never a
// failure; the check fails only when a participant's points overflow or the report's standings
// cannot be computed. When no blocking finding stands, the check also assembles the content of
// the report file, with every participant's round given its TRF result code.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/rating_report/content.hpp"
#include "quorvane_application/rating_report/facts.hpp"
#include "quorvane_application/rating_report/findings.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::rating_report::check {

using content::ReportContent;
using content::RoundCode;
using errors::ApplicationError;
using facts::ReportFacts;
using findings::Finding;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::participation::ParticipationKind;
using types::Outcome;
using types::PlayerId;
using types::Points;

/// What one record of a round says about one of its participants.
struct Entry {
    /// A scheduled or adjourned game.
    struct GameWithoutResult {
        bool operator==(const GameWithoutResult&) const = default;
    };
    struct Game {
        ChessColour colour;
        PlayerId opponent;
        Outcome outcome;  // this participant's side
        bool operator==(const Game&) const = default;
    };
    struct Participation {
        Points points;
        ParticipationKind kind;
        bool operator==(const Participation&) const = default;
    };
    std::variant<GameWithoutResult, Game, Participation> value;

    bool operator==(const Entry&) const = default;
};

/// Why a participant's round has no code in the file.
enum class NoCode : std::uint8_t { AwardDiffers, NotPlayed, Special, OtherParticipation };
/// "award_differs", "not_played", "special", "other_participation".
std::string_view word(NoCode reason);

/// The TRF code of an entry, or why it has none. Points are compared exactly with the facts'
/// points of a win, a draw, a loss and a pairing-allocated bye:
///   - a game without result is not played;
///   - a pairing-allocated bye is "U" when worth the bye points; a requested bye, a round not
///     yet entered or after a withdrawal is "F", "H" or "Z" when worth a win, a draw or nothing;
///     an absence is "Z" when worth nothing; another kind of participation has no code;
///   - a game unplayed, or of another realization that is not "trf:short_game" and not played,
///     is not played; then a special nominal result is special; then a played game is "1", "=",
///     "0" and a short game ("trf:short_game") "W", "D", "L" for a win, a draw or a loss worth
///     the win, draw or loss points; a forfeit win is "+" worth a win and a forfeit loss (by
///     withdrawal too) "-" worth nothing; another realization counting as played is special;
///   - any other points are an award that differs.
std::variant<RoundCode, NoCode> code_of(const Entry& entry, const ReportFacts& facts);

/// The outcome of a check.
struct RatingReport {
    /// Present exactly when no blocking finding (class 0) stands.
    std::optional<ReportContent> content;
    /// Sorted by their order key.
    std::vector<Finding> findings;

    /// Checks the facts, in the order of the TRF report: the rounds and their records, the
    /// points, the texts that must fit their fields, the tournament's data and dates, the round
    /// dates, the coded time control, the players' identifiers and data, the type code, the
    /// tie-breaks, the rounds paired by hand and announced, the rating list; then, only when no
    /// blocking finding stands, the standings after the last reported round (without a
    /// tie-break sequence with the empty one: by points alone, and under the rule
    /// DRAWING_OF_LOTS a tied group waits for lots, unlike the tournament's own standings) and
    /// the groups waiting for a drawing of lots; last the reminders of the Rating Regulations.
    /// A points overflow is its DOM_ error as an application error; the standings' errors
    /// (APP_INVALID_STANDINGS_FACTS) are returned unchanged.
    static Result<RatingReport, ApplicationError> check(const ReportFacts& facts);

    bool operator==(const RatingReport&) const = default;
};

}  // namespace quorvane_application::rating_report::check

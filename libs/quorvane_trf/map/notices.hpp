#pragma once

// What a TRF-2026 file cannot carry of a tournament, said beside the exported file: a title that
// is none of TRF's codes, a name that reads back as another, national ratings without a
// federation to name them, the round of a late entry (the file shows the rounds before it without
// a game, as far as it names rounds, and its reader takes the player as entered in round 1) with
// missed-round points no letter is worth, or of a withdrawal (its reader takes the player as
// playing on), an absence worth points (written as a bye, or without its points) and a zero-point
// bye (written as Z, an absence to its reader), the points of an absence and of a missed round
// where they are not what a reader counts, the standings' ranks when they cannot be computed,
// standings settings and a report input that have no record, rounds paired while results were
// missing or by the arbiter's override, and pairing numbers changed after rounds were paired.
// Notices never stop an export.
//
// Also the ranks after the last round played, which the export writes into the player records.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_trf/map/coming.hpp"
#include "quorvane_trf/map/rounds.hpp"

namespace quorvane_trf::map::notices {

using quorvane_application::tournament::Tournament;
using quorvane_core::arguments::Argument;

/// One fact the exported file leaves out, with its code, message and arguments. A participant
/// argument holds the participant's identifier alone.
class ExportNotice {
public:
    ExportNotice(std::string_view code, std::string message, std::vector<Argument> arguments)
        : code_(code), message_(std::move(message)), arguments_(std::move(arguments)) {}

    std::string_view code() const { return code_; }
    std::string message() const { return message_; }
    /// A new list on each call.
    std::vector<Argument> arguments() const { return arguments_; }
    std::string display() const { return message_; }

    bool operator==(const ExportNotice&) const = default;

private:
    std::string_view code_;
    std::string message_;
    std::vector<Argument> arguments_;
};

/// Starting rank (the pairing number) to rank.
using Ranks = std::map<std::uint32_t, std::uint32_t>;

/// The ranks of the standings after the last recorded round, by pairing number; none before the
/// first round, when the standings cannot be computed, or when a row names no participant.
std::optional<Ranks> standings_ranks(const Tournament& tournament);

/// Whether the tournament names a federation of national ratings that a file can: three ASCII
/// capital letters.
bool valid_national_rating_federation(const Tournament& tournament);

/// The notices of an export, in this order: per player by pairing number, a title that is none
/// of TRF's codes (TRF_TITLE_NOT_EXPORTED), a name written so that it reads back as another
/// surname or given name (TRF_NAME_NOT_KEPT, with the text written and what it reads as), a
/// national rating without a valid federation (TRF_NATIONAL_RATING_NOT_EXPORTED), the round of an
/// entry after round 1 with the last round the file shows the player without a game
/// (TRF_LATE_ENTRY_NOT_EXPORTED), the coming rounds before it written as Z although a missed round
/// is worth other points (TRF_MISSED_ROUND_POINTS_NOT_EXPORTED), the round of a withdrawal
/// (TRF_WITHDRAWAL_NOT_EXPORTED), and by round, recorded rounds and coming ones, each absence
/// written as a bye or without its points (TRF_ABSENCE_POINTS_NOT_EXPORTED: the absence's points,
/// the letter written and what it is worth) and each zero-point bye written as Z
/// (TRF_ZERO_POINT_BYE_NOT_EXPORTED); the points of an absence and of a missed round where they
/// are not the Z points a reader counts them (TRF_SCORING_SETTING_NOT_EXPORTED); with a tie-break
/// sequence, the ranks following the points alone after a played round (TRF_RANKS_BY_POINTS_ONLY)
/// and each standings setting TRF has no record for (TRF_STANDINGS_SETTING_NOT_EXPORTED: the
/// unrated rating, shared remaining ties, a drawing of lots); the rating list
/// (TRF_REPORT_INPUT_NOT_EXPORTED); each played round whose pairing read games as adjourned
/// (TRF_PAIRING_RECORD_NOT_EXPORTED); each played round the arbiter's override paired
/// (TRF_OVERRIDE_NOT_EXPORTED: the round and the override's reason); each renumbering made after
/// rounds were paired
/// (TRF_RENUMBERING_NOT_EXPORTED). `ranks` are those `standings_ranks` gives when the tournament
/// has a tie-break sequence (what they are otherwise does not matter); `coming` is what the file
/// writes of the coming rounds, and `scoring` the points of its letters.
std::vector<ExportNotice> export_notices(const Tournament& tournament, const std::optional<Ranks>& ranks,
                                         const coming::ComingRounds& coming, const rounds::TrfScoring& scoring);

}  // namespace quorvane_trf::map::notices

#pragma once

// The export of a tournament as a TRF-2026 file held in memory: the tournament records (the
// information, the settings of records 142, 152 and 162, the tie-break record, the round dates,
// the coded time control and the federation of national ratings), one player record per
// participant with a round block for every recorded round, the National Rating Support records,
// and the bye records of the round to be paired next. Beside the file come the notices of what
// it leaves out. A tournament whose facts the file cannot state is refused whole; the export
// reads and writes no file, and leaves the tournament unchanged.
//
// A participant's TRF starting rank is its pairing number. Result codes and the points they
// must carry follow record 162 as the configuration gives it, with the defaults W 1, D 1/2,
// L 0, A 0 and P the W points: a played game writes 1, = or 0, a forfeit + or -, a short game
// W, D or L; the pairing-allocated bye U; a requested bye F, H or Z by its points, and a round
// without play (an absence, before the entry, after a withdrawal) Z, H or F by its points. Where
// an absence and a missed round are worth the same points other than 0, A is those points when
// the file then keeps every bye and absence with its kind and points.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/notices.hpp"
#include "quorvane_trf/map/rounds.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::map::exporting {

using error::MapError;
using notices::ExportNotice;
using notices::Ranks;
using quorvane_application::rating_report::inputs::CalendarDate;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::tournament::Tournament;
using quorvane_application::types::TournamentInfo;
using quorvane_core::Result;
using quorvane_core::domain::points::Points;
using record::EntryResult;
using record::TournamentRecord;
using record::TrfFile;
using rounds::bye_code;
using rounds::ByeOrder;
using rounds::TrfScoring;

/// A tournament written as a file, and what the file leaves out.
struct TrfExport {
    /// The tournament records by tag, the player records by starting rank, the National Rating
    /// Support records, and last the bye records of the coming rounds (by round, then F, H, Z).
    TrfFile file;
    std::vector<ExportNotice> notices;
};

/// What the export writes besides the rounds, gathered from the tournament once.
struct ExportOptions {
    TrfSettings settings;
    /// The information records, written as they are.
    std::vector<TournamentRecord> supplied_records;
    /// One per participant, in ascending identifier.
    std::vector<PlayerDetails> players;
    /// (starting rank, national rating); empty unless the federation is valid.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> national_ratings;
    /// Element k is the date of round k + 1, up to the last dated round.
    std::vector<std::optional<CalendarDate>> round_dates;
    /// Three capital letters, when the information names such a federation.
    std::optional<std::string> national_rating_federation;
    std::optional<TieBreakSequence> tie_break_sequence;
    /// The coded time control of the rating report.
    std::optional<std::string> time_control;
    /// The standings' ranks by starting rank, when a tie-break sequence is set and they can be
    /// computed; without them the points rank the players.
    std::optional<Ranks> ranks;

    /// The options of the tournament: its configuration's settings (their refusal), the
    /// information records, the players' texts (the title by its code; a title text that is
    /// none is not written; the name as `names::written` puts it), the national ratings, round
    /// dates and time control, and, with a tie-break sequence, the sequence and the standings'
    /// ranks. A date of a round after the last one record 132 holds is refused
    /// (TRF_ROUND_NOT_WRITABLE) before the list of dates is built.
    static Result<ExportOptions, MapError> of_tournament(const Tournament& tournament);
};

/// The tournament's file and notices. The bye records, by round from the next one, are the
/// announcements (F and H requested byes worth a win and a draw, Z a zero-point bye, an absence by
/// the letter worth its points as a recorded round writes it), in the next round also the withdrawn
/// (Z) while it is within the number of rounds, and in every round before a late entrant's entry
/// the entrant, by the missed-round points, as far as the number of rounds and round 999 go
/// (`coming::of_tournament`). Record 162 gives A the points of an absence where a missed round is
/// worth as much, they are not 0, and the file so written writes no zero-point bye, no withdrawn
/// participant and no missed round worth other points as Z; otherwise it gives no A. A tournament
/// that gives no record at all is written as an empty
/// record 012, so that the file is not empty. Refused, before the file is built, where the
/// tournament names a round no file can hold: a dated round after the last one record 132 holds and
/// a recorded round after the last one a player record holds (TRF_ROUND_NOT_WRITABLE, naming the
/// round), and a bye or absence in a round after the last one a bye record names
/// (TRF_PLAYER_NOT_WRITABLE, naming the participant and the round); then the first refusal of the
/// options or of `export_file`.
Result<TrfExport, MapError> export_tournament(const Tournament& tournament);

/// One record per present field of the information, in the order 012 name, 022 place, 032
/// federation, 042 start date, 052 end date, 102 chief arbiter, 112 each deputy, 122 time
/// control, with the text as stored.
std::vector<TournamentRecord> info_records(const TournamentInfo& info);

/// Record 202 with the descriptors after a leading PTS when the sequence ranks by the points
/// first and never again, else record 212 with them all; the canonical texts joined by ",". A
/// sequence that ranks by the points alone (empty, or PTS only) is the empty record 212.
TournamentRecord tie_break_record(const TieBreakSequence& sequence);

/// The file of the tournament with these options, and the bye record (Z) of the participants
/// not taking part in the next round. Refused, in this order: an encounter layout or a game
/// that is not White against Black (TRF_NOT_CHESS_LAYOUT); a recorded round after the last one
/// a player record holds (TRF_ROUND_NOT_WRITABLE); a supplied record of a tag the export
/// writes itself (TRF_HEADER_CONFLICT) or of a team tournament; a pairing number above 9999
/// (TRF_IDENTIFIER_OUT_OF_RANGE); round by round, an adjourned game, an outcome or
/// participation without a TRF result or with other points than its result's
/// (TRF_NOT_EXPRESSIBLE), a total that overflows (TRF_DOMAIN_REJECTED), an active participant
/// without a game or participation (TRF_PARTICIPANT_MISSING_FROM_ROUND); record 162's points
/// that cannot be written; last, in ascending starting rank, a participant whose texts or
/// points the player record cannot hold (TRF_PLAYER_NOT_WRITABLE, naming the participant and
/// the field).
Result<TrfFile, MapError> export_file(const Tournament& tournament, const ExportOptions& options);

}  // namespace quorvane_trf::map::exporting

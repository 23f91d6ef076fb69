#pragma once

// The import of a TRF file into a tournament. `import` reads the whole file and either refuses
// it with the first problem it meets or collects everything the tournament is made from: the
// unbuilt snapshot (players and rounds), the settings of records 142, 152 and 162, the players'
// details, the national ratings, the round dates, the time control and the tie-break record.
// `import_tournament` then configures and builds the snapshot and makes the tournament, and
// returns it with the import's notices of how it read the file and what it left out. Files
// that cannot be represented (team tournaments, accelerated pairings, records the format does
// not define) are refused, never imported in part.
//
// Every participant's identifier, pairing number and player identifier is its TRF starting
// rank. Lines are the lines of the records in the file, from 1, blank lines counted.
//
// Besides the records of the format, the import reads those that pairing programs add to it
// (TRF(x)): XXR gives the number of rounds and the words white1 and black1 of XXC the initial
// colour, where records 142 and 152 are absent (where present, they must say the same); other
// words of XXC and other XX records are left out with a notice, except the accelerations (XXA)
// and scoring (XXS), which change the pairings and are refused. A file without any record but
// comments is refused as empty; round blocks after the number of rounds are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/map/rounds.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::map {

using error::MapError;
using quorvane_application::rating_report::inputs::CalendarDate;
using quorvane_application::rating_report::inputs::TimeControlCode;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::tournament::Tournament;
using quorvane_application::types::TournamentInfo;
using quorvane_core::Result;
using quorvane_core::arguments::Argument;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::procedures::policy::DecisionPolicy;
using quorvane_core::state::snapshot::Provenance;
using record::ByeType;
using record::TrfFile;
using rounds::FutureBye;
using rounds::outcome_of;
using rounds::TrfScoring;

using Snapshot = quorvane_application::tournament::Snapshot;
using SnapshotBuilder = quorvane_core::state::snapshot::SnapshotBuilder<ChessColour>;
using TournamentConfiguration = quorvane_core::rules::config::configuration::TournamentConfiguration;

/// What an import needs besides the file.
struct ImportContext {
    std::uint64_t tournament_id;
    std::string ruleset;
    Provenance provenance;

    /// The tournament identifier given, the one ruleset "fide:dutch:2026-02-01", every round
    /// recorded as MANUAL.
    static ImportContext for_ruleset(std::uint64_t tournament_id);
};

/// The settings that records 142, 152 and 162 carry.
struct TrfSettings {
    TrfScoring scoring;
    std::optional<std::uint32_t> number_of_rounds;
    std::optional<ChessColour> initial_colour;

    /// The settings of the file's records 142, 152 and 162; TRF_DUPLICATE_RECORD for one of them
    /// given twice, TRF_CONFIGURATION_UNREADABLE for a value that cannot be read (which the parser
    /// refuses already, so only a file made some other way has one).
    static Result<TrfSettings, MapError> from_file(const TrfFile& file);
    /// The settings a tournament's configuration gives at tournament scope: the number of rounds,
    /// the initial colour and the points W, D, L and P, each when the configuration holds it (its
    /// schema defaults are not read). TRF_CONFIGURATION_UNREADABLE with the parameter for a value
    /// of another form: a number of rounds that is not an integer from 1 to 4294967295, an initial
    /// colour that is not the choice "white" or "black", points that are not points.
    static Result<TrfSettings, MapError> from_configuration(const TournamentConfiguration& configuration);

    bool operator==(const TrfSettings&) const = default;
};

/// A player record's texts as written, before any interpretation.
struct PlayerDetails {
    std::string sex;
    std::string title;
    std::string name;
    std::string rating;
    std::string federation;
    std::string fide_number;
    std::string birth_date;
    std::uint32_t starting_rank = 0;

    /// The texts and the starting rank; the points and the rank columns are not read, standings
    /// are the system's own.
    static PlayerDetails of(const record::PlayerRecord& player);

    bool operator==(const PlayerDetails&) const = default;
};

/// The tie-break record (202 or 212) as the file gives it.
struct TieBreakRecord {
    std::string_view identifier;  // "202" or "212"
    std::string text;             // trimmed
    std::uint64_t line;
    bool operator==(const TieBreakRecord&) const = default;
};

/// The tie-break sequence of the record: its comma-separated descriptors, from which record 212,
/// whose list names the points themselves first, loses a leading PTS (record 202 lists the
/// tie-breaks after the points). TRF_INVALID_TIE_BREAKS with the problem "malformed" and the
/// code of the list's own refusal as the cause when it does not read.
Result<TieBreakSequence, MapError> read_tie_breaks(const TieBreakRecord& record);

namespace notice {

/// A line of nothing but white space, which the parser skipped.
struct BlankLineSkipped {
    std::uint64_t line;
    std::string_view code() const { return "TRF_BLANK_LINE_SKIPPED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const BlankLineSkipped&) const = default;
};

/// A record of a pairing program's extension (XX and a letter) other than XXR, XXC and the
/// refused XXA and XXS: it says nothing the tournament keeps.
struct RecordLeftOut {
    std::uint64_t line;
    std::string identifier;
    std::string_view code() const { return "TRF_RECORD_LEFT_OUT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RecordLeftOut&) const = default;
};

/// A word of record XXC other than white1 and black1 (such as rank).
struct OptionLeftOut {
    std::uint64_t line;
    std::string word;
    std::string_view code() const { return "TRF_OPTION_LEFT_OUT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const OptionLeftOut&) const = default;
};

/// A trailing round without a game, read as the announcements of that round.
struct RoundReadAsAnnouncements {
    std::uint32_t round;
    std::string_view code() const { return "TRF_ROUND_READ_AS_ANNOUNCEMENTS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundReadAsAnnouncements&) const = default;
};

/// The date record 132 gives a round after the last round of the schedule (every round, when the
/// file has no record 142): a tournament dates only rounds of its schedule, so it is not kept.
struct RoundDateNotImported {
    std::uint64_t line;  // of record 132
    std::uint32_t round;
    std::optional<std::uint32_t> rounds;  // record 142
    std::string_view code() const { return "TRF_ROUND_DATE_NOT_IMPORTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundDateNotImported&) const = default;
};

/// A bye or absence announced for a round after the last round of the schedule (every round,
/// when the file has no record 142): a tournament takes announcements only for rounds of its
/// schedule, so it is not kept. The record is the first in the file that announces it: a 240
/// record, or the player record (001) whose block of a round without a game does.
struct AnnouncementNotImported {
    std::uint64_t line;
    std::string_view identifier;  // "240" or "001"
    FutureBye bye;
    std::optional<std::uint32_t> rounds;  // record 142
    std::string_view code() const { return "TRF_ANNOUNCEMENT_NOT_IMPORTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AnnouncementNotImported&) const = default;
};

/// Comment lines (###): a tournament keeps no comments. One notice for them all, naming the first
/// line.
struct CommentNotKept {
    std::uint64_t line;
    std::uint64_t count;
    std::string_view code() const { return "TRF_COMMENT_NOT_KEPT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const CommentNotKept&) const = default;
};

/// Tournament records of one identifier that the tournament does not keep: the earlier records
/// of a field of its information (012 to 122, but 112), which the last one replaces, or records it
/// has no place for (062, 072, 092, 182, 192, and every 172 but the first that names a
/// federation). One notice per identifier, naming the first line.
struct RecordNotKept {
    std::uint64_t line;
    std::string_view identifier;
    std::uint64_t count;                 // records of the identifier not kept
    std::optional<std::uint64_t> kept;   // the line of the record kept instead, for a replaced one
    std::string_view code() const { return "TRF_RECORD_NOT_KEPT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RecordNotKept&) const = default;
};

/// The text of the record 172 that names the federation of the national ratings after that
/// federation: the tournament keeps the federation alone. The OTHER an export writes there is
/// written again and not named.
struct FederationTextNotKept {
    std::uint64_t line;
    std::string federation;
    std::string text;  // trimmed
    std::string_view code() const { return "TRF_FEDERATION_TEXT_NOT_KEPT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const FederationTextNotKept&) const = default;
};

/// National Rating Support records of a federation other than the one the tournament keeps (the
/// first a record 172 names): their ratings are not read. One notice per federation, naming the
/// first line.
struct SupportRecordsNotRead {
    std::uint64_t line;
    std::string federation;
    std::uint64_t count;
    std::string support;  // the federation whose ratings are read
    std::string_view code() const { return "TRF_SUPPORT_RECORDS_NOT_READ"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const SupportRecordsNotRead&) const = default;
};

/// National Rating Support records of the federation the tournament keeps that hold more than a
/// starting rank and a rating (a name, a national identifier, ...): the tournament keeps the
/// rating alone, and of a record without a rating nothing. One notice, naming the first line.
struct SupportColumnsNotKept {
    std::uint64_t line;
    std::string federation;
    std::uint64_t count;
    std::string_view code() const { return "TRF_SUPPORT_COLUMNS_NOT_KEPT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const SupportColumnsNotKept&) const = default;
};

/// The letter X of record 162, whose points nothing of the tournament counts.
struct ScoringLetterNotKept {
    std::uint64_t line;
    quorvane_core::domain::points::Points points;
    std::string_view code() const { return "TRF_SCORING_LETTER_NOT_KEPT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ScoringLetterNotKept&) const = default;
};

/// A player's points column that differs from the score the games and byes of the file give, by
/// the points of record 162: the tournament counts the score.
struct PointsColumnDiffers {
    std::uint64_t line;
    std::uint32_t player;  // the starting rank
    quorvane_core::domain::points::Points written;
    quorvane_core::domain::points::Points counted;
    std::string_view code() const { return "TRF_POINTS_COLUMN_DIFFERS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PointsColumnDiffers&) const = default;
};

}  // namespace notice

/// A remark of the import about how it read the file or what of it the tournament does not keep.
class ImportNotice
    : public quorvane_core::ErrorCases<notice::RoundReadAsAnnouncements, notice::RoundDateNotImported,
                                       notice::AnnouncementNotImported, notice::BlankLineSkipped,
                                       notice::RecordLeftOut, notice::OptionLeftOut, notice::CommentNotKept,
                                       notice::RecordNotKept, notice::FederationTextNotKept,
                                       notice::SupportRecordsNotRead, notice::SupportColumnsNotKept,
                                       notice::ScoringLetterNotKept, notice::PointsColumnDiffers> {
public:
    using ErrorCases::ErrorCases;
    std::string display() const { return message(); }
};

/// A tournament record kept as the file gives it, with its line.
struct HeaderRecord {
    std::string text;
    record::TournamentTag tag;
    std::uint64_t line = 0;
    bool operator==(const HeaderRecord&) const = default;
};

/// A National Rating Support record (an other record named after a federation that a record
/// 172 names) and its line.
struct SupportRecord {
    std::string code;
    std::string text;
    std::uint64_t line;
    bool operator==(const SupportRecord&) const = default;
};

/// Everything a file gives a tournament, before the tournament is made.
struct TrfImport {
    TrfSettings settings;
    /// One per player record, in ascending starting rank.
    std::vector<PlayerDetails> players;
    /// Every tournament record in file order, except 142, 152, 162 and an ignored 082.
    std::vector<HeaderRecord> header_records;
    /// The accepted National Rating Support records, in file order.
    std::vector<SupportRecord> support_records;
    /// (starting rank, national rating) of the support federation's records, by starting rank.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> national_ratings;
    /// Element k is the date of round k + 1; none where record 132 leaves it blank.
    std::vector<std::optional<CalendarDate>> round_dates;
    /// The byes and absences of rounds after the last recorded round, by round, then player.
    std::vector<FutureBye> future_byes;
    /// The snapshot without configuration: identifier, ruleset, chess layout, players, rounds.
    SnapshotBuilder builder;
    /// The federation named by the first record 172 that names one.
    std::optional<std::string> support_federation;
    std::optional<TieBreakSequence> tie_breaks;
    std::optional<TimeControlCode> time_control;
    /// The blank lines skipped and the records and XXC words left out, in file order; how the
    /// import read what the file left open, in the order met; then what of the file the
    /// tournament will not keep: the round dates, then the announcements, of rounds after the
    /// last round of record 142 (of every round without it), which a tournament holds only for
    /// rounds of its schedule; then the comments, the tournament records, the text of record 172
    /// after its federation, support records of another federation, the columns of the support
    /// records besides the starting rank and the rating, and the letter X of record 162 that it
    /// does not keep, by line; last each player's points column that differs from the score the
    /// file gives, by starting rank.
    std::vector<ImportNotice> notices;
    /// The snapshot built with the configuration of `settings` when the import's check could
    /// build it so: `build` gives it for that configuration instead of building it again.
    std::optional<Snapshot> checked;

    /// The tournament's information from the header records (later records replace earlier
    /// ones; every 112 adds a deputy chief arbiter) and the support federation.
    TournamentInfo tournament_info() const;
    /// The snapshot with the configuration, through the full consistency check.
    Result<Snapshot, quorvane_core::state::consistency::InconsistentSnapshot> build(
        TournamentConfiguration configuration) &&;
};

/// The file read whole, or the first refusal. The refusals come in this order: an empty file, the
/// records in file order (team tournaments, acceleration, unknown records, repeated records and
/// starting ranks), the tie-break record, records 132 and 222, the settings (142, 152 and 162,
/// then XXR and XXC in file order), the round blocks and the
/// 240 records, the snapshot's consistency, the National Rating Support records.
Result<TrfImport, MapError> import(const TrfFile& file, const ImportContext& context);

/// The tournament of an import: the configuration of its settings (A of record 162 as the points
/// of an absence and of a round a late entrant misses), the players' details, the
/// snapshot with the tie-break sequence (supplied from outside), the information, the round
/// dates, the time control, and the announced byes (F and H requested byes worth a win and a
/// draw) and absences (Z) of the coming rounds. The round dates and announcements of rounds after
/// the number of rounds, or of every round without one, are left out (the import's notices name
/// them). A refusal of the
/// configuration or of the application is carried with its own code; then a text of the
/// tournament's information, its time control code or a tie-break longer than the tournament
/// keeps is TRF_TEXT_TOO_LONG, and more deputy chief arbiters or tie-breaks than it keeps
/// TRF_TOO_MANY_ITEMS, the first in file order, each naming its record's line; a rating that is
/// not a whole number is TRF_INVALID_RATING.
Result<Tournament, MapError> tournament_of(TrfImport import, DecisionPolicy decision_policy);

/// A tournament imported, and the import's notices of how it read the file and what of it the
/// tournament does not keep.
struct ImportedTournament {
    Tournament tournament;
    std::vector<ImportNotice> notices;
};

/// `import`, then `tournament_of`, with the import's notices.
Result<ImportedTournament, MapError> import_tournament(const TrfFile& file, const ImportContext& context,
                                                       DecisionPolicy decision_policy);

/// The federation that the first record 172 naming one names: the first three characters of its
/// text, when they are three upper-case letters A to Z.
std::optional<std::string> first_nrs_federation(const std::vector<record::Record>& records);

/// The national ratings of the support federation's records, by starting rank; the records of
/// other federations are accepted and not read. TRF_INVALID_NATIONAL_RATING for a rating or a
/// starting rank that does not read, a starting rank that is no player's, or a player rated
/// twice.
Result<std::vector<std::pair<std::uint32_t, std::uint32_t>>, MapError> national_ratings(
    const std::optional<std::string>& federation, const std::vector<SupportRecord>& support_records,
    const rounds::Players& players);

}  // namespace quorvane_trf::map

#pragma once

// The lexical errors of TRF text: what the parser refuses in a file and the writer in a record,
// each naming a line and a column (both 1-based; the column counts characters). Every message
// starts "line {line}, column {column}: "; every argument list starts with `line` and `column`.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/state/consistency.hpp"

namespace quorvane_trf::error {

using quorvane_core::arguments::Argument;

/// The field labels the parser and the writer name in their errors.
namespace label {
inline constexpr std::string_view kStartingRank = "starting rank";
inline constexpr std::string_view kSex = "sex";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kRating = "rating";
inline constexpr std::string_view kFederation = "federation";
inline constexpr std::string_view kFideNumber = "FIDE number";
inline constexpr std::string_view kBirthDate = "birth date";
inline constexpr std::string_view kPoints = "points";
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kOpponent = "opponent";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kByeType = "bye type";
inline constexpr std::string_view kByeRound = "bye round";
inline constexpr std::string_view kByeRecord = "bye record (240)";
inline constexpr std::string_view kTournamentRecord = "tournament record";
inline constexpr std::string_view kRecord = "record";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kNumberOfRounds = "number of rounds (142)";
inline constexpr std::string_view kInitialColour = "initial colour (152)";
inline constexpr std::string_view kScoringPointSystem = "scoring point system (162)";
}  // namespace label

/// The keyword that names a field label in the arguments; the label is compared exactly, and
/// any text that is not one of the labels gives "other".
std::string_view field_word(std::string_view label);
/// The allowed keywords of the `field` argument, "other" last.
std::span<const std::string_view> field_keywords();

/// The text in double quotes, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text);

/// Where a lexical error was found.
struct At {
    std::uint64_t line;
    std::uint64_t column;
    bool operator==(const At&) const = default;
};

namespace detail {

/// "line {line}, column {column}: " and the text.
std::string at_message(At at, std::string_view text);
/// `line` and `column`, then the case's own arguments.
std::vector<Argument> at_arguments(At at, std::vector<Argument> more = {});
/// "{field}: " and the text.
std::string field_text(std::string_view field, std::string_view text);
Argument field_argument(std::string_view field);

/// A case that names nothing but its position. `Kind` gives the code and the text.
template <class Kind>
struct PlainCase {
    At at;
    std::string_view code() const { return Kind::kCode; }
    std::string message() const { return at_message(at, Kind::kText); }
    std::vector<Argument> arguments() const { return at_arguments(at); }
    bool operator==(const PlainCase&) const = default;
};

/// A case that names a field by its label (static text, one of `label`).
template <class Kind>
struct FieldCase {
    At at;
    std::string_view field;
    std::string_view code() const { return Kind::kCode; }
    std::string message() const { return at_message(at, field_text(field, Kind::kText)); }
    std::vector<Argument> arguments() const { return at_arguments(at, {field_argument(field)}); }
    bool operator==(const FieldCase&) const = default;
};

#define QUORVANE_TRF_CASE_KIND(name, code_text, message_text)  \
    struct name {                                             \
        static constexpr std::string_view kCode = code_text;  \
        static constexpr std::string_view kText = message_text; \
    };
QUORVANE_TRF_CASE_KIND(BlankLineKind, "TRF_BLANK_LINE", "blank line")
QUORVANE_TRF_CASE_KIND(MissingSeparatorKind, "TRF_MISSING_SEPARATOR", "expected a blank after the record identifier")
QUORVANE_TRF_CASE_KIND(ExpectedBlankKind, "TRF_EXPECTED_BLANK", "expected a blank")
QUORVANE_TRF_CASE_KIND(InvalidNumberKind, "TRF_INVALID_NUMBER", "not a number")
QUORVANE_TRF_CASE_KIND(NumberOutOfRangeKind, "TRF_NUMBER_OUT_OF_RANGE", "number out of range")
QUORVANE_TRF_CASE_KIND(InvalidPointsKind, "TRF_INVALID_POINTS", "not a points value")
QUORVANE_TRF_CASE_KIND(InvalidColourKind, "TRF_INVALID_COLOUR", "colour must be w, b or -")
QUORVANE_TRF_CASE_KIND(InvalidResultKind, "TRF_INVALID_RESULT", "not a result code")
QUORVANE_TRF_CASE_KIND(InvalidCodeKind, "TRF_INVALID_CODE", "not an allowed code")
QUORVANE_TRF_CASE_KIND(MissingFieldKind, "TRF_MISSING_FIELD", "missing")
QUORVANE_TRF_CASE_KIND(PointsNotRepresentableKind, "TRF_POINTS_NOT_REPRESENTABLE",
                       "points cannot be written in four characters")
QUORVANE_TRF_CASE_KIND(ControlCharacterKind, "TRF_CONTROL_CHARACTER", "contains a control character")
#undef QUORVANE_TRF_CASE_KIND

}  // namespace detail

using BlankLine = detail::PlainCase<detail::BlankLineKind>;
using MissingSeparator = detail::PlainCase<detail::MissingSeparatorKind>;
using ExpectedBlank = detail::PlainCase<detail::ExpectedBlankKind>;
using InvalidColour = detail::PlainCase<detail::InvalidColourKind>;
using InvalidResult = detail::PlainCase<detail::InvalidResultKind>;
using InvalidNumber = detail::FieldCase<detail::InvalidNumberKind>;
using NumberOutOfRange = detail::FieldCase<detail::NumberOutOfRangeKind>;
using InvalidPoints = detail::FieldCase<detail::InvalidPointsKind>;
using InvalidCode = detail::FieldCase<detail::InvalidCodeKind>;
using MissingField = detail::FieldCase<detail::MissingFieldKind>;
using PointsNotRepresentable = detail::FieldCase<detail::PointsNotRepresentableKind>;
using ControlCharacter = detail::FieldCase<detail::ControlCharacterKind>;

struct UnknownRecord {
    At at;
    std::string identifier;  // as read, or the code of the record being written
    std::string_view code() const { return "TRF_UNKNOWN_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownRecord&) const = default;
};

struct FieldTooLong {
    At at;
    std::string_view field;
    std::uint64_t width;  // characters
    std::string_view code() const { return "TRF_FIELD_TOO_LONG"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const FieldTooLong&) const = default;
};

/// A text beyond the size limit of TRF text, found at the character that holds the first byte
/// past the limit. Refused before the text is cut into records, so that a huge input cannot
/// make the parser build a huge file, and by the writer, which never writes what the parser
/// refuses.
struct TextTooLarge {
    At at;
    std::uint64_t limit;  // bytes
    std::string_view code() const { return "TRF_TEXT_TOO_LARGE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TextTooLarge&) const = default;
};

/// Bytes that are not UTF-8 text (a file in another encoding, or no text at all): a sequence
/// that is not well-formed UTF-8, or the zero bytes of UTF-16 text (one in every other byte; a
/// zero byte on its own is the control character NUL, refused as TRF_CONTROL_CHARACTER). Found
/// at the character of the first such byte; `bytes` holds it and up to seven bytes after it on
/// the line, and the message shows them escaped ("\xFF\xFE"), never as they are.
struct InvalidEncoding {
    At at;
    std::string bytes;
    std::string_view code() const { return "TRF_INVALID_ENCODING"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidEncoding&) const = default;
};

/// A team tournament's file that holds a line the parser cannot read (player records in the
/// team layout, say): refused as a team tournament, as the import refuses one, rather than for
/// that line. `at` is the first column of the line of the first record that says so, and
/// `evidence` what it says, as the import names it ("013", "192 FIDE_TEAM_SWISS").
struct TeamTournament {
    At at;
    std::string evidence;
    std::string_view code() const { return "TRF_TEAM_TOURNAMENT_UNSUPPORTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TeamTournament&) const = default;
};

/// Bytes written as "\xHH" each, upper-case hexadecimal.
std::string escaped_bytes(std::string_view bytes);

class TrfError
    : public quorvane_core::ErrorCases<BlankLine, UnknownRecord, MissingSeparator, ExpectedBlank, InvalidNumber,
                                       NumberOutOfRange, InvalidPoints, InvalidColour, InvalidResult, InvalidCode,
                                       MissingField, FieldTooLong, PointsNotRepresentable, ControlCharacter,
                                       TextTooLarge, InvalidEncoding, TeamTournament> {
public:
    using ErrorCases::ErrorCases;
    /// The printed form is the message alone.
    std::string display() const { return message(); }
    std::uint64_t line() const { return position().line; }
    std::uint64_t column() const { return position().column; }

private:
    At position() const {
        return std::visit([](const auto& c) { return c.at; }, which());
    }
};


// ---------------------------------------------------------------------------------------------
// The mapping errors: a file that cannot be made into a tournament, or a tournament that cannot
// be written as a file. Players, opponents and ranks are TRF starting ranks; rounds are round
// numbers; participants are the kernel's participant identifiers.

/// The keyword that names a reason phrase in the arguments; the phrase is compared exactly, and
/// any text that is not one of the phrases gives "other".
std::string_view reason_word(std::string_view phrase);
/// The allowed keywords of the `reason` argument, "other" last.
std::span<const std::string_view> reason_keywords();

/// The reason phrases of the mapping errors.
namespace reason {
inline constexpr std::string_view kScheduledOpponentNeedsColour = "a scheduled opponent needs a colour";
inline constexpr std::string_view kByeCodeWithOpponent = "a bye code cannot have a scheduled opponent";
inline constexpr std::string_view kResultWithoutGame = "a result that belongs to no game";
inline constexpr std::string_view kColourWithoutOpponent = "a colour without an opponent";
inline constexpr std::string_view kGameResultWithoutOpponent = "a game result without an opponent";
inline constexpr std::string_view kAwardDiffersFromResultPoints = "the award differs from the 162 points of the result code";
inline constexpr std::string_view kSpecialNominalOutcome = "a special nominal outcome has no TRF code";
inline constexpr std::string_view kUnplayedGameWithAward = "an unplayed game with a decided award has no TRF code";
inline constexpr std::string_view kRulesetDefinedRealization = "a ruleset-defined realization has no TRF code";
inline constexpr std::string_view kByePointsMatchNoCode = "the points match none of the 162 points W, D, A of a bye code";
inline constexpr std::string_view kAwardDiffersFromByePoints =
    "the award differs from the 162 points P of the pairing-allocated bye";
inline constexpr std::string_view kRulesetDefinedParticipation = "a ruleset-defined participation kind has no TRF code";
inline constexpr std::string_view kNotAScoringPointSystem = "not a scoring point system";
inline constexpr std::string_view kPointsNotWritable = "points cannot be written in four positions";
inline constexpr std::string_view kNotAPositiveNumber = "not a positive number";
inline constexpr std::string_view kNotWOrB = "not W or B";
inline constexpr std::string_view kAfterLastRound = "a round after the last round of the tournament";
// The configuration values the export reads.
inline constexpr std::string_view kNotAPositiveInteger = "not a positive integer";
inline constexpr std::string_view kNotTheChoiceWhiteOrBlack = "not the choice white or black";
inline constexpr std::string_view kNotAPointsValue = "not a points value";
}  // namespace reason

/// Why a National Rating Support record cannot be read.
enum class NationalRatingProblem : std::uint8_t { Rating, Rank, Repeated };
/// Why a tie-break record cannot be read.
enum class TieBreaksProblem : std::uint8_t { Malformed, Repeated, Both };
/// Why a record of the rating report's inputs (132, 222) cannot be read.
enum class ReportRecordProblem : std::uint8_t { BeforeFirstDate, Date, TimeControl };
/// Why a participant's player record (or the round of a bye record naming the participant)
/// cannot be written.
enum class PlayerFieldProblem : std::uint8_t { TooLong, ControlCharacter, PointsNotRepresentable, RoundOutOfRange };
/// What of a round a file cannot hold.
enum class RoundProblem : std::uint8_t { Date, Games };

namespace map_case {

struct DuplicateRecord {
    std::string_view identifier;
    std::string_view code() const { return "TRF_DUPLICATE_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DuplicateRecord&) const = default;
};

struct TeamTournamentUnsupported {
    std::string detail;
    std::string_view code() const { return "TRF_TEAM_TOURNAMENT_UNSUPPORTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TeamTournamentUnsupported&) const = default;
};

struct UnsupportedRecord {
    std::string detail;
    std::string_view code() const { return "TRF_UNSUPPORTED_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnsupportedRecord&) const = default;
};

struct UnrecognizedRecord {
    std::string identifier;
    std::uint64_t line;
    std::string_view code() const { return "TRF_UNRECOGNIZED_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnrecognizedRecord&) const = default;
};

struct DuplicateStartingRank {
    std::uint32_t rank;
    std::string_view code() const { return "TRF_DUPLICATE_STARTING_RANK"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DuplicateStartingRank&) const = default;
};

struct UnknownOpponent {
    std::uint32_t player;
    std::uint32_t round;
    std::uint32_t opponent;
    std::string_view code() const { return "TRF_UNKNOWN_OPPONENT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownOpponent&) const = default;
};

struct UnreciprocatedPairing {
    std::uint32_t player;
    std::uint32_t round;
    std::uint32_t opponent;
    std::string_view code() const { return "TRF_UNRECIPROCATED_PAIRING"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnreciprocatedPairing&) const = default;
};

/// A case that names a player (a starting rank) and a round. `Kind` gives the code and the text,
/// whose "{player}" and "{round}" are filled in.
template <class Kind>
struct PlayerRoundCase {
    std::uint32_t player;
    std::uint32_t round;
    std::string_view code() const { return Kind::kCode; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlayerRoundCase&) const = default;
};

#define QUORVANE_TRF_MAP_KIND(name, code_text, message_text)   \
    struct name {                                             \
        static constexpr std::string_view kCode = code_text;  \
        static constexpr std::string_view kText = message_text; \
    };
QUORVANE_TRF_MAP_KIND(SelfPairingKind, "TRF_SELF_PAIRING", "player {player}, round {round}: paired with themself")
QUORVANE_TRF_MAP_KIND(PartialResultKind, "TRF_PARTIAL_RESULT",
                      "player {player}, round {round}: only one side of the game has a result")
QUORVANE_TRF_MAP_KIND(ByeRecordMismatchKind, "TRF_BYE_RECORD_MISMATCH",
                      "player {player}, round {round}: the 240 record disagrees with the player's entry")
QUORVANE_TRF_MAP_KIND(UnknownByePlayerKind, "TRF_UNKNOWN_BYE_PLAYER",
                      "240 record of round {round} names player {player}, who is not in the file")
#undef QUORVANE_TRF_MAP_KIND

using SelfPairing = PlayerRoundCase<SelfPairingKind>;
using PartialResult = PlayerRoundCase<PartialResultKind>;
using ByeRecordMismatch = PlayerRoundCase<ByeRecordMismatchKind>;
using UnknownByePlayer = PlayerRoundCase<UnknownByePlayerKind>;

struct InvalidRoundEntry {
    std::uint32_t player;
    std::uint32_t round;
    std::string_view reason;  // a phrase of `reason`
    std::string_view code() const { return "TRF_INVALID_ROUND_ENTRY"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidRoundEntry&) const = default;
};

struct InvalidByeRound {
    std::uint32_t round;
    std::string_view code() const { return "TRF_INVALID_BYE_ROUND"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidByeRound&) const = default;
};

struct DomainRejected {
    std::optional<std::uint32_t> player;
    std::optional<std::uint32_t> round;
    quorvane_core::domain::error::DomainError cause;
    std::string_view code() const { return "TRF_DOMAIN_REJECTED"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DomainRejected&) const = default;
};

struct IdentifierOutOfRange {
    std::uint64_t participant;
    std::string_view code() const { return "TRF_IDENTIFIER_OUT_OF_RANGE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const IdentifierOutOfRange&) const = default;
};

struct NotChessLayout {
    std::string_view code() const { return "TRF_NOT_CHESS_LAYOUT"; }
    std::string message() const { return "the snapshot's encounters are not White versus Black"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NotChessLayout&) const = default;
};

struct AdjournedNotExpressible {
    std::uint64_t participant;
    std::uint32_t round;
    std::string_view code() const { return "TRF_ADJOURNED_NOT_EXPRESSIBLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AdjournedNotExpressible&) const = default;
};

struct NotExpressible {
    std::uint64_t participant;
    std::uint32_t round;
    std::string_view reason;  // a phrase of `reason`
    std::string_view code() const { return "TRF_NOT_EXPRESSIBLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotExpressible&) const = default;
};

struct ParticipantMissingFromRound {
    std::uint64_t participant;
    std::uint32_t round;
    std::string_view code() const { return "TRF_PARTICIPANT_MISSING_FROM_ROUND"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ParticipantMissingFromRound&) const = default;
};

struct HeaderConflict {
    std::string_view identifier;
    std::string_view code() const { return "TRF_HEADER_CONFLICT"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const HeaderConflict&) const = default;
};

struct ConfigurationUnreadable {
    std::string_view name;    // the record ("142", "152", "162") or the parameter
    std::string_view reason;  // a phrase of `reason`
    std::string_view code() const { return "TRF_CONFIGURATION_UNREADABLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ConfigurationUnreadable&) const = default;
};

struct SnapshotInconsistent {
    quorvane_core::state::consistency::InconsistentSnapshot cause;
    std::string_view code() const { return "TRF_SNAPSHOT_INCONSISTENT"; }
    std::string message() const { return cause.display(); }
    std::vector<Argument> arguments() const;
    bool operator==(const SnapshotInconsistent&) const = default;
};

struct InvalidRating {
    std::string text;  // as written
    std::uint32_t player;
    std::string_view code() const { return "TRF_INVALID_RATING"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidRating&) const = default;
};

struct InvalidNationalRating {
    std::string text;  // as written
    NationalRatingProblem problem;
    std::uint64_t line;
    std::string_view code() const { return "TRF_INVALID_NATIONAL_RATING"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidNationalRating&) const = default;
};

struct InvalidTieBreaks {
    std::string text;
    std::string_view identifier;  // "202" or "212"
    TieBreaksProblem problem;
    std::optional<std::string> cause;  // the code of the tie-break list's own refusal
    std::uint64_t line;
    std::string_view code() const { return "TRF_INVALID_TIE_BREAKS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidTieBreaks&) const = default;
};

struct InvalidReportRecord {
    std::string text;
    std::optional<std::uint32_t> round;
    std::string_view identifier;  // "132" or "222"
    ReportRecordProblem problem;
    std::uint64_t line;
    std::string_view code() const { return "TRF_INVALID_REPORT_RECORD"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidReportRecord&) const = default;
};

/// Two records that give one setting different values: 142 and XXR (the number of rounds), 152
/// and XXC (the initial colour), or two of a kind that may repeat. Named in file order.
struct ConflictingRecords {
    std::string_view first;  // the identifier
    std::uint64_t first_line;
    std::string_view second;
    std::uint64_t second_line;
    std::string_view code() const { return "TRF_CONFLICTING_RECORDS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ConflictingRecords&) const = default;
};

/// A participant whose player record no file can hold: a text longer than its column or
/// holding a control character, or points that the four characters of their column cannot
/// write; or a bye or absence announced for a round that no bye record can name
/// (RoundOutOfRange, with that round). The export finds it before any text is written and names
/// the participant and the field, so that the arbiter knows whose details to change.
struct PlayerNotWritable {
    std::uint64_t participant;
    std::string_view field;  // a label of the player record's fields, or the bye round
    std::uint64_t width;     // of the field's column, in characters
    PlayerFieldProblem problem;
    std::optional<std::uint32_t> round = std::nullopt;  // the bye round, with RoundOutOfRange
    std::string_view code() const { return "TRF_PLAYER_NOT_WRITABLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlayerNotWritable&) const = default;
};

/// A round of the tournament that no file can hold: a date after the last round whose date
/// record 132 has columns for (Date), or games after the last round a player record can hold
/// (Games). `last` is that last round. The export finds it before anything is built, so that a
/// round number far beyond the tournament's games makes no work of its size.
struct RoundNotWritable {
    std::uint32_t round;
    RoundProblem problem;
    std::uint32_t last;
    std::string_view code() const { return "TRF_ROUND_NOT_WRITABLE"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundNotWritable&) const = default;
};

/// A tournament record whose text is longer than the tournament keeps for what it holds (the
/// bounds every road into a tournament shares, so that its own editor takes back whatever an
/// import gave it): the tournament's information, the time control code, or one tie-break of
/// the list of a record 202 or 212 (`item`, counted from 1). Lengths count characters.
struct TextTooLong {
    std::string_view identifier;  // the record: "012", "022", ..., "202", "212", "222"
    std::uint64_t line;
    std::optional<std::uint64_t> item;
    std::uint64_t length;
    std::uint64_t limit;
    std::string_view code() const { return "TRF_TEXT_TOO_LONG"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TextTooLong&) const = default;
};

/// More deputy chief arbiters (records 112) or tie-breaks (the list of a 202 or 212) than the
/// tournament keeps; `line` is the record that goes past the bound.
struct TooManyItems {
    std::string_view identifier;  // "112", "202" or "212"
    std::uint64_t line;
    std::uint64_t limit;
    std::string_view code() const { return "TRF_TOO_MANY_ITEMS"; }
    std::string message() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TooManyItems&) const = default;
};

/// A file without any record but comments: an empty file, or one of blank lines and comments.
struct EmptyFile {
    std::string_view code() const { return "TRF_EMPTY_FILE"; }
    std::string message() const { return "the file is empty: it holds no record"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const EmptyFile&) const = default;
};

/// A refusal of another component, carried with its own code, message and arguments.
struct Refused {
    std::string carried_code;
    std::string carried_message;
    std::vector<Argument> carried_arguments;
    std::string_view code() const { return carried_code; }
    std::string message() const { return carried_message; }
    std::vector<Argument> arguments() const { return carried_arguments; }
    bool operator==(const Refused&) const = default;
};

}  // namespace map_case

class MapError
    : public quorvane_core::ErrorCases<
          map_case::DuplicateRecord, map_case::TeamTournamentUnsupported, map_case::UnsupportedRecord,
          map_case::UnrecognizedRecord, map_case::DuplicateStartingRank, map_case::UnknownOpponent,
          map_case::UnreciprocatedPairing, map_case::SelfPairing, map_case::InvalidRoundEntry,
          map_case::PartialResult, map_case::ByeRecordMismatch, map_case::UnknownByePlayer,
          map_case::InvalidByeRound, map_case::DomainRejected, map_case::IdentifierOutOfRange,
          map_case::NotChessLayout, map_case::AdjournedNotExpressible, map_case::NotExpressible,
          map_case::ParticipantMissingFromRound, map_case::HeaderConflict, map_case::ConfigurationUnreadable,
          map_case::SnapshotInconsistent, map_case::InvalidRating, map_case::InvalidNationalRating,
          map_case::InvalidTieBreaks, map_case::InvalidReportRecord, map_case::ConflictingRecords,
          map_case::PlayerNotWritable, map_case::RoundNotWritable, map_case::TextTooLong, map_case::TooManyItems,
          map_case::EmptyFile, map_case::Refused> {
public:
    using ErrorCases::ErrorCases;

    /// The carried refusal of another component: its code, message and a copy of its arguments.
    template <class E>
        requires quorvane_core::arguments::Refusal<E>
    static MapError refused(const E& error) {
        return map_case::Refused{std::string(error.code()), std::string(error.message()), error.arguments()};
    }

    /// The printed form is the message alone.
    std::string display() const { return message(); }
};

}  // namespace quorvane_trf::error

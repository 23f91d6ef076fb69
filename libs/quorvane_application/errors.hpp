#pragma once

// The one error of the tournament service and of the standings and reports: a closed set of 61
// cases, each with its stable code, its English sentence and its named, typed arguments. The
// printed form and the message of every error are the code, ": " and the sentence. Four cases
// carry an error of a lower layer (the kernel, the engine, a diagnostic record) with its code,
// message and arguments unchanged; a carried message that already starts with its code is
// printed as it is, so no code appears twice.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/display.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/procedures/scheduling_error.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/state/consistency.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

namespace quorvane_application::errors {

using quorvane_core::arguments::Argument;
using quorvane_core::domain::ids::EncounterId;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::round::RoundNumber;
using quorvane_core::rules::config::parameter::ParameterId;

// ---------------------------------------------------------------------------------------------
// What the cases name, each with the word it is shown by.

/// The keys of the starting list's order, in this order.
enum class OrderKey : std::uint8_t {
    InternationalRating,
    NationalRating,
    Title,
    Surname,
    GivenName,
    Federation,
    FideId,
    Tpn,
};
/// "international_rating", "national_rating", "title", "surname", "given_name", "federation",
/// "fide_id", "tpn".
std::string_view word(OrderKey key);

/// Why the pairing numbers given with players read from a file are refused.
enum class GivenNumbersProblem : std::uint8_t { Count, Repeated, OutOfRange };
/// "count", "repeated", "out_of_range".
std::string_view word(GivenNumbersProblem problem);

/// Which fact of a missing-results acknowledgement no longer holds.
enum class StaleFact : std::uint8_t { Round, Games, Facts, Announcements };
/// "round", "games", "facts", "announcements".
std::string_view word(StaleFact fact);

/// The publication setting a value was refused for.
enum class PublicationSetting : std::uint8_t { Address, PublisherKey };
/// "address", "publisher_key".
std::string_view word(PublicationSetting setting);

/// What is wrong with the facts standings are computed from.
enum class FactsProblem : std::uint8_t {
    Scoring,
    DuplicatePlayer,
    DuplicateTpn,
    UnknownPlayer,
    DuplicateRecord,
    MissingRecord,
    SelfPairing,
    Realizations,
    Empty,
};
/// "scoring", "duplicate_player", ..., "empty".
std::string_view word(FactsProblem problem);
/// "the scoring must satisfy win > draw > loss >= 0" and the like.
std::string_view sentence(FactsProblem problem);

/// A points value of the tournament's scoring as the arbiter knows it: its parameter, its
/// points, and whether nobody gave it, so that the ruleset's default applies.
struct ScoringValue {
    std::string_view parameter;  // a points parameter, or "round.points" for points a round records
    quorvane_core::domain::points::Points points;
    bool by_default;
    bool operator==(const ScoringValue&) const = default;
};

/// Which order of a win, a draw and a loss does not hold.
enum class ScoringOrder : std::uint8_t { WinNotAboveDraw, DrawNotAboveLoss, LossBelowZero };
/// "win_not_above_draw", "draw_not_above_loss", "loss_below_zero".
std::string_view word(ScoringOrder problem);

/// The rule of the standings settings that a value breaks.
enum class StandingsSettingProblem : std::uint8_t {
    CorrectionOutOfPlace,
    CorrectionChangesNothing,
    LastCorrectionNotInForce,
    DrawingOfLotsOrder,
    DrawingOfLotsRepeated,
};
/// "correction_out_of_place", ..., "drawing_of_lots_repeated".
std::string_view word(StandingsSettingProblem problem);

/// An input of the rating report that is given as text.
enum class ReportInput : std::uint8_t { RoundDate, TimeControlCode, RatingList };
/// Its dotted name: "report.round.date", "report.time_control.code", "report.rating_list".
std::string_view name(ReportInput input);
/// The form its values must have.
std::string_view form(ReportInput input);
/// The rule its values follow: "calendar_date", "time_control_grammar", "rating_list".
std::string_view rule(ReportInput input);

/// Why the rating report is not given for a file.
enum class RefusalReason : std::uint8_t { Blocking, Required, NotAcknowledged, AcknowledgedNotStanding };
/// "blocking", "required", "not_acknowledged", "acknowledged_not_standing".
std::string_view word(RefusalReason reason);
/// "a blocking finding stands" and the like.
std::string_view sentence(RefusalReason reason);

/// A field of a rating-list entry.
enum class ListField : std::uint8_t {
    Id,
    FideId,
    Name,
    Federation,
    Title,
    WomenTitle,
    OtherTitles,
    FoaTitle,
    BirthYear,
    Rating,
    Games,
    K,
    Publisher,
    IdKind,
    ListName,
    Identity,
    Period,
};
/// "id", "fide_id", "name", ..., "period".
std::string_view word(ListField field);

/// Which limit of a rating-list query was passed.
enum class QueryProblem : std::uint8_t { Characters, Parts };
/// "characters", "parts".
std::string_view word(QueryProblem problem);

/// A detail of a player that can be taken from a rating list.
enum class PlayerDetail : std::uint8_t {
    Surname,
    GivenName,
    InternationalRating,
    NationalRating,
    Federation,
    Title,
    FideId,
    Sex,
    BirthDate,
};
/// "surname", "given_name", ..., "birth_date".
std::string_view word(PlayerDetail detail);

// ---------------------------------------------------------------------------------------------
// Message types.

/// Games in a message: "game 12", "games 3, 5, 9"; an empty list gives "games ".
struct GameList {
    std::vector<EncounterId> games;
    std::string display() const;
};

/// The rounds already paired: "round 1 has been paired", "rounds 1 – 3 have been paired".
struct RoundsPaired {
    std::uint32_t rounds;
    std::string display() const;
};

/// One problem an error carries besides its own message: a violation of the consistency of the
/// snapshot that a change would have produced, or a finding of the rating report that keeps its
/// file from being written.
class Violation {
public:
    Violation(std::string_view code, std::string message, std::vector<Argument> arguments)
        : code_(code), message_(std::move(message)), arguments_(std::move(arguments)) {}

    /// An SNP_ or RPT_ code, static text.
    std::string_view code() const { return code_; }
    std::string message() const { return message_; }
    std::vector<Argument> arguments() const { return arguments_; }

    bool operator==(const Violation&) const = default;

private:
    std::string_view code_;
    std::string message_;
    std::vector<Argument> arguments_;
};

/// The violation of a snapshot error: its code, its English message and its arguments.
Violation violation(const quorvane_core::state::consistency::SnapshotError& error);

// ---------------------------------------------------------------------------------------------
// The cases, in the order of their codes. Each gives its code, its sentence (the message without
// the code) and its arguments.

/// An error of a lower layer, carried whole: its code (static text), its full message and its
/// arguments.
struct Carried {
    std::string_view carried_code;
    std::string carried_message;
    std::vector<Argument> carried_arguments;

    /// The error's code, its printed form and its arguments.
    template <class E>
        requires quorvane_core::arguments::Refusal<E> && quorvane_core::Displayable<E>
    static Carried of(const E& error) {
        return {error.code(), fmt::format("{}", error), error.arguments()};
    }

    std::string_view code() const { return carried_code; }
    std::string sentence() const { return carried_message; }
    std::vector<Argument> arguments() const { return carried_arguments; }
    bool operator==(const Carried&) const = default;
};

struct ZeroNumber {
    std::string_view what;  // "TPN", "round", "player", "game" or "tournament"
    std::string_view code() const { return "APP_ZERO_NUMBER"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ZeroNumber&) const = default;
};

struct UnsupportedRuleset {
    std::string ruleset;
    std::string_view code() const { return "APP_UNSUPPORTED_RULESET"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnsupportedRuleset&) const = default;
};

struct UnrecognizedTitle {
    std::optional<ParticipantId> player;  // absent while the player is not entered yet
    std::string title;
    std::string_view code() const { return "APP_UNRECOGNIZED_TITLE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnrecognizedTitle&) const = default;
};

struct UnknownOrderKey {
    std::string key;
    std::string_view code() const { return "APP_UNKNOWN_ORDER_KEY"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownOrderKey&) const = default;
};

struct OrderWithoutKey {
    std::string_view code() const { return "APP_ORDER_WITHOUT_KEY"; }
    std::string sentence() const { return "an order needs at least one key"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const OrderWithoutKey&) const = default;
};

struct RepeatedOrderKey {
    OrderKey key;
    std::string_view code() const { return "APP_REPEATED_ORDER_KEY"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RepeatedOrderKey&) const = default;
};

struct PlaceOutOfRange {
    std::uint32_t place;
    std::uint64_t players;
    std::string_view code() const { return "APP_PLACE_OUT_OF_RANGE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlaceOutOfRange&) const = default;
};

struct RenumberingNeedsReason {
    std::uint32_t rounds_paired;
    std::string_view code() const { return "APP_RENUMBERING_NEEDS_REASON"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RenumberingNeedsReason&) const = default;
};

struct TpnCorrectionClosed {
    std::uint32_t rounds_paired;
    std::string_view code() const { return "APP_TPN_CORRECTION_CLOSED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const TpnCorrectionClosed&) const = default;
};

struct GivenNumbersNotAllowed {
    std::uint64_t players;
    std::string_view code() const { return "APP_GIVEN_NUMBERS_NOT_ALLOWED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const GivenNumbersNotAllowed&) const = default;
};

struct GivenNumbersInvalid {
    GivenNumbersProblem problem;
    std::uint32_t number;
    std::uint64_t players;
    std::string_view code() const { return "APP_GIVEN_NUMBERS_INVALID"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const GivenNumbersInvalid&) const = default;
};

struct UnknownPlayer {
    ParticipantId player;
    std::string_view code() const { return "APP_UNKNOWN_PLAYER"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownPlayer&) const = default;
};

struct UnknownGame {
    EncounterId game;
    std::string_view code() const { return "APP_UNKNOWN_GAME"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownGame&) const = default;
};

struct ResultAlreadyRecorded {
    EncounterId game;
    std::string_view code() const { return "APP_RESULT_ALREADY_RECORDED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ResultAlreadyRecorded&) const = default;
};

struct NoResultToCorrect {
    EncounterId game;
    std::string_view code() const { return "APP_NO_RESULT_TO_CORRECT"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NoResultToCorrect&) const = default;
};

struct RoundAlreadyPaired {
    RoundNumber round;
    std::string_view code() const { return "APP_ROUND_ALREADY_PAIRED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundAlreadyPaired&) const = default;
};

struct RoundBeyondSchedule {
    RoundNumber round;
    std::uint32_t rounds;  // the number of rounds; 0 when it cannot be read
    std::string_view code() const { return "APP_ROUND_BEYOND_SCHEDULE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundBeyondSchedule&) const = default;
};

struct NotTakingPart {
    ParticipantId player;
    RoundNumber round;
    std::string_view code() const { return "APP_NOT_TAKING_PART"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotTakingPart&) const = default;
};

struct AlreadyAnnounced {
    ParticipantId player;
    RoundNumber round;
    std::string_view code() const { return "APP_ALREADY_ANNOUNCED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AlreadyAnnounced&) const = default;
};

struct NothingAnnounced {
    ParticipantId player;
    RoundNumber round;
    std::string_view code() const { return "APP_NOTHING_ANNOUNCED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NothingAnnounced&) const = default;
};

struct AlreadyWithdrawn {
    ParticipantId player;
    std::string_view code() const { return "APP_ALREADY_WITHDRAWN"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AlreadyWithdrawn&) const = default;
};

/// A value error of the kernel (DOM_ codes).
struct InvalidValue : Carried {};

/// A configuration error of the kernel (CFG_), a Swiss parameter error (SWS_, or the CFG_ code
/// of the configuration error it carries), or APP_UNKNOWN_OPTION.
struct InvalidConfiguration : Carried {};

struct StalePairing {
    RoundNumber round;
    std::string_view code() const { return "APP_STALE_PAIRING"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const StalePairing&) const = default;
};

struct MissingResultsAcknowledgementStale {
    RoundNumber round;
    StaleFact changed;
    std::vector<EncounterId> unacknowledged;
    std::vector<EncounterId> resolved;
    std::string_view code() const { return "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MissingResultsAcknowledgementStale&) const = default;
};

struct MissingResultsNotPermitted {
    std::string ruleset;
    std::string reason;
    std::string_view code() const { return "APP_MISSING_RESULTS_NOT_PERMITTED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MissingResultsNotPermitted&) const = default;
};

struct MissingResultsNotAcknowledged {
    RoundNumber round;
    std::vector<EncounterId> games;
    std::string_view code() const { return "APP_MISSING_RESULTS_NOT_ACKNOWLEDGED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MissingResultsNotAcknowledged&) const = default;
};

struct NothingSelected {
    std::string_view code() const { return "APP_NOTHING_SELECTED"; }
    std::string sentence() const { return "the pairing carries no value selected by the implementation"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NothingSelected&) const = default;
};

struct AlreadyDetermined {
    ParameterId parameter;
    std::string_view code() const { return "APP_ALREADY_DETERMINED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const AlreadyDetermined&) const = default;
};

/// A random source answered outside 0 to outcomes - 1.
struct InvalidDraw {
    std::uint64_t outcomes;
    std::uint64_t picked;
    std::string_view code() const { return "APP_INVALID_DRAW"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidDraw&) const = default;
};

/// An error of the scheduling engine or of the Dutch engine, or one of the service's own engine
/// checks (APP_NOT_ONE_ROUND, APP_NO_ENGINE_PAIRING, APP_UNSUPPORTED_STATUS).
struct EngineDefect : Carried {};

/// The violations travel in the case; it has no arguments.
struct Inconsistent {
    std::vector<Violation> violations;
    std::string_view code() const { return "APP_INCONSISTENT"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const Inconsistent&) const = default;
};

struct InvalidManualPairing {
    std::string_view code() const { return "APP_INVALID_MANUAL_PAIRING"; }
    std::string sentence() const { return "the manual pairing has a Level-1 or Level-2 violation"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const InvalidManualPairing&) const = default;
};

struct OverrideRequired {
    std::string_view code() const { return "APP_OVERRIDE_REQUIRED"; }
    std::string sentence() const {
        return "the manual pairing is not the FIDE Dutch pairing; an override is required";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const OverrideRequired&) const = default;
};

struct NothingToOverride {
    std::string_view code() const { return "APP_NOTHING_TO_OVERRIDE"; }
    std::string sentence() const { return "the manual pairing is already the FIDE Dutch pairing"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const NothingToOverride&) const = default;
};

struct RoundNotPaired {
    RoundNumber round;
    std::string_view code() const { return "APP_ROUND_NOT_PAIRED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundNotPaired&) const = default;
};

struct InvalidPublicationSetting {
    std::string message;
    PublicationSetting setting;
    std::string_view code() const { return "APP_INVALID_PUBLICATION_SETTING"; }
    std::string sentence() const { return message; }
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidPublicationSetting&) const = default;
};

struct InvalidPublicationTime {
    std::string given;
    std::string_view code() const { return "APP_INVALID_PUBLICATION_TIME"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidPublicationTime&) const = default;
};

struct RoundNotComplete {
    RoundNumber round;
    std::string_view code() const { return "APP_ROUND_NOT_COMPLETE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundNotComplete&) const = default;
};

struct TieBreaksFixed {
    std::string_view code() const { return "APP_TIEBREAKS_FIXED"; }
    std::string sentence() const {
        return "the first round is paired; the tie-break settings change only by a correction";
    }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const TieBreaksFixed&) const = default;
};

struct TieBreaksNotFixed {
    std::string_view code() const { return "APP_TIEBREAKS_NOT_FIXED"; }
    std::string sentence() const { return "no round is paired yet; the tie-break settings are set, not corrected"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const TieBreaksNotFixed&) const = default;
};

struct TieBreaksUnchanged {
    std::string_view code() const { return "APP_TIEBREAKS_UNCHANGED"; }
    std::string sentence() const { return "the correction would not change the tie-break settings"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const TieBreaksUnchanged&) const = default;
};

struct NoPendingDrawingOfLots {
    RoundNumber round;
    std::string_view code() const { return "APP_NO_PENDING_DRAWING_OF_LOTS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NoPendingDrawingOfLots&) const = default;
};

struct InvalidStandingsFacts {
    FactsProblem problem;
    std::optional<ParticipantId> player;
    std::optional<RoundNumber> round;
    std::string_view code() const { return "APP_INVALID_STANDINGS_FACTS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidStandingsFacts&) const = default;
};

struct InvalidStandingsSetting {
    std::string message;
    StandingsSettingProblem problem;
    std::string_view code() const { return "APP_INVALID_STANDINGS_SETTING"; }
    std::string sentence() const { return message; }
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidStandingsSetting&) const = default;
};

struct InvalidReportInput {
    ReportInput input;
    std::string given;
    std::string_view code() const { return "APP_INVALID_REPORT_INPUT"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidReportInput&) const = default;
};

struct RatingReportRefused {
    RefusalReason reason;
    std::vector<std::string> findings;          // RPT_ codes, in their order
    std::vector<std::string> acknowledgements;  // codes acknowledged, in their order
    /// The refused findings and the stray acknowledgements themselves, in the same orders, each
    /// with its code, message and arguments (round, participant), for the views that show them.
    std::vector<Violation> refused_findings = {};
    std::vector<Violation> stray_acknowledgements = {};
    std::string_view code() const { return "APP_RATING_REPORT_REFUSED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RatingReportRefused&) const = default;
};

struct InvalidListValue {
    ListField field;
    std::string_view code() const { return "REG_LIST_VALUE_INVALID"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const InvalidListValue&) const = default;
};

struct RatingChoiceInvalid {
    std::string given;
    std::string_view code() const { return "REG_SETTING_INVALID"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RatingChoiceInvalid&) const = default;
};

struct LimitInvalid {
    std::uint32_t given;
    std::string_view code() const { return "REG_LIMIT_INVALID"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const LimitInvalid&) const = default;
};

struct FederationInvalid {
    std::string_view code() const { return "REG_FEDERATION_INVALID"; }
    std::string sentence() const { return "a federation asked for is exactly three letters"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const FederationInvalid&) const = default;
};

struct QueryTooLong {
    QueryProblem problem;
    std::string_view code() const { return "REG_QUERY_TOO_LONG"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const QueryTooLong&) const = default;
};

struct EntryNotFound {
    std::string_view code() const { return "REG_ENTRY_NOT_FOUND"; }
    std::string sentence() const { return "the list has no entry with this identifier"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const EntryNotFound&) const = default;
};

struct EntryAlreadyRegistered {
    ParticipantId player;
    std::string_view code() const { return "REG_ENTRY_ALREADY_REGISTERED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EntryAlreadyRegistered&) const = default;
};

struct ParticipantHasAnotherEntry {
    ParticipantId player;
    std::string_view code() const { return "REG_PARTICIPANT_HAS_ANOTHER_ENTRY"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ParticipantHasAnotherEntry&) const = default;
};

struct FideIdDiffers {
    ParticipantId player;
    std::string_view code() const { return "REG_FIDE_ID_DIFFERS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const FideIdDiffers&) const = default;
};

struct SelectionEmpty {
    std::string_view code() const { return "REG_SELECTION_EMPTY"; }
    std::string sentence() const { return "no detail is selected"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const SelectionEmpty&) const = default;
};

struct DetailNotOffered {
    PlayerDetail detail;
    std::string_view code() const { return "REG_DETAIL_NOT_OFFERED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DetailNotOffered&) const = default;
};

struct DifferenceNoLongerHolds {
    PlayerDetail detail;
    std::string_view code() const { return "REG_DIFFERENCE_NO_LONGER_HOLDS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DifferenceNoLongerHolds&) const = default;
};

struct SourceNotFound {
    ParticipantId player;
    std::string_view code() const { return "REG_SOURCE_NOT_FOUND"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const SourceNotFound&) const = default;
};

/// A failure of making a diagnostic record, carried whole.
struct DiagnosticsFailure : Carried {};

class ApplicationError
    : public quorvane_core::ErrorCases<
          ZeroNumber, UnsupportedRuleset, UnrecognizedTitle, UnknownOrderKey, OrderWithoutKey, RepeatedOrderKey,
          PlaceOutOfRange, RenumberingNeedsReason, TpnCorrectionClosed, GivenNumbersNotAllowed, GivenNumbersInvalid,
          UnknownPlayer, UnknownGame, ResultAlreadyRecorded, NoResultToCorrect, RoundAlreadyPaired,
          RoundBeyondSchedule, NotTakingPart, AlreadyAnnounced, NothingAnnounced, AlreadyWithdrawn, InvalidValue,
          InvalidConfiguration, StalePairing, MissingResultsAcknowledgementStale, MissingResultsNotPermitted,
          MissingResultsNotAcknowledged, NothingSelected, AlreadyDetermined, InvalidDraw, EngineDefect,
          Inconsistent, InvalidManualPairing, OverrideRequired, NothingToOverride, RoundNotPaired,
          InvalidPublicationSetting, InvalidPublicationTime, RoundNotComplete, TieBreaksFixed, TieBreaksNotFixed,
          TieBreaksUnchanged, NoPendingDrawingOfLots, InvalidStandingsFacts, InvalidStandingsSetting,
          InvalidReportInput, RatingReportRefused, InvalidListValue, RatingChoiceInvalid, LimitInvalid,
          FederationInvalid, QueryTooLong, EntryNotFound, EntryAlreadyRegistered, ParticipantHasAnotherEntry,
          FideIdDiffers, SelectionEmpty, DetailNotOffered, DifferenceNoLongerHolds, SourceNotFound,
          DiagnosticsFailure> {
public:
    using ErrorCases::ErrorCases;

    // The errors of the lower layers, carried with their own codes, so that `TRY` passes them up.
    ApplicationError(const quorvane_core::domain::error::DomainError& error);
    ApplicationError(const quorvane_core::rules::config::error::ConfigurationError& error);
    ApplicationError(const quorvane_core::systems::swiss::common::error::SwissError& error);
    ApplicationError(const quorvane_core::procedures::scheduling_error::SchedulingError& error);
    ApplicationError(const quorvane_core::systems::swiss::fide_dutch::error::DutchError& error);
    /// APP_INCONSISTENT with every violation the snapshot builder reported, in its order.
    ApplicationError(const quorvane_core::state::consistency::InconsistentSnapshot& error);

    /// APP_UNKNOWN_OPTION: the option text is none of the choice parameter's options.
    static ApplicationError unknown_option(std::string_view option, std::string_view parameter);
    /// CFG_UNDEFINED_PARAMETER for a parameter named by outside text, which the kernel's case
    /// cannot hold: it names the program's own identifiers only.
    static ApplicationError undefined_parameter(std::string_view parameter);
    /// APP_NOT_ONE_ROUND: the scheduling engine did not give exactly one round.
    static ApplicationError not_one_round();
    /// APP_UNSUPPORTED_STATUS: a pairing status or compliance (`what`: "status" or "compliance")
    /// of the engine that the service does not handle.
    static ApplicationError unsupported_status(std::string_view what, std::string_view value);
    /// APP_NO_ENGINE_PAIRING: the engine gave no pairing of the round to validate against.
    static ApplicationError no_engine_pairing();
    /// APP_SCORING_NOT_ORDERED, a configuration refusal like APP_UNKNOWN_OPTION: the points of a
    /// win, a draw and a loss do not satisfy win > draw > loss >= 0; `problem` is the first of
    /// the three that fails. It names the three values, each as given or by default.
    static ApplicationError scoring_not_ordered(ScoringOrder problem, const ScoringValue& win,
                                                const ScoringValue& draw, const ScoringValue& loss);
    /// APP_SCORING_OUT_OF_RANGE with the problem "denominator": the points `values` (at least
    /// one, in the scoring's order) together need the common denominator `needed`, above
    /// `limit`. They are given as lists of their parameters, points and sources, in that order.
    static ApplicationError scoring_denominator_out_of_range(const std::vector<ScoringValue>& values,
                                                             unsigned __int128 needed, std::uint64_t limit);
    /// APP_SCORING_OUT_OF_RANGE with the problem "total": `value`, the largest points of a round,
    /// counted in 1/`denominator` (the common fraction of all points, as fine as `finest`
    /// needs) are `units`, more than the `limit` a round's points may be over `rounds` rounds.
    /// Points and counts that may pass 2^53 are given as text, which no number of the page
    /// could hold exactly.
    static ApplicationError scoring_total_out_of_range(const ScoringValue& value, std::uint64_t rounds,
                                                       std::uint64_t denominator, unsigned __int128 units,
                                                       const ScoringValue& finest, std::uint64_t limit);
    /// APP_STANDINGS_OUT_OF_RANGE: a value of the tie-break (its descriptor's text) after the
    /// round is beyond what the standings hold exactly.
    static ApplicationError standings_out_of_range(std::string_view tiebreak, RoundNumber round);

    /// The code, ": " and the sentence; a carried message that starts with its code and ':'
    /// alone.
    std::string message() const;
    std::string display() const { return message(); }
};

}  // namespace quorvane_application::errors

/*
 * Pins down what a caller sees of an application error: its code, its exact message and its typed
 * arguments. Small helpers build the ids and the expected arguments, and one large table sets
 * errors beside all three. The later tests add what a single row per error can't show: wording
 * that changes with the fields, errors carried up from lower layers, and a refused snapshot split
 * into violations. The texts are compared whole, so a reworded message needs its expected string
 * changed here as well.
 */
#include "quorvane_application/errors.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/error_table_support.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::errors {
namespace {

using quorvane_core::arguments::CodeArgument;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ScalarKind;
using quorvane_core::testing_support::ErrorRow;
namespace parameters = quorvane_core::systems::swiss::common::parameters;
namespace config = quorvane_core::rules::config;

// The helpers take value() without looking at the result first, so they are meant for numbers that
// make accepts; a refused number would fail in the helper and not in the check that uses it.
ParticipantId player(std::uint64_t id) { return ParticipantId::make(id).value(); }
RoundNumber round(std::uint32_t number) { return RoundNumber::make(number).value(); }
EncounterId game(std::uint64_t id) { return EncounterId::make(id).value(); }

// The allowed words of each keyword argument, written out again so that a changed list shows.
constexpr std::string_view kNumbers[] = {"tpn", "round", "player", "game", "tournament"};
// RepeatedOrderKey names its key with one of these words. A key such as "elo" is not among them,
// so UnknownOrderKey carries it as plain text instead.
constexpr std::string_view kOrderKeys[] = {"international_rating", "national_rating", "title", "surname",
                                           "given_name", "federation", "fide_id", "tpn"};
// The word decides how the two numbers beside it are read. With out_of_range, {9, 8} is the number
// 9 among 8 participants; with count, {3, 4} is 3 numbers given for 4 participants; with repeated,
// {2, 4} is the number 2 given twice, and the 4 does not reach the message.
constexpr std::string_view kGivenNumbers[] = {"count", "repeated", "out_of_range"};
// In the message the word stands before "changed", as in "games changed" or "facts changed", while
// the argument holds the bare word.
constexpr std::string_view kStaleFacts[] = {"round", "games", "facts", "announcements"};
// The sentence in InvalidPublicationSetting is handed in with the error, so the wording may vary;
// this word tells which of the two settings was refused.
constexpr std::string_view kPublicationSettings[] = {"address", "publisher_key"};
// Some of these problems concern a player or a round and others, such as empty, concern neither,
// which is why both are optional in InvalidStandingsFacts.
constexpr std::string_view kFactsProblems[] = {"scoring", "duplicate_player", "duplicate_tpn",
                                               "unknown_player", "duplicate_record", "missing_record",
                                               "self_pairing", "realizations", "empty"};
// As with the publication settings, the sentence comes with the error and the word comes from the
// enum value beside it, so LastCorrectionNotInForce gives last_correction_not_in_force whatever
// the sentence says.
constexpr std::string_view kStandingsProblems[] = {"correction_out_of_place", "correction_changes_nothing",
                                                   "last_correction_not_in_force", "drawing_of_lots_order",
                                                   "drawing_of_lots_repeated"};
// The argument holds only the short name of the rule; the message spells the rule out. For "90+30"
// that is time_control_grammar in the argument and the whole grammar of the record in the text.
constexpr std::string_view kRules[] = {"calendar_date", "time_control_grammar", "rating_list"};
// The reason selects the sentence of the refusal: blocking gives "a blocking finding stands",
// not_acknowledged gives "a finding that must be acknowledged is not".
constexpr std::string_view kReasons[] = {"blocking", "required", "not_acknowledged", "acknowledged_not_standing"};
// InvalidListValue names the field, in backquotes in the message and as a keyword in the
// arguments, but gives the refused value in neither.
constexpr std::string_view kListFields[] = {"id",        "fide_id",    "name",  "federation", "title",
                                            "women_title", "other_titles", "foa_title", "birth_year", "rating",
                                            "games",     "k",          "publisher", "id_kind", "list_name",
                                            "identity",  "period"};
// Each word has its own limit in the message: 255 for characters and 8 for parts.
constexpr std::string_view kQueryProblems[] = {"characters", "parts"};
// This list shares many words with the order keys but is a separate one: it has sex and birth_date
// and lacks tpn, so the two can't stand in for each other.
constexpr std::string_view kDetails[] = {"surname", "given_name", "international_rating", "national_rating",
                                         "federation", "title", "fide_id", "sex", "birth_date"};

// The array is taken by reference so that its length is deduced and travels with it;
// kQueryProblems, for example, gives N = 2. Taken as a pointer, the list would lose its length.
// Each call names the list that belongs to its argument, because one word can stand in several
// lists, as title does.
template <std::size_t N>
Argument keyword(std::string_view name, std::string_view value, const std::string_view (&allowed)[N]) {
    return Argument::keyword(name, value, allowed);
}

// Builds the expected argument for a list of codes. The list is a copy of its own, so each string
// can be moved out of it into its item, and the order of the codes is kept.
Argument codes(std::string_view name, std::vector<std::string> list) {
    // The kind is set before any item is added, so an empty list still says that it is a list of
    // codes. The refusal without findings, checked further down, depends on this.
    ListArgument argument{ScalarKind::Code, {}};
    for (std::string& code : list) argument.items.push_back({CodeArgument{std::move(code)}});
    return {name, {std::move(argument)}};
}

// NotTakingPart, AlreadyAnnounced and NothingAnnounced share these arguments, so their rows must
// all use player 3 and round 4. The player is a participant argument and the round a plain
// integer, although the message shows both as numbers.
std::vector<Argument> player_and_round() {
    return {Argument::participant("player", 3), Argument::integer("round", 4)};
}

// Checked while compiling: the error and the violations that Inconsistent carries must both meet
// the same concept, so a change to either type's interface stops the build before any test runs.
static_assert(quorvane_core::arguments::Refusal<ApplicationError>);
static_assert(quorvane_core::arguments::Refusal<Violation>);
// Adding or removing an alternative stops the build here, as a reminder that the table below needs
// the same change; it has 61 rows too. The number says nothing about which alternatives have a
// row, so raising it without adding the row would go unnoticed at this point.
static_assert(std::variant_size_v<ApplicationError::Case> == 61);

// Each row gives an error, its code, its whole message and its arguments. The arguments are not
// just the message taken apart: a message may quote, shorten or join what the arguments keep exact
// and separate.
TEST(ApplicationError, EveryCaseHasItsCodeMessageAndArguments) {
    // The errors hold their games as EncounterId values, but their arguments hold plain numbers.
    // These arrays give the numbers expected for game(3), for game(5) with game(9), and for
    // game(12).
    const std::uint64_t ints_3[] = {3};
    const std::uint64_t ints_5_9[] = {5, 9};
    const std::uint64_t ints_12[] = {12};
    // Where a row's text and arguments differ, the difference is intended. The title Grand "M"
    // with a tab is escaped in the message but stays raw in its argument. A refused rating report
    // lists RPT_A, RPT_B and RPT_C in one bracket, while its arguments keep the two findings apart
    // from the acknowledged code. Inconsistent writes out its violations in the message and has no
    // arguments of its own. Errors built from a lower layer, such as the DomainError, show that
    // layer's code with no APP_ code in front.
    const ErrorRow<ApplicationError> rows[] = {
        {ZeroNumber{"TPN"}, "APP_ZERO_NUMBER", "APP_ZERO_NUMBER: TPN must be positive",
         {keyword("what", "tpn", kNumbers)}},
        {UnsupportedRuleset{"fide:dutch:2025-02-01"}, "APP_UNSUPPORTED_RULESET",
         "APP_UNSUPPORTED_RULESET: ruleset fide:dutch:2025-02-01 is not supported",
         {Argument::text("ruleset", "fide:dutch:2025-02-01")}},
        {UnrecognizedTitle{player(4), "Grand \"M\"\t"}, "APP_UNRECOGNIZED_TITLE",
         "APP_UNRECOGNIZED_TITLE: \"Grand \\\"M\\\"\\t\" is not one of FIDE's titles; choose one, or no title "
         "(player 4)",
         {Argument::participant("player", 4), Argument::text("title", "Grand \"M\"\t")}},
        {UnknownOrderKey{"elo"}, "APP_UNKNOWN_ORDER_KEY",
         "APP_UNKNOWN_ORDER_KEY: \"elo\" is not a key of the starting list's order", {Argument::text("key", "elo")}},
        {OrderWithoutKey{}, "APP_ORDER_WITHOUT_KEY", "APP_ORDER_WITHOUT_KEY: an order needs at least one key", {}},
        {RepeatedOrderKey{OrderKey::GivenName}, "APP_REPEATED_ORDER_KEY",
         "APP_REPEATED_ORDER_KEY: the key given_name is given twice in the order",
         {keyword("key", "given_name", kOrderKeys)}},
        // A count beyond the signed range: the message shows it, the argument saturates.
        {PlaceOutOfRange{9, UINT64_MAX}, "APP_PLACE_OUT_OF_RANGE",
         "APP_PLACE_OUT_OF_RANGE: place 9 is not in the starting list of 18446744073709551615 participants",
         {Argument::integer("place", 9), Argument::integer("players", INT64_MAX)}},
        {RenumberingNeedsReason{3}, "APP_RENUMBERING_NEEDS_REASON",
         "APP_RENUMBERING_NEEDS_REASON: rounds 1 – 3 have been paired: the numbers change only for a stated "
         "reason, CORRECTION or LATE_ENTRIES, acknowledging that the numbers in the lists of the rounds paired "
         "change (C.04.2 Art. 2.3 – 2.5)",
         {Argument::integer("rounds_paired", 3)}},
        {TpnCorrectionClosed{4}, "APP_TPN_CORRECTION_CLOSED",
         "APP_TPN_CORRECTION_CLOSED: rounds 1 – 4 have been paired: \"No modification of a TPN for this reason is "
         "allowed after the fourth round has been paired\" (C.04.2 Art. 2.3); only late entries may change the "
         "numbers now",
         {Argument::integer("rounds_paired", 4)}},
        {GivenNumbersNotAllowed{5}, "APP_GIVEN_NUMBERS_NOT_ALLOWED",
         "APP_GIVEN_NUMBERS_NOT_ALLOWED: the tournament has 5 participants; numbers from a file are taken only for "
         "a tournament's first participants",
         {Argument::integer("players", 5)}},
        {GivenNumbersInvalid{GivenNumbersProblem::OutOfRange, 9, 8}, "APP_GIVEN_NUMBERS_INVALID",
         "APP_GIVEN_NUMBERS_INVALID: number 9 is not in 1 … 8: the numbers of 8 participants are 1 … 8, each once",
         {keyword("problem", "out_of_range", kGivenNumbers), Argument::integer("number", 9),
          Argument::integer("players", 8)}},
        {UnknownPlayer{player(7)}, "APP_UNKNOWN_PLAYER", "APP_UNKNOWN_PLAYER: unknown player 7",
         {Argument::participant("player", 7)}},
        {UnknownGame{game(12)}, "APP_UNKNOWN_GAME", "APP_UNKNOWN_GAME: unknown game 12",
         {Argument::integer("game", 12)}},
        {ResultAlreadyRecorded{game(12)}, "APP_RESULT_ALREADY_RECORDED",
         "APP_RESULT_ALREADY_RECORDED: game 12 already has a result", {Argument::integer("game", 12)}},
        {NoResultToCorrect{game(12)}, "APP_NO_RESULT_TO_CORRECT",
         "APP_NO_RESULT_TO_CORRECT: game 12 has no result to correct", {Argument::integer("game", 12)}},
        {RoundAlreadyPaired{round(2)}, "APP_ROUND_ALREADY_PAIRED",
         "APP_ROUND_ALREADY_PAIRED: round 2 has already been paired", {Argument::integer("round", 2)}},
        {RoundBeyondSchedule{round(10), 9}, "APP_ROUND_BEYOND_SCHEDULE",
         "APP_ROUND_BEYOND_SCHEDULE: round 10 is after the last round 9",
         {Argument::integer("round", 10), Argument::integer("rounds", 9)}},
        {NotTakingPart{player(3), round(4)}, "APP_NOT_TAKING_PART",
         "APP_NOT_TAKING_PART: player 3 does not take part in round 4", player_and_round()},
        {AlreadyAnnounced{player(3), round(4)}, "APP_ALREADY_ANNOUNCED",
         "APP_ALREADY_ANNOUNCED: an absence or bye is already announced for player 3 in round 4",
         player_and_round()},
        {NothingAnnounced{player(3), round(4)}, "APP_NOTHING_ANNOUNCED",
         "APP_NOTHING_ANNOUNCED: nothing is announced for player 3 in round 4", player_and_round()},
        {AlreadyWithdrawn{player(3)}, "APP_ALREADY_WITHDRAWN", "APP_ALREADY_WITHDRAWN: player 3 has already withdrawn",
         {Argument::participant("player", 3)}},
        {quorvane_core::domain::error::DomainError(quorvane_core::domain::error::DuplicateEncounterParticipant{5}),
         "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT",
         "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT: participant 5 occupies more than one seat",
         {Argument::participant("participant", 5)}},
        {config::error::ConfigurationError(config::error::SourceNotAllowed{
             parameters::kNumberOfRounds, config::parameter::ValueSource::OrganizerDefined}),
         "CFG_SOURCE_NOT_ALLOWED",
         "CFG_SOURCE_NOT_ALLOWED: parameter swiss.number_of_rounds does not accept values with source "
         "ORGANIZER_DEFINED",
         {Argument::parameter("parameter", "swiss.number_of_rounds"),
          Argument::keyword("source", "organizer_defined", config::parameter::source_keywords())}},
        {StalePairing{round(3)}, "APP_STALE_PAIRING",
         "APP_STALE_PAIRING: the pairing of round 3 was generated from other facts; generate it again",
         {Argument::integer("round", 3)}},
        {MissingResultsAcknowledgementStale{round(5), StaleFact::Games, {game(3)}, {game(5), game(9)}},
         "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE",
         "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE: the acknowledgement of the games without a result for round 5 "
         "no longer names the current facts (games changed; not acknowledged: game 3; now with a result: games 5, "
         "9); generate the round again",
         {Argument::integer("round", 5), keyword("changed", "games", kStaleFacts),
          Argument::ints("unacknowledged", ints_3), Argument::ints("resolved", ints_5_9)}},
        {MissingResultsNotPermitted{"fide:dutch:2026-02-01", "no adjournment"}, "APP_MISSING_RESULTS_NOT_PERMITTED",
         "APP_MISSING_RESULTS_NOT_PERMITTED: fide:dutch:2026-02-01 does not pair while a result is missing (no "
         "adjournment); record the results",
         {Argument::text("ruleset", "fide:dutch:2026-02-01"), Argument::text("reason", "no adjournment")}},
        {MissingResultsNotAcknowledged{round(5), {game(12)}}, "APP_MISSING_RESULTS_NOT_ACKNOWLEDGED",
         "APP_MISSING_RESULTS_NOT_ACKNOWLEDGED: game 12 of earlier rounds has no result: round 5 is paired only with "
         "the arbiter's acknowledgement of it",
         {Argument::integer("round", 5), Argument::ints("games", ints_12)}},
        {NothingSelected{}, "APP_NOTHING_SELECTED",
         "APP_NOTHING_SELECTED: the pairing carries no value selected by the implementation", {}},
        {AlreadyDetermined{parameters::kInitialColour}, "APP_ALREADY_DETERMINED",
         "APP_ALREADY_DETERMINED: swiss.initial_colour already has a value",
         {Argument::parameter("parameter", "swiss.initial_colour")}},
        {InvalidDraw{4, 4}, "APP_INVALID_DRAW",
         "APP_INVALID_DRAW: the random source picked outcome 4 of 4 (numbered from 0)",
         {Argument::integer("outcomes", 4), Argument::integer("picked", 4)}},
        {quorvane_core::systems::swiss::fide_dutch::error::DutchError(
             quorvane_core::systems::swiss::fide_dutch::error::NoAcceptableCandidate{2}),
         "DUT_NO_ACCEPTABLE_CANDIDATE",
         "DUT_NO_ACCEPTABLE_CANDIDATE: bracket 2 has no acceptable candidate, although the round-start check "
         "succeeded",
         {Argument::integer("bracket", 2)}},
        {Inconsistent{{Violation("SNP_DUPLICATE_PAIRING_NUMBER", "pairing number 5 is used more than once",
                                 {Argument::integer("pairing_number", 5)}),
                       Violation("SNP_WITHDRAWAL_NOT_AFTER_ENTRY", "withdrawal not after entry", {})}},
         "APP_INCONSISTENT",
         "APP_INCONSISTENT: the tournament would be inconsistent; SNP_DUPLICATE_PAIRING_NUMBER: pairing number 5 is "
         "used more than once; SNP_WITHDRAWAL_NOT_AFTER_ENTRY: withdrawal not after entry",
         {}},
        {InvalidManualPairing{}, "APP_INVALID_MANUAL_PAIRING",
         "APP_INVALID_MANUAL_PAIRING: the manual pairing has a Level-1 or Level-2 violation", {}},
        {OverrideRequired{}, "APP_OVERRIDE_REQUIRED",
         "APP_OVERRIDE_REQUIRED: the manual pairing is not the FIDE Dutch pairing; an override is required", {}},
        {NothingToOverride{}, "APP_NOTHING_TO_OVERRIDE",
         "APP_NOTHING_TO_OVERRIDE: the manual pairing is already the FIDE Dutch pairing", {}},
        {RoundNotPaired{round(4)}, "APP_ROUND_NOT_PAIRED", "APP_ROUND_NOT_PAIRED: round 4 has not been paired yet",
         {Argument::integer("round", 4)}},
        {InvalidPublicationSetting{"the key is not 64 hexadecimal digits", PublicationSetting::PublisherKey},
         "APP_INVALID_PUBLICATION_SETTING", "APP_INVALID_PUBLICATION_SETTING: the key is not 64 hexadecimal digits",
         {keyword("setting", "publisher_key", kPublicationSettings)}},
        {InvalidPublicationTime{"2026-13-01"}, "APP_INVALID_PUBLICATION_TIME",
         "APP_INVALID_PUBLICATION_TIME: \"2026-13-01\" is not a time of publication (YYYY-MM-DDThh:mm:ssZ)",
         {Argument::text("given", "2026-13-01")}},
        {RoundNotComplete{round(2)}, "APP_ROUND_NOT_COMPLETE",
         "APP_ROUND_NOT_COMPLETE: round 2 has a game without a result; there are no standings after it yet",
         {Argument::integer("round", 2)}},
        {TieBreaksFixed{}, "APP_TIEBREAKS_FIXED",
         "APP_TIEBREAKS_FIXED: the first round is paired; the tie-break settings change only by a correction", {}},
        {TieBreaksNotFixed{}, "APP_TIEBREAKS_NOT_FIXED",
         "APP_TIEBREAKS_NOT_FIXED: no round is paired yet; the tie-break settings are set, not corrected", {}},
        {TieBreaksUnchanged{}, "APP_TIEBREAKS_UNCHANGED",
         "APP_TIEBREAKS_UNCHANGED: the correction would not change the tie-break settings", {}},
        {NoPendingDrawingOfLots{round(3)}, "APP_NO_PENDING_DRAWING_OF_LOTS",
         "APP_NO_PENDING_DRAWING_OF_LOTS: these participants are not a tied group waiting for a drawing of lots "
         "after round 3",
         {Argument::integer("round", 3)}},
        {InvalidStandingsFacts{FactsProblem::SelfPairing, player(6), round(2)}, "APP_INVALID_STANDINGS_FACTS",
         "APP_INVALID_STANDINGS_FACTS: a participant is paired with themselves (player 6) (round 2)",
         {keyword("problem", "self_pairing", kFactsProblems), Argument::participant("player", 6),
          Argument::integer("round", 2)}},
        {InvalidStandingsSetting{"the correction is not in force", StandingsSettingProblem::LastCorrectionNotInForce},
         "APP_INVALID_STANDINGS_SETTING", "APP_INVALID_STANDINGS_SETTING: the correction is not in force",
         {keyword("problem", "last_correction_not_in_force", kStandingsProblems)}},
        {InvalidReportInput{ReportInput::TimeControlCode, "90+30"}, "APP_INVALID_REPORT_INPUT",
         "APP_INVALID_REPORT_INPUT: \"90+30\" is not a value of report.time_control.code: the grammar of TRF "
         "record 222: d[:d] or Wd[:d]-Bd[:d], each d one of M/S, M/S+I, S, S+I with positive whole numbers without "
         "leading zeros",
         {Argument::parameter("input", "report.time_control.code"), keyword("rule", "time_control_grammar", kRules),
          Argument::text("given", "90+30")}},
        {RatingReportRefused{RefusalReason::NotAcknowledged, {"RPT_A", "RPT_B"}, {"RPT_C"}},
         "APP_RATING_REPORT_REFUSED",
         "APP_RATING_REPORT_REFUSED: the rating report is not given for a file: a finding that must be acknowledged "
         "is not (RPT_A, RPT_B, RPT_C)",
         {keyword("reason", "not_acknowledged", kReasons), codes("findings", {"RPT_A", "RPT_B"}),
          codes("acknowledged", {"RPT_C"})}},
        {InvalidListValue{ListField::BirthYear}, "REG_LIST_VALUE_INVALID",
         "REG_LIST_VALUE_INVALID: the value given for `birth_year` is not of its form",
         {keyword("field", "birth_year", kListFields)}},
        {RatingChoiceInvalid{"classic"}, "REG_SETTING_INVALID",
         "REG_SETTING_INVALID: \"classic\" is not a value of registration.rating: standard, rapid, blitz, "
         "rapid_or_standard, blitz_or_standard or none",
         {Argument::parameter("setting", "registration.rating"), Argument::text("given", "classic")}},
        {LimitInvalid{51}, "REG_LIMIT_INVALID", "REG_LIMIT_INVALID: a lookup gives 1 to 50 entries, not 51",
         {Argument::integer("given", 51)}},
        {FederationInvalid{}, "REG_FEDERATION_INVALID",
         "REG_FEDERATION_INVALID: a federation asked for is exactly three letters", {}},
        {QueryTooLong{QueryProblem::Parts}, "REG_QUERY_TOO_LONG", "REG_QUERY_TOO_LONG: a query has at most 8 parts",
         {keyword("problem", "parts", kQueryProblems)}},
        {EntryNotFound{}, "REG_ENTRY_NOT_FOUND", "REG_ENTRY_NOT_FOUND: the list has no entry with this identifier", {}},
        {EntryAlreadyRegistered{player(4)}, "REG_ENTRY_ALREADY_REGISTERED",
         "REG_ENTRY_ALREADY_REGISTERED: player 4 has this entry already", {Argument::participant("player", 4)}},
        {ParticipantHasAnotherEntry{player(4)}, "REG_PARTICIPANT_HAS_ANOTHER_ENTRY",
         "REG_PARTICIPANT_HAS_ANOTHER_ENTRY: player 4 was registered from another entry of this publisher",
         {Argument::participant("player", 4)}},
        {FideIdDiffers{player(4)}, "REG_FIDE_ID_DIFFERS",
         "REG_FIDE_ID_DIFFERS: the FIDE ID of player 4 is not the entry's; correct it by hand first",
         {Argument::participant("player", 4)}},
        {SelectionEmpty{}, "REG_SELECTION_EMPTY", "REG_SELECTION_EMPTY: no detail is selected", {}},
        {DetailNotOffered{PlayerDetail::BirthDate}, "REG_DETAIL_NOT_OFFERED",
         "REG_DETAIL_NOT_OFFERED: the list offers no value of birth_date to take",
         {keyword("detail", "birth_date", kDetails)}},
        {DifferenceNoLongerHolds{PlayerDetail::NationalRating}, "REG_DIFFERENCE_NO_LONGER_HOLDS",
         "REG_DIFFERENCE_NO_LONGER_HOLDS: the values of national_rating are no longer those shown; show the "
         "differences again",
         {keyword("detail", "national_rating", kDetails)}},
        {SourceNotFound{player(4)}, "REG_SOURCE_NOT_FOUND", "REG_SOURCE_NOT_FOUND: player 4 has no source of this publisher",
         {Argument::participant("player", 4)}},
        {DiagnosticsFailure{{"DIA_EMPTY_TRACE", "the trace holds no event", {Argument::integer("events", 0)}}},
         "DIA_EMPTY_TRACE", "DIA_EMPTY_TRACE: the trace holds no event", {Argument::integer("events", 0)}},
    };
    // The rows do nothing until this call, which hands over the whole table with its length. A new
    // error needs its row above by hand, with the message written out in full and not built from
    // the error, or the check would compare the code with itself.
    quorvane_core::testing_support::expect_error_table(rows);
}

// Covers the wording that the large table can't reach with one row per error: singular against
// plural, optional fields left empty, empty lists, and the enum values that choose another
// sentence.
TEST(ApplicationError, MessagesThatDependOnTheirFields) {
    // The code is left out as a column because it does not depend on the fields; it still shows at
    // the start of each expected message.
    struct Case {
        ApplicationError error;
        std::string message;
    };
    // Read these beside the rows of the large table. One round paired gives "round 1 has been
    // paired" where three give "rounds 1 – 3 have been paired". Two missing games turn "has no
    // result … of it" into "have no result … of them". Without a player the ending "(player 4)"
    // disappears. With both lists of games empty, the stale acknowledgement says only "(facts
    // changed)", with no heading left over a missing list. Without violations, Inconsistent ends
    // after its sentence with no semicolon.
    const Case cases[] = {
        {UnrecognizedTitle{std::nullopt, "Candidate"},
         "APP_UNRECOGNIZED_TITLE: \"Candidate\" is not one of FIDE's titles; choose one, or no title"},
        {RenumberingNeedsReason{1},
         "APP_RENUMBERING_NEEDS_REASON: round 1 has been paired: the numbers change only for a stated reason, "
         "CORRECTION or LATE_ENTRIES, acknowledging that the numbers in the lists of the rounds paired change "
         "(C.04.2 Art. 2.3 – 2.5)"},
        {GivenNumbersInvalid{GivenNumbersProblem::Count, 3, 4},
         "APP_GIVEN_NUMBERS_INVALID: 3 numbers are given for 4 participants; each needs one"},
        {GivenNumbersInvalid{GivenNumbersProblem::Repeated, 2, 4}, "APP_GIVEN_NUMBERS_INVALID: number 2 is given twice"},
        {MissingResultsNotAcknowledged{round(5), {game(3), game(9)}},
         "APP_MISSING_RESULTS_NOT_ACKNOWLEDGED: games 3, 9 of earlier rounds have no result: round 5 is paired only "
         "with the arbiter's acknowledgement of them"},
        {MissingResultsAcknowledgementStale{round(5), StaleFact::Facts, {}, {}},
         "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE: the acknowledgement of the games without a result for round 5 "
         "no longer names the current facts (facts changed); generate the round again"},
        {Inconsistent{{}}, "APP_INCONSISTENT: the tournament would be inconsistent"},
        {InvalidStandingsFacts{FactsProblem::Empty, std::nullopt, std::nullopt},
         "APP_INVALID_STANDINGS_FACTS: there is no participant or no round"},
        {RatingReportRefused{RefusalReason::Blocking, {}, {}},
         "APP_RATING_REPORT_REFUSED: the rating report is not given for a file: a blocking finding stands"},
        {QueryTooLong{QueryProblem::Characters}, "REG_QUERY_TOO_LONG: a query has at most 255 characters"},
    };
    for (const Case& c : cases) {
        // All rows share one check, so the expected message is put in the trace to tell which row
        // failed.
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.error.message(), c.message);
    }
    // An absent player is left out of the arguments, not given as zero or as an empty value: one
    // argument remains, where the same error with player 4 has two.
    EXPECT_EQ(UnrecognizedTitle({std::nullopt, "Candidate"}).arguments(),
              std::vector<Argument>{Argument::text("title", "Candidate")});
    // Both optional fields are empty here, so only the problem remains; the self-pairing row of
    // the large table has three arguments.
    EXPECT_EQ(InvalidStandingsFacts({FactsProblem::Empty, std::nullopt, std::nullopt}).arguments(),
              std::vector<Argument>{keyword("problem", "empty", kFactsProblems)});
    // Empty lists behave differently from absent optional values: both stay in the arguments, with
    // no items, so a reader of the arguments finds the same three names for each refusal. The list
    // has a name of its own because the preprocessor does not group by braces, and the commas
    // between its elements would split the macro's arguments.
    std::vector<Argument> empty_lists = {keyword("reason", "blocking", kReasons), codes("findings", {}),
                                         codes("acknowledged", {})};
    EXPECT_EQ(RatingReportRefused({RefusalReason::Blocking, {}, {}}).arguments(), empty_lists);
}

// These small types write phrases that several messages are built from, so a change to one of them
// shows in the large table as well.
TEST(ApplicationError, MessageTypes) {
    EXPECT_EQ(fmt::format("{}", GameList{{game(12)}}), "game 12");
    EXPECT_EQ(fmt::format("{}", GameList{{game(3), game(5), game(9)}}), "games 3, 5, 9");
    // Only a list of exactly one game takes the singular, so an empty list gives the plural with a
    // space and nothing after it. A message whose list may be empty therefore has to drop the
    // phrase itself, as the stale acknowledgement does when it has no games to name.
    EXPECT_EQ(fmt::format("{}", GameList{{}}), "games ");
    EXPECT_EQ(fmt::format("{}", RoundsPaired{1}), "round 1 has been paired");
    // Two is the smallest number that needs a range. The range starts at 1, because the value is a
    // count of the rounds paired and not the number of one round.
    EXPECT_EQ(fmt::format("{}", RoundsPaired{2}), "rounds 1 – 2 have been paired");
}

// A lower layer's error keeps its code, message and arguments; a message that already starts
// with its code is not given the code a second time.
TEST(ApplicationError, CarriedErrorsKeepTheirCodesOnce) {
    namespace swiss = quorvane_core::systems::swiss::common::error;
    namespace dutch = quorvane_core::systems::swiss::fide_dutch::error;
    namespace scheduling = quorvane_core::procedures::scheduling_error;
    namespace decision = quorvane_core::procedures::error;
    // The code is a column of its own here because the start of the message does not prove it: in
    // one row the text handed in begins with another code than the error's.
    struct Case {
        ApplicationError error;
        std::string_view code;
        std::string message;
    };
    // When errors are nested, the innermost one gives the code: a ConfigurationError inside a
    // SwissError stays CFG_, a SwissError inside a DutchError stays SWS_, and a failed decision
    // inside a SchedulingError stays DET_. The two DOM_X rows mark the limit of the prefix rule.
    // "DOM_X: already prefixed" is kept as it is, but "DOM_XY: another code" only begins with the
    // same letters, so it becomes "DOM_X: DOM_XY: another code". Comparing the letters of the code
    // without the colon after it would get the second row wrong.
    const Case cases[] = {
        {quorvane_core::domain::error::DomainError(quorvane_core::domain::error::ZeroPointsDenominator{}),
         "DOM_POINTS_ZERO_DENOMINATOR", "DOM_POINTS_ZERO_DENOMINATOR: points denominator must not be zero"},
        {swiss::SwissError(swiss::MissingParameter{parameters::kLateEntryMissedRoundPoints}), "SWS_MISSING_PARAMETER",
         "SWS_MISSING_PARAMETER: parameter swiss.late_entry.missed_round_points has no value"},
        // A configuration error inside a Swiss error keeps its own CFG_ code.
        {swiss::SwissError(config::error::ConfigurationError(config::error::UndefinedParameter{parameters::kPabPoints})),
         "CFG_UNDEFINED_PARAMETER", "CFG_UNDEFINED_PARAMETER: parameter swiss.pab.points is not defined by the schema"},
        {scheduling::SchedulingError(
             scheduling::DecisionFailed{decision::DecisionError(decision::NothingToSelect{quorvane_core::procedures::decision::kPabAssignment})}),
         "DET_NOTHING_TO_SELECT", "DET_NOTHING_TO_SELECT: decision dutch.pab.assignment has no candidate to select"},
        {scheduling::SchedulingError(scheduling::StopIgnored{quorvane_core::procedures::decision::kPabAssignment}), "SCH_STOP_IGNORED",
         "SCH_STOP_IGNORED: a round returned a pairing after decision dutch.pab.assignment stopped it"},
        {dutch::DutchError(swiss::SwissError(swiss::ParameterType{parameters::kWinPoints})), "SWS_PARAMETER_TYPE",
         "SWS_PARAMETER_TYPE: parameter scoring.points.win has a value of another type"},
        {InvalidValue{{"DOM_X", "DOM_X: already prefixed", {}}}, "DOM_X", "DOM_X: already prefixed"},
        {InvalidValue{{"DOM_X", "DOM_XY: another code", {}}}, "DOM_X", "DOM_X: DOM_XY: another code"},
        {ApplicationError::unknown_option("gr\"een", "swiss.initial_colour"), "APP_UNKNOWN_OPTION",
         "APP_UNKNOWN_OPTION: \"gr\\\"een\" is not an option of swiss.initial_colour"},
        {ApplicationError::not_one_round(), "APP_NOT_ONE_ROUND",
         "APP_NOT_ONE_ROUND: a Swiss request must produce exactly one round"},
        {ApplicationError::unsupported_status("status", "RELAXED"), "APP_UNSUPPORTED_STATUS",
         "APP_UNSUPPORTED_STATUS: status RELAXED is not supported"},
        {ApplicationError::no_engine_pairing(), "APP_NO_ENGINE_PAIRING",
         "APP_NO_ENGINE_PAIRING: the engine has no pairing of this round to validate against"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
        // Formatting the error must give the same text as message(), so that a log line and a
        // message shown to a user agree.
        EXPECT_EQ(fmt::format("{}", c.error), c.message);
    }
    // The code and the message don't show which alternative a named constructor chose. Code that
    // branches on which() depends on it: an unknown option counts as a wrong configuration, a
    // wrong number of rounds as a defect of the engine.
    EXPECT_TRUE(std::holds_alternative<InvalidConfiguration>(ApplicationError::unknown_option("x", "y").which()));
    EXPECT_TRUE(std::holds_alternative<EngineDefect>(ApplicationError::not_one_round().which()));

    // The first parameter of unsupported_status becomes a keyword, so it must be one of these two
    // words. The row above uses "status"; this check takes "compliance".
    const std::string_view compliance[] = {"status", "compliance"};
    // The refused value is expected as a code and not as text. The extra parentheses around the
    // expected vector keep the comma between its two elements from splitting the macro's
    // arguments.
    EXPECT_EQ(ApplicationError::unsupported_status("compliance", "RELAXED").arguments(),
              (std::vector<Argument>{Argument::keyword("what", "compliance", compliance),
                                     Argument::code("value", "RELAXED")}));
    // The option is free text from the caller while the parameter is expected as a parameter
    // argument, so the two kinds must not be swapped even though both are given as strings.
    EXPECT_EQ(ApplicationError::unknown_option("green", "swiss.initial_colour").arguments(),
              (std::vector<Argument>{Argument::text("option", "green"),
                                     Argument::parameter("parameter", "swiss.initial_colour")}));
    // A Swiss error's arguments travel unchanged.
    EXPECT_EQ(ApplicationError(swiss::SwissError(swiss::MissingParameter{parameters::kPabPoints})).arguments(),
              std::vector<Argument>{Argument::parameter("parameter", "swiss.pab.points")});
}

// A refused snapshot may hold several errors at once. They must all survive the conversion, in
// their order and with their own codes, instead of being reduced to the first or to one common
// text.
TEST(ApplicationError, InconsistentSnapshotBecomesOneViolationEach) {
    namespace consistency = quorvane_core::state::consistency;
    auto tpn = [](std::uint32_t number) { return quorvane_core::domain::ids::PairingNumber::make(number).value(); };
    // Two errors of different kinds with different numbers, 2 and 4, make a swapped, repeated or
    // lost entry visible.
    consistency::InconsistentSnapshot refused({consistency::SnapshotError(consistency::DuplicatePairingNumber{tpn(2)}),
                                               consistency::SnapshotError(consistency::DuplicateParticipant{player(4)})});
    ApplicationError error(refused);
    // An assertion that ends the test, because std::get on the next line throws when the error
    // holds another alternative.
    ASSERT_TRUE(std::holds_alternative<Inconsistent>(error.which()));
    const auto& violations = std::get<Inconsistent>(error.which()).violations;
    // The size is settled before the loop, which uses one index for both lists: with more
    // violations than errors, it would read past the end of the refused errors.
    ASSERT_EQ(violations.size(), 2u);
    for (std::size_t i = 0; i < violations.size(); ++i) {
        // Compared with the snapshot's own errors and not with written texts, so these three
        // checks hold the conversion to changing nothing, whatever the lower layer's wording is.
        // The whole message below is written out instead, which fixes the wording and the joining.
        EXPECT_EQ(violations[i].code(), refused.errors()[i].code());
        EXPECT_EQ(violations[i].message(), refused.errors()[i].message());
        EXPECT_EQ(violations[i].arguments(), refused.errors()[i].arguments());
    }
    // The violations follow the opening sentence, each after a semicolon and each with its code
    // once in front.
    EXPECT_EQ(error.message(),
              "APP_INCONSISTENT: the tournament would be inconsistent; SNP_DUPLICATE_PAIRING_NUMBER: pairing number 2 "
              "is used more than once; SNP_DUPLICATE_PARTICIPANT: participant 4 is listed more than once");
    // The numbers 2 and 4 are found only in the arguments of the violations. A caller that wants
    // them has to go through the list, since the error that encloses it gives none.
    EXPECT_TRUE(error.arguments().empty());
}

}  // namespace
}  // namespace quorvane_application::errors

/*
 * Tests the errors of the TRF mapping as their callers see them: a code, an English message and a
 * list of named arguments. A table gives one value of each listed error with the three results it
 * must produce, and the smaller tests after it cover what one row per error cannot show, such as
 * optional parts left out, other problems of the same error and refusals passed through from
 * another component. The small functions before the tests build the expected arguments, so a row
 * states names and values in the order the error must report them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/error_table_support.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/error.hpp"

namespace quorvane_trf::error {
namespace {

using quorvane_core::arguments::CodeArgument;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ScalarKind;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::points::Points;
using quorvane_core::state::consistency::InconsistentSnapshot;
using quorvane_core::state::consistency::SnapshotError;
using quorvane_core::testing_support::ErrorRow;
using quorvane_core::testing_support::expect_error_table;
namespace domain_error = quorvane_core::domain::error;
namespace consistency = quorvane_core::state::consistency;
using namespace map_case;

// The name comes first and the value second, as in the expected lists below. The name is part of
// what is compared, so renaming an argument in the mapping means changing the rows here too.
Argument integer(std::string_view name, std::int64_t value) { return Argument::integer(name, value); }
Argument text(std::string_view name, std::string_view value) { return Argument::text(name, value); }
// The allowed words come from reason_keywords(), so a reason is written here by its word alone.
// The word \"other\" goes through the same function, for phrases that have no word of their own.
Argument reason_of(std::string_view word) { return Argument::keyword("reason", word, reason_keywords()); }
// The caller passes the allowed words because several errors share the argument name \"problem\"
// but not its vocabulary: \"date\" belongs to both kReportWords and kRoundWords, and \"too_long\"
// to kPlayerFieldWords alone.
Argument problem(std::string_view word, std::span<const std::string_view> allowed) {
    return Argument::keyword("problem", word, allowed);
}

// The word lists are constants at namespace scope, so a span over one of them stays valid for the
// whole run. This one goes with InvalidNationalRating, the next with InvalidTieBreaks and the
// third with InvalidReportRecord.
constexpr std::string_view kNationalWords[] = {"rating", "rank", "repeated"};
constexpr std::string_view kTieBreakWords[] = {"malformed", "repeated", "both"};
constexpr std::string_view kReportWords[] = {"before_first_date", "date", "time_control"};
// The words for PlayerNotWritable. The table uses \"too_long\"; the other three are checked in
// PlayerNotWritableSaysWhatTheColumnCannotHold.
constexpr std::string_view kPlayerFieldWords[] = {"too_long", "control_character", "points_not_representable",
                                                  "round_out_of_range"};
constexpr std::string_view kRoundWords[] = {"date", "games"};
// These words and the next list belong to arguments called \"part\" and \"what\", not \"problem\",
// so their rows call Argument::keyword directly instead of going through problem().
constexpr std::string_view kPartWords[] = {"text", "tie_break"};
constexpr std::string_view kItemWords[] = {"deputy_chief_arbiters", "tie_breaks"};

// Takes the argument's word, such as \"fide_number\", whereas the error itself is built from a
// label constant such as label::kFideNumber. The tests thereby check the step from label to word.
Argument field_of(std::string_view word) { return Argument::keyword("field", word, field_keywords()); }

// The snapshot error holds a single finding, that participant 3 is a duplicate. Its row therefore
// expects a \"codes\" list with one entry, while the number 3 shows up in the message alone.
// ParticipantId::make returns a result that must be unwrapped, and 3 is a valid id.
InconsistentSnapshot two_of_one_participant() {
    return InconsistentSnapshot({SnapshotError(consistency::DuplicateParticipant{ParticipantId::make(3).value()})});
}

TEST(MapError, EveryCaseHasItsCodeMessageAndArguments) {
    // The cause inside DomainRejected. Its row expects the cause's text at the end of the message
    // but just its code in the arguments.
    const domain_error::DomainError positive_award = domain_error::AbsentSidePositiveAward{};
    // Each row holds the error, its code, its message and its arguments in order. That order need
    // not be the order of the error's fields: AdjournedNotExpressible{4, 3} is participant 4 in
    // round 3, yet both the message and the arguments name the round first. Where an error has two
    // numbers of different meaning, the rows give them different values, so a swap makes the row
    // fail. An absent item in TextTooLong is still reported, as item 0, unlike the optional parts
    // that the next test expects to be left out.
    const ErrorRow<MapError> rows[] = {
        {DuplicateRecord{"132"}, "TRF_DUPLICATE_RECORD", "record 132 occurs more than once",
         {text("identifier", "132")}},
        {TeamTournamentUnsupported{"192 FIDE_TEAM_X"}, "TRF_TEAM_TOURNAMENT_UNSUPPORTED",
         "team tournaments are not supported (192 FIDE_TEAM_X)", {text("evidence", "192 FIDE_TEAM_X")}},
        {UnsupportedRecord{"250"}, "TRF_UNSUPPORTED_RECORD", "unsupported pairing-relevant data (250)",
         {text("evidence", "250")}},
        {UnrecognizedRecord{"GER", 7}, "TRF_UNRECOGNIZED_RECORD",
         "line 7: record GER is not a record of TRF-2026 (it is not a National Rating Support record of the "
         "federation that record 172 names)",
         {integer("line", 7), text("identifier", "GER")}},
        {DuplicateStartingRank{12}, "TRF_DUPLICATE_STARTING_RANK", "starting rank 12 is used by two players",
         {integer("rank", 12)}},
        {UnknownOpponent{3, 2, 40}, "TRF_UNKNOWN_OPPONENT", "player 3, round 2: opponent 40 is not in the file",
         {integer("player", 3), integer("round", 2), integer("opponent", 40)}},
        {UnreciprocatedPairing{3, 2, 4}, "TRF_UNRECIPROCATED_PAIRING",
         "player 3, round 2: opponent 4 does not list this game back",
         {integer("player", 3), integer("round", 2), integer("opponent", 4)}},
        {SelfPairing{5, 1}, "TRF_SELF_PAIRING", "player 5, round 1: paired with themself",
         {integer("player", 5), integer("round", 1)}},
        {InvalidRoundEntry{5, 1, reason::kColourWithoutOpponent}, "TRF_INVALID_ROUND_ENTRY",
         "player 5, round 1: a colour without an opponent",
         {integer("player", 5), integer("round", 1), reason_of("colour_without_opponent")}},
        {PartialResult{1, 4}, "TRF_PARTIAL_RESULT", "player 1, round 4: only one side of the game has a result",
         {integer("player", 1), integer("round", 4)}},
        {ByeRecordMismatch{7, 6}, "TRF_BYE_RECORD_MISMATCH",
         "player 7, round 6: the 240 record disagrees with the player's entry",
         {integer("player", 7), integer("round", 6)}},
        {UnknownByePlayer{40, 3}, "TRF_UNKNOWN_BYE_PLAYER", "240 record of round 3 names player 40, who is not in the file",
         {integer("player", 40), integer("round", 3)}},
        {InvalidByeRound{0}, "TRF_INVALID_BYE_ROUND", "240 record names invalid round 0", {integer("round", 0)}},
        {DomainRejected{1, 2, positive_award}, "TRF_DOMAIN_REJECTED",
         "the core rejected round 2 (player 1): a side that did not appear cannot be awarded positive points",
         {integer("player", 1), integer("round", 2),
          Argument::code("cause", "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD")}},
        {IdentifierOutOfRange{10000}, "TRF_IDENTIFIER_OUT_OF_RANGE", "participant 10000 has no TRF starting rank",
         {Argument::participant("participant", 10000)}},
        {NotChessLayout{}, "TRF_NOT_CHESS_LAYOUT", "the snapshot's encounters are not White versus Black", {}},
        {AdjournedNotExpressible{4, 3}, "TRF_ADJOURNED_NOT_EXPRESSIBLE",
         "round 3, participant 4: TRF has no result code for an adjourned game",
         {integer("round", 3), Argument::participant("participant", 4)}},
        {NotExpressible{4, 3, reason::kSpecialNominalOutcome}, "TRF_NOT_EXPRESSIBLE",
         "round 3, participant 4: a special nominal outcome has no TRF code",
         {integer("round", 3), Argument::participant("participant", 4), reason_of("special_nominal_outcome")}},
        {ParticipantMissingFromRound{4, 3}, "TRF_PARTICIPANT_MISSING_FROM_ROUND",
         "round 3: participant 4 has neither an encounter nor a participation record",
         {integer("round", 3), Argument::participant("participant", 4)}},
        {HeaderConflict{"142"}, "TRF_HEADER_CONFLICT",
         "the supplied header contains record 142, which the adapter writes itself", {text("identifier", "142")}},
        {ConfigurationUnreadable{"152", reason::kNotWOrB}, "TRF_CONFIGURATION_UNREADABLE",
         "configuration value 152: not W or B", {text("record", "152"), reason_of("not_w_or_b")}},
        {SnapshotInconsistent{two_of_one_participant()}, "TRF_SNAPSHOT_INCONSISTENT",
         "inconsistent tournament snapshot: SNP_DUPLICATE_PARTICIPANT: participant 3 is listed more than once",
         {Argument{"codes", {ListArgument{ScalarKind::Code, {{CodeArgument{"SNP_DUPLICATE_PARTICIPANT"}}}}}}}},
        {InvalidRating{"2I00", 4}, "TRF_INVALID_RATING", "player 4: the rating \"2I00\" is not a whole number",
         {integer("rank", 4), text("text", "2I00")}},
        {InvalidNationalRating{"   9", NationalRatingProblem::Rank, 12}, "TRF_INVALID_NATIONAL_RATING",
         "line 12: National Rating Support record: the starting rank is no player's (\"   9\")",
         {integer("line", 12), problem("rank", kNationalWords), text("text", "   9")}},
        {InvalidTieBreaks{"PTS BH:X", "202", TieBreaksProblem::Malformed, "APP_TIEBREAK_UNKNOWN_NAME", 9},
         "TRF_INVALID_TIE_BREAKS",
         "line 9: record 202: the list holds a tie-break code that is not one (\"PTS BH:X\")",
         {integer("line", 9), text("identifier", "202"), problem("malformed", kTieBreakWords),
          text("text", "PTS BH:X"), Argument::code("cause", "APP_TIEBREAK_UNKNOWN_NAME")}},
        {InvalidReportRecord{"26/02/30", 2, "132", ReportRecordProblem::Date, 5}, "TRF_INVALID_REPORT_RECORD",
         "line 5: record 132, round 2: not a date written YY/MM/DD (\"26/02/30\")",
         {integer("line", 5), text("identifier", "132"), problem("date", kReportWords), text("text", "26/02/30"),
          integer("round", 2)}},
        {ConflictingRecords{"142", 3, "XXR", 7}, "TRF_CONFLICTING_RECORDS",
         "line 3: record 142 and line 7: record XXR give different values",
         {text("first", "142"), integer("first_line", 3), text("second", "XXR"), integer("second_line", 7)}},
        {PlayerNotWritable{2, label::kName, 33, PlayerFieldProblem::TooLong}, "TRF_PLAYER_NOT_WRITABLE",
         "participant 2: the name is longer than 33 characters, the width of its column",
         {Argument::participant("participant", 2), field_of("name"), problem("too_long", kPlayerFieldWords),
          integer("width", 33)}},
        {RoundNotWritable{4992, RoundProblem::Date, 4991}, "TRF_ROUND_NOT_WRITABLE",
         "round 4992: its date cannot be written: record 132 holds the dates of rounds 1 to 4991",
         {integer("round", 4992), problem("date", kRoundWords), integer("last", 4991)}},
        {TextTooLong{"012", 2, std::nullopt, 40000, 200}, "TRF_TEXT_TOO_LONG",
         "line 2: record 012: a text of 40000 characters, more than the 200 the tournament keeps",
         {integer("line", 2), text("identifier", "012"), Argument::keyword("part", "text", kPartWords),
          integer("item", 0), integer("length", 40000), integer("limit", 200)}},
        {TooManyItems{"202", 3, 100}, "TRF_TOO_MANY_ITEMS",
         "line 3: record 202 lists more than the 100 tie-breaks the tournament keeps",
         {integer("line", 3), text("identifier", "202"), Argument::keyword("what", "tie_breaks", kItemWords),
          integer("limit", 100)}},
        {EmptyFile{}, "TRF_EMPTY_FILE", "the file is empty: it holds no record", {}},
        {MapError::refused(quorvane_application::errors::ApplicationError(
             quorvane_application::errors::RoundBeyondSchedule{quorvane_core::domain::round::RoundNumber::make(10).value(), 9})),
         "APP_ROUND_BEYOND_SCHEDULE", "APP_ROUND_BEYOND_SCHEDULE: round 10 is after the last round 9",
         {integer("round", 10), integer("rounds", 9)}},
    };
    expect_error_table(rows);
}

TEST(MapError, OptionalPartsLeaveTheirArgumentsOut) {
    // Without round and player only the cause remains.
    const MapError bare = DomainRejected{std::nullopt, std::nullopt, domain_error::InvalidRoundNumber{}};
    // With neither round nor player the message closes up to \"the core rejected: \", without the
    // \"round 2 (player 1)\" that the table row has and without a gap or empty brackets.
    EXPECT_EQ(bare.message(), "the core rejected: round numbers start at 1");
    EXPECT_EQ(bare.arguments(), std::vector<Argument>{Argument::code("cause", "DOM_INVALID_ROUND_NUMBER")});

    // The same error as in the table but with no round: \", round 2\" goes from the message, and
    // line, identifier, problem and text remain, four arguments where the table row has five.
    const MapError without_round = InvalidReportRecord{"90'", std::nullopt, "222", ReportRecordProblem::TimeControl, 3};
    EXPECT_EQ(without_round.message(), "line 3: record 222: not an encoded time control (\"90'\")");
    EXPECT_EQ(without_round.arguments().size(), 4u);

    // Here the missing part is the cause, the code of the refused tie-break. Having both records
    // is a conflict between 202 and 212 and not a bad code, so there is none to report and four
    // arguments remain of five.
    const MapError both = InvalidTieBreaks{"BH", "212", TieBreaksProblem::Both, std::nullopt, 8};
    EXPECT_EQ(both.message(), "line 8: record 212: the file has both 202 and 212, which are alternatives (\"BH\")");
    EXPECT_EQ(both.arguments().size(), 4u);
}

TEST(MapError, UnreadableConfigurationNamesTheValueAndTheReasonOnly) {
    // The first value may be a record number, as here, or the name of a parameter, as below. Both
    // are reported under the argument name \"record\".
    const MapError unwritable = ConfigurationUnreadable{"162", reason::kPointsNotWritable};
    EXPECT_EQ(unwritable.message(), "configuration value 162: points cannot be written in four positions");
    EXPECT_EQ(unwritable.arguments(),
              (std::vector<Argument>{text("record", "162"), reason_of("points_not_writable")}));
    // This phrase has no keyword, so the argument says \"other\" and the exact reason can be read
    // from the message alone.
    const MapError parameter = ConfigurationUnreadable{"swiss.number_of_rounds", reason::kNotAPositiveInteger};
    EXPECT_EQ(parameter.message(), "configuration value swiss.number_of_rounds: not a positive integer");
    EXPECT_EQ(parameter.arguments(), (std::vector<Argument>{text("record", "swiss.number_of_rounds"), reason_of("other")}));
}

TEST(MapError, PlayerNotWritableSaysWhatTheColumnCannotHold) {
    // The width is reported as an argument even though this message does not mention it. For
    // points, below, the same value becomes the \"4 characters\" of the message.
    const MapError control = PlayerNotWritable{5, label::kFideNumber, 11, PlayerFieldProblem::ControlCharacter};
    EXPECT_EQ(control.message(), "participant 5: the FIDE number contains a control character");
    EXPECT_EQ(control.arguments(),
              (std::vector<Argument>{Argument::participant("participant", 5), field_of("fide_number"),
                                     problem("control_character", kPlayerFieldWords), integer("width", 11)}));
    const MapError points = PlayerNotWritable{1, label::kPoints, 4, PlayerFieldProblem::PointsNotRepresentable};
    EXPECT_EQ(points.message(), "participant 1: the points cannot be written in 4 characters");
    // Index 2 is the problem, after the participant and the field, so this line depends on the
    // order of the arguments.
    EXPECT_EQ(points.arguments()[2], problem("points_not_representable", kPlayerFieldWords));
    // A bye or absence names its round, last.
    const MapError bye = PlayerNotWritable{3, label::kByeRound, 3, PlayerFieldProblem::RoundOutOfRange, 1000};
    // Round 1000 is the first that does not fit, since three digits end at 999. The round is the
    // optional fifth value of the error and adds a fifth argument; the control character case
    // above leaves it out and has four.
    EXPECT_EQ(bye.message(), "participant 3: the bye round 1000 cannot be written in the 3 digits of its column");
    EXPECT_EQ(bye.arguments(),
              (std::vector<Argument>{Argument::participant("participant", 3), field_of("bye_round"),
                                     problem("round_out_of_range", kPlayerFieldWords), integer("width", 3),
                                     integer("round", 1000)}));
    // The third value is the last round that can be written, and the message uses it as the end of
    // its range. Games stop at 999 and dates, in the table, at 4991; each case takes the round
    // just after its limit.
    const MapError games = RoundNotWritable{1000, RoundProblem::Games, 999};
    EXPECT_EQ(games.message(), "round 1000: its games cannot be written: a player record holds rounds 1 to 999");
}

TEST(MapError, CarriesAnotherComponentsRefusalWithItsOwnCode) {
    namespace config_error = quorvane_core::rules::config::error;
    // Any configuration error would do as the cause. The expected code, message and arguments are
    // read from it below, so a change to its wording does not break this test, but a change made
    // while carrying it does.
    const config_error::ConfigurationError cause =
        config_error::ValueOutOfRange{quorvane_core::systems::swiss::common::parameters::kNumberOfRounds};
    const MapError carried = MapError::refused(cause);
    EXPECT_EQ(carried.code(), cause.code());
    // Shows that the carried code keeps the prefix of the component that refused and is not
    // replaced by a TRF_ code.
    EXPECT_TRUE(carried.code().starts_with("CFG_"));
    EXPECT_EQ(carried.message(), cause.message());
    EXPECT_EQ(carried.arguments(), cause.arguments());
}

TEST(ReasonWord, NamesEveryPhraseExactly) {
    // Pairs the phrase shown in a message with the word used in the \"reason\" argument. The match
    // is exact, including case: \"Not W or B\" gives \"other\" although kNotWOrB, which reads
    // \"not W or B\", gives \"not_w_or_b\". Rewording a phrase without its table entry would thus
    // turn its word into \"other\", and these rows would show it.
    const struct {
        std::string_view phrase;
        std::string_view word;
    } cases[] = {
        {reason::kScheduledOpponentNeedsColour, "scheduled_opponent_needs_colour"},
        {reason::kByeCodeWithOpponent, "bye_code_with_opponent"},
        {reason::kResultWithoutGame, "result_without_game"},
        {reason::kColourWithoutOpponent, "colour_without_opponent"},
        {reason::kGameResultWithoutOpponent, "game_result_without_opponent"},
        {reason::kAwardDiffersFromResultPoints, "award_differs_from_result_points"},
        {reason::kSpecialNominalOutcome, "special_nominal_outcome"},
        {reason::kUnplayedGameWithAward, "unplayed_game_with_award"},
        {reason::kRulesetDefinedRealization, "ruleset_defined_realization"},
        {reason::kByePointsMatchNoCode, "bye_points_match_no_code"},
        {reason::kAwardDiffersFromByePoints, "award_differs_from_bye_points"},
        {reason::kRulesetDefinedParticipation, "ruleset_defined_participation"},
        {reason::kNotAScoringPointSystem, "not_a_scoring_point_system"},
        {reason::kPointsNotWritable, "points_not_writable"},
        {reason::kNotAPositiveNumber, "not_a_positive_number"},
        {reason::kNotWOrB, "not_w_or_b"},
        // Phrases of their own that the keywords do not name.
        {reason::kAfterLastRound, "other"},
        {reason::kNotAPositiveInteger, "other"},
        {"Not W or B", "other"},
        {"more rounds than a tournament can have", "other"},
    };
    for (const auto& c : cases) {
        // The loop checks each row on the same line, so the trace is what tells which phrase
        // failed.
        SCOPED_TRACE(c.phrase);
        EXPECT_EQ(reason_word(c.phrase), c.word);
    }
    // A phrase outside the table still shows in the message.
    const MapError other = InvalidRoundEntry{1, 1000, "more rounds than a tournament can have"};
    EXPECT_EQ(other.message(), "player 1, round 1000: more rounds than a tournament can have");
    // The reason is the last argument, after player and round. A caller that reads just the
    // arguments sees \"other\" here and needs the message for the phrase itself.
    EXPECT_EQ(other.arguments().back(), reason_of("other"));
}

}  // namespace
}  // namespace quorvane_trf::error

/*
 * Checks how a SwissError presents itself to callers: a stable code, a message that starts with
 * that code, and typed arguments carrying the same facts as the text. One table drives the shared
 * checker through errors built here, and a second test shows that a configuration error placed
 * inside a SwissError keeps its identity. The small builders at the top turn plain numbers into
 * domain values for the rows.
 */
#include "quorvane_core/systems/swiss/common/error.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/error_table_support.hpp"

namespace quorvane_core::systems::swiss::common::error {
namespace {

using testing_support::ErrorRow;
using testing_support::expect_error_table;

// The result is unwrapped without a check, here and in the two builders below, so pass only
// numbers that the domain type accepts.
ParticipantId participant(std::uint64_t id) { return ParticipantId::make(id).value(); }
RoundNumber round(std::uint32_t number) { return RoundNumber::make(number).value(); }
Points points(std::int64_t numerator, std::uint64_t denominator) { return Points::make(numerator, denominator).value(); }

TEST(SwissError, EveryCaseHasItsCodeMessageAndArguments) {
    constexpr ParameterId kRounds{"swiss.number_of_rounds"};
    // Each row holds the error, its code, its full message and its arguments in order. A
    // configuration error keeps its own CFG_ code instead of getting an SWS_ one. In the bye row
    // the points 1/1 read as "1" in the message, while the argument still carries numerator 1 and
    // denominator 1.
    const ErrorRow<SwissError> rows[] = {
        {ConfigurationError(rules::config::error::UndefinedParameter{kRounds}), "CFG_UNDEFINED_PARAMETER",
         "CFG_UNDEFINED_PARAMETER: parameter swiss.number_of_rounds is not defined by the schema",
         {Argument::parameter("parameter", "swiss.number_of_rounds")}},
        {ParameterType{kRounds}, "SWS_PARAMETER_TYPE",
         "SWS_PARAMETER_TYPE: parameter swiss.number_of_rounds has a value of another type",
         {Argument::parameter("parameter", "swiss.number_of_rounds")}},
        {MissingParameter{kRounds}, "SWS_MISSING_PARAMETER",
         "SWS_MISSING_PARAMETER: parameter swiss.number_of_rounds has no value",
         {Argument::parameter("parameter", "swiss.number_of_rounds")}},
        {ResultMissing{participant(12), round(3)}, "SWS_RESULT_MISSING",
         "SWS_RESULT_MISSING: the game of participant 12 in round 3 has no result",
         {Argument::participant("participant", 12), Argument::integer("round", 3)}},
        {UnknownParticipant{participant(5)}, "SWS_UNKNOWN_PARTICIPANT",
         "SWS_UNKNOWN_PARTICIPANT: participant 5 is not in the tournament", {Argument::participant("participant", 5)}},
        {RoundBeyondDeclared{round(10), 9}, "SWS_ROUND_BEYOND_DECLARED",
         "SWS_ROUND_BEYOND_DECLARED: round 10 is after the declared number of rounds, 9",
         {Argument::integer("round", 10), Argument::integer("number_of_rounds", 9)}},
        {ScoreOverflow{participant(8)}, "SWS_SCORE_OVERFLOW",
         "SWS_SCORE_OVERFLOW: the pairing score of participant 8 overflows", {Argument::participant("participant", 8)}},
        {DuplicateTpn{PairingNumber::make(4).value()}, "SWS_DUPLICATE_TPN", "SWS_DUPLICATE_TPN: TPN 4 is used more than once",
         {Argument::integer("tpn", 4)}},
        {ConflictingTpn{participant(6)}, "SWS_CONFLICTING_TPN",
         "SWS_CONFLICTING_TPN: participant 6 is given with two different TPNs", {Argument::participant("participant", 6)}},
        {PabAwardMismatch{participant(7), round(2), points(1, 2), points(1, 1)}, "SWS_PAB_AWARD_MISMATCH",
         "SWS_PAB_AWARD_MISMATCH: the pairing-allocated bye of participant 7 in round 2 awarded 1/2 points instead of 1",
         {Argument::participant("participant", 7), Argument::integer("round", 2), Argument::points("awarded", 1, 2),
          Argument::points("expected", 1, 1)}},
    };
    expect_error_table(rows);
}

TEST(SwissError, WrapsAConfigurationErrorWhole) {
    using rules::config::parameter::Scope;
    ConfigurationError scope(rules::config::error::ScopeMismatch{ParameterId("swiss.pab.points"), Scope::Tournament,
                                                                 Scope::Round});
    SwissError wrapped = scope;
    EXPECT_EQ(wrapped.code(), "CFG_SCOPE_MISMATCH");
    // The wrapper's message carries the code in front and the inner message does not, so the code
    // is taken off before the texts are compared.
    EXPECT_EQ(arguments::without_code(wrapped.code(), wrapped.message()), scope.message());
    EXPECT_EQ(wrapped.arguments(), scope.arguments());
    // Comparing the stored error itself proves that the whole value survives, including both
    // scopes, and not just its rendered text.
    EXPECT_EQ(std::get<Configuration>(wrapped.which()).error, scope);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::error

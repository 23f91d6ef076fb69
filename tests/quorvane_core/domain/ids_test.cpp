/*
 * Pins the numbers that name things in the model, along with the codes and texts of the domain
 * errors. Identifiers and round numbers are made through factories that refuse zero, and a shared
 * helper checks code, message and arguments of each refusal. The remaining tests cover printing,
 * ordering, the last possible round, and a table of errors whose texts are fixed. Codes and
 * messages are compared literally, so rewording one in the library means changing it here as well.
 */
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_core::domain {
namespace {

using ids::EncounterId;
using ids::PairingNumber;
using ids::ParticipantId;
using ids::TournamentId;
using round::RoundNumber;

// A template because the factories return results of different types. It needs only ok() and an
// error with code, message and arguments.
template <class Made>
void expect_refused(const Made& made, std::string_view code, std::string_view message) {
    // A failed ASSERT leaves only this helper, not the calling test, so the remaining identifiers
    // are still checked.
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().code(), code);
    EXPECT_EQ(made.error().message(), message);
    // These messages contain no variable part, so no arguments may be attached.
    EXPECT_TRUE(made.error().arguments().empty());
}

TEST(Identifiers, RefuseZeroWithTheirOwnCode) {
    expect_refused(TournamentId::make(0), "DOM_INVALID_TOURNAMENT_ID", "tournament identifier must be positive");
    expect_refused(ParticipantId::make(0), "DOM_INVALID_PARTICIPANT_ID", "participant identifier must be positive");
    expect_refused(EncounterId::make(0), "DOM_INVALID_ENCOUNTER_ID", "encounter identifier must be positive");
    expect_refused(PairingNumber::make(0), "DOM_INVALID_PAIRING_NUMBER", "pairing numbers must be positive");
    expect_refused(RoundNumber::make(0), "DOM_INVALID_ROUND_NUMBER", "round numbers start at 1");
}

TEST(Identifiers, KeepTheirNumberAndPrintIt) {
    // The top of the 64-bit range is an ordinary identifier; no value there is reserved.
    auto id = ParticipantId::make(UINT64_MAX).value();
    EXPECT_EQ(id.value(), UINT64_MAX);
    EXPECT_EQ(fmt::format("{}", ParticipantId::make(12).value()), "12");
    // The formatted form is the bare number, while debug() adds the type name, so that equal
    // numbers of different types can be told apart.
    EXPECT_EQ(ParticipantId::make(12).value().debug(), "ParticipantId(12)");
    EXPECT_EQ(EncounterId::make(3).value().debug(), "EncounterId(3)");
    EXPECT_EQ(RoundNumber::make(4).value().debug(), "RoundNumber(4)");
    // Pins numeric order. Compared as text, "10" would come before "2".
    EXPECT_LT(ParticipantId::make(2).value(), ParticipantId::make(10).value());
}

TEST(RoundNumber, NextStopsAtTheLargestRound) {
    EXPECT_EQ(RoundNumber::make(1).value().next().value(), RoundNumber::make(2).value());
    // The largest round has no successor: adding 1 in 32 bits would wrap to 0, which is not a
    // valid round. The failure has its own code, distinct from that for a round number of zero.
    auto last = RoundNumber::make(UINT32_MAX).value().next();
    ASSERT_FALSE(last.ok());
    EXPECT_EQ(last.error().code(), "DOM_ROUND_NUMBER_OVERFLOW");
    EXPECT_EQ(last.error().message(), "round number out of range");
}

TEST(DomainError, DuplicateSeatNamesTheParticipant) {
    error::DomainError e = error::DuplicateEncounterParticipant{12};
    EXPECT_EQ(e.code(), "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT");
    EXPECT_EQ(e.message(), "participant 12 occupies more than one seat");
    // Formatting an error must give exactly its message, without the code.
    EXPECT_EQ(fmt::format("{}", e), e.message());
    auto args = e.arguments();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].name, "participant");
    // Only the participant's number is known to the error, so the other two members of the
    // argument stay empty.
    EXPECT_EQ(args[0].value, (arguments::ArgumentValue{arguments::ParticipantArgument{12, {}, {}}}));
}

TEST(DomainError, EveryCaseHasItsCodeAndMessage) {
    // Local to the test; the error is stored as a DomainError, so the different case types fit one
    // array.
    struct Row {
        error::DomainError error;
        std::string_view code;
        std::string_view message;
    };
    // These cases carry no data, which is why each message is a constant and the argument list is
    // empty. An error that carries a value, like the duplicate seat above, needs a test of its
    // own.
    const Row rows[] = {
        {error::ZeroPointsDenominator{}, "DOM_POINTS_ZERO_DENOMINATOR", "points denominator must not be zero"},
        {error::PointsOverflow{}, "DOM_POINTS_OVERFLOW", "points value out of range"},
        {error::InvalidResultCode{}, "DOM_INVALID_RESULT_CODE",
         "result code must be 1 to 64 characters from a-z, 0-9, '_', '.', ':', '-'"},
        {error::EncounterTooFewParticipants{}, "DOM_ENCOUNTER_TOO_FEW_PARTICIPANTS",
         "an encounter needs at least two participants"},
        {error::ForfeitWinNotWin{}, "DOM_RESULT_FORFEIT_WIN_NOT_WIN", "a forfeit win must have the nominal outcome win"},
        {error::AbsentSideNotLoss{}, "DOM_RESULT_ABSENT_SIDE_NOT_LOSS",
         "a side that did not appear must have the nominal outcome loss"},
        {error::AbsentSidePositiveAward{}, "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD",
         "a side that did not appear cannot be awarded positive points"},
        {error::LonePlayedParticipant{}, "DOM_RESULT_LONE_PLAYED_PARTICIPANT",
         "a game cannot be played by a single participant"},
        {error::ForfeitWinWithoutAbsentSide{}, "DOM_RESULT_FORFEIT_WIN_WITHOUT_ABSENT_SIDE",
         "a forfeit win needs a side that did not appear"},
        {error::MixedUnplayed{}, "DOM_RESULT_MIXED_UNPLAYED", "an unplayed encounter must be unplayed for every participant"},
        {error::MultipleWins{}, "DOM_RESULT_MULTIPLE_WINS", "at most one participant of an encounter can win"},
    };
    for (const Row& row : rows) {
        // Names the code in a failure report, since all rows share the same assertions.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_TRUE(row.error.arguments().empty());
    }
}

}  // namespace
}  // namespace quorvane_core::domain

// Byte layouts of the model's values, as digests of snapshots rely on them.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/encoding/canonical_support.hpp"

namespace quorvane_core::domain {
namespace {

using chess::colour::ChessColour;
using encoding::canonical::CandidateDigest;
using encoding::canonical::CanonicalWriter;
using encoding::canonical::testing::Bytes;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using points::Points;
using result::NominalOutcome;
using result::ParticipantOutcome;
using result::ResultCode;
using result::ResultRealization;

// Takes value() without a check, so callers must pass a fraction that Points::make accepts; a zero
// denominator is refused. With one argument the result is a whole number, as in pts(1) for 1/1.
Points pts(std::int64_t num, std::uint64_t den = 1) { return Points::make(num, den).value(); }
ResultCode code(std::string_view s) { return ResultCode::make(s).value(); }

// Identifiers of tournaments, participants and encounters take eight bytes, pairing and round
// numbers four. The most significant byte comes first: 0x0102 ends in 1, 2. A changed width or
// byte order would change the digests built on these bytes.
TEST(ModelEncoding, NumbersUseTheirOwnWidth) {
    EXPECT_EQ(encoded(ids::ParticipantId::make(7).value()), (Bytes{0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(encoded(ids::EncounterId::make(0x0102).value()), (Bytes{0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(encoded(ids::TournamentId::make(1).value()), (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(encoded(ids::PairingNumber::make(3).value()), (Bytes{0, 0, 0, 3}));
    EXPECT_EQ(encoded(round::RoundNumber::make(4).value()), (Bytes{0, 0, 0, 4}));
}

TEST(ModelEncoding, PointsAreNumeratorThenDenominator) {
    EXPECT_EQ(encoded(pts(1, 2)), (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}));
    // The numerator is a signed 64-bit number in two's complement, so -1 is eight 0xff bytes. The
    // sign never reaches the denominator, which stays a plain 2.
    EXPECT_EQ(encoded(pts(-1, 2)), (Bytes{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 2}));
    // Lowest terms: 2/4 and 1/2 are one value with one encoding.
    EXPECT_EQ(encoded(pts(2, 4)), encoded(pts(1, 2)));
}

TEST(ModelEncoding, ChessRolesAreOneByteAndTheirSetIsOrderFree) {
    EXPECT_EQ(encoded(ChessColour::White), Bytes{0});
    EXPECT_EQ(encoded(ChessColour::Black), Bytes{1});
    // A set starts with its element count in eight bytes, here 2, followed by the elements in
    // ascending order: 0 for White, 1 for Black.
    const Bytes roles = {0, 0, 0, 0, 0, 0, 0, 2, 0, 1};
    CanonicalWriter black_white;
    // Black goes in first on purpose. The bytes still come out as 0, 1, so the order of the
    // caller's vector has no influence on the digest.
    black_white.set(std::vector<ChessColour>{ChessColour::Black, ChessColour::White});
    EXPECT_EQ(std::move(black_white).into_bytes(), roles);
}

// Both sides are kept as finished bytes, which lets variants of unrelated types share one table.
struct TaggedCase {
    const char* name;
    Bytes got;
    Bytes expected;
};

TEST(ModelEncoding, VariantsAreATagByteAndTheirFields) {
    // A tag has meaning only within its own type: 4 is unplayed for a realization but withdrawn
    // for a participation kind. Cases with a code write the tag, then the text. A realization's
    // other case adds one more byte, 1 for played and 0 for not played, while the participation
    // kind's other case ends after its text.
    const TaggedCase cases[] = {
        {"Win", encoded(NominalOutcome::win()), {0}},
        {"Loss", encoded(NominalOutcome::loss()), {2}},
        {"Special", encoded(NominalOutcome::special(code("adj"))), cat({{3}, text("adj")})},
        {"Played", encoded(ResultRealization::played()), {0}},
        {"Unplayed", encoded(ResultRealization::unplayed()), {4}},
        {"OtherPlayed", encoded(ResultRealization::other(code("x"), true)), cat({{5}, text("x"), {1}})},
        {"OtherNotPlayed", encoded(ResultRealization::other(code("x"), false)), cat({{5}, text("x"), {0}})},
        {"Withdrawn", encoded(participation::ParticipationKind::withdrawn()), {4}},
        {"OtherKind", encoded(participation::ParticipationKind::other(code("late"))), cat({{5}, text("late")})},
    };
    for (const TaggedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(ModelEncoding, OutcomeWritesPointsFirst) {
    auto outcome = ParticipantOutcome::make(NominalOutcome::loss(), pts(-1, 2), ResultRealization::forfeit_loss()).value();
    // Sixteen bytes of points come first, then one tag byte for the nominal outcome and one for
    // the realization, both 2 here.
    EXPECT_EQ(encoded(outcome), cat({encoded(pts(-1, 2)), {2}, {2}}));
}

TEST(ModelEncoding, ParticipationRecordIsParticipantKindPoints) {
    participation::ParticipationRecord record{ids::ParticipantId::make(9).value(),
                                              participation::ParticipationKind::pairing_allocated_bye(), pts(1)};
    // Eight bytes for participant 9, one tag byte 0 for the kind, which has no fields, and sixteen
    // for the points 1/1 make 25 bytes in all.
    EXPECT_EQ(encoded(record), cat({{0, 0, 0, 0, 0, 0, 0, 9}, {0}, encoded(pts(1))}));
}

class EncounterEncoding : public ::testing::Test {
protected:
    // White has the higher participant number, 3 against 2. Sorting by participant would put Black
    // first, so the expected bytes below also pin that seats are ordered by role.
    const chess::result::ChessPairing board{ids::EncounterId::make(5).value(), ids::ParticipantId::make(3).value(),
                                            ids::ParticipantId::make(2).value()};
    const chess::result::ChessScoring scoring{pts(1), pts(1, 2), pts(0), pts(0)};
    const Bytes id = {0, 0, 0, 0, 0, 0, 0, 5};
    const Bytes white = {0, 0, 0, 0, 0, 0, 0, 0, 3};  // role byte, then participant 3
    const Bytes black = {1, 0, 0, 0, 0, 0, 0, 0, 2};
    const Bytes two = {0, 0, 0, 0, 0, 0, 0, 2};
};

TEST_F(EncounterEncoding, PendingStatesDifferOnlyInTheStateByte) {
    // The layout is encounter id, state byte, seat count, then each seat followed by a byte that
    // is 0 while the seat has no outcome.
    EXPECT_EQ(encoded(board.scheduled().value()), cat({id, {0}, two, white, {0}, black, {0}}));
    EXPECT_EQ(encoded(board.adjourned().value()), cat({id, {1}, two, white, {0}, black, {0}}));
}

TEST_F(EncounterEncoding, CompletedSeatsCarryTheirOwnOutcome) {
    auto game = board.played(chess::result::PlayedResult::WhiteWins, scoring).value();
    // The reference points into game, which must stay alive while it is used. Outcomes run
    // parallel to the seats, so index 0 is White's and index 1 is Black's.
    const auto& outcomes = game.state().outcomes();
    EXPECT_EQ(encoded(game), cat({id, {2}, two, white, {1}, encoded(outcomes[0]), black, {1}, encoded(outcomes[1])}));

    auto swapped = board.played(chess::result::PlayedResult::BlackWins, scoring).value();
    // Both games share id, seats and state byte, so only the outcomes can make the digests differ.
    EXPECT_NE(CandidateDigest::of(game), CandidateDigest::of(swapped));
}

}  // namespace
}  // namespace quorvane_core::domain

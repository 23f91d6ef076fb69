/*
 * Tests how a chess pairing becomes an encounter with a white and a black seat. A table drives one
 * parameterised test: each row builds an encounter from the shared board and scoring and lists the
 * outcome expected for each colour. Separate tests cover refused input and the states that carry
 * no outcomes. Errors come back inside the Result, so each test checks ok() before it reads a
 * value.
 */
#include "quorvane_core/chess/result.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::chess::result {
namespace {

using domain::encounter::StateKind;
using domain::result::ParticipantOutcome;
using domain::result::ResultRealization;
using R = ResultRealization::Kind;
using N = NominalOutcome::Kind;

// Throws through value() if the fraction is refused, so a bad constant stops the test instead of
// passing unnoticed.
Points pts(std::int64_t num, std::uint64_t den = 1) { return Points::make(num, den).value(); }

// Win, draw, loss and forfeit loss each have a different value, so an award taken from the wrong
// field shows up in the table.
const ChessScoring kScoring{pts(3), pts(1), pts(0), pts(-1)};
// White has the larger id, 11 against 7, so seats ordered by id instead of colour would fail the
// seat checks.
const ChessPairing kBoard{domain::ids::EncounterId::make(4).value(), domain::ids::ParticipantId::make(11).value(),
                          domain::ids::ParticipantId::make(7).value()};

struct Side {
    N nominal;
    Points points;
    R realization;
};

// The builder is a plain function pointer, so the lambdas in the table capture nothing and reach
// the board and scoring as namespace constants.
struct ConstructorCase {
    const char* name;
    Result<ChessPairing::Encounter, DomainError> (*build)();
    Side white, black;
};
// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ConstructorCase& c, std::ostream* os) { *os << c.name; }
const ConstructorCase kConstructors[] = {
    {"WhiteWins", [] { return kBoard.played(PlayedResult::WhiteWins, kScoring); },
     {N::Win, pts(3), R::Played}, {N::Loss, pts(0), R::Played}},
    {"BlackWins", [] { return kBoard.played(PlayedResult::BlackWins, kScoring); },
     {N::Loss, pts(0), R::Played}, {N::Win, pts(3), R::Played}},
    {"Draw", [] { return kBoard.played(PlayedResult::Draw, kScoring); },
     {N::Draw, pts(1), R::Played}, {N::Draw, pts(1), R::Played}},
    {"BothLose", [] { return kBoard.played(PlayedResult::BothLose, kScoring); },
     {N::Loss, pts(0), R::Played}, {N::Loss, pts(0), R::Played}},
    {"WhiteDrawBlackLoss", [] { return kBoard.played(PlayedResult::WhiteDrawBlackLoss, kScoring); },
     {N::Draw, pts(1), R::Played}, {N::Loss, pts(0), R::Played}},
    {"WhiteLossBlackDraw", [] { return kBoard.played(PlayedResult::WhiteLossBlackDraw, kScoring); },
     {N::Loss, pts(0), R::Played}, {N::Draw, pts(1), R::Played}},
    {"ForfeitWonByBlack", [] { return kBoard.forfeit(ChessColour::Black, kScoring); },
     {N::Loss, pts(-1), R::ForfeitLoss}, {N::Win, pts(3), R::ForfeitWin}},
    {"WithdrawalWonByWhite", [] { return kBoard.forfeit_by_withdrawal(ChessColour::White, kScoring); },
     {N::Win, pts(3), R::ForfeitWin}, {N::Loss, pts(-1), R::Withdrew}},
    {"DoubleForfeit", [] { return kBoard.double_forfeit(kScoring); },
     {N::Loss, pts(-1), R::ForfeitLoss}, {N::Loss, pts(-1), R::ForfeitLoss}},
    {"Unplayed", [] { return kBoard.unplayed({NominalOutcome::win(), pts(1, 2)}, {NominalOutcome::draw(), pts(0)}); },
     {N::Win, pts(1, 2), R::Unplayed}, {N::Draw, pts(0), R::Unplayed}},
};
class ChessConstructors : public ::testing::TestWithParam<ConstructorCase> {};

TEST_P(ChessConstructors, GiveEachColourItsOutcome) {
    const ConstructorCase& c = GetParam();
    auto made = c.build();
    ASSERT_TRUE(made.ok()) << made.error().message();
    const auto& encounter = made.value();
    EXPECT_EQ(encounter.id(), kBoard.encounter);
    // The size is asserted first because the lines below index both seats.
    ASSERT_EQ(encounter.seats().size(), 2u);
    EXPECT_EQ(encounter.seats()[0].role, ChessColour::White);
    EXPECT_EQ(encounter.seats()[0].participant, kBoard.white);
    EXPECT_EQ(encounter.seats()[1].role, ChessColour::Black);
    EXPECT_EQ(encounter.seats()[1].participant, kBoard.black);
    // Outcomes are read only once the state is known to be completed; the scheduled state, for
    // one, has none.
    ASSERT_EQ(encounter.state().kind(), StateKind::Completed);
    const Side sides[] = {c.white, c.black};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "white" : "black");
        // Outcomes follow the order of the seats, so index 0 is white and index 1 is black.
        const ParticipantOutcome& got = encounter.state().outcomes()[i];
        EXPECT_EQ(got.nominal().kind(), sides[i].nominal);
        EXPECT_EQ(got.points(), sides[i].points);
        EXPECT_EQ(got.realization().kind(), sides[i].realization);
    }
}
// The row name becomes part of the test name, so it must be unique and made only of characters
// that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Table, ChessConstructors, ::testing::ValuesIn(kConstructors),
                         [](const auto& info) { return std::string(info.param.name); });

// A side that did not appear may not gain points: an award of 1/2 is refused by all three forfeit
// builders, whichever colour wins.
TEST(ChessConstructors, PositiveForfeitLossIsRefusedBeforeAnythingIsBuilt) {
    ChessScoring generous = kScoring;
    generous.forfeit_loss = pts(1, 2);
    for (auto made : {kBoard.double_forfeit(generous), kBoard.forfeit(ChessColour::White, generous),
                      kBoard.forfeit_by_withdrawal(ChessColour::Black, generous)}) {
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code(), "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD");
    }
    // Zero is the upper limit and is still accepted, for both absent sides.
    generous.forfeit_loss = pts(0);
    auto zero = kBoard.double_forfeit(generous);
    ASSERT_TRUE(zero.ok());
    for (const auto& outcome : zero.value().state().outcomes()) EXPECT_EQ(outcome.points(), Points::zero());
}

TEST(ChessConstructors, RefuseWhatTheEncounterRulesRefuse) {
    auto both_win = kBoard.unplayed({NominalOutcome::win(), pts(1)}, {NominalOutcome::win(), pts(1)});
    ASSERT_FALSE(both_win.ok());
    EXPECT_EQ(both_win.error().code(), "DOM_RESULT_MULTIPLE_WINS");

    // Only the participant is repeated here; the draw itself is valid, so the refusal comes from
    // the seats.
    ChessPairing self = kBoard;
    self.black = self.white;
    auto same = self.played(PlayedResult::Draw, kScoring);
    ASSERT_FALSE(same.ok());
    EXPECT_EQ(same.error().code(), "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT");
}

TEST(ChessConstructors, ScheduledAndAdjournedHaveNoOutcomes) {
    auto scheduled = kBoard.scheduled();
    auto adjourned = kBoard.adjourned();
    ASSERT_TRUE(scheduled.ok());
    ASSERT_TRUE(adjourned.ok());
    EXPECT_EQ(scheduled.value().state().kind(), StateKind::Scheduled);
    EXPECT_EQ(adjourned.value().state().kind(), StateKind::Adjourned);
    EXPECT_TRUE(scheduled.value().state().outcomes().empty());
    // Neither state changes who sits where, so both encounters have equal seats.
    EXPECT_EQ(scheduled.value().seats(), adjourned.value().seats());
}

}  // namespace
}  // namespace quorvane_core::chess::result

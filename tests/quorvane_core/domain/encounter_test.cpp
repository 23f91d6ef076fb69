/*
 * Checks how an encounter is built from seats and outcomes, and which combinations it refuses.
 * Small helpers make outcomes that are valid on their own, so a refusal in the table comes from
 * the rules that look at the outcomes together. The table drives Encounter::completed through one
 * parameterized test, and separate tests cover seat count, duplicate participants, sorting and the
 * order in which faults are reported. Encounters that are still pending go through without_result,
 * which takes a state instead of outcomes.
 */
#include "quorvane_core/domain/encounter.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::domain::encounter {
namespace {

using result::NominalOutcome;
using result::ResultCode;
using result::ResultRealization;

// A role type with three roles, so that encounters of more than two seats can be built.
struct TestRole {
    // The defaulted comparison orders roles by this number, and the sorting test below depends on
    // that.
    std::uint8_t n;
    void encode(CanonicalWriter& writer) const { writer.u8(n); }
    auto operator<=>(const TestRole&) const = default;
};

// Number 0 is refused by make, so tests count participants and encounters from 1.
ParticipantId pid(std::uint64_t n) { return ParticipantId::make(n).value(); }
EncounterId eid(std::uint64_t n) { return EncounterId::make(n).value(); }

enum class N { Win, Draw, Loss };
enum class How { Played, ForfeitWin, ForfeitLoss, Withdrew, Unplayed, Other };

// Both arguments must already agree, since value() is taken unchecked: a forfeit win needs Win,
// and a forfeit loss or withdrawal needs Loss. Points are fixed at zero, which keeps the rule
// against positive awards for an absent side out of play.
ParticipantOutcome outcome(N n, How how) {
    NominalOutcome nominal = n == N::Win ? NominalOutcome::win() : n == N::Draw ? NominalOutcome::draw() : NominalOutcome::loss();
    auto realization = [&] {
        switch (how) {
            case How::Played: return ResultRealization::played();
            case How::ForfeitWin: return ResultRealization::forfeit_win();
            case How::ForfeitLoss: return ResultRealization::forfeit_loss();
            case How::Withdrew: return ResultRealization::withdrew();
            case How::Unplayed: return ResultRealization::unplayed();
            case How::Other: return ResultRealization::other(ResultCode::make("adjudicated").value(), true);
        }
        // The switch handles each enumerator, so this line is reached only by a value outside the
        // enumeration; it gives the lambda a return on that path too.
        return ResultRealization::played();
    }();
    return ParticipantOutcome::make(nominal, points::Points::zero(), realization).value();
}

// Seat i gets role i and participant i + 1, because participant 0 does not exist. The seats are
// therefore distinct and already in sorted order, so a completed encounter returns the outcomes in
// the order they were given.
std::vector<std::pair<Seat<TestRole>, ParticipantOutcome>> seated(const std::vector<ParticipantOutcome>& outcomes) {
    std::vector<std::pair<Seat<TestRole>, ParticipantOutcome>> results;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        results.emplace_back(Seat<TestRole>{TestRole{static_cast<std::uint8_t>(i)}, pid(i + 1)}, outcomes[i]);
    return results;
}

struct OutcomesCase {
    const char* name;
    std::vector<ParticipantOutcome> outcomes;
    // Empty means the outcomes must be accepted.
    std::optional<std::string_view> refusal;
};
// GoogleTest finds this overload by argument type and shows the case name instead of raw bytes
// when a test fails.
void PrintTo(const OutcomesCase& c, std::ostream* os) { *os << c.name; }
// A withdrawal counts as the absent side that a forfeit win needs, but an unplayed result does
// not. A single Other realization lifts the joint rules: that row holds two wins and a forfeit win
// with no absent side, yet passes. When all sides are unplayed, the nominal outcomes may still be
// win and loss.
const OutcomesCase kOutcomes[] = {
    {"LonePlayed", {outcome(N::Win, How::Played), outcome(N::Loss, How::ForfeitLoss)}, "DOM_RESULT_LONE_PLAYED_PARTICIPANT"},
    {"ForfeitWinAgainstUnplayed", {outcome(N::Win, How::ForfeitWin), outcome(N::Loss, How::Unplayed)},
     "DOM_RESULT_FORFEIT_WIN_WITHOUT_ABSENT_SIDE"},
    // Two forfeit wins are two wins too, but the missing absent side is tested first.
    {"TwoForfeitWins", {outcome(N::Win, How::ForfeitWin), outcome(N::Win, How::ForfeitWin)},
     "DOM_RESULT_FORFEIT_WIN_WITHOUT_ABSENT_SIDE"},
    {"MixedUnplayed", {outcome(N::Draw, How::Played), outcome(N::Draw, How::Played), outcome(N::Loss, How::Unplayed)},
     "DOM_RESULT_MIXED_UNPLAYED"},
    {"TwoPlayedWins", {outcome(N::Win, How::Played), outcome(N::Win, How::Played)}, "DOM_RESULT_MULTIPLE_WINS"},
    {"OtherAcceptsAnything", {outcome(N::Win, How::Played), outcome(N::Win, How::ForfeitWin), outcome(N::Loss, How::Other)},
     std::nullopt},
    {"ForfeitWinAgainstWithdrawal", {outcome(N::Win, How::ForfeitWin), outcome(N::Loss, How::Withdrew)}, std::nullopt},
    {"DoubleForfeit", {outcome(N::Loss, How::ForfeitLoss), outcome(N::Loss, How::ForfeitLoss)}, std::nullopt},
    {"AllUnplayed", {outcome(N::Win, How::Unplayed), outcome(N::Loss, How::Unplayed)}, std::nullopt},
    {"ThreePlayedOneWin", {outcome(N::Win, How::Played), outcome(N::Loss, How::Played), outcome(N::Loss, How::Played)},
     std::nullopt},
};
class EncounterOutcomes : public ::testing::TestWithParam<OutcomesCase> {};

TEST_P(EncounterOutcomes, AreCheckedTogether) {
    const OutcomesCase& c = GetParam();
    auto made = Encounter<TestRole>::completed(eid(1), seated(c.outcomes));
    if (c.refusal) {
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code(), *c.refusal);
        return;
    }
    ASSERT_TRUE(made.ok()) << made.error().message();
    EXPECT_EQ(made.value().state().kind(), StateKind::Completed);
    // Comparing in the given order works only because seated() produces seats that sorting leaves
    // in place.
    EXPECT_EQ(made.value().state().outcomes(), c.outcomes);
}
INSTANTIATE_TEST_SUITE_P(Rules, EncounterOutcomes, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EncounterSeats, RefuseTooFewAndDuplicates) {
    auto one = Encounter<TestRole>::without_result(eid(1), {{TestRole{0}, pid(1)}}, State::scheduled());
    ASSERT_FALSE(one.ok());
    EXPECT_EQ(one.error().code(), "DOM_ENCOUNTER_TOO_FEW_PARTICIPANTS");

    // The smallest participant seated twice is reported, whatever the seat order.
    auto twice = Encounter<TestRole>::without_result(
        eid(1), {{TestRole{0}, pid(9)}, {TestRole{1}, pid(4)}, {TestRole{2}, pid(9)}, {TestRole{2}, pid(4)}},
        State::adjourned());
    ASSERT_FALSE(twice.ok());
    // Participant 9 is the first to repeat, at the third seat, and 4 repeats only at the fourth,
    // yet 4 must be named. The code is the same for any participant, so the whole error value is
    // compared.
    EXPECT_EQ(twice.error().which(), error::DomainError(error::DuplicateEncounterParticipant{4}).which());
}

TEST(EncounterSeats, SeatFaultIsReportedBeforeOutcomeFault) {
    auto results = seated({outcome(N::Win, How::Played), outcome(N::Win, How::Played)});
    // Gives both seats participant 1. The input now breaks two rules, a duplicate participant and
    // two played wins, and the seat fault must win.
    results[1].first.participant = pid(1);
    auto made = Encounter<TestRole>::completed(eid(1), results);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().code(), "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT");
}

TEST(EncounterSeats, SortByRoleThenParticipantAndKeepTheirOutcomes) {
    auto won = outcome(N::Win, How::Played);
    auto lost = outcome(N::Loss, How::Played);
    // Roles arrive as 1, 0, 0. Sorting puts 0/2 first, then 0/9, then 1/3, and the win has to move
    // along with participant 9 to index 1.
    auto made = Encounter<TestRole>::completed(eid(5), {{{TestRole{1}, pid(3)}, lost},
                                                        {{TestRole{0}, pid(9)}, won},
                                                        {{TestRole{0}, pid(2)}, lost}});
    ASSERT_TRUE(made.ok()) << made.error().message();
    const std::vector<Seat<TestRole>> seats = {{TestRole{0}, pid(2)}, {TestRole{0}, pid(9)}, {TestRole{1}, pid(3)}};
    EXPECT_EQ(made.value().seats(), seats);
    EXPECT_EQ(made.value().state().outcomes(), (std::vector<ParticipantOutcome>{lost, won, lost}));
}

TEST(EncounterSeats, CompletedStateIsNotAcceptedWithoutOutcomes) {
    auto done = Encounter<TestRole>::completed(eid(1), seated({outcome(N::Draw, How::Played), outcome(N::Draw, How::Played)}));
    ASSERT_TRUE(done.ok());
    // The state passed here is completed and carries the outcomes of encounter 1. Misusing
    // without_result this way raises Defect, unlike bad seats, which come back as an error value.
    EXPECT_THROW((void)Encounter<TestRole>::without_result(eid(2), done.value().seats(), done.value().state()), Defect);
}

}  // namespace
}  // namespace quorvane_core::domain::encounter

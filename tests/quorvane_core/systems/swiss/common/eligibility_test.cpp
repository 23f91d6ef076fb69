#include "quorvane_core/systems/swiss/common/eligibility.hpp"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::systems::swiss::common::eligibility {
namespace {

using namespace testing_support;

// Two recorded rounds without games; the state of round 3 carries only the enrolments.
//   1 enters in round 1            -> player
//   2 enters in round 3            -> player (entry round equal to the round)
//   3 withdraws from round 3       -> withdrawn (withdrawal round equal to the round)
//   4 withdraws from round 3, absent  -> withdrawn before absent
//   5 enters in round 4, absent       -> not yet entered before absent
//   6 announced absent             -> absent
//   7 withdraws from round 4       -> player
state::derive::DerivedState<Colour> round_three() {
    auto snapshot = builder()
                        .participants({enrolment(1, 1), enrolment(2, 2, 3), enrolment(3, 3, 1, 3), enrolment(4, 4, 1, 3),
                                       enrolment(5, 5, 4), enrolment(6, 6), enrolment(7, 7, 1, 4)})
                        .round(round(1))
                        .round(round(2))
                        .build();
    return state::derive::derive(snapshot.value(), rnd(3)).value();
}

TEST(RoundEligibility, ClassifiesByTheFirstTestThatHolds) {
    auto eligibility = RoundEligibility::of(round_three(), {pid(4), pid(5), pid(6)});
    ASSERT_TRUE(eligibility.ok()) << eligibility.error().message();
    EXPECT_EQ(eligibility.value().players, (std::vector<ParticipantId>{pid(1), pid(2), pid(7)}));
    const std::map<ParticipantId, ExclusionReason> exclusions = {{pid(3), ExclusionReason::Withdrawn},
                                                                 {pid(4), ExclusionReason::Withdrawn},
                                                                 {pid(5), ExclusionReason::NotYetEntered},
                                                                 {pid(6), ExclusionReason::Absent}};
    EXPECT_EQ(eligibility.value().exclusions, exclusions);
    EXPECT_EQ(eligibility.value().round, rnd(3));
}

TEST(RoundEligibility, UnknownAbsentParticipantIsRefused) {
    auto eligibility = RoundEligibility::of(round_three(), {pid(6), pid(99), pid(42)});
    ASSERT_FALSE(eligibility.ok());
    EXPECT_EQ(eligibility.error(), SwissError(error::UnknownParticipant{pid(42)}));
    EXPECT_EQ(eligibility.error().message(), "SWS_UNKNOWN_PARTICIPANT: participant 42 is not in the tournament");
}

TEST(RoundEligibility, NoAbsencesPairsEveryoneInTheirWindow) {
    auto eligibility = RoundEligibility::of(round_three(), {});
    ASSERT_TRUE(eligibility.ok());
    EXPECT_EQ(eligibility.value().players, (std::vector<ParticipantId>{pid(1), pid(2), pid(6), pid(7)}));
    EXPECT_EQ(eligibility.value().exclusions.size(), 3u);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::eligibility

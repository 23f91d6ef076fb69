#include "quorvane_core/systems/swiss/common/pab.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::common::pab {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;
using admission::Admission;

TEST(PabIneligibilities, EveryRoundThatBarsTheBye) {
    using domain::participation::ParticipationKind;
    const auto requested = ParticipationKind::requested_bye();
    // Participant 1, a win being worth 1: a played game, the pairing-allocated bye, a requested
    // bye of 1/2, a requested bye of 1, a forfeit win, a zero-point absence.
    const auto state = derived(builder()
                                   .participants(enrolments(3))
                                   .round(games(1, {{1, 2}}))
                                   .round(round(2).participation(pairing_bye(1)))
                                   .round(round(3).participation(record(1, requested, pts(1, 2))))
                                   .round(round(4).participation(record(1, requested, pts(1))))
                                   .round(round(5).encounter(board(501, 1, 3).forfeit(Colour::White, scoring()).value()))
                                   .round(round(6).participation(record(1, ParticipationKind::absence()))),
                               7);
    auto record = pab_ineligibilities(*state.find(pid(1)), pts(1));
    ASSERT_TRUE(record.ok()) << record.error().message();
    EXPECT_EQ(record.value(), (std::vector<PabIneligibility>{{false, rnd(2)}, {true, rnd(4)}, {true, rnd(5)}}));
    // The forfeit loser scored nothing.
    EXPECT_TRUE(pab_ineligibilities(*state.find(pid(3)), pts(1)).value().empty());

    // A game still without result cannot be judged.
    const auto open = derived(builder().participants(enrolments(2)).round(round(1).encounter(scheduled(101, 2, 1))), 2);
    auto missing = pab_ineligibilities(*open.find(pid(1)), pts(1));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), error::SwissError(error::ResultMissing{pid(1), rnd(1)}));
}

TEST(AdmitBye, VerdictByProfile) {
    const std::vector<PabIneligibility> record = {{true, rnd(4)}, {false, rnd(2)}, {true, rnd(4)}};
    const RelaxationProfile at_most_one{RelaxationEntry::forbidden(), RelaxationEntry::at_most(1),
                                        RelaxationEntry::forbidden()};
    const RelaxationProfile no_byes{RelaxationEntry::unlimited(), RelaxationEntry::forbidden(),
                                    RelaxationEntry::unlimited()};
    const Admission rejected = Admission::Rejected{common::admission::AbsoluteCriterion::C2};

    // Without an ineligibility the bye is admitted whatever the profile.
    EXPECT_EQ(admit_bye(rnd(6), pid(3), {}, std::nullopt), Admission(Admission::Admitted{}));
    EXPECT_EQ(admit_bye(rnd(6), pid(3), {}, at_most_one), Admission(Admission::Admitted{}));
    EXPECT_EQ(admit_bye(rnd(6), pid(3), record, std::nullopt), rejected);
    EXPECT_EQ(admit_bye(rnd(6), pid(3), record, no_byes), rejected);

    // A departure with the ineligibilities in their natural order (an earlier bye before a round
    // scored without playing), each once, and the profile's maximum.
    Admission departure = admit_bye(rnd(6), pid(3), record, at_most_one);
    ASSERT_NE(departure.departure(), nullptr);
    EXPECT_EQ(*departure.departure(),
              procedures::relaxation::Departure::with_rule(rnd(6), {pid(3)}, {"C.04.1", "4"},
                                               procedures::relaxation::IneligibleBye{{{false, rnd(2)}, {true, rnd(4)}}}, 1));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::pab

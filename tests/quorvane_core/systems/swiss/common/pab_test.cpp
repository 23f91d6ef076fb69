#include "quorvane_core/systems/swiss/common/pab.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::systems::swiss::common::pab {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;
using relaxation::Admission;

TEST(AdmitBye, VerdictByProfile) {
    const std::vector<PabIneligibility> record = {{true, rnd(4)}, {false, rnd(2)}, {true, rnd(4)}};
    const RelaxationProfile at_most_one{RelaxationEntry::forbidden(), RelaxationEntry::at_most(1),
                                        RelaxationEntry::forbidden()};
    const RelaxationProfile no_byes{RelaxationEntry::unlimited(), RelaxationEntry::forbidden(),
                                    RelaxationEntry::unlimited()};
    const Admission rejected = Admission::Rejected{fide_dutch::criteria::absolute::AbsoluteCriterion::C2};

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
              relaxation::Departure::with_rule(rnd(6), {pid(3)}, {"C.04.1", "4"},
                                               relaxation::IneligibleBye{{{false, rnd(2)}, {true, rnd(4)}}}, 1));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::pab

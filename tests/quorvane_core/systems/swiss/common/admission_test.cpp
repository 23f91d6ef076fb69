/*
 * Checks that an Admission can hold an admitted, departure or rejected verdict, and how each reads
 * back through its accessors.
 */
#include "quorvane_core/systems/swiss/common/admission.hpp"

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::common::admission {
namespace {

using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using procedures::relaxation::RepeatedGame;

// Builds the departure for a game between a and b in the given round that repeats one from an
// earlier round. Equal arguments give equal values, so the test can compare the stored departure
// with a freshly built one.
Departure repeat(std::uint32_t round, std::uint64_t a, std::uint64_t b, std::uint32_t earlier) {
    auto r = [](std::uint32_t n) { return RoundNumber::make(n).value(); };
    return Departure::with_rule(r(round), {ParticipantId::make(a).value(), ParticipantId::make(b).value()},
                                {"C.04.1", "2"}, RepeatedGame{{r(earlier)}}, 0);
}

TEST(Admission, TellsItsVerdict) {
    Admission admitted = Admission::Admitted{};
    Admission departure = repeat(4, 1, 2, 1);
    Admission rejected = Admission::Rejected{AbsoluteCriterion::C2};
    EXPECT_FALSE(admitted.rejected());
    EXPECT_EQ(admitted.departure(), nullptr);
    ASSERT_NE(departure.departure(), nullptr);
    EXPECT_EQ(*departure.departure(), repeat(4, 1, 2, 1));
    EXPECT_TRUE(rejected.rejected());
    // The criterion takes part in the comparison, so two rejections for different criteria are
    // unequal.
    EXPECT_NE(rejected, (Admission{Admission::Rejected{AbsoluteCriterion::C1}}));
    EXPECT_EQ(fmt::format("{}", AbsoluteCriterion::C2), "C2");
    EXPECT_EQ(rule(AbsoluteCriterion::C3).display(), "C.04.3 Art. 2.1.3");
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::admission

/*
 * Pins how rule references, entries and whole profiles compare, print and answer whether a
 * departure kind is permitted. A profile compares through its three entries, so the rule that
 * makes a forbidden entry's maximum irrelevant also decides which profiles a std::set treats as
 * duplicates. The tests share no state and build their values in place.
 */
#include "quorvane_core/procedures/relaxation_profile.hpp"

#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision.hpp"

namespace quorvane_core::procedures::relaxation_profile {
namespace {

using E = RelaxationEntry;

// Only the first entry varies, so that entry alone decides the order of two such profiles.
RelaxationProfile only_c1(RelaxationEntry entry) { return {entry, E::forbidden(), E::forbidden()}; }

TEST(RuleReference, PrintsDocumentAndArticle) {
    EXPECT_EQ(fmt::format("{}", decision::RuleReference{"C.04.3", "1.9.3"}), "C.04.3 Art. 1.9.3");
    // The document decides before the article: taken alone, article 4 would come after 1.9.3.
    EXPECT_LT((decision::RuleReference{"C.04.1", "4"}), (decision::RuleReference{"C.04.3", "1.9.3"}));
    EXPECT_LT((decision::RuleReference{"C.04.3", "1.9.3"}), (decision::RuleReference{"C.04.3", "2.1.1"}));
}

TEST(RelaxationEntry, OrdersForbiddenFirstThenCountsThenNoMaximum) {
    EXPECT_LT(E::forbidden(), E::at_most(1));
    EXPECT_LT(E::at_most(1), E::at_most(2));
    EXPECT_LT(E::at_most(2), E::unlimited());
    // The largest 32-bit maximum is still a limit, so it must not stand for "no maximum".
    EXPECT_LT(E::at_most(UINT32_MAX), E::unlimited());
    // A maximum left on a forbidden kind means nothing.
    EXPECT_EQ((E{false, 3}), E::forbidden());
    EXPECT_EQ(E::at_most(5).limit(), 5u);
    EXPECT_EQ(E::unlimited().limit(), std::nullopt);
}

TEST(RelaxationProfile, OrderedSetKeepsEquivalentProfilesOnce) {
    std::set<RelaxationProfile> profiles = {
        only_c1(E::unlimited()),
        only_c1(E::at_most(2)),
        RelaxationProfile{},
        RelaxationProfile{E{false, 7}, E{false, 1}, E::forbidden()},
    };
    // Four go in, but the maxima 7 and 1 sit on forbidden kinds, so the last profile equals the
    // empty one.
    ASSERT_EQ(profiles.size(), 3u);
    auto it = profiles.begin();
    EXPECT_EQ(*it++, RelaxationProfile{});
    EXPECT_EQ(*it++, only_c1(E::at_most(2)));
    EXPECT_EQ(*it++, only_c1(E::unlimited()));
}

TEST(RelaxationProfile, AgreementComparesMaximaOnlyWherePermitted) {
    RelaxationProfile c1_and_c3{E::at_most(2), E::forbidden(), E::unlimited()};
    EXPECT_EQ(c1_and_c3, (RelaxationProfile{E::at_most(2), E{false, 9}, E::unlimited()}));
    EXPECT_NE(c1_and_c3, (RelaxationProfile{E::at_most(3), E::forbidden(), E::unlimited()}));
    EXPECT_NE(c1_and_c3, (RelaxationProfile{E::at_most(2), E::unlimited(), E::unlimited()}));
    EXPECT_TRUE(c1_and_c3.permits(DepartureKind::ColourConflict));
    EXPECT_FALSE(c1_and_c3.permits(DepartureKind::IneligibleBye));
}

}  // namespace
}  // namespace quorvane_core::procedures::relaxation_profile

/*
 * Pins what the encounter layout and the snapshot builder promise to code that reads a snapshot.
 * Facts go into a chained builder in varying order, and build returns either one sorted,
 * comparable snapshot or an error that carries codes. The tests read the result back through its
 * accessors, after asserting ok() so that value() and error() are used only in the outcome they
 * belong to.
 */
#include "quorvane_core/state/snapshot.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::state::snapshot {
namespace {

using namespace testing_support;
using domain::participation::ParticipationKind;
using rules::config::parameter::ParameterId;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

std::vector<std::uint64_t> participants_of(const ChessSnapshot& snapshot) {
    std::vector<std::uint64_t> ids;
    for (const Enrolment& e : snapshot.enrolments()) ids.push_back(e.participant.value());
    return ids;
}

TEST(EncounterLayout, NeedsTwoRolesAndSortsThem) {
    auto single = EncounterLayout<Colour>::make({Colour::White});
    ASSERT_FALSE(single.ok());
    EXPECT_EQ(single.error().code(), "SNP_LAYOUT_TOO_SMALL");
    EXPECT_EQ(single.error().message(), "an encounter layout needs at least two roles");

    // Roles are given as Black, White and stored as White, Black, so the layout equals the
    // standard chess one however its roles were listed.
    auto layout = EncounterLayout<Colour>::make({Colour::Black, Colour::White});
    ASSERT_TRUE(layout.ok());
    EXPECT_EQ(layout.value().roles(), (std::vector<Colour>{Colour::White, Colour::Black}));
    EXPECT_EQ(layout.value(), chess::snapshot::chess_layout());
}

TEST(SnapshotBuilder, EmptyBuilderBuildsTheFirstRound) {
    auto snapshot = builder().build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    EXPECT_TRUE(snapshot.value().enrolments().empty());
    EXPECT_TRUE(snapshot.value().rounds().empty());
    EXPECT_TRUE(snapshot.value().external_facts().empty());
    // No round is recorded here, so there is no last round to add one to and the next round is 1.
    EXPECT_EQ(snapshot.value().next_round().value(), rnd(1));
    EXPECT_EQ(snapshot.value().tournament().value(), 1u);
    EXPECT_EQ(snapshot.value().ruleset(), fide_dutch());
}

// Participant 9 has pairing number 1, so sorting by pairing number would give 9, 2, 5, 4; the
// expected 2, 4, 5, 9 shows that the participant identifier is the key. Rounds sort by number,
// encounters by identifier (17 before 31) and participations by participant (2 before 9), though
// each was added the other way round.
TEST(SnapshotBuilder, StoresEveryListInCanonicalOrder) {
    auto snapshot = builder()
                        .participants({enrolment(9, 1), enrolment(2, 2), enrolment(5, 3), enrolment(4, 4)})
                        .round(round(2).participation(record(9, ParticipationKind::absence()))
                                   .participation(record(2, ParticipationKind::absence())))
                        .round(round(1).encounter(played(31, 9, 2)).encounter(played(17, 5, 4)))
                        .build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    const ChessSnapshot& s = snapshot.value();
    EXPECT_EQ(participants_of(s), (std::vector<std::uint64_t>{2, 4, 5, 9}));
    ASSERT_EQ(s.rounds().size(), 2u);
    EXPECT_EQ(s.rounds()[0].round(), rnd(1));
    EXPECT_EQ(s.rounds()[1].round(), rnd(2));
    EXPECT_EQ(s.rounds()[0].encounters()[0].id(), eid(17));
    EXPECT_EQ(s.rounds()[0].encounters()[1].id(), eid(31));
    EXPECT_EQ(s.rounds()[1].participations()[0].participant, pid(2));
    EXPECT_EQ(s.rounds()[1].participations()[1].participant, pid(9));
    EXPECT_EQ(s.next_round().value(), rnd(3));
}

// Repeated participants calls add up, so 3 and then 1 gives 1, 3. A later configuration call takes
// the place of the earlier one: both set the same key, to 5 and then 9, and the result equals the
// second.
TEST(SnapshotBuilder, AppendsParticipantsAndReplacesConfiguration) {
    rules::config::configuration::TournamentConfiguration first;
    ASSERT_TRUE(first.insert(ParameterId("swiss.number_of_rounds"), ScopeKey::tournament(), ParameterValue::integer(5),
                             ValueSource::TournamentDefined).ok());
    rules::config::configuration::TournamentConfiguration second;
    ASSERT_TRUE(second.insert(ParameterId("swiss.number_of_rounds"), ScopeKey::tournament(), ParameterValue::integer(9),
                              ValueSource::TournamentDefined).ok());
    auto snapshot = builder()
                        .participants({enrolment(3, 1)})
                        .configuration(first)
                        .participants({enrolment(1, 2)})
                        .configuration(second)
                        .build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    EXPECT_EQ(participants_of(snapshot.value()), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(snapshot.value().configuration(), second);
}

// Round 2 is added last, so counting from the latest call would give 3; counting from the highest
// number gives 3 + 1 = 4.
TEST(SnapshotBuilder, NextRoundFollowsTheLastRecordedRound) {
    auto snapshot = builder().round(round(3)).round(round(1)).round(round(2)).build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    EXPECT_EQ(snapshot.value().next_round().value(), rnd(4));
}

// The second build splits the enrolments over two calls, adds round 2 first, swaps the games of
// round 1 and puts the encounter of round 2 between its participations.
TEST(SnapshotBuilder, SameFactsInAnotherOrderGiveEqualSnapshots) {
    auto first = builder()
                     .participants({enrolment(1, 1), enrolment(2, 2), enrolment(3, 3), enrolment(4, 4)})
                     .round(round(1).encounter(played(1, 1, 2)).encounter(played(2, 3, 4)))
                     .round(round(2).encounter(played(3, 4, 1)).participation(record(2, ParticipationKind::requested_bye(), pts(1, 2)))
                                .participation(record(3, ParticipationKind::absence())))
                     .build();
    auto second = builder()
                      .participants({enrolment(4, 4), enrolment(2, 2)})
                      .round(round(2).participation(record(3, ParticipationKind::absence())).encounter(played(3, 4, 1))
                                 .participation(record(2, ParticipationKind::requested_bye(), pts(1, 2))))
                      .participants({enrolment(3, 3), enrolment(1, 1)})
                      .round(round(1).encounter(played(2, 3, 4)).encounter(played(1, 1, 2)))
                      .build();
    ASSERT_TRUE(first.ok()) << first.error().display();
    ASSERT_TRUE(second.ok()) << second.error().display();
    EXPECT_EQ(first.value(), second.value());
}

// Enrolment stops at participant 4, so the game 1-5 in round 2 names someone unknown. The build
// fails although round 1 is valid, and there is a single code: that 2, 3 and 4 have nothing
// recorded in round 2 adds no other.
TEST(SnapshotBuilder, OneViolationRefusesTheWholeSnapshot) {
    auto snapshot = builder()
                        .participants(enrolments(4))
                        .round(round(1).encounter(played(1, 1, 2)).encounter(played(2, 3, 4)))
                        .round(round(2).encounter(played(3, 1, 5)))
                        .build();
    ASSERT_FALSE(snapshot.ok());
    EXPECT_EQ(snapshot.error().codes(), (std::vector<std::string_view>{"SNP_UNKNOWN_PARTICIPANT"}));
}

TEST(TournamentSnapshot, CopiesShareTheirContents) {
    auto snapshot = builder().participants(enrolments(2)).build();
    ASSERT_TRUE(snapshot.ok());
    ChessSnapshot copy = snapshot.value();
    // Equal addresses show that the copy refers to the same enrolment list, so copying a snapshot
    // does not duplicate that list.
    EXPECT_EQ(&copy.enrolments(), &snapshot.value().enrolments());
}

}  // namespace
}  // namespace quorvane_core::state::snapshot

/*
 * Runs the level 1 checks on proposed rounds and compares the findings, written as texts, with the
 * expected list. Most proposals are rows of one table, checked against the same tournament with
 * one recorded round; a separate test covers a tournament with no recorded round. The comparison
 * is exact, so an extra finding, a lost one or a changed order fails the row.
 */
#include "quorvane_core/validation/level1.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/validation/findings_support.hpp"

namespace quorvane_core::validation::level1 {
namespace {

using namespace testing_support;
using domain::participation::ParticipationKind;

using Encounter = ProposedEncounter<Colour>;
constexpr Colour W = Colour::White;
constexpr Colour B = Colour::Black;

Encounter encounter(std::uint64_t id, std::vector<std::pair<Colour, std::uint64_t>> seats) {
    Encounter proposed{eid(id), {}};
    for (const auto& [role, participant] : seats) proposed.seats.push_back({role, pid(participant)});
    return proposed;
}

ParticipationRecord bye(std::uint64_t participant) {
    return record(participant, ParticipationKind::pairing_allocated_bye(), pts(1));
}
ParticipationRecord absence(std::uint64_t participant) { return record(participant, ParticipationKind::absence()); }
ParticipationRecord requested(std::uint64_t participant) {
    return record(participant, ParticipationKind::requested_bye(), pts(1, 2));
}

/// Participants 1 to 4 in from the start, 5 entering in round 3, 6 withdrawn from round 2, 7
/// entering in round 2; round 1 recorded with the encounters 101 (1-2) and 102 (3-4).
ChessSnapshot recorded_round() {
    // The last two numbers of an enrolment are the entry round and the withdrawal round. As round
    // 1 is recorded, round 2 comes next: 5 is not in yet, 6 is already out and 7 has just entered,
    // which gives the eligibility rows one participant on each side of both limits.
    auto snapshot = builder()
                        .participants({enrolment(1, 1), enrolment(2, 2), enrolment(3, 3), enrolment(4, 4),
                                       enrolment(5, 5, 3), enrolment(6, 6, 1, 2), enrolment(7, 7, 2)})
                        .round(round(1).encounter(played(101, 1, 2)).encounter(played(102, 3, 4)))
                        .build();
    if (!snapshot.ok()) throw std::runtime_error(snapshot.error().display());
    return std::move(snapshot).value();
}

// One proposal and the texts of its findings, listed in the sorted order of the result and not in
// the order of the boards; an empty list means that the proposal passes.
struct Level1Case {
    const char* name;
    std::uint32_t round;
    std::vector<Encounter> encounters;
    std::vector<ParticipationRecord> participations;
    std::vector<std::string> findings;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const Level1Case& c, std::ostream* os) { *os << c.name; }

// Most rows hold one kind of problem, so that a failure points to one check. In a round finding
// the lower number comes first through the sorting of references: round 3 proposed where 2 is due
// gives r2 r3. The last row shows how checks overlap: three seats are reported as arity and not as
// roles, 6 sits twice on one board and so is paired with himself but not repeated, 2 is repeated
// through a seat and a bye, and 5 draws no eligibility finding because he enters in round 3, the
// round proposed.
const Level1Case kCases[] = {
    {"WellFormed", 2, {encounter(201, {{W, 1}, {B, 3}}), encounter(202, {{B, 2}, {W, 4}})}, {bye(7)}, {}},
    {"NotTheNextRound", 3, {encounter(301, {{W, 1}, {B, 3}})}, {}, {"L1 VAL_ROUND_NOT_NEXT error r2 r3"}},
    {"EncounterTwiceInTheProposal",
     2,
     {encounter(201, {{W, 1}, {B, 3}}), encounter(201, {{W, 2}, {B, 4}})},
     {},
     {"L1 VAL_DUPLICATE_ENCOUNTER error e201"}},
    {"EncounterOfARecordedRound",
     2,
     {encounter(102, {{W, 1}, {B, 3}})},
     {},
     {"L1 VAL_DUPLICATE_ENCOUNTER error e102"}},
    // Three seats: the arity, not the roles.
    {"ThreeSeats", 2, {encounter(201, {{W, 1}, {B, 2}, {B, 3}})}, {}, {"L1 VAL_ENCOUNTER_ARITY error e201"}},
    {"TwoWhites", 2, {encounter(201, {{W, 1}, {W, 2}})}, {}, {"L1 VAL_ENCOUNTER_ROLES error e201"}},
    // One appearance, so not repeated.
    {"AgainstHimself", 2, {encounter(201, {{W, 1}, {B, 1}})}, {}, {"L1 VAL_SELF_PAIRING error p1 e201"}},
    {"OnTwoBoards",
     2,
     {encounter(201, {{W, 1}, {B, 2}}), encounter(202, {{W, 3}, {B, 1}})},
     {},
     {"L1 VAL_PARTICIPANT_REPEATED error p1 e201 e202"}},
    {"SeatedAndAbsent",
     2,
     {encounter(201, {{W, 1}, {B, 2}})},
     {absence(1)},
     {"L1 VAL_PARTICIPANT_REPEATED error p1 e201"}},
    {"TwoRecordsOnly", 2, {}, {absence(3), requested(3)}, {"L1 VAL_PARTICIPANT_REPEATED error p3"}},
    {"NotEnrolled", 2, {encounter(201, {{W, 1}, {B, 9}})}, {absence(8)},
     {"L1 VAL_UNKNOWN_PARTICIPANT error p8", "L1 VAL_UNKNOWN_PARTICIPANT error p9"}},
    {"WithdrawnInTheRound", 2, {encounter(201, {{W, 1}, {B, 6}})}, {}, {"L1 VAL_PARTICIPANT_NOT_ELIGIBLE error p6"}},
    {"WithdrawnButOnlyAbsent", 2, {}, {absence(6)}, {}},
    {"EntersThisRound", 2, {encounter(201, {{W, 7}, {B, 1}})}, {}, {}},
    {"NotYetEnteredGivenTheBye", 2, {}, {bye(5)}, {"L1 VAL_PARTICIPANT_NOT_ELIGIBLE error p5"}},
    {"TwoByes", 2, {}, {bye(3), bye(4)}, {"L1 VAL_PAB_LIMIT_EXCEEDED error p3 p4 r2"}},
    // Every check runs whatever the others found.
    {"EverythingAtOnce",
     3,
     {encounter(102, {{W, 6}, {W, 6}, {B, 2}})},
     {bye(5), bye(2)},
     {"L1 VAL_DUPLICATE_ENCOUNTER error e102", "L1 VAL_ENCOUNTER_ARITY error e102",
      "L1 VAL_PAB_LIMIT_EXCEEDED error p2 p5 r3", "L1 VAL_PARTICIPANT_NOT_ELIGIBLE error p6",
      "L1 VAL_PARTICIPANT_REPEATED error p2 e102", "L1 VAL_ROUND_NOT_NEXT error r2 r3",
      "L1 VAL_SELF_PAIRING error p6 e102"}},
};

class Level1 : public ::testing::TestWithParam<Level1Case> {};

TEST_P(Level1, FindsEveryProblemOfTheProposal) {
    const Level1Case& c = GetParam();
    const ProposedRound<Colour> proposal{c.encounters, c.participations, rnd(c.round)};
    // The snapshot is built afresh for each row, so no row depends on another.
    const ValidationResult result = check_level1(recorded_round(), proposal);
    EXPECT_EQ(described(result), c.findings);
    // Each expected text in the table is an error, so the error count must equal the length of the
    // list and no warning may appear.
    EXPECT_EQ(result.errors(), c.findings.size());
    EXPECT_EQ(result.warnings(), 0u);
}
// The row names become part of the test names, so they must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Proposals, Level1, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Level1Round, WithoutRecordedRoundsTheFirstIsExpected) {
    auto snapshot = builder().participants(enrolments(2)).build();
    ASSERT_TRUE(snapshot.ok());
    // Two enrolled participants on one proper board leave the round number as the only thing that
    // can be wrong. The same board then passes as round 1, which shows that the finding came from
    // the number.
    const ProposedRound<Colour> second{{encounter(1, {{W, 1}, {B, 2}})}, {}, rnd(2)};
    EXPECT_EQ(described(check_level1(snapshot.value(), second)),
              std::vector<std::string>{"L1 VAL_ROUND_NOT_NEXT error r1 r2"});
    const ProposedRound<Colour> first{{encounter(1, {{W, 1}, {B, 2}})}, {}, rnd(1)};
    EXPECT_TRUE(check_level1(snapshot.value(), first).findings().empty());
}

}  // namespace
}  // namespace quorvane_core::validation::level1

#include "quorvane_core/systems/swiss/common/tpn.hpp"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::common::tpn {
namespace {

using namespace testing_support;

// What participant 2 did in round 1.
enum class RoundOne { Nothing, NotEntered, Absence, RequestedBye, PairingBye, Forfeit, Game };

ChessRound round_one(RoundOne second) {
    using Kind = domain::participation::ParticipationKind;
    ChessRound first = round(1);
    switch (second) {
        case RoundOne::Nothing: return first;
        case RoundOne::NotEntered: return std::move(first).participation(record(2, Kind::not_yet_entered()));
        case RoundOne::Absence: return std::move(first).participation(record(2, Kind::absence()));
        case RoundOne::RequestedBye: return std::move(first).participation(record(2, Kind::requested_bye(), pts(1, 2)));
        case RoundOne::PairingBye: return std::move(first).participation(record(2, Kind::pairing_allocated_bye(), pts(1)));
        case RoundOne::Forfeit:
            return std::move(first).encounter(board(101, 2, 3).forfeit(Colour::Black, scoring()).value());
        case RoundOne::Game: return std::move(first).encounter(played(101, 2, 3));
    }
    throw std::logic_error("a round-one case outside the list");
}

// Five participants numbered 1 to 5, paired in round 2; participant 2 is given one of several
// reasons not to play, after what he did in round 1.
struct NumberingCase {
    const char* name;
    state::snapshot::Enrolment second;
    RoundOne before;
    std::set<std::uint64_t> absent;
    std::map<std::uint32_t, std::uint64_t> by_tpn;
};
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

const std::map<std::uint32_t, std::uint64_t> kMovedUp = {{1, 1}, {2, 3}, {3, 4}, {4, 5}};
const std::map<std::uint32_t, std::uint64_t> kWithGap = {{1, 1}, {3, 3}, {4, 4}, {5, 5}};

const NumberingCase kNumberings[] = {
    // Not yet entered: the players after it move up.
    {"LateEntrantLeavesTheNumbering", enrolment(2, 2, 3), RoundOne::Nothing, {}, kMovedUp},
    // Absent from every round since entering, this one included: as if not yet entered.
    {"AbsentTwiceLeavesTheNumbering", enrolment(2, 2), RoundOne::Absence, {2}, kMovedUp},
    {"ByeThenAbsentLeavesTheNumbering", enrolment(2, 2), RoundOne::RequestedBye, {2}, kMovedUp},
    {"AbsentOnEntryLeavesTheNumbering", enrolment(2, 2, 2), RoundOne::NotEntered, {2}, kMovedUp},
    // Paired before, by a game, a forfeit or the pairing-allocated bye: the numbers keep the gap.
    {"AbsentAfterAGameKeepsTheGap", enrolment(2, 2), RoundOne::Game, {2}, kWithGap},
    {"AbsentAfterAForfeitKeepsTheGap", enrolment(2, 2), RoundOne::Forfeit, {2}, kWithGap},
    {"AbsentAfterThePairingByeKeepsTheGap", enrolment(2, 2), RoundOne::PairingBye, {2}, kWithGap},
    // A round without any record is not read as an absence.
    {"AbsentAfterARoundWithoutRecordKeepsTheGap", enrolment(2, 2), RoundOne::Nothing, {2}, kWithGap},
    // Withdrawn keeps the gap, even with nothing but an absence before.
    {"WithdrawnKeepsTheGap", enrolment(2, 2, 1, 2), RoundOne::Absence, {}, kWithGap},
    // Absent from round 1, paired in round 2: his own place again.
    {"AbsentOnceThenPairedTakesItsPlace", enrolment(2, 2), RoundOne::Absence, {}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
    {"EveryoneIn", enrolment(2, 2), RoundOne::Game, {}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
};

class RoundNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(RoundNumbering, RenumbersOnlyAroundThoseNotYetInThePairing) {
    const NumberingCase& c = GetParam();
    const auto state = derived(builder()
                                   .participants({enrolment(1, 1), c.second, enrolment(3, 3), enrolment(4, 4), enrolment(5, 5)})
                                   .round(round_one(c.before)),
                               2);
    auto index = TpnIndex::for_round(state, eligible(state, c.absent));
    ASSERT_TRUE(index.ok()) << index.error().message();
    std::map<std::uint32_t, ParticipantId> by_tpn;
    std::map<ParticipantId, std::uint32_t> by_participant;
    for (const auto& [tpn, participant] : c.by_tpn) {
        by_tpn.emplace(tpn, pid(participant));
        by_participant.emplace(pid(participant), tpn);
    }
    EXPECT_EQ(index.value().by_tpn, by_tpn);
    EXPECT_EQ(index.value().by_participant, by_participant);
}
INSTANTIATE_TEST_SUITE_P(Players, RoundNumbering, ::testing::ValuesIn(kNumberings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundNumbering, AbsentFromRoundsOneAndThreeAfterAGameInTwoKeepsTheGap) {
    // Only every round since entering counts: a game between two absences brings him in.
    using Kind = domain::participation::ParticipationKind;
    const auto state = derived(builder()
                                   .participants({enrolment(1, 1), enrolment(2, 2), enrolment(3, 3)})
                                   .round(round(1).participation(record(1, Kind::absence())))
                                   .round(round(2).encounter(played(201, 1, 3))),
                               3);
    auto index = TpnIndex::for_round(state, eligible(state, {1}));
    ASSERT_TRUE(index.ok()) << index.error().message();
    const std::map<ParticipantId, std::uint32_t> expected = {{pid(2), 2}, {pid(3), 3}};
    EXPECT_EQ(index.value().by_participant, expected);
}

TEST(RoundNumbering, LateEntrantsAndThoseAbsentSinceEnteringCountTogether) {
    // Round 3: number 2 enters in round 4, number 4 has been away from rounds 1 to 3 (a
    // requested bye, then absences) and number 6 entered in round 2 and has been absent since;
    // so 7 moves up by three.
    using Kind = domain::participation::ParticipationKind;
    const auto state =
        derived(builder()
                    .participants({enrolment(1, 1), enrolment(2, 2, 4), enrolment(3, 3), enrolment(4, 4),
                                   enrolment(5, 5), enrolment(6, 6, 2), enrolment(7, 7), enrolment(8, 8)})
                    .round(round(1)
                               .encounter(played(101, 1, 3))
                               .encounter(played(102, 5, 7))
                               .participation(record(4, Kind::requested_bye(), pts(1, 2)))
                               .participation(record(8, Kind::pairing_allocated_bye(), pts(1))))
                    .round(round(2)
                               .encounter(played(201, 1, 5))
                               .encounter(played(202, 3, 7))
                               .participation(record(4, Kind::absence()))
                               .participation(record(6, Kind::absence()))
                               .participation(record(8, Kind::absence()))),
                3);
    auto index = TpnIndex::for_round(state, eligible(state, {4, 6, 8}));
    ASSERT_TRUE(index.ok()) << index.error().message();
    // 8 was paired in round 1 (the bye) and keeps his place, absent or not.
    const std::map<ParticipantId, std::uint32_t> expected = {{pid(1), 1}, {pid(3), 2}, {pid(5), 3}, {pid(7), 4}};
    EXPECT_EQ(index.value().by_participant, expected);
}

TEST(RoundNumbering, SeveralLateEntrantsBelowANumberAllCount) {
    // Numbers 2 and 4 enter later; 7 is the fifth player and becomes 5.
    const auto state = derived(builder().participants({enrolment(10, 1), enrolment(11, 2, 4), enrolment(12, 3),
                                                       enrolment(13, 4, 3), enrolment(14, 7), enrolment(15, 9)}),
                               1);
    auto index = TpnIndex::for_round(state, eligible(state));
    ASSERT_TRUE(index.ok()) << index.error().message();
    const std::map<ParticipantId, std::uint32_t> expected = {
        {pid(10), 1}, {pid(12), 2}, {pid(14), 5}, {pid(15), 7}};
    EXPECT_EQ(index.value().by_participant, expected);
}

TEST(RoundNumbering, RefusesPlayersAndNumbersThatDoNotMatch) {
    const auto state = derived(builder().participants({enrolment(1, 1), enrolment(2, 2, 3), enrolment(3, 3)}), 1);
    struct Row {
        const char* name;
        std::vector<std::uint64_t> players;
        SwissError error;
    };
    const Row rows[] = {
        {"UnknownPlayer", {1, 42, 3}, error::UnknownParticipant{pid(42)}},
        // A late entrant wrongly listed as a player: 2 keeps 2 and 3 moves onto it.
        {"RenumberedOntoAnother", {1, 2, 3}, error::DuplicateTpn{domain::ids::PairingNumber::make(2).value()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto eligibility = eligible(state);
        eligibility.players = pids(row.players);
        auto index = TpnIndex::for_round(state, eligibility);
        ASSERT_FALSE(index.ok());
        EXPECT_EQ(index.error(), row.error) << index.error().message();
    }

    // Two participants sharing an enrolled number (a snapshot would refuse it).
    auto shared = state;
    shared.participants[2].pairing_number = domain::ids::PairingNumber::make(1).value();
    auto index = TpnIndex::for_round(shared, eligible(shared));
    ASSERT_FALSE(index.ok());
    EXPECT_EQ(index.error().message(), "SWS_DUPLICATE_TPN: TPN 1 is used more than once");
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::tpn

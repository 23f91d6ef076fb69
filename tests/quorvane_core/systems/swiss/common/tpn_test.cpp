#include "quorvane_core/systems/swiss/common/tpn.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::common::tpn {
namespace {

using namespace testing_support;

// Five participants numbered 1 to 5, paired in round 2; participant 2 is given one of three
// reasons not to play.
struct NumberingCase {
    const char* name;
    state::snapshot::Enrolment second;
    std::set<std::uint64_t> absent;
    std::map<std::uint32_t, std::uint64_t> by_tpn;
};
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

const NumberingCase kNumberings[] = {
    // Not yet entered: the players after it move up.
    {"LateEntrantLeavesTheNumbering", enrolment(2, 2, 3), {}, {{1, 1}, {2, 3}, {3, 4}, {4, 5}}},
    // Withdrawn or absent: the numbers keep their gap.
    {"WithdrawnKeepsTheGap", enrolment(2, 2, 1, 2), {}, {{1, 1}, {3, 3}, {4, 4}, {5, 5}}},
    {"AbsentKeepsTheGap", enrolment(2, 2), {2}, {{1, 1}, {3, 3}, {4, 4}, {5, 5}}},
    {"EveryoneIn", enrolment(2, 2), {}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
};

class RoundNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(RoundNumbering, RenumbersOnlyAroundLateEntrants) {
    const NumberingCase& c = GetParam();
    const auto state = derived(
        builder().participants({enrolment(1, 1), c.second, enrolment(3, 3), enrolment(4, 4), enrolment(5, 5)}).round(round(1)),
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

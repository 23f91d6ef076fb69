#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute {
namespace {

using namespace quorvane_core::testing_support;

struct ViolationCase {
    const char* name;
    PlayerRow a;
    PlayerRow b;
    bool met;
    std::vector<Violation> expected;
};
void PrintTo(const ViolationCase& c, std::ostream* os) { *os << c.name; }

// Players 1 and 2 are named in that order; who ranks higher decides the order in a violation.
const ViolationCase kViolations[] = {
    {"LegalPair", {1, 1, pts(2), "WB"}, {2, 2, pts(2), "BW"}, false, {}},
    {"RepeatedGameHigherScoreFirst", {1, 1, pts(1), "W"}, {2, 2, pts(2), "B"}, true,
     {Violation::repeated_game(pid(2), pid(1))}},
    {"EqualScoresSmallerTpnFirst", {1, 7, pts(3, 2), "W"}, {2, 3, pts(3, 2), "B"}, true,
     {Violation::repeated_game(pid(2), pid(1))}},
    // Both have played White twice running: both must have Black.
    {"SharedAbsolutePreference", {1, 1, pts(2), "WW"}, {2, 2, pts(2), "BWW"}, false,
     {Violation::colour_conflict(pid(1), pid(2), Colour::Black)}},
    {"RepeatedAndColourConflictInThatOrder", {1, 1, pts(2), "BB"}, {2, 2, pts(2), "-BB"}, true,
     {Violation::repeated_game(pid(1), pid(2)), Violation::colour_conflict(pid(1), pid(2), Colour::White)}},
    {"TopscorersAreExemptFromC3", {1, 1, pts(5), "WW", true}, {2, 2, pts(5), "WW", true}, false, {}},
    {"OneTopscorerIsEnough", {1, 1, pts(5), "WW", true}, {2, 2, pts(4), "WW"}, false, {}},
    // Absolute preferences for different colours, and a strong one beside an absolute one.
    {"OppositeAbsolutePreferences", {1, 1, pts(2), "WW"}, {2, 2, pts(2), "BB"}, false, {}},
    {"StrongIsNotAbsolute", {1, 1, pts(2), "WBW"}, {2, 2, pts(2), "WW"}, false, {}},
    {"NoPreferenceNeverConflicts", {1, 1, pts(0), ""}, {2, 2, pts(0), "--"}, false, {}},
};

class PairViolations : public ::testing::TestWithParam<ViolationCase> {};

TEST_P(PairViolations, ListsC1ThenC3HigherRankedFirst) {
    const ViolationCase& c = GetParam();
    auto facts = table(5, {c.a, c.b});
    auto played = c.met ? met({{{1, 2}, {1}}}) : met({});
    const auto& a = *facts.player(pid(1));
    const auto& b = *facts.player(pid(2));
    EXPECT_EQ(pair_violations(played, a, b), c.expected);
    // The order the pair is named in does not matter.
    EXPECT_EQ(pair_violations(played, b, a), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Pairs, PairViolations, ::testing::ValuesIn(kViolations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute

/*
 * Checks that CandidateIdentity::of reduces a pairing to one canonical form: each pair with its
 * smaller player first, the pairs sorted, and the downfloaters sorted. A table of small cases
 * fixes the exact form, a randomised test relists one larger pairing and expects the same identity
 * back, and the last test checks that different pairings keep different identities.
 */
#include "quorvane_core/systems/swiss/fide_dutch/candidates/candidate.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate {
namespace {

using namespace testing_support;
using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;

// Read as signed 64-bit numbers, kTop and kTop - 1 would be -1 and -2 and would sort ahead of 1, 2
// and 3.
constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();

struct IdentityCase {
    const char* name;
    RawPairs pairs;
    std::vector<std::uint64_t> downfloaters;
    RawPairs expected_pairs;
    std::vector<std::uint64_t> expected_downfloaters;
};
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

const IdentityCase kIdentities[] = {
    {"PairsAndDownfloaters", {{9, 4}, {2, 7}}, {8, 3}, {{2, 7}, {4, 9}}, {3, 8}},
    {"NothingPaired", {}, {5, 1, 3}, {}, {1, 3, 5}},
    {"NobodyLeft", {{6, 5}, {4, 3}, {2, 1}}, {}, {{1, 2}, {3, 4}, {5, 6}}, {}},
    // Pairs sharing their smaller player are ordered by the larger one.
    {"SecondPlayerBreaksTies", {{3, 9}, {8, 3}}, {}, {{3, 8}, {3, 9}}, {}},
    // Identifiers above 2^63 must still compare as unsigned numbers.
    {"TopBitIdentifiers", {{kTop, 1}, {kTop - 1, 2}}, {kTop, 3}, {{1, kTop}, {2, kTop - 1}}, {3, kTop}},
};

class Identity : public ::testing::TestWithParam<IdentityCase> {};

// In the first row {9, 4} is turned into {4, 9} while {2, 7} stays as it is; sorting the pairs
// then puts {2, 7} in front.
TEST_P(Identity, IsSortedWithTheSmallerPlayerFirst) {
    const IdentityCase& c = GetParam();
    const Pairs given = pairs_of(c.pairs);
    const std::vector<ParticipantId> unpaired = pids(c.downfloaters);
    const CandidateIdentity identity = CandidateIdentity::of(given, unpaired);
    EXPECT_EQ(identity.pairs, pairs_of(c.expected_pairs));
    EXPECT_EQ(identity.downfloaters, pids(c.expected_downfloaters));
}
INSTANTIATE_TEST_SUITE_P(Pairings, Identity, ::testing::ValuesIn(kIdentities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Identity, EveryListingOfOnePairingGivesOneIdentity) {
    // 25 pairs and 23 downfloaters: more than a small-list sort would ever see.
    Pairs canonical;
    // The pairs run from {1, 99} to {25, 75}, so the smaller player already stands first in each.
    for (std::uint64_t i = 1; i <= 25; ++i) canonical.emplace_back(pid(i), pid(100 - i));
    std::sort(canonical.begin(), canonical.end());
    std::vector<ParticipantId> unpaired;
    for (std::uint64_t i = 26; i <= 48; ++i) unpaired.push_back(pid(i * 3));
    const CandidateIdentity expected = CandidateIdentity::of(canonical, unpaired);
    ASSERT_TRUE(std::is_sorted(expected.pairs.begin(), expected.pairs.end()));
    ASSERT_TRUE(std::is_sorted(expected.downfloaters.begin(), expected.downfloaters.end()));

    // The fixed seed repeats the same listings on every run with one standard library, so the
    // round named by SCOPED_TRACE can be reproduced.
    std::mt19937_64 random(20260201);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        Pairs listed = canonical;
        std::shuffle(listed.begin(), listed.end(), random);
        // Turning about half of the pairs round, on top of the shuffle, varies the order inside
        // pairs together with the order of the pairs.
        for (auto& pair : listed)
            if (random() % 2 == 0) std::swap(pair.first, pair.second);
        std::vector<ParticipantId> floated = unpaired;
        std::shuffle(floated.begin(), floated.end(), random);
        EXPECT_EQ(CandidateIdentity::of(listed, floated), expected);
    }
}

// The same five players appear in each identity. The first comparison changes opponents but keeps
// 5 as downfloater; the second swaps 4 and 5, so a downfloater changes too.
TEST(Identity, DistinguishesWhoMeetsWhomAndWhoFloats) {
    const CandidateIdentity base = CandidateIdentity::of(pairs_of({{1, 2}, {3, 4}}), pids({5}));
    EXPECT_NE(CandidateIdentity::of(pairs_of({{1, 3}, {2, 4}}), pids({5})), base);
    EXPECT_NE(CandidateIdentity::of(pairs_of({{1, 2}, {3, 5}}), pids({4})), base);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::candidates::candidate

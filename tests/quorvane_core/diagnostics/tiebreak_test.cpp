/*
 * Checks how the canonical tie-break settles an undetermined decision by taking the candidate with
 * the smallest digest. `select` first checks that it implements the policy, and then refuses an
 * empty list or distinct candidates with equal encodings. When it does choose, it returns the
 * candidate with a determinacy that stays underdetermined and records the digests it chose from.
 * The tests run the same candidates in several orders, because the result must depend on their
 * encodings and not on their positions.
 */
#include "quorvane_core/diagnostics/tiebreak.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::diagnostics::tiebreak {
namespace {

using procedures::outcome::MissingDeterminant;
using quorvane_core::testing::kInitialColour;
using quorvane_core::testing::Pair;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using rules::versions::ImplementationPolicyId;
using rules::versions::ImplementationPolicyVersion;

constexpr DecisionId kColours = quorvane_core::procedures::decision::kColourAllocation;

// `C` is deduced from the vector, so callers must pass a typed vector and not a bare braced list,
// even when it is empty.
template <class C>
Undetermined<C> unknown(std::vector<C> candidates, determinacy::DeterminingInputs inputs = {}) {
    return Undetermined<C>{MissingDeterminant::Unknown{}, std::move(candidates), std::move(inputs)};
}

// Builds the same inputs on each call, so a test can hand one copy to `select` and compare the
// outcome with another.
determinacy::DeterminingInputs white_configured() {
    determinacy::DeterminingInputs inputs;
    inputs.values.insert({kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                          ValueSource::TournamentDefined});
    return inputs;
}

/// A candidate whose label stays out of its encoding, so two unequal candidates can share one.
struct Labelled {
    // Takes part in equality but not in `encode`: {1, 9} and {3, 9} are unequal and still share
    // one digest.
    std::uint64_t label;
    std::uint64_t value;
    void encode(encoding::canonical::CanonicalWriter& writer) const { writer.tag("test.labelled").u64(value); }
    bool operator==(const Labelled&) const = default;
};

TEST(CanonicalTieBreak, ChoiceAndSelectionDoNotDependOnTheOrderGiven) {
    std::vector<Pair> candidates = {{1, 2}, {2, 1}, {3, 4}};
    std::vector<CandidateDigest> digests;
    // The expected digests and their minimum are worked out here without calling `select`, and
    // once for all orders.
    for (const Pair& pair : candidates) digests.push_back(CandidateDigest::of(pair));
    const CandidateDigest smallest = *std::min_element(digests.begin(), digests.end());
    std::sort(digests.begin(), digests.end());

    // `next_permutation` visits every order only when it starts from the lowest one, so the list
    // is sorted first, by the same comparison the loop uses. Three distinct pairs give six rounds.
    std::sort(candidates.begin(), candidates.end(),
              [](const Pair& a, const Pair& b) { return std::pair(a.white, a.black) < std::pair(b.white, b.black); });
    do {
        // The `white` numbers 1, 2 and 3 are distinct, so they are enough to identify the order
        // that failed.
        SCOPED_TRACE(::testing::PrintToString(std::vector<std::uint64_t>{candidates[0].white, candidates[1].white,
                                                                         candidates[2].white}));
        auto settled = select(TiebreakPolicy::canonical_sha256_v1(), kColours, unknown(candidates, white_configured()));
        ASSERT_TRUE(settled.ok()) << settled.error().message();
        const Determined<Pair>& chosen = settled.value();
        EXPECT_EQ(CandidateDigest::of(chosen.candidate), smallest);
        // Choosing by policy does not raise the level: the rules still left the decision open.
        ASSERT_TRUE(chosen.determinacy.is_underdetermined());
        // The outcome's inputs are carried over.
        EXPECT_EQ(chosen.determinacy.inputs(), white_configured());
        // Must stop the test on a wrong size, because the next line reads element 0.
        ASSERT_EQ(chosen.determinacy.selections().size(), 1u);
        const ImplementationSelection& selection = chosen.determinacy.selections()[0];
        EXPECT_EQ(selection.decision(), kColours);
        EXPECT_EQ(selection.policy(), TiebreakPolicy::canonical_sha256_v1());
        // All digests, ascending, the chosen one first.
        EXPECT_EQ(selection.candidates(), digests);
        EXPECT_EQ(selection.selected(), smallest);
        EXPECT_EQ(selection.candidates().front(), selection.selected());
    } while (std::next_permutation(candidates.begin(), candidates.end(), [](const Pair& a, const Pair& b) {
        return std::pair(a.white, a.black) < std::pair(b.white, b.black);
    }));
}

TEST(CanonicalTieBreak, ASingleCandidateIsTakenWithoutASelection) {
    Undetermined<Pair> outcome{MissingDeterminant::Parameters{{{kInitialColour, ScopeKey::tournament()}}},
                               {{4, 7}},
                               white_configured()};
    auto settled = select(TiebreakPolicy::canonical_sha256_v1(), kColours, std::move(outcome));
    ASSERT_TRUE(settled.ok());
    EXPECT_EQ(settled.value().candidate, (Pair{4, 7}));
    // With one candidate there was nothing for the policy to decide, so no selection is recorded,
    // but the level stays underdetermined and the inputs are kept.
    EXPECT_EQ(settled.value().determinacy, Determinacy::underdetermined({}, white_configured()));
}

TEST(CanonicalTieBreak, DigestsCompareAsUnsignedBytesFromTheFirst) {
    auto digest = [](std::uint8_t first, std::uint8_t second) {
        std::array<std::uint8_t, 32> bytes{};
        bytes[0] = first;
        bytes[1] = second;
        return CandidateDigest(bytes);
    };
    // Read as signed bytes, 0x80 would be -128 and sort first. The second bytes run the other way,
    // so they must count only when the first are equal.
    EXPECT_LT(digest(0x7F, 0xFF), digest(0x80, 0x00));
    // Both first bytes are below 0x80, so this pair tests the byte order alone, apart from the
    // question of sign.
    EXPECT_LT(digest(0x00, 0xFF), digest(0x01, 0x00));

    // Two candidates whose digests begin on either side of 0x80: the one below wins, which a
    // comparison of signed bytes would get backwards.
    std::optional<Labelled> low, high;
    // A digest cannot be chosen, only searched for: values are tried from 0 until one digest has
    // been found on each side of 0x80. A later find on the same side replaces the earlier one,
    // which does no harm, since any pair across the boundary will do.
    for (std::uint64_t value = 0; !(low && high); ++value) {
        Labelled candidate{value, value};
        (CandidateDigest::of(candidate).bytes()[0] < 0x80 ? low : high) = candidate;
    }
    // Both orders are tried, so taking whichever candidate comes first cannot pass.
    for (const auto& candidates : {std::vector<Labelled>{*low, *high}, std::vector<Labelled>{*high, *low}}) {
        auto settled = select(TiebreakPolicy::canonical_sha256_v1(), kColours, unknown(candidates));
        ASSERT_TRUE(settled.ok());
        EXPECT_EQ(settled.value().candidate, *low);
    }
}

struct PolicyCase {
    const char* name;
    ImplementationPolicyId id;
    std::uint32_t version;
    // The policy as errors show it: the identifier, then `.v` and the version.
    const char* written;
};
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

// The rows vary one identifier: a second version, a missing last character, an added one, and
// capitals in the first part. Each must be refused, so comparing by prefix or ignoring case would
// not do.
const PolicyCase kUnsupported[] = {
    {"VersionTwo", ImplementationPolicyId("quorvane.tiebreak.canonical-sha256"), 2, "quorvane.tiebreak.canonical-sha256.v2"},
    {"ShorterIdentifier", ImplementationPolicyId("quorvane.tiebreak.canonical-sha25"), 1, "quorvane.tiebreak.canonical-sha25.v1"},
    {"LongerIdentifier", ImplementationPolicyId("quorvane.tiebreak.canonical-sha256x"), 1, "quorvane.tiebreak.canonical-sha256x.v1"},
    {"OtherCase", ImplementationPolicyId("QUORVANE.tiebreak.canonical-sha256"), 1, "QUORVANE.tiebreak.canonical-sha256.v1"},
};

class UnsupportedPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(UnsupportedPolicy, IsRefusedBeforeTheCandidatesAreLookedAt) {
    const PolicyCase& c = GetParam();
    TiebreakPolicy policy{c.id, ImplementationPolicyVersion::make(c.version).value()};
    const std::string message = fmt::format("implementation tie-break policy {} is not implemented", c.written);
    // One candidate, none, or two with one encoding: the policy is refused first in every case.
    const std::vector<std::vector<Labelled>> lists = {{{1, 1}}, {}, {{1, 1}, {2, 1}}, {{1, 1}, {2, 2}}};
    for (const auto& candidates : lists) {
        SCOPED_TRACE(candidates.size());
        // Under the supported policy the empty list and the pair sharing value 1 would fail with
        // codes of their own, and the other two lists would succeed. Getting the policy error for
        // all four shows that this check comes first.
        auto settled = select(policy, kColours, unknown(candidates));
        ASSERT_FALSE(settled.ok());
        EXPECT_EQ(settled.error().code(), "DET_UNSUPPORTED_TIEBREAK_POLICY");
        EXPECT_EQ(settled.error().message(), message);
        EXPECT_EQ(settled.error().arguments(),
                  std::vector<arguments::Argument>{arguments::Argument::text("policy", c.written)});
    }
}
INSTANTIATE_TEST_SUITE_P(Policies, UnsupportedPolicy, ::testing::ValuesIn(kUnsupported),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalTieBreak, RefusesNothingAndIndistinguishableCandidates) {
    auto none = select(TiebreakPolicy::canonical_sha256_v1(), kColours, unknown(std::vector<Labelled>{}));
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().code(), "DET_NOTHING_TO_SELECT");
    EXPECT_EQ(none.error().message(), "decision dutch.colour.allocation has no candidate to select");
    EXPECT_EQ(none.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::text("decision", kColours)});

    // Unequal candidates, one encoding: no rule on the values can choose, wherever they stand.
    auto twins = select(TiebreakPolicy::canonical_sha256_v1(), quorvane_core::procedures::decision::kPabAssignment,
                        unknown(std::vector<Labelled>{{1, 9}, {2, 5}, {3, 9}}));
    // {1, 9} and {3, 9} share an encoding with {2, 5} between them, so comparing only neighbours
    // in the order given would miss the clash.
    ASSERT_FALSE(twins.ok());
    EXPECT_EQ(twins.error().code(), "DET_INDISTINGUISHABLE_CANDIDATES");
    EXPECT_EQ(twins.error().message(),
              "decision dutch.pab.assignment has distinct candidates with the same canonical encoding");
}

}  // namespace
}  // namespace quorvane_core::diagnostics::tiebreak

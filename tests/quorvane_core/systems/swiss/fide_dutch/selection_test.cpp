/*
 * Checks three layers of bracket selection: how a quality criterion maps between position,
 * identifier and rule, what a selected candidate stores, cites and encodes, and which procedure
 * result a finished selection gives. candidate_of and selected build candidates from raw numbers
 * and fix whatever a test does not vary. run passes a BracketSelection through with a default
 * configuration and a first-round context, and the tests then look into the variant it returns.
 * The identifier and rejection tests read their cases from tables.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection {
namespace {

using namespace testing_support;
using diagnostics::ambiguity::SummaryItem;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::count;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using encoding::canonical::testing::u64;
using domain::ids::ParticipantId;

// Measure i is the count i, so a value read back tells which position it came from: c13 must give
// 8, its place when c5 is 0.
std::vector<CriterionMeasure> numbered_measures() {
    std::vector<CriterionMeasure> measures;
    for (std::uint64_t i = 0; i < kQualityCriteria; ++i) measures.push_back(CriterionMeasure::count(i));
    return measures;
}

Candidate candidate_of(const RawPairs& pairs, const std::vector<std::uint64_t>& unpaired = {}) {
    using candidates::position::Exchange;
    using candidates::position::MdpSet;
    // The position part names no MDPs, exchange or transposition, so candidates built here differ
    // only in their pairs and unpaired players.
    return Candidate{{MdpSet::none(), {}, Exchange::none(), {}}, pairs_of(pairs), pids(unpaired), 0};
}

// The position is optional, and std::nullopt is a different value from the default 0. The encoding
// test relies on that difference.
SelectedCandidate selected(const RawPairs& pairs, const std::vector<std::uint64_t>& unpaired = {},
                           std::optional<std::uint64_t> position = 0, SelectionKind kind = SelectionKind::Best) {
    return SelectedCandidate(position, candidate_of(pairs, unpaired), numbered_measures(), kind);
}

struct IdCase {
    const char* name;
    std::string_view text;
    // Empty when the text must be refused.
    std::optional<std::pair<int, int>> criterion;  // kind and index
};

// The refused rows include the neighbours on both sides of the range, c4 and c22, and two near
// misses of c5 that a lenient parser would let through.
const IdCase kIds[] = {
    {"C5", "c5", std::pair{0, 0}},       {"C10", "c10", std::pair{1, 0}}, {"C21", "c21", std::pair{2, 7}},
    {"C4", "c4", std::nullopt},          {"C22", "c22", std::nullopt},    {"UpperCase", "C5", std::nullopt},
    {"LeadingZero", "c05", std::nullopt}, {"Empty", "", std::nullopt},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// IdCase. Failures then print the case name instead of the raw bytes.
void PrintTo(const IdCase& c, std::ostream* out) { *out << c.name; }
class QualityCriterionOfId : public ::testing::TestWithParam<IdCase> {};

TEST_P(QualityCriterionOfId, MatchesTheIdentifierExactly) {
    const IdCase& c = GetParam();
    const auto criterion = QualityCriterion::of_id(c.text);
    // A refused identifier has no kind or index, so the test ends here instead of going on to
    // dereference an empty optional.
    if (!c.criterion) {
        EXPECT_FALSE(criterion);
        return;
    }
    ASSERT_TRUE(criterion);
    EXPECT_EQ(criterion->kind(), c.criterion->first);
    EXPECT_EQ(criterion->index(), c.criterion->second);
}
// GoogleTest accepts only letters, digits and underscores in these generated names and requires
// them to be unique, which binds the name column of the table.
INSTANTIATE_TEST_SUITE_P(Identifiers, QualityCriterionOfId, ::testing::ValuesIn(kIds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QualityCriterion, PositionIdentifierAndRuleAgree) {
    // The table of C5 to C21: C5 cites Art. 2.3.1, C6 to C21 Art. 2.4.1 to 2.4.16.
    for (std::size_t position = 0; position < kQualityCriteria; ++position) {
        SCOPED_TRACE(position);
        const QualityCriterion criterion = QualityCriterion::at(position);
        EXPECT_EQ(criterion.position(), position);
        // Position 0 is c5 and position 16 is c21, hence the offset of 5. The next check sends the
        // identifier back through of_id and must arrive at the same criterion.
        EXPECT_EQ(criterion.id().text(), "c" + std::to_string(position + 5));
        EXPECT_EQ(QualityCriterion::of_id(criterion.id().text()), criterion);
        EXPECT_EQ(criterion.rule().document, "C.04.3");
        EXPECT_EQ(criterion.rule().article, position == 0 ? "2.3.1" : "2.4." + std::to_string(position));
    }
    // A fixed case beside the computed ones: c15 sits at position 10, so its article ends in the
    // two-digit 10.
    EXPECT_EQ(QualityCriterion::of_id("c15")->rule(), (RuleReference{"C.04.3", "2.4.10"}));
    // Positions count from 0, so kQualityCriteria is the first one out of range.
    EXPECT_THROW(QualityCriterion::at(kQualityCriteria), Defect);
}

// The index of an entry in the comparator is also the position of its criterion, so the order of
// entries is the ranking.
TEST(QualityCriterion, ComparatorRanksC5ToC21WithTheSmallerMeasureBetter) {
    const auto comparator = quality_comparator();
    ASSERT_EQ(comparator.entries().size(), kQualityCriteria);
    for (std::size_t position = 0; position < kQualityCriteria; ++position) {
        EXPECT_EQ(comparator.entries()[position].criterion, QualityCriterion::at(position).id());
        EXPECT_FALSE(comparator.entries()[position].greater_is_better);
    }
    EXPECT_EQ(quality_rule(evaluation::criterion::CriterionId("c6")), (RuleReference{"C.04.3", "2.4.1"}));
    // Any other identifier is a defect, named by the invariant it breaks.
    try {
        (void)quality_rule(evaluation::criterion::CriterionId("c4"));
        // Reached only when the call returns normally. Without it, a missing exception would let
        // the test pass unnoticed.
        ADD_FAILURE() << "no defect";
    } catch (const Defect& defect) {
        // The message is compared too, which EXPECT_THROW alone cannot do, so changing the wording
        // of the defect breaks this test.
        EXPECT_STREQ(defect.what(), "the comparator compares C5 \u2013 C21 only");
    }
}

// Covers both ends and one place between: c5 reads measure 0, c13 measure 8 and c21 measure 16.
TEST(SelectedCandidate, MeasureOfACriterionIsAtItsPosition) {
    const SelectedCandidate candidate = selected({{1, 2}});
    EXPECT_EQ(candidate.measure(*QualityCriterion::of_id("c13")), CriterionMeasure::count(8));
    EXPECT_EQ(candidate.measure(*QualityCriterion::of_id("c5")), CriterionMeasure::count(0));
    EXPECT_EQ(candidate.measure(*QualityCriterion::of_id("c21")), CriterionMeasure::count(16));
}

TEST(SelectedCandidate, HoldsExactlySeventeenMeasures) {
    std::vector<CriterionMeasure> sixteen = numbered_measures();
    // One fewer than the constructor demands, so construction itself must throw.
    sixteen.pop_back();
    try {
        (void)SelectedCandidate(0, candidate_of({{1, 2}}), sixteen, SelectionKind::Best);
        ADD_FAILURE() << "no defect";
    } catch (const Defect& defect) {
        EXPECT_STREQ(defect.what(), "a selected candidate holds 17 measures, C5 \u2013 C21");
    }
}

TEST(SelectedCandidate, PerfectCitesArticle341AndBestArticle381) {
    EXPECT_EQ(selected({{1, 2}}, {}, 0, SelectionKind::Perfect).rule(), (RuleReference{"C.04.3", "3.4.1"}));
    EXPECT_EQ(selected({{1, 2}}, {}, 0, SelectionKind::Best).rule(), (RuleReference{"C.04.3", "3.8.1"}));
}

TEST(SelectedCandidate, EncodesThePairingAsSetsOfSortedPairsAndDownfloaters) {
    // The layout is a type tag, the number of pairs, the pairs, the number of downfloaters and the
    // downfloaters. The last count is written even when it is 0.
    const auto expected = cat({text("quorvane.dutch.bracket_candidate"), count(2), u64(2), u64(9), u64(3), u64(7),
                               count(0)});
    // Both inputs give 2, 9, 3, 7: each pair puts its lower id first, then the pairs are sorted.
    // Neither the order of pairs nor the order within a pair may show in the bytes.
    EXPECT_EQ(encoded(selected({{7, 3}, {2, 9}})), expected);
    EXPECT_EQ(encoded(selected({{3, 7}, {9, 2}})), expected);

    // Downfloaters are sorted as well: 8, 5 is written as 5, 8.
    EXPECT_EQ(encoded(selected({{4, 1}}, {8, 5})),
              cat({text("quorvane.dutch.bracket_candidate"), count(1), u64(1), u64(4), count(2), u64(5), u64(8)}));
}

TEST(SelectedCandidate, PositionMeasuresAndKindDoNotEnterTheEncoding) {
    const SelectedCandidate base = selected({{7, 3}, {2, 9}}, {5});
    std::vector<CriterionMeasure> other_measures(kQualityCriteria, CriterionMeasure::boolean(true));
    // Each entry changes one thing against base: another position, no position, other measures,
    // another kind.
    const SelectedCandidate others[] = {
        selected({{7, 3}, {2, 9}}, {5}, 41),
        selected({{7, 3}, {2, 9}}, {5}, std::nullopt),
        SelectedCandidate(0, candidate_of({{7, 3}, {2, 9}}, {5}), other_measures, SelectionKind::Best),
        selected({{7, 3}, {2, 9}}, {5}, 0, SelectionKind::Perfect),
    };
    for (const SelectedCandidate& other : others) {
        // Equality must notice the change; otherwise the equal encodings and digests below would
        // prove nothing about the field left out.
        EXPECT_NE(other, base);
        EXPECT_EQ(encoded(other), encoded(base));
        using encoding::canonical::CandidateDigest;
        EXPECT_EQ(CandidateDigest::of(other), CandidateDigest::of(base));
    }
}

TEST(SelectedCandidate, SummarizesEncountersAndDownfloaters) {
    const auto summary = selected({{7, 3}, {2, 9}}, {5}).summarize();
    // Encounters come first in sorted order, as in the encoding, and the downfloater follows as a
    // role.
    const diagnostics::ambiguity::Summary expected = {
        SummaryItem::Encounter{{pid(2), pid(9)}}, SummaryItem::Encounter{{pid(3), pid(7)}},
        SummaryItem::Role{pid(5), diagnostics::ambiguity::kDownfloater}};
    EXPECT_EQ(summary, expected);
}

// The bracket decision over a selection, run as the execution record runs it.
ProcedureResult<SelectedCandidate> run(const BracketSelection& selection) {
    const rules::config::configuration::TournamentConfiguration configuration;
    const common::parameters::SwissAccess access(common::parameters::schema(), configuration);
    return selection.run(common::parameters::SwissRoundContext{4, 4, 4, rnd(1)}, access);
}

struct RejectionCase {
    const char* name;
    // Counts of rejected candidates in the order C1, C3, C4, as the case names and articles below
    // show.
    Rejections rejected;
    std::string_view article;
};

// The last non-zero count decides the article, whatever its size: {0, 5, 1} cites 2.2.1 for the
// single C4 rejection although C3 has five.
const RejectionCase kRejections[] = {
    {"C4BeforeC1", {2, 0, 1}, "2.2.1"},
    {"C3BeforeC1", {2, 1, 0}, "2.1.3"},
    {"C1Alone", {2, 0, 0}, "2.1.1"},
    {"C4BeforeC3", {0, 5, 1}, "2.2.1"},
};

void PrintTo(const RejectionCase& c, std::ostream* out) { *out << c.name; }
class NoAcceptableCandidate : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(NoAcceptableCandidate, CitesTheFirstCriterionThatRejected) {
    const RejectionCase& c = GetParam();
    // The result needs a name of its own because the pointer taken from it below points into it.
    const auto result = run(BracketSelection{std::nullopt, 3, c.rejected});
    const auto* none = std::get_if<ProcedureResult<SelectedCandidate>::NoCandidate>(&result.which());
    // get_if returns null when the variant holds another alternative, so this must stop the test
    // before none is dereferenced.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->rule, (RuleReference{"C.04.3", c.article}));
}
INSTANTIATE_TEST_SUITE_P(Counts, NoAcceptableCandidate, ::testing::ValuesIn(kRejections),
                         [](const auto& info) { return std::string(info.param.name); });

// With all counts at zero there is no criterion to cite, so run throws instead of returning
// NoCandidate.
TEST(BracketSelection, WithoutRejectionsAFailedSelectionIsADefect) {
    EXPECT_THROW((void)run(BracketSelection{std::nullopt, 0, {}}), Defect);
}

TEST(BracketSelection, OffersItsKeptCandidatesInOrder) {
    auto kept = NormativeCandidates<SelectedCandidate>::make(selected({{1, 2}}, {}, 4));
    // The fixed Equivalent verdict keeps the second candidate beside the first without any real
    // comparison, which gives a list of two whose order can be checked.
    kept.offer(selected({{1, 3}}, {}, 4), [](const auto&, const auto&) {
        return procedures::candidates::Verdict::Equivalent;
    });
    // One C1 rejection is counted here, yet the result is the kept candidates: rejections decide
    // the article only when nothing was kept.
    const auto result = run(BracketSelection{kept, 9, {1, 0, 0}});
    const auto* list = std::get_if<ProcedureResult<SelectedCandidate>::Candidates>(&result.which());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->candidates, kept.candidates());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::selection

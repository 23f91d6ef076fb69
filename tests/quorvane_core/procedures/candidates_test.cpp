/*
 * Tests the list of equally good candidates that a decision builds up, and the bracket preference
 * that decides what an offer does to it. An offer equal to a listed candidate changes nothing;
 * otherwise the preference is asked, and the offer joins the list, replaces it or is dropped. The
 * bracket preference compares measures first and walk numbers on a tie, and reports comparisons
 * and rejections to a trace sink. A small fixture holds the comparator, sink and context, so
 * events gather in one sink over successive offers.
 */
#include "quorvane_core/procedures/candidates.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/procedures/decision_support.hpp"

namespace quorvane_core::procedures::candidates {
namespace {

using namespace quorvane_core::testing;
using diagnostics::trace::context::GroupNumber;
using diagnostics::trace::payload::CandidateRejected;
using diagnostics::trace::payload::CandidatesCompared;
using evaluation::comparator::ComparatorEntry;

using M = CriterionMeasure;

constexpr CriterionId kC5{"c5"};
constexpr CriterionId kC6{"c6"};
constexpr CriterionId kC7{"c7"};

/// A bracket candidate reduced to what the preference reads: its measures of c5 to c7 and its
/// walk number; `id` tells candidates with equal measures apart.
struct Ranked {
    std::uint64_t id;
    std::vector<CriterionMeasure> judged;
    std::optional<std::uint64_t> walk;

    std::span<const CriterionMeasure> measures() const { return judged; }
    std::optional<std::uint64_t> walk_number() const { return walk; }
    // Equality includes the id, so two candidates with the same measures and walk number still
    // count as different and can both be listed.
    bool operator==(const Ranked&) const = default;
};

Ranked ranked(std::uint64_t id, std::uint64_t c5, std::uint64_t c6, std::uint64_t c7,
              std::optional<std::uint64_t> walk) {
    return Ranked{id, {M::count(c5), M::count(c6), M::count(c7)}, walk};
}

// Maps a deciding criterion to the rule its trace events must cite. Anything other than c5 or c6
// falls through to the last article, which here serves c7.
RuleReference rule_of(CriterionId criterion) {
    if (criterion == kC5) return {"C.04.3", "2.3.1"};
    if (criterion == kC6) return {"C.04.3", "2.4.1"};
    return {"C.04.3", "2.4.2"};
}

/// A bracket's list under the preference, with a recording sink at the given level.
struct Bracket {
    explicit Bracket(TraceLevel level = TraceLevel::Full)
        : comparator(LexicographicComparator::make({{kC5, false}, {kC6, false}, {kC7, false}}).value()),
          sink(level),
          context([] {
              TraceContext c;
              // The bracket number is set so that a test can see the context carried into the
              // events; the rule is left for the preference to fill in.
              c.bracket = GroupNumber{2};
              return c;
          }()) {}

    // Each call makes a new preference over the same comparator and sink, so the recorded events
    // outlast the single offer it is used for.
    BracketPreference<Ranked> preference() { return BracketPreference<Ranked>(comparator, sink, context, rule_of); }

    std::vector<std::uint64_t> ids(const NormativeCandidates<Ranked>& list) const {
        std::vector<std::uint64_t> ids;
        for (const Ranked& r : list.candidates()) ids.push_back(r.id);
        return ids;
    }

    LexicographicComparator comparator;
    RecordingSink sink;
    TraceContext context;
};

TEST(NormativeCandidates, AnEqualOfferLeavesTheListAsItWas) {
    // This preference would let the offer win if it were asked. A count of zero shows that the
    // search for an equal candidate comes first, and covers each listed entry, not just the first.
    int asked = 0;
    auto always_offered = [&asked](const Pair&, const Pair&) {
        ++asked;
        return Verdict::OfferedPreferred;
    };
    auto list = NormativeCandidates<Pair>::make({1, 2});
    list.offer({2, 1}, EveryCandidateEquivalent{});
    list.offer({1, 2}, always_offered);
    list.offer({2, 1}, always_offered);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list.candidates(), (std::vector<Pair>{{1, 2}, {2, 1}}));
}

TEST(NormativeCandidates, InitialColourAllocationsAreAllKeptInOfferOrder) {
    auto list = NormativeCandidates<Pair>::make({5, 6});
    list.offer({6, 5}, EveryCandidateEquivalent{});
    // This repeats the first candidate and is passed over, so four candidates put forward leave
    // three in the list.
    list.offer({5, 6}, EveryCandidateEquivalent{});
    list.offer({7, 8}, EveryCandidateEquivalent{});
    EXPECT_EQ(std::move(list).into_candidates(), (std::vector<Pair>{{5, 6}, {6, 5}, {7, 8}}));
}

TEST(BracketPreference, EqualMeasuresKeepTheEarlierWalkNumber) {
    // Runs both orders of arrival, so the winner must follow from the walk number and not from who
    // was listed first.
    for (bool three_first : {true, false}) {
        SCOPED_TRACE(three_first);
        Bracket b;
        Ranked three = ranked(3, 0, 1, 2, 3);
        Ranked five = ranked(5, 0, 1, 2, 5);
        auto list = NormativeCandidates<Ranked>::make(three_first ? three : five);
        list.offer(three_first ? five : three, b.preference());
        EXPECT_EQ(b.ids(list), std::vector<std::uint64_t>{3});

        // One comparison event citing C.04.3 Art. 3.8.1, no rejection.
        ASSERT_EQ(b.sink.kinds(), std::vector<PayloadKind>{6});
        const auto& compared = std::get<CandidatesCompared>(b.sink.events[0].payload.which());
        // Both fields hold walk numbers. The kept field names the candidate already listed when
        // the offer came, not the winner: when five is listed first it reads 5, although three
        // then replaces it.
        EXPECT_EQ(compared.offered, three_first ? 5u : 3u);
        EXPECT_EQ(compared.kept, three_first ? 3u : 5u);
        EXPECT_TRUE(compared.outcome.is_equal());
        EXPECT_EQ(b.sink.events[0].context.rule, (RuleReference{"C.04.3", "3.8.1"}));
        EXPECT_EQ(b.sink.events[0].context.bracket, b.context.bracket);
    }
}

TEST(BracketPreference, ABetterCandidateReplacesTheWholeList) {
    Bracket b;
    // Two listed candidates equivalent under the criteria and by walk number.
    auto list = NormativeCandidates<Ranked>::make(ranked(1, 0, 4, 0, 7));
    // Measures and walk number are both equal, so neither candidate wins and the offer is added
    // behind the first.
    list.offer(ranked(2, 0, 4, 0, 7), b.preference());
    ASSERT_EQ(b.ids(list), (std::vector<std::uint64_t>{1, 2}));
    // Drops the event of the setup offer, so that index 0 below belongs to the offer under test.
    b.sink.events.clear();

    // Better at c6 although worse at c7: the first criterion that differs decides.
    list.offer(ranked(3, 0, 3, 9, 9), b.preference());
    // The winner has walk number 9 against 7, which shows that walk numbers do not count once a
    // criterion has decided. Both listed candidates go, yet the sink gets just one comparison and
    // one rejection.
    EXPECT_EQ(b.ids(list), std::vector<std::uint64_t>{3});
    ASSERT_EQ(b.sink.kinds(), (std::vector<PayloadKind>{6, 3}));
    const auto& compared = std::get<CandidatesCompared>(b.sink.events[0].payload.which());
    EXPECT_EQ(compared.offered, 9u);
    EXPECT_EQ(compared.kept, 7u);
    EXPECT_EQ(compared.outcome, evaluation::comparator::Comparison::decided(kC6, true));
    // The loser named is the first listed candidate, with its measure of c6.
    EXPECT_EQ(b.sink.events[1].payload, (CandidateRejected{7, kC6, M::count(4)}));
    // The comparison and the rejection both cite the rule of c6, the deciding criterion, and not
    // the walk-number rule used for ties.
    for (const auto& event : b.sink.events) EXPECT_EQ(event.context.rule, (RuleReference{"C.04.3", "2.4.1"}));
}

TEST(BracketPreference, AWorseCandidateIsDroppedAndNamed) {
    Bracket b;
    auto list = NormativeCandidates<Ranked>::make(ranked(1, 1, 5, 5, 1));
    list.offer(ranked(2, 2, 0, 0, 2), b.preference());
    EXPECT_EQ(b.ids(list), std::vector<std::uint64_t>{1});
    ASSERT_EQ(b.sink.kinds(), (std::vector<PayloadKind>{6, 3}));
    // The offer loses at c5 with 2 against 1, whatever its better c6 and c7. This time the
    // rejected candidate is the offered one, named by its walk number 2 and its own measure of c5.
    EXPECT_EQ(b.sink.events[1].payload, (CandidateRejected{2, kC5, M::count(2)}));
    EXPECT_EQ(b.sink.events[1].context.rule, (RuleReference{"C.04.3", "2.3.1"}));
}

TEST(BracketPreference, MeasuresOfAnotherKindAreADefectThatNamesItsInvariant) {
    Bracket b;
    auto list = NormativeCandidates<Ranked>::make(ranked(1, 0, 0, 0, 1));
    try {
        // A boolean stands where the listed candidate has a count for c5. The comparator's refusal
        // surfaces as a thrown Defect, so the next line is reached only if nothing was thrown.
        list.offer(Ranked{2, {M::boolean(false), M::count(0), M::count(0)}, 2}, b.preference());
        ADD_FAILURE() << "no defect";
    } catch (const Defect& defect) {
        EXPECT_STREQ(defect.what(), "two measure vectors of C5 \u2013 C21 of the same kinds");
    }
    // The throw must leave the list as it was before the offer.
    EXPECT_EQ(b.ids(list), std::vector<std::uint64_t>{1});
}

TEST(BracketPreference, BuildsNoEventForASinkThatDoesNotKeepComparisons) {
    // At Decisions the comparison kind is not kept: the sink is not handed anything, and
    // candidates without walk numbers are never asked for one.
    Bracket b(TraceLevel::Decisions);
    auto list = NormativeCandidates<Ranked>::make(ranked(1, 1, 0, 0, std::nullopt));
    list.offer(ranked(2, 0, 0, 0, std::nullopt), b.preference());
    // Candidate 3 ties with candidate 2 at c5 and c6 and loses at c7 with 1 against 0. A criterion
    // has to settle each offer here, because a full tie would need the missing walk numbers.
    list.offer(ranked(3, 0, 0, 1, std::nullopt), b.preference());
    EXPECT_EQ(b.ids(list), std::vector<std::uint64_t>{2});
    EXPECT_EQ(b.sink.emitted, 0);
    EXPECT_TRUE(b.sink.events.empty());
}

}  // namespace
}  // namespace quorvane_core::procedures::candidates

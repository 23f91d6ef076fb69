/*
 * Checks the walk over the candidates of a bracket, with and without MDPs, against the count
 * formula, hand-written pairings and separately listed MDP sets and transpositions. ShapedBracket
 * turns a small shape into parameters and a preparation, and walk drains the generator built on
 * it. The walk nests: an MDP set, then a transposition of residents for it, then the candidates of
 * the remainder, and the ordinals follow that nesting. Further tests check the trace events of a
 * candidate and counts too large to walk.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/heterogeneous.hpp"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous {
namespace {

using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::sink::InMemoryTrace;
using testing_support::BracketShape;
using testing_support::BsnPairs;
using testing_support::pts;
using testing_support::random_shape;
using testing_support::ShapedBracket;

// Collects the whole sequence in memory, so it suits small shapes only. The extra call at the end
// checks that a finished walk does not start again.
std::vector<BracketCandidate> walk(const ShapedBracket& shaped) {
    const CandidatePreparation preparation = shaped.preparation();
    BracketCandidates candidates(preparation);
    std::vector<BracketCandidate> list;
    while (auto next = candidates.next()) list.push_back(std::move(*next));
    EXPECT_FALSE(candidates.next()) << "an ended walk stays ended";
    return list;
}

struct SizeCase {
    const char* name;
    // Written as players, MaxPairs, M1, the MDP scores and the scores of the MDPs in Limbo.
    BracketShape shape;
    std::uint64_t count;
};

// Seven players in three pairs give 7 choices of the one left out times 15 pairings, so 105. Two
// MDPs against four residents give 4 · 3 = 12, with one pairing left for the rest. No pairs still
// means one candidate, whereas a Limbo score that no MDP has leaves no valid set and so none.
const SizeCase kSizes[] = {
    {"NoPairs", {3, 0}, 1},
    {"TwoPlayers", {2, 1}, 1},
    {"SixPlayersThreePairs", {6, 3}, 15},
    {"EightPlayersFourPairs", {8, 4}, 105},
    {"SevenPlayersThreePairs", {7, 3}, 105},
    // MDPs 1 (score 3) and 2 (2½, in Limbo); residents 3 to 8; MaxPairs 3; M1 1: 1·6·3·5.
    {"OneOfTwoMdpsPaired", {8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}}, 90},
    {"BothMdpsPaired", {6, 3, 2, {pts(3), pts(3)}, {}}, 12},
    {"AllMdpsInLimbo", {6, 2, 0, {pts(3), pts(3)}, {pts(3), pts(3)}}, 3},
    {"LimboScoreNoMdpHas", {6, 2, 1, {pts(3), pts(3)}, {pts(2)}}, 0},
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
class SequenceSize : public ::testing::TestWithParam<SizeCase> {};

// The formula and the walk are separate computations of the same number, so each checks the other.
TEST_P(SequenceSize, WalkYieldsTheCountedCandidates) {
    const SizeCase& c = GetParam();
    const ShapedBracket shaped(c.shape);
    EXPECT_EQ(candidate_count(shaped.parameters), Count(c.count));
    const std::vector<BracketCandidate> candidates = walk(shaped);
    ASSERT_EQ(candidates.size(), c.count);
    // This ordinal runs through the whole walk from 0 and never restarts, unlike the ordinals of
    // sets, transpositions and remainders.
    for (std::size_t i = 0; i < candidates.size(); ++i) EXPECT_EQ(candidates[i].ordinal, i);
}
INSTANTIATE_TEST_SUITE_P(Brackets, SequenceSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BracketCandidates, EdgeBracketsWithoutMdps) {
    const ShapedBracket none(BracketShape{3, 0});
    const auto nobody_paired = walk(none);
    ASSERT_EQ(nobody_paired.size(), 1u);
    EXPECT_TRUE(nobody_paired[0].generated.candidate.pairs.empty());
    // The single candidate without pairs leaves all three players unpaired.
    EXPECT_EQ(none.unpaired(nobody_paired[0].generated.candidate), (std::vector<std::size_t>{1, 2, 3}));

    const ShapedBracket two(BracketShape{2, 1});
    const auto one_pair = walk(two);
    ASSERT_EQ(one_pair.size(), 1u);
    EXPECT_EQ(two.pairs(one_pair[0].generated.candidate), (BsnPairs{{1, 2}}));
}

TEST(BracketCandidates, PairTheMdpsBeforeWalkingEachRemainder) {
    // MDPs 1 and 2 both paired, residents 3 to 6, MaxPairs 3.
    const ShapedBracket shaped(BracketShape{6, 3, 2, {pts(3), pts(3)}, {}});
    const std::vector<BracketCandidate> candidates = walk(shaped);
    ASSERT_EQ(candidates.size(), 12u);
    // The opponents of MDPs 1 and 2 run through (3, 4), (3, 5), (3, 6), (4, 3), so the second
    // MDP's opponent changes fastest.
    const BsnPairs expected[] = {
        {{1, 3}, {2, 4}, {5, 6}},
        {{1, 3}, {2, 5}, {4, 6}},
        {{1, 3}, {2, 6}, {4, 5}},
        {{1, 4}, {2, 3}, {5, 6}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shaped.pairs(candidates[i].generated.candidate), expected[i]);
        // Each MDP-pairing leaves two residents and thus one candidate, so here the transposition
        // ordinal equals the index in the walk.
        EXPECT_EQ(candidates[i].mdp_transposition_ordinal, i);
        EXPECT_EQ(candidates[i].generated.candidate.mdp_pair_count, 2u);
        // The remainder's exchange 1<->2 repeats its one pairing and is skipped.
        EXPECT_EQ(candidates[i].generated.index, 0u);
    }
}

TEST(BracketCandidates, OrdinalsRestartWhereTheirOrderDoes) {
    // Three MDPs of one score, two of them paired; residents 4 to 8; MaxPairs 3.
    const ShapedBracket shaped(BracketShape{8, 3, 2, {pts(3), pts(3), pts(3)}, {pts(3)}});
    const std::vector<BracketCandidate> candidates = walk(shaped);
    // Three sets, 5 · 4 transpositions each and 3 ways to pair two of the three residents left
    // give 180 candidates.
    ASSERT_EQ(candidate_count(shaped.parameters), Count(candidates.size()));
    std::optional<BracketCandidate> previous;
    for (const BracketCandidate& candidate : candidates) {
        // Set ordinals rise by one without gaps, and a new set begins again at its first
        // transposition. The first candidate has no previous one to compare with.
        if (previous && candidate.mdp_set_ordinal != previous->mdp_set_ordinal) {
            EXPECT_EQ(candidate.mdp_set_ordinal, previous->mdp_set_ordinal + 1);
            EXPECT_EQ(candidate.mdp_transposition_ordinal, 0u);
        }
        // Same set and same transposition means the same remainder, where the index goes up by
        // one. In any other case, the very first candidate included, a new remainder begins at 0.
        if (previous && candidate.mdp_set_ordinal == previous->mdp_set_ordinal &&
            candidate.mdp_transposition_ordinal == previous->mdp_transposition_ordinal) {
            EXPECT_EQ(candidate.generated.index, previous->generated.index + 1);
        } else {
            EXPECT_EQ(candidate.generated.index, 0u);
        }
        // Within one exchange the transposition ordinal must rise but may jump, since pairings
        // that repeat are skipped. The index, checked above, stays free of gaps.
        if (previous && candidate.generated.index > 0 &&
            candidate.generated.exchange_ordinal == previous->generated.exchange_ordinal) {
            EXPECT_GT(candidate.generated.transposition_ordinal, previous->generated.transposition_ordinal);
        }
        previous = candidate;
    }
    // Protects the dereference below, which would be undefined had the walk been empty.
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->mdp_set_ordinal, 2u);  // the sets (1, 2), (1, 3), (2, 3)
}

TEST(BracketCandidates, EachRemainderIsWalkedUnderTheMdpPairingItsOrdinalsName) {
    // Against the valid sets and the residents' transpositions listed on their own: every
    // candidate pairs the set of its set ordinal with the transposition of its MDP transposition
    // ordinal, so no remainder is walked for a set or an MDP-pairing no longer in force.
    std::uint64_t with_mdps = 0;
    // Fixed seeds make the run repeatable, and the seed in the trace message is enough to rebuild
    // a failing shape.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::mt19937_64 random(seed);
        const ShapedBracket shaped(random_shape(random));
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const BracketParameters& parameters = shaped.parameters;
        std::vector<MdpSet> sets;
        for (ValidMdpSets valid(parameters.mdp_scores, parameters.limbo_scores); auto set = valid.next();)
            sets.push_back(std::move(*set));
        std::vector<std::vector<std::vector<Bsn>>> pairings;  // the MDP transpositions of each set
        for (const MdpSet& set : sets) {
            // Residents are numbered from m0 + 1 up to the number of players, and a transposition
            // names one of them for each MDP in the set.
            Transpositions transpositions(candidates::bsn::bsn_range(parameters.m0 + 1, parameters.players),
                                          set.bsns().size());
            // Added for each set before its transpositions are read, so that pairings and sets
            // share their index.
            pairings.emplace_back();
            while (auto transposition = transpositions.next()) pairings.back().push_back(std::move(*transposition));
        }
        for (const BracketCandidate& candidate : walk(shaped)) {
            const auto& position = candidate.generated.candidate.position;
            // Both ordinals are used as indices below, so a value out of range must end the test
            // before the access.
            ASSERT_LT(candidate.mdp_set_ordinal, sets.size());
            EXPECT_EQ(position.mdp_set, sets[candidate.mdp_set_ordinal]);
            const auto& transpositions = pairings[candidate.mdp_set_ordinal];
            ASSERT_LT(candidate.mdp_transposition_ordinal, transpositions.size());
            EXPECT_EQ(position.mdp_transposition, transpositions[candidate.mdp_transposition_ordinal]);
            // An empty MDP set matches its one empty transposition trivially, so only candidates
            // that pair MDPs count as evidence.
            if (!position.mdp_set.bsns().empty()) ++with_mdps;
        }
    }
    // Guards against a random_shape that seldom pairs MDPs, with which the loop above would pass
    // while checking little.
    EXPECT_GT(with_mdps, 1000u) << "the seeds reach brackets that pair MDPs";
}

TEST(BracketCandidates, TraceUnderTheArticleOfTheirBracket) {
    const TraceContext root = TraceContext::of_round(domain::round::RoundNumber::make(2).value());
    using namespace diagnostics::trace::payload;
    struct Case {
        const char* name;
        BracketShape shape;
        std::vector<std::pair<std::string_view, TracePayload>> events;  // of the first candidate, as number 7
    };
    // The article of the first event depends on the bracket: 3.6.1 without MDPs and 3.7 with them,
    // even when none of them is paired. The 3.7.2 event appears only when an MDP is paired.
    const Case cases[] = {
        {"WithoutMdps", {4, 2}, {{"3.6.1", CandidateReported{7}}, {"4.2.2", TranspositionReported{7, 0}}}},
        {"MdpsPaired",
         {6, 3, 2, {pts(3), pts(3)}, {}},
         {{"3.7", CandidateReported{7}},
          {"3.7.2", TranspositionReported{7, 0}},
          {"4.2.2", TranspositionReported{7, 0}}}},
        // No MDP pairs: the MDP-pairing is empty and gets no event of its own.
        {"AllMdpsInLimbo",
         {6, 2, 0, {pts(3), pts(3)}, {pts(3), pts(3)}},
         {{"3.7", CandidateReported{7}}, {"4.2.2", TranspositionReported{7, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapedBracket shaped(c.shape);
        const std::vector<BracketCandidate> candidates = walk(shaped);
        ASSERT_FALSE(candidates.empty());
        // A new sink for each case keeps the events of one bracket out of the count of the next.
        InMemoryTrace sink(std::nullopt, TraceLevel::Full);
        // The first candidate has ordinal 0, so a 7 in the payloads can only come from this
        // argument.
        candidates.front().trace(sink, root, shaped.bracket, 7);
        ASSERT_EQ(sink.events().size(), c.events.size());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(sink.events()[i].context.rule, (RuleReference{"C.04.3", c.events[i].first}));
            // The root context is made from the round alone; the bracket in each event comes from
            // the one passed to trace.
            EXPECT_EQ(sink.events()[i].context.bracket,
                      (diagnostics::trace::context::BracketRef{diagnostics::trace::context::GroupNumber{2}}));
            EXPECT_TRUE(sink.events()[i].payload == c.events[i].second);
        }
    }
}

TEST(BracketCandidates, TraceTheExchangeOrdinalOfARemainder) {
    const ShapedBracket shaped(BracketShape{8, 3, 1, {pts(3), pts(5, 2)}, {pts(5, 2)}});
    const std::vector<BracketCandidate> candidates = walk(shaped);
    // The first remainder has 15 candidates, the first six without exchange.
    const BracketCandidate& first_exchanged = candidates[6];
    ASSERT_EQ(first_exchanged.generated.exchange_ordinal, 0u);
    InMemoryTrace sink(std::nullopt, TraceLevel::Full);
    first_exchanged.trace(sink, TraceContext{}, shaped.bracket, 6);
    std::vector<std::string_view> articles;
    for (const auto& event : sink.events()) articles.push_back(event.context.rule->article);
    // The exchange adds its own event, 4.3.2, between the MDP transposition and the transposition
    // of the remainder.
    EXPECT_EQ(articles, (std::vector<std::string_view>{"3.7", "3.7.2", "4.3.2", "4.2.2"}));
}

// Only the formula is used here, since walks of this length could not finish. Without MDPs the
// count is the number of ways to pair all players.
TEST(CandidateCount, ExactBeyond64BitsAbsentBeyond128) {
    // 40 players in 20 pairs: 39!! = 319,830,986,772,877,770,815,625.
    const ShapedBracket forty(BracketShape{40, 20});
    const auto exact = candidate_count(forty.parameters).value();
    ASSERT_TRUE(exact);
    EXPECT_TRUE(*exact == (static_cast<count::u128>(0x43ba) << 64 | 0x12919cbd651cf889));
    // 58 players in 29 pairs: 57!! exceeds 2^128 - 1.
    const ShapedBracket fifty_eight(BracketShape{58, 29});
    EXPECT_TRUE(candidate_count(fifty_eight.parameters).is_overflowed());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::heterogeneous

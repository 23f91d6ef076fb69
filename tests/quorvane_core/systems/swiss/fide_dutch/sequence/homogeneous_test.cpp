/*
 * Checks the walk over a bracket without MDPs: which pairings come out, in which order, and which
 * repeats are skipped. The tests work at three depths: the raw sequence of exchanges and
 * transpositions, the filtered sequence that drops pairings already produced, and finished
 * candidates taken from a prepared bracket together with their trace events. The filter is
 * compared with a slow reference that remembers what it has met, so the two must agree element by
 * element. The generators are pulled with next() until it returns nothing, and they must stay
 * ended after that.
 */
#include "quorvane_core/systems/swiss/fide_dutch/sequence/homogeneous.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/candidates/preparation_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous {
namespace {

using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::sink::InMemoryTrace;
using testing_support::BracketShape;
using testing_support::BsnPairs;
using testing_support::exchange;
using testing_support::ShapedBracket;

// Drains the generator into a list so that the tests can index candidates by their place in the
// walk. A failed construction is thrown, because gtest's fatal assertions cannot be used in a
// function that returns a value.
std::vector<GeneratedCandidate> walk(const CandidatePreparation& preparation) {
    // No MDP set and no MDP pairs are passed, so the whole bracket is walked as a homogeneous one.
    auto candidates = HomogeneousCandidates::after_mdp_pairing(preparation, MdpSet::none(), {});
    if (!candidates.ok()) throw Defect(candidates.error().message());
    std::vector<GeneratedCandidate> list;
    while (auto next = candidates.value().next()) list.push_back(std::move(*next));
    EXPECT_FALSE(candidates.value().next()) << "an ended walk stays ended";
    return list;
}

TEST(HomogeneousCandidates, SixPlayersWalkTranspositionsThenExchangesSkippingRepeats) {
    const ShapedBracket shaped(BracketShape{6, 3});
    const std::vector<GeneratedCandidate> candidates = walk(shaped.preparation());
    // Six players form 5·3·1 = 15 different sets of three pairs. A larger count would mean that a
    // repeat got through, a smaller one that a pairing was lost.
    ASSERT_EQ(candidates.size(), 15u);
    const BsnPairs expected[] = {
        {{1, 4}, {2, 5}, {3, 6}}, {{1, 4}, {2, 6}, {3, 5}}, {{1, 5}, {2, 4}, {3, 6}}, {{1, 5}, {2, 6}, {3, 4}},
        {{1, 6}, {2, 4}, {3, 5}}, {{1, 6}, {2, 5}, {3, 4}},
        // Exchange 3<->4: S1 = 1, 2, 4 and S2 = 3, 5, 6.
        {{1, 3}, {2, 5}, {4, 6}}, {{1, 3}, {2, 6}, {4, 5}}, {{1, 5}, {2, 3}, {4, 6}},
    };
    // Only the first nine of the fifteen candidates are spelled out; the tenth is checked by its
    // transposition below and the others only through the total.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shaped.pairs(candidates[i].candidate), expected[i]);
        // The index counts candidates that were kept, without gaps. The transposition ordinal
        // checked further down also counts the skipped ones, so the two drift apart once a repeat
        // is dropped.
        EXPECT_EQ(candidates[i].index, i);
    }
    // The first six come before any exchange; the seventh is the first under 3<->4.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(candidates[i].exchange_ordinal, std::nullopt);
    EXPECT_EQ(candidates[6].exchange_ordinal, 0u);
    EXPECT_EQ(candidates[6].candidate.position.exchange, exchange({3}, {4}));
    // Under 3<->4, 5-3-6 (ordinal 2) comes before 5-6-3 (ordinal 3), which repeats candidate 3
    // and is skipped, so the next candidate there is 6-3-5 with ordinal 4.
    EXPECT_EQ(candidates[8].transposition_ordinal, 2u);
    EXPECT_EQ(candidates[9].candidate.position.transposition, (std::vector<Bsn>{6, 3, 5}));
    EXPECT_EQ(candidates[9].transposition_ordinal, 4u);
}

/// The duplicates skipped by remembering every pairing met: the rule itself, as an oracle.
std::vector<HomogeneousElement> distinct_by_memory(HomogeneousSequence sequence) {
    // A pairing is identified by its pairs and the players left over, not by the exchange or
    // transposition that led to it. Two elements reached by different routes therefore collide
    // here, which is what makes them repeats.
    std::set<std::pair<std::vector<std::pair<Bsn, Bsn>>, std::vector<Bsn>>> seen;
    std::vector<HomogeneousElement> kept;
    while (auto element = sequence.next()) {
        std::vector<std::pair<Bsn, Bsn>> key;
        // Each pair is put lower number first and the pairs are then sorted, so 4-3, 1-5 and 1-5,
        // 3-4 give the same key. Without both steps a repeat reached through an exchange would
        // look new.
        for (const auto& [a, b] : element->pairs) key.emplace_back(std::min(a, b), std::max(a, b));
        std::sort(key.begin(), key.end());
        // The insertion succeeds only for a key not seen before, so the first occurrence is the
        // one kept, with its own exchange and ordinals.
        if (seen.emplace(std::move(key), element->unpaired).second) kept.push_back(std::move(*element));
    }
    return kept;
}

std::vector<HomogeneousElement> distinct(DistinctHomogeneous sequence) {
    std::vector<HomogeneousElement> kept;
    while (auto element = sequence.next()) kept.push_back(std::move(*element));
    return kept;
}

// The filter has to reproduce the reference on 32 shapes: 30 built by the loops and two written by
// hand.
TEST(DistinctHomogeneous, SkipsExactlyWhatARecordOfEveryPairingSkips) {
    struct Shape {
        std::vector<Bsn> s1, s2;
    };
    std::vector<Shape> shapes;
    // Covers zero to nine players with each S1 size up to half of them, including an empty S1 and
    // an S2 larger than S1, where players remain unpaired.
    for (Bsn players = 0; players <= 9; ++players)
        for (Bsn p = 0; 2 * p <= players; ++p) {
            Shape shape;
            // The lowest p numbers go to S1 and the rest to S2: five players with p = 2 give 1, 2
            // against 3, 4, 5.
            for (Bsn bsn = 1; bsn <= players; ++bsn) (bsn <= p ? shape.s1 : shape.s2).push_back(bsn);
            shapes.push_back(shape);
        }
    // Subgroups that interleave: the rule does not rest on S1 lying below S2.
    shapes.push_back({{2, 5, 6}, {1, 3, 7, 11, 12}});
    shapes.push_back({{4, 9}, {1, 2, 8}});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(::testing::Message() << shape.s1.size() << " against " << shape.s2.size());
        const auto expected = distinct_by_memory(HomogeneousSequence(shape.s1, shape.s2));
        const auto kept = distinct(DistinctHomogeneous(shape.s1, shape.s2));
        ASSERT_EQ(kept.size(), expected.size());
        EXPECT_TRUE(kept == expected);
    }
}

// Two players against two give two transpositions under no exchange and two under each of five
// exchanges, twelve elements in all. An exchange is applied to the original subgroups, not to the
// result of the previous one: after 2<->3 the next is 2<->4, whose S2 is 2, 3.
TEST(HomogeneousSequence, RenewsTheTranspositionsFromTheInitialSubgroupsAtEachExchange) {
    HomogeneousSequence sequence({1, 2}, {3, 4});
    std::vector<std::pair<Exchange, std::vector<Bsn>>> walked;
    std::vector<std::uint64_t> transposition_ordinals;
    std::vector<std::optional<std::uint64_t>> exchange_ordinals;
    while (auto element = sequence.next()) {
        walked.emplace_back(element->exchange, element->transposition);
        transposition_ordinals.push_back(element->transposition_ordinal);
        exchange_ordinals.push_back(element->exchange_ordinal);
    }
    EXPECT_FALSE(sequence.next());
    const std::vector<std::pair<Exchange, std::vector<Bsn>>> expected = {
        {Exchange::none(), {3, 4}}, {Exchange::none(), {4, 3}},
        {exchange({2}, {3}), {2, 4}}, {exchange({2}, {3}), {4, 2}},
        {exchange({2}, {4}), {2, 3}}, {exchange({2}, {4}), {3, 2}},
        {exchange({1}, {3}), {1, 4}}, {exchange({1}, {3}), {4, 1}},
        {exchange({1}, {4}), {1, 3}}, {exchange({1}, {4}), {3, 1}},
        {exchange({1, 2}, {3, 4}), {1, 2}}, {exchange({1, 2}, {3, 4}), {2, 1}},
    };
    EXPECT_EQ(walked, expected);
    // The transposition ordinal starts again at 0 with each exchange, while the exchange ordinal
    // keeps rising from 0 and is empty before the first exchange.
    EXPECT_EQ(transposition_ordinals, (std::vector<std::uint64_t>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(exchange_ordinals, (std::vector<std::optional<std::uint64_t>>{std::nullopt, std::nullopt, 0, 0, 1, 1,
                                                                           2, 2, 3, 3, 4, 4}));
}

// The decision is made from the exchange and the pairs alone, with no record of earlier pairings,
// so each case below is an isolated question.
TEST(FirstOccurrence, FollowsTheExchangeThatFirstProducesThePairing) {
    // S1 = 1, 2 and S2 = 3, 4, 5 exchanged 2<->3: S1 is 1, 3.
    const Exchange moved = exchange({2}, {3});
    EXPECT_TRUE(first_occurrence(moved, std::vector<std::pair<Bsn, Bsn>>{{1, 2}, {3, 4}}));
    // 3 came from S2 and meets 2, which left S1: the pairing 1-4 2-3 has no exchange.
    EXPECT_FALSE(first_occurrence(moved, std::vector<std::pair<Bsn, Bsn>>{{1, 4}, {3, 2}}));
    // 3 meets 4 but 5 is left out, and 1 meets 5: 2 sits out alone, no exchange needed.
    EXPECT_TRUE(first_occurrence(moved, std::vector<std::pair<Bsn, Bsn>>{{1, 5}, {3, 4}}));
    // Under 1<->3 (S1 = 2, 3), 2 meeting 1 pairs inside S1 with the higher player staying.
    EXPECT_FALSE(first_occurrence(exchange({1}, {3}), std::vector<std::pair<Bsn, Bsn>>{{2, 1}, {3, 4}}));
}

TEST(GeneratedCandidate, TracesItsArticlesAndOrdinalsAtTheFullLevelOnly) {
    const ShapedBracket shaped(BracketShape{6, 3});
    const std::vector<GeneratedCandidate> candidates = walk(shaped.preparation());
    // The root context carries no bracket, so the bracket number expected in the events below has
    // to be added by the trace call itself.
    const TraceContext root = TraceContext::of_round(domain::round::RoundNumber::make(4).value());
    using namespace diagnostics::trace::payload;

    InMemoryTrace full(std::nullopt, TraceLevel::Full);
    candidates[0].trace(full, root, shaped.bracket, 40);
    candidates[6].trace(full, root, shaped.bracket, 46);
    // Candidate 0 has no exchange and yields two events; candidate 6 has one and yields three,
    // with the exchange between the candidate and its transposition.
    ASSERT_EQ(full.events().size(), 5u);
    TraceContext expected = root;
    expected.bracket = diagnostics::trace::context::GroupNumber{shaped.bracket.number};
    const std::pair<std::string_view, TracePayload> events[] = {
        {"3.6.1", CandidateReported{40}},         {"4.2.2", TranspositionReported{40, 0}},
        {"3.6.1", CandidateReported{46}},         {"4.3.2", ExchangeReported{46, 0}},
        {"4.2.2", TranspositionReported{46, 0}},
    };
    for (std::size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(i);
        // The context is reused and only its article changes from event to event. The numbers 40
        // and 46 given by the caller, not the candidates' own indices 0 and 6, must appear in the
        // payloads.
        expected.rule = RuleReference{"C.04.3", events[i].first};
        EXPECT_EQ(full.events()[i].context, expected);
        EXPECT_TRUE(full.events()[i].payload == events[i].second);
    }

    InMemoryTrace decisions(std::nullopt, TraceLevel::Decisions);
    candidates[6].trace(decisions, root, shaped.bracket, 46);
    EXPECT_TRUE(decisions.events().empty());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::sequence::homogeneous

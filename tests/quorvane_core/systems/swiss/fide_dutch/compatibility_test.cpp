/*
 * Checks how a pairing round's absolute rules are applied, both strictly and under a profile that
 * permits some breaches. A shared fixture builds one small round, and the tests put pairs and a
 * bye to a PairCompatibility made from it. Strictly, a breach makes the departures absent; under a
 * profile, a permitted breach becomes a recorded departure that can be measured. The later tests
 * cover the errors for badly named players, the plain list of violations, and the graph whose
 * edges and bye candidates follow from the same rules.
 */
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::compatibility {
namespace {

using namespace quorvane_core::testing_support;
using algorithms::matching::graph::VertexPair;
using procedures::relaxation::ColourConflict;
using procedures::relaxation::DepartureDetail;
using procedures::relaxation::IneligibleBye;
using procedures::relaxation::RepeatedGame;
using criteria::absolute::AbsoluteCriterion;
using procedures::decision::RuleReference;
using procedures::relaxation_profile::RelaxationEntry;

// Shorthands for the profile entries, which are given by position: repeated game, ineligible bye,
// colour conflict.
const RelaxationEntry kNo = RelaxationEntry::forbidden();
const RelaxationEntry kAny = RelaxationEntry::unlimited();

// Round 5. Players 5, 9 and 12 lead on 3 points; 5 and 9 met in rounds 1 and 3. Players 20 and
// 21 (2 points) have both played White twice running, so both must have Black; 20 had the
// pairing-allocated bye in round 2 and scored a forfeit win in round 4.
class Round5 : public ::testing::Test {
protected:
    // A row holds the id, the pairing number, the points and the colour history, then optionally
    // the topscorer flag and the unplayed rounds. Points come first and the pairing number breaks
    // ties, so the round order is 5, 9, 12, 20, 21. The vertex indices in the graph tests depend
    // on that order.
    RoundFacts facts = table(5, {
                                    {5, 1, pts(3), "WBW"},
                                    {9, 2, pts(3), "BWB"},
                                    {12, 3, pts(3), "WB"},
                                    {20, 4, pts(2), "-WW-", false, {earlier_bye(2), scored_unplayed(4)}},
                                    {21, 5, pts(2), "BWW"},
                                });
    // The pair is stored as 9 then 5, while tests also ask about 5 then 9, so the lookup must not
    // depend on the order. The two rounds listed give the meeting count of 2 in the measures
    // below.
    PlayedPairs played = met({{{9, 5}, {1, 3}}});

    // Without a profile no breach is tolerated, so departures come back either empty or absent.
    PairCompatibility strict() const { return PairCompatibility(std::nullopt, facts, played); }
    PairCompatibility relaxed(RelaxationEntry c1, RelaxationEntry c2, RelaxationEntry c3) const {
        return PairCompatibility(RelaxationProfile{c1, c2, c3}, facts, played);
    }
    // Keeps the order of each pair and of the list as written, which lets tests name players
    // against the round order and check that results are still sorted.
    static std::vector<ParticipantPair> pairs(std::vector<std::pair<std::uint64_t, std::uint64_t>> ids) {
        std::vector<ParticipantPair> result;
        for (auto [a, b] : ids) result.emplace_back(pid(a), pid(b));
        return result;
    }
};

// The result has three layers: an error for bad input, an absent value when a breach is not
// permitted, and a list when the pairing stands. An absent value is therefore not an error, and
// the tests check ok() before looking at the value.
TEST_F(Round5, StrictDeparturesAreEmptyOrAbsent) {
    auto clean = strict().departures(pairs({{5, 12}, {9, 21}}), std::nullopt);
    ASSERT_TRUE(clean.ok());
    ASSERT_TRUE(clean.value());
    EXPECT_TRUE(clean.value()->empty());
    auto repeated = strict().departures(pairs({{5, 9}}), std::nullopt);
    ASSERT_TRUE(repeated.ok());
    EXPECT_FALSE(repeated.value());
    // A bye can be judged without pairs. Player 20 is refused because of the rounds already scored
    // without play.
    auto earlier_bye = strict().departures({}, pid(20));
    ASSERT_TRUE(earlier_bye.ok());
    EXPECT_FALSE(earlier_bye.value());
    // 20 and 21 have not met, so the shared need for Black is the sole reason for this refusal.
    auto conflict = strict().departures(pairs({{20, 21}}), std::nullopt);
    ASSERT_TRUE(conflict.ok());
    EXPECT_FALSE(conflict.value());
}

TEST_F(Round5, RepeatedGameDepartureCarriesItsRounds) {
    auto compatibility = relaxed(RelaxationEntry::at_most(2), kNo, kNo);
    auto found = compatibility.departures(pairs({{9, 5}}), std::nullopt);
    ASSERT_TRUE(found.ok() && found.value());
    ASSERT_EQ(found.value()->size(), 1u);
    const Departure& departure = found.value()->front();
    EXPECT_EQ(departure.kind(), procedures::relaxation_profile::DepartureKind::RepeatedGame);
    // The pair was named 9 then 5, but the departure lists its players in round order.
    EXPECT_EQ(departure.participants(), pids({5, 9}));
    EXPECT_EQ(departure.rule(), (RuleReference{"C.04.1", "2"}));
    // This is the round being paired; the rounds of the earlier meetings are in the detail.
    EXPECT_EQ(departure.round(), rnd(5));
    EXPECT_EQ(departure.detail(), DepartureDetail(RepeatedGame{{rnd(1), rnd(3)}}));
    // The maximum is carried, not checked: the completion check compares the round's total.
    EXPECT_EQ(departure.maximum(), 2u);
    // The measure sums over the pairs. 9-5 adds one repeated game with two earlier meetings, and
    // 20-12 adds nothing, which gives 1 and 2 in the first two places.
    auto measure = compatibility.pairs_measure(pairs({{9, 5}, {20, 12}}));
    ASSERT_TRUE(measure.ok() && measure.value());
    EXPECT_EQ(*measure.value(), (DepartureMeasure{1, 2, 0, 0, 0}));
}

TEST_F(Round5, EveryBreachOfAPairMustBePermitted) {
    // 5 and 9 met; make them share an absolute preference too.
    RoundFacts both = table(5, {{5, 1, pts(3), "WW"}, {9, 2, pts(3), "BWW"}});
    // Permitting the repeat does not save the pair: the colour conflict is still forbidden, so the
    // whole result is absent instead of a list with the repeat alone.
    PairCompatibility c1_only(RelaxationProfile{kAny, kNo, kNo}, both, played);
    auto found = c1_only.departures(pairs({{5, 9}}), std::nullopt);
    ASSERT_TRUE(found.ok());
    EXPECT_FALSE(found.value());
    PairCompatibility c1_and_c3(RelaxationProfile{kAny, kNo, RelaxationEntry::at_most(1)}, both, played);
    auto two = c1_and_c3.departures(pairs({{5, 9}}), std::nullopt);
    ASSERT_TRUE(two.ok() && two.value());
    ASSERT_EQ(two.value()->size(), 2u);
    EXPECT_EQ(two.value()->at(0).kind(), procedures::relaxation_profile::DepartureKind::RepeatedGame);
    // Departures of one pair come in rule order, the repeated game before the colour conflict.
    const Departure& colour = two.value()->at(1);
    EXPECT_EQ(colour.rule(), (RuleReference{"C.04.3", "2.1.3"}));
    // The colour recorded is the one both players must have, Black after two Whites running, not
    // the one they have played.
    EXPECT_EQ(colour.detail(), DepartureDetail(ColourConflict{{}, std::nullopt, Colour::Black}));
    EXPECT_EQ(colour.maximum(), 1u);
}

TEST_F(Round5, IneligibleByeDepartureCountsItsEntries) {
    auto compatibility = relaxed(kNo, RelaxationEntry::at_most(1), kNo);
    auto found = compatibility.departures({}, pid(20));
    ASSERT_TRUE(found.ok() && found.value());
    ASSERT_EQ(found.value()->size(), 1u);
    EXPECT_EQ(found.value()->front().detail(), DepartureDetail(IneligibleBye{{earlier_bye(2), scored_unplayed(4)}}));
    EXPECT_EQ(found.value()->front().rule(), (RuleReference{"C.04.1", "4"}));
    // One ineligible bye resting on two unplayed rounds measures as 1 and 2 in the third and
    // fourth places. The entry's maximum of 1 does not stop it, although there are two rounds
    // behind it.
    EXPECT_EQ(procedures::relaxation::Departures::measure(*found.value()), (DepartureMeasure{0, 0, 1, 2, 0}));

    EXPECT_TRUE(compatibility.admits_bye(pid(20)).value());
    EXPECT_FALSE(strict().admits_bye(pid(20)).value());
    // Permitting the other two kinds of breach does not help, because the bye depends on the
    // second entry alone.
    EXPECT_FALSE(relaxed(kAny, kNo, kAny).admits_bye(pid(20)).value());
    EXPECT_TRUE(strict().admits_bye(pid(21)).value());
    // A player outside the round gives an error, not a false answer, so callers must check ok()
    // before reading the value.
    auto unknown = strict().admits_bye(pid(40));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code(), "DUT_PLAYER_NOT_TO_BE_PAIRED");
}

// Names are checked before any rule. The pair 5-9 would be refused strictly as a repeat, yet the
// cases containing it expect an error about the names.
TEST_F(Round5, NamedParticipantsAreCheckedFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
        std::optional<std::uint64_t> bye;
        const char* code;
        std::uint64_t participant;
    };
    const Case cases[] = {
        {"RepeatedPlayer", {{5, 9}, {9, 12}}, std::nullopt, "DUT_DUPLICATE_PLAYER", 9},
        {"ByeOutsideTheRound", {{5, 9}}, 40, "DUT_PLAYER_NOT_TO_BE_PAIRED", 40},
        // The smallest unknown participant, whatever the order they are named in.
        {"SmallestUnknown", {{5, 44}, {43, 9}}, std::nullopt, "DUT_PLAYER_NOT_TO_BE_PAIRED", 43},
        // Unknown participants before repeated ones.
        {"UnknownBeforeRepeated", {{5, 5}, {9, 50}}, std::nullopt, "DUT_PLAYER_NOT_TO_BE_PAIRED", 50},
        // Of two repeated players, the one first in round order (21 has 2 points, 12 has 3).
        {"RepeatedFirstInRoundOrder", {{21, 21}, {12, 12}}, std::nullopt, "DUT_DUPLICATE_PLAYER", 12},
        {"ByeAlsoPaired", {{5, 20}}, 20, "DUT_DUPLICATE_PLAYER", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = strict().departures(pairs(c.pairs), c.bye ? std::optional(pid(*c.bye)) : std::nullopt);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error().code(), c.code);
        // The code is compared through a string_view because comparing two character pointers
        // would compare addresses, not text.
        EXPECT_EQ(found.error().message(), std::string(c.code) + ": participant " + std::to_string(c.participant) +
                                               (std::string_view(c.code) == "DUT_DUPLICATE_PLAYER"
                                                    ? " is named more than once"
                                                    : " is not to be paired in this round"));
        // Both calls must report the same error for the same input, so a change to the name checks
        // has to reach both.
        auto evaluated = strict().evaluate(pairs(c.pairs), c.bye ? std::optional(pid(*c.bye)) : std::nullopt);
        ASSERT_FALSE(evaluated.ok());
        EXPECT_EQ(evaluated.error(), found.error());
    }
}

// Here the first unknown player in the order named is reported, 44 before 43, whereas departures
// reports the smallest.
TEST_F(Round5, PairNamesTheFirstUnknownPlayer) {
    EXPECT_EQ(strict().pair(pid(44), pid(43)).error().message(),
              "DUT_PLAYER_NOT_TO_BE_PAIRED: participant 44 is not to be paired in this round");
    EXPECT_EQ(strict().pair(pid(9), pid(9)).error().code(), "DUT_DUPLICATE_PLAYER");
    auto both = strict().pair(pid(12), pid(5));
    ASSERT_TRUE(both.ok());
    // The players come back in the order asked for, 12 before 5, even though 5 ranks higher.
    // Callers that need round order must sort them.
    EXPECT_EQ(both.value().first->participant, pid(12));
    EXPECT_EQ(both.value().second->participant, pid(5));
}

TEST_F(Round5, EvaluateSortsByCriterionThenRoundOrder) {
    // The colour conflict is listed first and its pair ranks below the repeated pair; the
    // profile is ignored.
    auto violations = relaxed(kAny, kAny, kAny).evaluate(pairs({{21, 20}, {9, 5}}), pid(12));
    ASSERT_TRUE(violations.ok());
    EXPECT_EQ(violations.value(), (std::vector<Violation>{
                                      Violation::repeated_game(pid(5), pid(9)),
                                      Violation::colour_conflict(pid(20), pid(21), Colour::Black),
                                  }));
    // The violation for the bye cites one entry, the earlier bye of round 2, while the departure
    // for the same player lists both entries.
    auto with_bye = strict().evaluate(pairs({{21, 12}, {9, 5}}), pid(20));
    ASSERT_TRUE(with_bye.ok());
    EXPECT_EQ(with_bye.value(), (std::vector<Violation>{
                                    Violation::repeated_game(pid(5), pid(9)),
                                    Violation::ineligible_bye(pid(20), earlier_bye(2)),
                                }));
    auto legal = strict().evaluate(pairs({{12, 5}, {9, 21}}), std::nullopt);
    ASSERT_TRUE(legal.ok());
    EXPECT_TRUE(legal.value().empty());
}

TEST_F(Round5, StrictGraphInRoundOrder) {
    // Given in reverse order; vertices come in round order.
    auto graph = strict().graph(pids({12, 9, 5}));
    ASSERT_TRUE(graph.ok());
    EXPECT_EQ(graph.value().vertices, pids({5, 9, 12}));
    // Edges are index pairs into the vertices: 0-2 is 5-12 and 1-2 is 9-12. The missing 0-1 is
    // 5-9, who have met.
    EXPECT_EQ(graph.value().edges(), (std::vector<VertexPair>{{0, 2}, {1, 2}}));
    EXPECT_EQ(graph.value().bye_eligible, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(graph.value().relaxation);
    // A strict graph carries no departure measures and gives no least matching, even though
    // pairing 5-12 with 9 on the bye would cover the three players.
    auto least = graph.value().least_matching(graph.value().bye_eligible);
    ASSERT_TRUE(least.ok());
    EXPECT_FALSE(least.value());

    auto empty = strict().graph({});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value().vertex_count(), 0u);
    EXPECT_EQ(empty.value().graph.edge_count(), 0u);
    EXPECT_TRUE(empty.value().bye_eligible.empty());

    // A repeated player is an error here too; the duplicate is not silently merged into one
    // vertex.
    auto repeated = strict().graph(pids({5, 12, 5}));
    ASSERT_FALSE(repeated.ok());
    EXPECT_EQ(repeated.error(), DutchError(error::DuplicatePlayer{pid(5)}));
}

TEST_F(Round5, RelaxedGraphWeighsEdgesAndByes) {
    auto graph = relaxed(kAny, kNo, kNo).graph(pids({5, 9, 20, 21, 12}));
    ASSERT_TRUE(graph.ok());
    // This reference points into the result above, which must stay alive while it is used.
    const CompatibilityGraph& g = graph.value();
    ASSERT_TRUE(g.relaxation);
    EXPECT_EQ(g.vertices, pids({5, 9, 12, 20, 21}));
    // The repeated pair is an edge with its two meetings; the colour conflict 20-21 is no edge.
    EXPECT_TRUE(g.graph.adjacent(0, 1));
    EXPECT_EQ(g.relaxation->measure_of(0, 1), (DepartureMeasure{1, 2, 0, 0, 0}));
    EXPECT_FALSE(g.graph.adjacent(3, 4));
    // Only an edge that departs has a stored measure, so the legal edges add no entries.
    EXPECT_EQ(g.relaxation->pair_measures().size(), 1u);
    // C2 not permitted: 20 may not take the bye.
    EXPECT_EQ(g.bye_eligible, (std::vector<std::size_t>{0, 1, 2, 4}));
    // The least departure is zero although a repeat is permitted, because 12-20 and 9-21 with 5 on
    // the bye breaks no rule.
    EXPECT_EQ(g.relaxation->least(), DepartureMeasure{});

    // With 20 alone, the bye is the sole way to complete the round, so its measure is also the
    // least departure.
    auto with_c2 = relaxed(kAny, kAny, kNo).graph(pids({20}));
    ASSERT_TRUE(with_c2.ok());
    EXPECT_EQ(with_c2.value().bye_eligible, (std::vector<std::size_t>{0}));
    EXPECT_EQ(with_c2.value().relaxation->byes()[0], (DepartureMeasure{0, 0, 1, 2, 0}));
    EXPECT_EQ(with_c2.value().relaxation->least(), (DepartureMeasure{0, 0, 1, 2, 0}));

    // With no players the relaxation is still present, which tells a relaxed graph from a strict
    // one, and its least departure is zero.
    auto empty = relaxed(kAny, kAny, kAny).graph({});
    ASSERT_TRUE(empty.ok() && empty.value().relaxation);
    EXPECT_EQ(empty.value().relaxation->least(), DepartureMeasure{});

    // Nothing departs: unit radices and a zero least departure.
    auto clean = relaxed(kAny, kAny, kAny).graph(pids({5, 12}));
    ASSERT_TRUE(clean.ok());
    EXPECT_EQ(clean.value().relaxation->range(), 1);
    EXPECT_EQ(clean.value().relaxation->least(), DepartureMeasure{});
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::compatibility

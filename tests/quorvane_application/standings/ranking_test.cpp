/*
 * Checks how facts and a tie-break sequence become ranked standings. Small tournaments are ranked
 * and the tests compare order, shared ranks, column values and the groups still waiting for lots.
 * Drawings of lots follow the cycle that production code needs: rank, find a pending group, draw
 * or record its order, then rank again with the drawing stored in the tournament. One larger
 * tournament is worked out by hand in the comments, and the last tests push the scoring to the
 * edge of what the standings can hold.
 */
#include "quorvane_application/standings/ranking.hpp"

#include <map>

#include <gtest/gtest.h>

#include "quorvane_application/standings/standings_support.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::standings::ranking {
namespace {

using descriptor::TieBreakSequence;
using testing::FactsBuilder;
using testing::id;
using testing::pts;
using testing::rd;
using testing::RoundPlan;
using quorvane_core::arguments::Argument;
using testing_support::FixedSource;

// For texts that must parse: the result is unwrapped without a check.
TieBreakSequence sequence(std::string_view text) { return TieBreakSequence::parse(text).value(); }

std::vector<PlayerId> ids(std::initializer_list<std::uint64_t> values) {
    std::vector<PlayerId> list;
    for (std::uint64_t value : values) list.push_back(id(value));
    return list;
}

std::vector<PlayerId> order_of(const Standings& standings) {
    std::vector<PlayerId> order;
    for (const StandingsRow& row : standings.rows) order.push_back(row.participant);
    return order;
}

// Goes row by row like order_of, so the two lists line up by position.
std::vector<std::uint32_t> ranks_of(const Standings& standings) {
    std::vector<std::uint32_t> ranks;
    for (const StandingsRow& row : standings.rows) ranks.push_back(row.rank);
    return ranks;
}

// Lists the criteria really used for ranking, including a PTS that was added in front.
std::vector<std::string> criteria_of(const Standings& standings) {
    std::vector<std::string> texts;
    for (const StandingsEntry& entry : standings.entries) texts.push_back(entry.descriptor.display());
    return texts;
}

// Without a text no sequence is in force, which is not the same as an empty sequence. Failures are
// reported without stopping, since a function returning a value cannot use the fatal macros.
Standings computed(const FactsBuilder& builder, std::uint32_t round, std::optional<std::string_view> text,
                   RemainingTies rule = RemainingTies::DrawingOfLots, const std::vector<DrawingOfLots>& drawings = {}) {
    std::optional<TieBreakSequence> in_force;
    if (text) in_force = sequence(*text);
    auto standings = Standings::compute(builder.facts(), rd(round), in_force, rule, drawings);
    if (!standings.ok()) ADD_FAILURE() << standings.error().message();
    return std::move(standings).value();
}

/// The tournament with the sequence as if it had come with its file.
Tournament with_sequence(const Tournament& tournament, std::string_view text) {
    // The import takes the details as a plain list of pairs, so they are copied out of the
    // tournament first. The tournament passed in is left unchanged.
    const std::vector<std::pair<PlayerId, types::PlayerDetails>> details(tournament.player_details().begin(),
                                                                        tournament.player_details().end());
    return Tournament::import_with_tie_breaks(tournament.snapshot(), details, tournament::default_decision_policy(),
                                              sequence(text))
        .value();
}

// Round 1: 1-4 1-0, 2-3 draw: 1, then 2 and 3, then 4.
FactsBuilder one_round_of_four() {
    FactsBuilder builder;
    builder.players(4).game(1, 1, 4, "1-0").game(1, 2, 3, "=");
    return builder;
}

// ---------------------------------------------------------------------------------------------
// Ranking by points and the sequence.

TEST(Standings, WithoutSequenceTiesOnPointsShareTheirRank) {
    // The rule for remaining ties makes no difference without a sequence: no group waits for lots
    // even under DrawingOfLots.
    for (RemainingTies rule : {RemainingTies::DrawingOfLots, RemainingTies::Shared}) {
        const Standings standings = computed(one_round_of_four(), 1, std::nullopt, rule);
        EXPECT_EQ(criteria_of(standings), std::vector<std::string>{"PTS"});
        EXPECT_EQ(order_of(standings), ids({1, 2, 3, 4}));
        // After a shared rank the next one counts the participants above it: two at rank 2 are
        // followed by rank 4, not 3.
        EXPECT_EQ(ranks_of(standings), (std::vector<std::uint32_t>{1, 2, 2, 4}));
        EXPECT_FALSE(standings.rows[0].shared);
        EXPECT_TRUE(standings.rows[1].shared);
        EXPECT_TRUE(standings.rows[2].shared);
        EXPECT_TRUE(standings.pending.empty());
        EXPECT_FALSE(standings.sequence.has_value());
        // One column only, for the points, with 1/2 for a participant who drew.
        EXPECT_EQ(standings.rows[1].values, (std::vector<std::optional<Points>>{pts(1, 2)}));
    }
}

TEST(Standings, PtsIsAddedFirstUnlessTheSequenceNamesIt) {
    const Standings first = computed(one_round_of_four(), 1, "BH");
    EXPECT_EQ(criteria_of(first), (std::vector<std::string>{"PTS", "BH"}));
    // The standings keep the sequence as it was given, without the PTS added in front. The
    // criteria checked above do include it.
    EXPECT_EQ(first.sequence, sequence("BH").descriptors());

    // Buchholz first: 4 met the winner (1), 2 and 3 met each other (1/2), 1 met the loser (0).
    const Standings later = computed(one_round_of_four(), 1, "BH,PTS");
    EXPECT_EQ(criteria_of(later), (std::vector<std::string>{"BH", "PTS"}));
    EXPECT_EQ(order_of(later), ids({4, 2, 3, 1}));
    EXPECT_EQ(ranks_of(later), (std::vector<std::uint32_t>{1, 2, 2, 4}));
    // The rule defaults to DrawingOfLots, and a sequence is in force, so the pair that neither
    // criterion separates is listed as waiting.
    EXPECT_EQ(later.pending, (std::vector<std::vector<PlayerId>>{ids({2, 3})}));
}

struct OrderCase {
    const char* name;
    const char* sequence;
    // Participant numbers from first to last place.
    std::vector<std::uint64_t> order;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.sequence; }

// Runs the test below once for each sequence and its expected order.
class StandingsOrder : public ::testing::TestWithParam<OrderCase> {};

// Four drawn games among players rated 1500, 1700, 1600, 1800: only the sequence decides.
TEST_P(StandingsOrder, FollowsTheDirectionOfTheKind) {
    FactsBuilder builder;
    // Everyone scores 1/2, so the points leave all four tied and the order comes from the
    // criterion under test alone.
    builder.player(1, 1500).player(2, 1700).player(3, 1600).player(4, 1800).game(1, 1, 2, "=").game(1, 3, 4, "=");
    const Standings standings = computed(builder, 1, GetParam().sequence);
    std::vector<PlayerId> expected;
    for (std::uint64_t player : GetParam().order) expected.push_back(id(player));
    EXPECT_EQ(order_of(standings), expected);
    // Four different ranks show that the criterion separated everyone, and that the order is not
    // just the default listing of a tie.
    EXPECT_EQ(ranks_of(standings), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// Pairing numbers rank upwards and ratings downwards: 1800, 1700, 1600, 1500 gives 4, 2, 3, 1. The
// reversed kinds turn each around, and the former code must give the same order as RTNG/R.
INSTANTIATE_TEST_SUITE_P(Kinds, StandingsOrder,
                         ::testing::Values(OrderCase{"PairingNumber", "TPN", {1, 2, 3, 4}},
                                           OrderCase{"PairingNumberReversed", "TPN/R", {4, 3, 2, 1}},
                                           OrderCase{"Rating", "RTNG", {4, 2, 3, 1}},
                                           OrderCase{"RatingReversed", "RTNG/R", {1, 3, 2, 4}},
                                           OrderCase{"FormerReversedCode", "OTHER_RTNG_ASC", {1, 3, 2, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Standings, CriteriaNotComputedRecordTheirReasonAndRankNobody) {
    // None of the three can be computed, each for a different reason, so the points alone decide.
    const Standings standings = computed(one_round_of_four(), 1, "OTHER_Club,BH:MP,BH/C1/M1");
    ASSERT_EQ(standings.entries.size(), 4u);
    EXPECT_FALSE(standings.entries[0].not_computed.has_value());
    EXPECT_EQ(standings.entries[1].not_computed, NotComputedReason::SelfDefined);
    EXPECT_EQ(standings.entries[2].not_computed, NotComputedReason::TeamCompetition);
    EXPECT_EQ(standings.entries[3].not_computed, NotComputedReason::UndefinedCombination);
    EXPECT_EQ(order_of(standings), ids({1, 2, 3, 4}));
    // A criterion that is not computed keeps its column and leaves it empty, so values and entries
    // always match by index.
    EXPECT_EQ(standings.rows[1].values, (std::vector<std::optional<Points>>{pts(1, 2), {}, {}, {}}));
    // The pair still waits for lots: a sequence is in force, even though none of its criteria
    // could be computed.
    EXPECT_EQ(standings.pending, (std::vector<std::vector<PlayerId>>{ids({2, 3})}));
}

TEST(Standings, RatingKindsNeedEveryRatingOrTheUnratedRating) {
    // Player 2 is unrated; ARO then separates 2 (met 3, rated 1900) and 3 (met 2).
    auto standings_with = [](std::optional<std::uint32_t> unrated) {
        // The second argument is the rating used for participants who have none.
        FactsBuilder builder(testing::standard_scoring(), unrated);
        builder.player(1, 2000).player(2).player(3, 1900).player(4, 1800).game(1, 1, 4, "1-0").game(1, 2, 3, "=");
        return computed(builder, 1, "ARO");
    };
    const Standings without = standings_with(std::nullopt);
    // One missing rating drops the whole criterion. Even participant 2, who met an opponent rated
    // 1900, gets no value, because a partly filled column could not rank everyone.
    EXPECT_EQ(without.entries[1].not_computed, NotComputedReason::UnratedParticipants);
    EXPECT_EQ(order_of(without), ids({1, 2, 3, 4}));
    EXPECT_EQ(without.rows[1].values[1], std::nullopt);

    const Standings with = standings_with(1400);
    EXPECT_FALSE(with.entries[1].not_computed.has_value());
    EXPECT_EQ(order_of(with), ids({1, 2, 3, 4}));
    // Participant 2 met 1900, and participant 3 met the unrated 2, who now counts as 1400. The
    // higher average ranks first, which breaks the tie on points.
    EXPECT_EQ(with.rows[1].values[1], pts(1900));
    EXPECT_EQ(with.rows[2].values[1], pts(1400));
    EXPECT_EQ(ranks_of(with), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(Standings, DrawingsOfLotsDecideOnlyTheirOwnGroupAndRound) {
    // BH: 2 and 3 stay tied.
    const Standings tied = computed(one_round_of_four(), 1, "BH");
    EXPECT_EQ(ranks_of(tied), (std::vector<std::uint32_t>{1, 2, 2, 4}));
    EXPECT_EQ(tied.pending, (std::vector<std::vector<PlayerId>>{ids({2, 3})}));

    // The order in the drawing is the decision: 3 goes before 2. The last field names where the
    // draw came from.
    const DrawingOfLots drawn{rd(1), ids({3, 2}), "app:system_random"};
    const Standings decided = computed(one_round_of_four(), 1, "BH", RemainingTies::DrawingOfLots, {drawn});
    EXPECT_EQ(order_of(decided), ids({1, 3, 2, 4}));
    EXPECT_EQ(ranks_of(decided), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // Both members of the drawn pair carry the mark, not only the one who moved up.
    EXPECT_TRUE(decided.rows[1].decided_by_lots && decided.rows[2].decided_by_lots);
    EXPECT_FALSE(decided.rows[1].shared || decided.rows[0].decided_by_lots);
    EXPECT_TRUE(decided.pending.empty());

    // One drawing has the right group but the wrong round, the other the right round but one
    // participant too many.
    const DrawingOfLots other_round{rd(2), ids({3, 2}), std::nullopt};
    const DrawingOfLots other_group{rd(1), ids({3, 2, 4}), std::nullopt};
    // Compares the whole standings, so a drawing that does not match must leave no trace in order,
    // ranks, marks or pending groups.
    EXPECT_EQ(computed(one_round_of_four(), 1, "BH", RemainingTies::DrawingOfLots, {other_round, other_group}), tied);

    // With the rule SHARED the tie stands and nothing waits for lots.
    const Standings shared = computed(one_round_of_four(), 1, "BH", RemainingTies::Shared, {drawn});
    EXPECT_EQ(ranks_of(shared), (std::vector<std::uint32_t>{1, 2, 2, 4}));
    EXPECT_TRUE(shared.pending.empty());
    // The matching drawing was passed in here too. Under the shared rule it is ignored and not
    // just left out of the pending list.
    EXPECT_FALSE(shared.rows[1].decided_by_lots);
}

TEST(Standings, AdjustedScoreCountsTrailingRoundsOffAsDraws) {
    // Player 3 plays round 1 and is absent in round 2.
    FactsBuilder builder;
    // Participant 3 wins round 1 and gets 0 for round 2: the score is 1, and with the last round
    // counted as a draw the adjusted score is 1 + 1/2 = 3/2.
    builder.players(4).game(1, 1, 2, "1-0").game(1, 3, 4, "1-0").game(2, 1, 2, "=").off(2, 3, pts(0), false).pab(2, 4);
    const Standings standings = computed(builder, 2, std::nullopt);
    // Looked up by participant, so the test does not depend on where the row is ranked.
    const StandingsRow& row = *std::ranges::find(standings.rows, id(3), &StandingsRow::participant);
    EXPECT_EQ(row.score, pts(1));
    EXPECT_EQ(row.adjusted_score, pts(3, 2));
}

TEST(Standings, ViewErrorsGiveNoStandings) {
    FactsBuilder builder;
    builder.players(2).game(1, 1, 2, "1-0");
    // Round 2 has no records at all. The error of the view is passed on with its own code.
    auto standings = Standings::compute(builder.facts(), rd(2), std::nullopt, RemainingTies::Shared, {});
    ASSERT_FALSE(standings.ok());
    EXPECT_EQ(standings.error().code(), "APP_INVALID_STANDINGS_FACTS");
}

// ---------------------------------------------------------------------------------------------
// A whole tournament checked by hand: eight players rated 2200 down to 1850 in steps of 50,
// four rounds, every game played.
//
//   round 1: 1-5 1-0, 6-2 0-1, 3-7 =,   8-4 0-1
//   round 2: 2-1 =,   4-3 1-0, 5-8 1-0, 7-6 0-1
//   round 3: 4-1 0-1, 2-5 1-0, 6-3 =,   7-8 =
//   round 4: 1-6 =,   4-2 1-0, 3-8 1-0, 5-7 0-1
//
// Points: 1 and 4: 3; 2: 5/2; 3, 6 and 7: 2; 5: 1; 8: 1/2.
//
// Player 1 met 5 (1), 2 (5/2), 4 (3), 6 (2): BH 17/2; cut the lowest: 15/2.
//   SB = 1·1 + 5/2·1/2 + 3·1 + 2·1/2 = 25/4. WIN 2. ARO (2000 + 2150 + 2050 + 1950) / 4 =
//   2037.5, rounded up to 2038.
// Player 4 met 8 (1/2), 3 (2), 1 (3), 2 (5/2): BH 8; cut the lowest: 15/2.
//   SB = 1/2 + 2 + 0 + 5/2 = 5. WIN 3. ARO (1850 + 2100 + 2200 + 2150) / 4 = 2075.
//   So 1 and 4 tie on BH/C1 and BH puts 1 first.
// Player 6 met 2 (5/2), 7 (2), 3 (2), 1 (3): BH 19/2; cut one of the 2s: 15/2.
//   SB = 0 + 2 + 2·1/2 + 3·1/2 = 9/2. WIN 1. ARO (2150 + 1900 + 2100 + 2200) / 4 = 2087.5: 2088.
// Player 3 met 7 (2), 4 (3), 6 (2), 8 (1/2): BH/C1 7. Player 7 met 3, 6, 8, 5: BH/C1 5.
//   So BH/C1 orders the group of 2 points 6, 3, 7.
// By direct encounter instead: 1 beat 4; among 6, 3 and 7, 6 beat 7 and drew 3, 3 drew 7:
//   3/2, 1, 1/2.
tournament::Tournament eight_players() {
    std::vector<std::optional<std::uint32_t>> ratings;
    // Index 0 is participant 1, so the ratings run from 2200 for participant 1 to 2200 - 50 * 7 =
    // 1850 for participant 8.
    for (std::uint32_t player = 0; player < 8; ++player) ratings.push_back(2200 - 50 * player);
    const std::vector<RoundPlan> rounds = {
        {{{1, 5, "1-0"}, {6, 2, "0-1"}, {3, 7, "="}, {8, 4, "0-1"}}},
        {{{2, 1, "="}, {4, 3, "1-0"}, {5, 8, "1-0"}, {7, 6, "0-1"}}},
        {{{4, 1, "0-1"}, {2, 5, "1-0"}, {6, 3, "="}, {7, 8, "="}}},
        {{{1, 6, "="}, {4, 2, "1-0"}, {3, 8, "1-0"}, {5, 7, "0-1"}}},
    };
    return testing::tournament_with(ratings, rounds, 4);
}

TEST(StandingsOfTournament, EightPlayersCheckedByHand) {
    // DE stands in the middle of the list to show that it takes a column without filling it.
    const Tournament tournament = with_sequence(eight_players(), "BH/C1,BH,SB,DE,WIN,ARO");
    auto after = standings(tournament, rd(4));
    ASSERT_TRUE(after.ok()) << after.error().message();
    const Standings& table = after.value();
    EXPECT_EQ(criteria_of(table), (std::vector<std::string>{"PTS", "BH/C1", "BH", "SB", "DE", "WIN", "ARO"}));
    // Points split the field into 1 and 4, then 2 alone, then 6, 3 and 7, then 5, then 8. BH/C1
    // leaves 1 and 4 level at 15/2 and BH puts 1 first with 17/2 against 8. In the group of 2
    // points BH/C1 decides at once with 15/2, 7 and 5.
    EXPECT_EQ(order_of(table), ids({1, 4, 2, 6, 3, 7, 5, 8}));
    EXPECT_EQ(ranks_of(table), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(table.pending.empty());
    EXPECT_EQ(table.round, rd(4));

    using Values = std::vector<std::optional<Points>>;
    // The columns follow the criteria above: PTS, BH/C1, BH, SB, DE, WIN, ARO. DE stays empty
    // because it orders the members of a tied group among themselves and gives no number that
    // holds outside it.
    EXPECT_EQ(table.rows[0].values, (Values{pts(3), pts(15, 2), pts(17, 2), pts(25, 4), {}, pts(2), pts(2038)}));
    EXPECT_EQ(table.rows[1].values, (Values{pts(3), pts(15, 2), pts(8), pts(5), {}, pts(3), pts(2075)}));
    EXPECT_EQ(table.rows[3].values, (Values{pts(2), pts(15, 2), pts(19, 2), pts(9, 2), {}, pts(1), pts(2088)}));
    // Row 4 is participant 3 and row 5 is participant 7: rows are indexed from 0 by place, not by
    // participant.
    EXPECT_EQ(table.rows[4].values[1], pts(7));
    EXPECT_EQ(table.rows[5].values[1], pts(5));
    EXPECT_EQ(table.rows[7].score, pts(1, 2));
    // Equal to the score, since every game was played and no trailing round off has to be counted
    // as a draw.
    EXPECT_EQ(table.rows[7].adjusted_score, pts(1, 2));

    // The same order reached another way: with DE alone, the results within each tied group must
    // separate 1 from 4 and sort 6, 3 and 7.
    auto by_encounter = standings(with_sequence(eight_players(), "DE"), rd(4));
    ASSERT_TRUE(by_encounter.ok());
    EXPECT_EQ(order_of(by_encounter.value()), ids({1, 4, 2, 6, 3, 7, 5, 8}));
}

// ---------------------------------------------------------------------------------------------
// Standings of a tournament after a round, and the drawings of lots.

// Two rounds of four: round 1: 1-2 1-0, 3-4 1-0; round 2: 1-3 draw, 2-4 draw.
// After round 1 with BH alone, 1 and 3 (and 2 and 4) are tied on everything.
Tournament two_rounds_of_four(std::string_view text) {
    // Ratings fall with the participant number. They do not affect BH, so the ties after round 1
    // remain.
    return with_sequence(testing::tournament_with({2000, 1900, 1800, 1700},
                                                  {{{{1, 2, "1-0"}, {3, 4, "1-0"}}}, {{{1, 3, "="}, {2, 4, "="}}}}, 5),
                         text);
}

TEST(StandingsOfTournament, ReadsOnlyTheRoundsUpToTheOneAskedWithTheSettingsInForce) {
    Tournament tournament = two_rounds_of_four("BH");
    const Standings after_one = standings(tournament, rd(1)).value();
    EXPECT_EQ(after_one.rows[0].score, pts(1));
    // Winners 1 and 3 both met an opponent with 0, losers 2 and 4 both met one with 1, so BH
    // separates neither pair. The groups are listed from the top of the standings down.
    EXPECT_EQ(after_one.pending, (std::vector<std::vector<PlayerId>>{ids({1, 3}), ids({2, 4})}));

    // A correction made after round 2 also orders the standings after round 1.
    ASSERT_TRUE(tournament.correct_tie_breaks(sequence("TPN/R"), RemainingTies::DrawingOfLots).ok());
    const Standings corrected = standings(tournament, rd(1)).value();
    EXPECT_EQ(order_of(corrected), ids({3, 1, 4, 2}));
    EXPECT_TRUE(corrected.pending.empty());

    EXPECT_EQ(standings(tournament, rd(3)).error().message(), "APP_ROUND_NOT_PAIRED: round 3 has not been paired yet");
}

TEST(DrawingOfLots, ShufflesFromTheEndWithOnePickPerPosition) {
    Tournament tournament = two_rounds_of_four("BH");
    // Answers with the listed picks in turn and keeps the bounds it was asked for, which makes the
    // shuffle predictable.
    FixedSource source({0});
    // The group may be named in any order. The shuffle starts from the order of the standings,
    // here 1 then 3, so pick 0 moves 1 to the end and gives 3, 1.
    auto drawn = draw_lots(tournament, rd(1), ids({3, 1}), source);
    ASSERT_TRUE(drawn.ok()) << drawn.error().message();
    // A group of two needs one question only, with two possible answers. The position left over
    // has no choice.
    EXPECT_EQ(source.bounds, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(drawn.value(), (DrawingOfLots{rd(1), ids({3, 1}), "app:system_random"}));
    // Drawing also stores the result in the tournament, and the ranking below picks it up from
    // there.
    EXPECT_EQ(tournament.standings_settings().drawings_of_lots, std::vector<DrawingOfLots>{drawn.value()});

    const Standings after = standings(tournament, rd(1)).value();
    EXPECT_EQ(order_of(after), ids({3, 1, 2, 4}));
    // Only the drawn pair gets ranks of its own. The losers still share rank 3.
    EXPECT_EQ(ranks_of(after), (std::vector<std::uint32_t>{1, 2, 3, 3}));
    EXPECT_TRUE(after.rows[0].decided_by_lots);
    EXPECT_EQ(after.pending, (std::vector<std::vector<PlayerId>>{ids({2, 4})}));

    // Picking the last position leaves the order as the standings give it.
    FixedSource keep({1});
    // Also shows that naming the group as 4, 2 does not matter: with position 1 picked, the result
    // is the standings' own order 2, 4.
    EXPECT_EQ(draw_lots(tournament, rd(1), ids({4, 2}), keep).value().order, ids({2, 4}));
}

TEST(DrawingOfLots, GroupOfThreeAsksForThreeThenTwo) {
    // Round 1: 1, 3 and 5 beat 2, 4 and 6: BH leaves both trios tied.
    Tournament tournament = with_sequence(
        testing::tournament_with({2000, 1900, 1800, 1700, 1600, 1500},
                                 {{{{1, 2, "1-0"}, {3, 4, "1-0"}, {5, 6, "1-0"}}}}, 5),
        "BH");
    // One answer for each question: position 0 out of three, then position 1 out of two.
    FixedSource source({0, 1});
    auto drawn = draw_lots(tournament, rd(1), ids({5, 1, 3}), source);
    ASSERT_TRUE(drawn.ok()) << drawn.error().message();
    EXPECT_EQ(source.bounds, (std::vector<std::uint64_t>{3, 2}));
    // [1, 3, 5]: position 2 takes position 0 ([5, 3, 1]); position 1 keeps its own.
    EXPECT_EQ(drawn.value().order, ids({5, 3, 1}));
    // The trio of 2, 4 and 6 was not drawn and keeps sharing rank 4.
    EXPECT_EQ(ranks_of(standings(tournament, rd(1)).value()), (std::vector<std::uint32_t>{1, 2, 3, 4, 4, 4}));
}

TEST(DrawingOfLots, ASourceAnsweringOutsideItsBoundRecordsNothing) {
    Tournament tournament = two_rounds_of_four("BH");
    // A full copy, so that any change to the tournament would be noticed, not just a stored
    // drawing.
    const Tournament before = tournament;
    // With two participants the allowed picks are 0 and 1, so 2 is the first value out of range.
    FixedSource broken({2});
    auto drawn = draw_lots(tournament, rd(1), ids({1, 3}), broken);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().message(), "APP_INVALID_DRAW: the random source picked outcome 2 of 2 (numbered from 0)");
    // The pick has to be checked before anything is stored, or a failed draw would leave a
    // decision behind.
    EXPECT_EQ(tournament, before);
}

TEST(DrawingOfLots, RecordedDrawingMustNameExactlyAPendingGroup) {
    Tournament tournament = two_rounds_of_four("BH");
    const Tournament before = tournament;
    // The groups waiting are 1, 3 and 2, 4. The tries leave out a member, add one of the other
    // pair, repeat a member, mix the pairs, and name 1 and 3 with one repeated. The last has the
    // right members but the wrong length, so comparing them as sets would not be enough.
    for (const std::vector<PlayerId>& refused :
         {ids({1}), ids({1, 3, 2}), ids({1, 1}), ids({1, 2}), ids({3, 3, 1})}) {
        auto recorded = record_drawing_of_lots(tournament, rd(1), refused);
        ASSERT_FALSE(recorded.ok());
        EXPECT_EQ(recorded.error().message(),
                  "APP_NO_PENDING_DRAWING_OF_LOTS: these participants are not a tied group waiting for a drawing "
                  "of lots after round 1");
    }
    EXPECT_EQ(tournament, before);

    // Unlike draw_lots, the order given here is the result itself: 3 was drawn first.
    auto recorded = record_drawing_of_lots(tournament, rd(1), ids({3, 1}));
    ASSERT_TRUE(recorded.ok());
    // A drawing recorded by hand has no source, while draw_lots stores the name of its random
    // source.
    EXPECT_EQ(recorded.value(), (DrawingOfLots{rd(1), ids({3, 1}), std::nullopt}));
    EXPECT_EQ(order_of(standings(tournament, rd(1)).value()), ids({3, 1, 2, 4}));
    // Decided groups wait no more.
    EXPECT_EQ(record_drawing_of_lots(tournament, rd(1), ids({1, 3})).error().code(), "APP_NO_PENDING_DRAWING_OF_LOTS");
    // Nothing waits without a sequence: ties are shared.
    Tournament plain = testing::tournament_with({2000, 1900}, {{{{1, 2, "="}}}}, 5);
    EXPECT_EQ(pending_group(plain, rd(1), ids({1, 2})).error().code(), "APP_NO_PENDING_DRAWING_OF_LOTS");
    // The round is checked before the group, so an unpaired round gives its own error and not the
    // one about a missing group.
    EXPECT_EQ(pending_group(tournament, rd(3), ids({1, 2})).error().code(), "APP_ROUND_NOT_PAIRED");
}

// ---------------------------------------------------------------------------------------------
// Exact values far beyond what a points value holds on the way.

// Every kind of the tie-break table, with the variants that count differently (PTS once).
constexpr std::string_view kEveryKind =
    "DE,WIN,WON,BPG,BWG,PS,PS/C1,REP,STD,TPN,TPN/R,BH,BH/C1,BH/M1,BH/P,AOB,AOB/F,FB,FB/C1,SB,SB/C1,SB/P,KS,KS/L+1,"
    "ARO,ARO/C1,TPR,PTP,APRO,APPO,RTNG,RTNG/R";

// Win 2^37, draw 2^36: round 1, 1 beats 2 and 3 has the pairing-allocated bye (worth a win).
FactsBuilder large_win_round() {
    // The shift is done on a 64-bit value because 1 << 37 does not fit in a 32-bit int.
    FactsBuilder builder({pts(std::int64_t{1} << 37), pts(std::int64_t{1} << 36), pts(0)});
    builder.players(3).game(1, 1, 2, "1-0").pab(1, 3);
    return builder;
}

TEST(StandingsRange, TieBreaksCountExactlyBeyondThePointsOfARound) {
    // Buchholz: 1 met 2 (0), 2 met 1 (2^37), 3 counts the bye as the lesser of its score and one
    // draw (2^36). Nothing it sums is near 2^63, though the Sonneborn-Berger weight of the bye is.
    const Standings standings = computed(large_win_round(), 1, "BH");
    ASSERT_EQ(standings.rows.size(), 3u);
    // Keyed by participant, so the comparison does not depend on the ranking.
    std::map<std::uint64_t, Points> buchholz;
    // Column 0 is the added PTS, so BH is column 1. It is read without a check, as BH must have a
    // value here.
    for (const StandingsRow& row : standings.rows) buchholz.emplace(row.participant.value(), *row.values[1]);
    EXPECT_EQ(buchholz, (std::map<std::uint64_t, Points>{
                            {1, pts(0)}, {2, pts(std::int64_t{1} << 37)}, {3, pts(std::int64_t{1} << 36)}}));
}

TEST(StandingsRange, AValueTheStandingsCannotHoldNamesItsTieBreakAndRound) {
    // Sonneborn-Berger of 3: the bye's 2^36 weighted by its 2^37 points, 2^73.
    auto refused = Standings::compute(large_win_round().facts(), rd(1), sequence("BH,SB/P"),
                                      RemainingTies::DrawingOfLots, {});
    // BH alone fits, as the test above shows, so the refusal comes from the second criterion. One
    // value that does not fit refuses the whole standings instead of being rounded or left out.
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(),
              "APP_STANDINGS_OUT_OF_RANGE: the tie-break SB/P after round 1 has a value beyond what the standings "
              "hold exactly");
    // The tie-break and the round are also given as separate arguments, so callers need not take
    // the message apart.
    EXPECT_EQ(refused.error().arguments(),
              (std::vector<Argument>{Argument::text("tiebreak", "SB/P"), Argument::integer("round", 1)}));
}

// A tournament at the largest scoring the set-up accepts for its rounds: every tie-break of the
// table is held after every round. Win, draw and loss close together make every score near its
// largest, and the bye of the fifth player a win.
TEST(StandingsRange, EveryKindHoldsAfterEveryRoundAtTheAcceptedBound) {
    constexpr std::uint32_t kRounds = 4;
    // The largest win the set-up allows for four rounds, asked for by function so that the test
    // follows if that limit changes.
    const std::int64_t win = static_cast<std::int64_t>(tournament::points_per_round_limit(kRounds));
    // Steps of one keep win > draw > loss, which the facts require, and leave even the loser with
    // nearly the full points.
    FactsBuilder builder({pts(win), pts(win - 1), pts(win - 2)});
    // Everyone is rated, from 2010 to 2050, so the rating kinds are computed and their range is
    // tested as well.
    for (std::uint64_t player = 1; player <= 5; ++player) builder.player(player, 2000 + 10 * player);
    // With five participants one sits out each round. The byes go to 5, 4, 2 and 3 in turn, so
    // everyone has a record in every round and participant 1 plays all four.
    builder.game(1, 1, 2, "1-0").game(1, 3, 4, "=").pab(1, 5);
    builder.game(2, 5, 1, "0-1").game(2, 2, 3, "1-0").pab(2, 4);
    builder.game(3, 1, 3, "1-0").game(3, 4, 5, "=").pab(3, 2);
    builder.game(4, 4, 1, "0-1").game(4, 5, 2, "=").pab(4, 3);
    // Each round is ranked separately, since a value that fits after round 4 says nothing about
    // the earlier tables.
    for (std::uint32_t round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        const Standings standings = computed(builder, round, kEveryKind);
        ASSERT_EQ(standings.rows.size(), 5u);
        // Each column must hold a value for each participant, with DE as the one exception,
        // because it gives no number. A kind that was quietly not computed would fail here.
        for (const StandingsRow& row : standings.rows)
            for (std::size_t column = 0; column < standings.entries.size(); ++column)
                EXPECT_EQ(row.values[column].has_value(), standings.entries[column].descriptor.display() != "DE")
                    << standings.entries[column].descriptor.display();
    }
    // Player 1 won every round: 4 wins.
    EXPECT_EQ(computed(builder, kRounds, kEveryKind).rows[0].score, pts(4 * win));
}

}  // namespace
}  // namespace quorvane_application::standings::ranking

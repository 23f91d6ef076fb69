#include "quorvane_application/standings/tiebreaks.hpp"

#include <gtest/gtest.h>

#include "quorvane_application/standings/opponents.hpp"
#include "quorvane_application/standings/ratings.hpp"
#include "quorvane_application/standings/standings_support.hpp"

namespace quorvane_application::standings::tiebreaks {
namespace {

using descriptor::RankOrderDescriptor;
using testing::FactsBuilder;
using testing::id;
using testing::pts;
using types::Points;

/// The column of a descriptor text, as a list of values for participants 1, 2, ...; an empty
/// list when the column is none.
std::vector<Points> values(const View& view, std::string_view text) {
    const RankOrderDescriptor descriptor = RankOrderDescriptor::parse(text).value();
    auto computed = column(view, descriptor.kind()->kind, descriptor.kind()->variants);
    if (!computed.ok()) ADD_FAILURE() << text << ": " << computed.error().message();
    std::vector<Points> list;
    if (computed.ok() && computed.value())
        for (const auto& [player, value] : *computed.value()) list.push_back(value);
    return list;
}

struct ColumnCase {
    const char* name;
    const char* descriptor;
    std::vector<Points> expected;  // participants 1, 2, 3, ...
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.descriptor; }

// ---------------------------------------------------------------------------------------------
// Kinds read from the participant's own rounds. Five rounds, win 1, draw 1/2, loss 0:
//
//   round 1: 1-2 1-0,  3-4 won by 3 by forfeit
//   round 2: 1-3 draw, 2 pairing-allocated bye, 4 absent (0)
//   round 3: 1 half-point bye, 3 full-point bye, 2-4 draw
//   round 4: 1-4 0-1,  2-3 draw
//   round 5: 3-1 1-0,  4-2 1-0
//
// by round    1    2    3    4    5   total   running totals
//   player 1  1   1/2  1/2   0    0     2      1, 3/2, 2, 2, 2
//   player 2  0    1   1/2  1/2   0     2      0, 1, 3/2, 2, 2
//   player 3  1   1/2   1   1/2   1     4      1, 3/2, 5/2, 3, 4
//   player 4  0    0   1/2   1    1   5/2      0, 0, 1/2, 3/2, 5/2
View own_rounds_view() {
    FactsBuilder builder;
    builder.players(4)
        .game(1, 1, 2, "1-0")
        .game(1, 3, 4, "+-")
        .game(2, 1, 3, "=")
        .pab(2, 2)
        .off(2, 4, pts(0), false)
        .off(3, 1, pts(1, 2))
        .off(3, 3, pts(1))
        .game(3, 2, 4, "=")
        .game(4, 1, 4, "0-1")
        .game(4, 2, 3, "=")
        .game(5, 3, 1, "1-0")
        .game(5, 4, 2, "1-0");
    return builder.view(5);
}

class OwnRoundColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(OwnRoundColumns, MatchTheHandCount) {
    EXPECT_EQ(values(own_rounds_view(), GetParam().descriptor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OwnRoundColumns,
    ::testing::Values(
        ColumnCase{"Points", "PTS", {pts(2), pts(2), pts(4), pts(5, 2)}},
        // Every round worth a win: a forfeit win and both kinds of full-point bye count.
        ColumnCase{"Wins", "WIN", {pts(1), pts(1), pts(3), pts(2)}},
        // Only games won over the board.
        ColumnCase{"WonGames", "WON", {pts(1), pts(0), pts(1), pts(2)}},
        ColumnCase{"BlackGames", "BPG", {pts(1), pts(2), pts(2), pts(2)}},
        ColumnCase{"BlackWins", "BWG", {pts(0), pts(0), pts(0), pts(1)}},
        // Sums of the running totals: all five rounds, from round 3 on, and none left.
        ColumnCase{"Progressive", "PS", {pts(17, 2), pts(13, 2), pts(12), pts(9, 2)}},
        ColumnCase{"ProgressiveCutTwo", "PS/C2", {pts(6), pts(11, 2), pts(19, 2), pts(9, 2)}},
        ColumnCase{"ProgressiveCutAll", "PS/C5", {pts(0), pts(0), pts(0), pts(0)}},
        // A half-point bye and an absence are rounds not played by choice, a forfeit loss too;
        // the pairing-allocated bye and a full-point bye are not.
        ColumnCase{"RoundsPlayed", "REP", {pts(4), pts(5), pts(5), pts(3)}},
        // Against the draw for rounds without a played game: a forfeit win and a full-point
        // bye score 1, a half-point bye 1/2.
        ColumnCase{"StandardPoints", "STD", {pts(2), pts(2), pts(4), pts(5, 2)}},
        ColumnCase{"PairingNumber", "TPN", {pts(1), pts(2), pts(3), pts(4)}},
        // Koya: opponents with at least half the points of five wins (5/2), or with L+1 at
        // least 3; a forfeit counts with its points.
        ColumnCase{"Koya", "KS", {pts(1, 2), pts(1), pts(1), pts(0)}},
        ColumnCase{"KoyaRaisedLimit", "KS/L+1", {pts(1, 2), pts(1, 2), pts(0), pts(0)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under 3-1-0: round 1: 1-2 1-0, 3 the pairing-allocated bye (3); round 2: 2-3 draw, 1 a
// requested bye worth a draw (1).
TEST(OwnRoundColumns, StandardPointsAndWinsFollowTheScoring) {
    FactsBuilder builder({pts(3), pts(1), pts(0)});
    builder.players(3).game(1, 1, 2, "1-0").pab(1, 3).game(2, 2, 3, "=").off(2, 1, pts(1));
    const View view = builder.view(2);
    // 1: won (1), bye worth a draw (1/2); 2: lost, drew; 3: bye worth 3 > 1 (1), drew.
    EXPECT_EQ(values(view, "STD"), (std::vector<Points>{pts(3, 2), pts(1, 2), pts(3, 2)}));
    EXPECT_EQ(values(view, "WIN"), (std::vector<Points>{pts(1), pts(0), pts(1)}));
}

TEST(OwnRoundColumns, DirectEncounterIsNoColumn) {
    const View view = own_rounds_view();
    EXPECT_FALSE(column(view, TieBreakKind::DE, {}).value().has_value());
}

// ---------------------------------------------------------------------------------------------
// The opponent-based kinds. Three rounds:
//
//   round 1: 1-2 1-0,  3-4 1-0
//   round 2: 1 half-point bye, 2-3 1-0, 4 pairing-allocated bye
//   round 3: 1-3 draw, 2-4 0-1
//
// scores: 1: 2, 2: 1, 3: 3/2, 4: 2 (no trailing rounds off, so adjusted = plain).
// Player 1's elements: round 1 opponent 2 (1), round 2 the bye counts min(2, three draws 3/2)
// = 3/2 and is voluntary, round 3 opponent 3 (3/2); weighted 1, 3/4, 3/4.
// Player 4's elements: opponent 3 (3/2), the pairing-allocated bye min(2, 3/2) = 3/2 (not
// voluntary), opponent 2 (1).
View opponents_view() {
    FactsBuilder builder;
    builder.players(4)
        .game(1, 1, 2, "1-0")
        .game(1, 3, 4, "1-0")
        .off(2, 1, pts(1, 2))
        .game(2, 2, 3, "1-0")
        .pab(2, 4)
        .game(3, 1, 3, "=")
        .game(3, 2, 4, "0-1");
    return builder.view(3);
}

class OpponentColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(OpponentColumns, MatchTheHandCount) {
    EXPECT_EQ(values(opponents_view(), GetParam().descriptor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpponentColumns,
    ::testing::Values(
        // 2: 2 + 3/2 + 2; 3: 2 + 1 + 2 (the requested bye's owner 1 counts 2, and 4 counts 2).
        ColumnCase{"Buchholz", "BH", {pts(4), pts(11, 2), pts(5), pts(4)}},
        // The cut takes player 1's voluntary bye (3/2) before the lower game against 2 (1).
        ColumnCase{"BuchholzCutOne", "BH/C1", {pts(5, 2), pts(4), pts(4), pts(3)}},
        // Median: the lowest (the bye for player 1), then the highest (the latest on a tie).
        ColumnCase{"BuchholzMedian", "BH/M1", {pts(1), pts(2), pts(2), pts(3, 2)}},
        // 1: 1·1 + 3/2·1/2 + 3/2·1/2; 2: 2·0 + 3/2·1 + 2·0; 3: 2·1 + 1·0 + 2·1/2;
        // 4: 3/2·0 + 3/2·1 + 1·1.
        ColumnCase{"SonnebornBerger", "SB", {pts(5, 2), pts(3, 2), pts(3), pts(5, 2)}},
        // Player 1: the least value is the game against 2 (weighted 1); the voluntary bye weighs
        // 3/4, less than that, so the game goes. The others lose their least valued element.
        ColumnCase{"SonnebornBergerCutOne", "SB/C1", {pts(3, 2), pts(0), pts(3), pts(3, 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two rounds; player 5 is absent in both, so it has no played game and its two trailing
// absences count as draws for others:
//   round 1: 1-2 1-0, 3-4 draw       round 2: 1-3 won by 1 by forfeit, 2-4 0-1
TEST(OpponentColumns, ForeBuchholzAndAverageOfOpponentsBuchholz) {
    FactsBuilder builder;
    builder.players(5)
        .game(1, 1, 2, "1-0")
        .game(1, 3, 4, "=")
        .off(1, 5, pts(0), false)
        .game(2, 1, 3, "+-")
        .off(2, 5, pts(0), false)
        .game(2, 2, 4, "0-1");
    const View view = builder.view(2);
    EXPECT_EQ(opponents::adjusted_score(view, id(5)).value(), pts(1));
    EXPECT_EQ(opponents::adjusted_score(view, id(1)).value(), pts(2));

    // Buchholz of 1: opponent 2 (0) and the forfeit, counted as min(3's 1/2, own 2) = 1/2.
    // Fore Buchholz reads round 2 as a played draw for everyone paired, the forfeit included:
    // 1 has 3/2, 2 has 1/2, 3 has 1, 4 has 1; 1's opponents then have 1/2 + 1.
    EXPECT_EQ(values(view, "BH")[0], pts(1, 2));
    EXPECT_EQ(values(view, "FB")[0], pts(3, 2));
    EXPECT_EQ(opponents::fore(view).entry(id(1), 2).entry_class, facts::EntryClass::Played);
    EXPECT_EQ(opponents::fore(view).entry(id(5), 2).entry_class, facts::EntryClass::OffRoundUpToDraw);

    // AOB of 1: only the game played (against 2) counts: 2's Buchholz is 2's opponents 1 (2)
    // and 4 (3/2). Player 5 has no played game: 0.
    const std::vector<Points> aob = values(view, "AOB");
    EXPECT_EQ(aob[0], pts(7, 2));
    EXPECT_EQ(aob[4], pts(0));
}

TEST(OpponentColumns, CutsCountSaturate) {
    EXPECT_EQ(opponents::cut_counts({.c = 2, .m = 1}), std::pair(3u, 1u));
    EXPECT_EQ(opponents::cut_counts({.c = 4294967295u, .m = 7}), std::pair(4294967295u, 7u));
    // Cutting more rounds than there are leaves nothing.
    EXPECT_EQ(values(opponents_view(), "BH/C4294967295"), (std::vector<Points>(4, pts(0))));
}

// ---------------------------------------------------------------------------------------------
// Rating arithmetic.

TEST(Ratings, AverageRatingCutsAndRoundsHalfUp) {
    EXPECT_EQ(ratings::average_rating({1800, 1500, 1700, 1600}, 1, 0), 1700);
    EXPECT_EQ(ratings::average_rating({1500, 1600}, 0, 0), 1550);
    EXPECT_EQ(ratings::average_rating({1500, 1601}, 0, 0), 1551);
    EXPECT_EQ(ratings::average_rating({1500, 1600, 1700}, 1, 1), 1600);
    EXPECT_EQ(ratings::average_rating({1500, 1600}, 1, 1), 0);
    EXPECT_EQ(ratings::average_rating({}, 0, 0), 0);
    // Negative sums round half up too: -3/2 is -1, -5/2 is -2.
    EXPECT_EQ(ratings::average_rating({-1, -2}, 0, 0), -1);
    EXPECT_EQ(ratings::average_rating({-2, -3}, 0, 0), -2);
}

TEST(Ratings, FideTables) {
    struct Difference {
        std::uint32_t percentage;
        std::int64_t difference;
    };
    for (const Difference& d : {Difference{0, -800}, {1, -677}, {2, -589}, {10, -366}, {25, -193}, {50, 0},
                                Difference{72, 166}, {75, 193}, {90, 366}, {99, 677}, {100, 800}})
        EXPECT_EQ(ratings::rating_difference(d.percentage), d.difference) << d.percentage;
    struct Probability {
        std::uint64_t difference;
        std::uint32_t percent;
    };
    for (const Probability& p : {Probability{0, 50}, {3, 50}, {4, 51}, {10, 51}, {11, 52}, {559, 97}, {560, 98},
                                 Probability{619, 98}, {620, 99}, {735, 99}, {736, 100}, {100000, 100}})
        EXPECT_EQ(ratings::scoring_probability(p.difference), p.percent) << p.difference;
}

TEST(Ratings, PerformanceAndPerfectPerformance) {
    // 6.5 of 9 against an average of 2000: 72.2 percent, rounded to 72: 2000 + 166.
    ratings::Games nine;
    nine.ratings = {1800, 1900, 2000, 2000, 2000, 2000, 2000, 2100, 2200};
    nine.standard_score = 13;
    EXPECT_EQ(ratings::performance_rating(nine), 2166);
    EXPECT_EQ(ratings::performance_rating({}), 0);

    ratings::Games lost_all;
    lost_all.ratings = {1800, 1900, 2000};
    EXPECT_EQ(ratings::perfect_performance(lost_all), 1000);
    EXPECT_EQ(ratings::perfect_performance({}), 0);
    // A draw against 2000: the lowest rating that still expects 50 percent is 3 below it.
    ratings::Games one_draw;
    one_draw.ratings = {2000};
    one_draw.standard_score = 1;
    EXPECT_EQ(ratings::perfect_performance(one_draw), 1997);
    // All won against 2000: expected 100 percent needs a difference above 735.
    ratings::Games one_win;
    one_win.ratings = {2000};
    one_win.standard_score = 2;
    EXPECT_EQ(ratings::perfect_performance(one_win), 2736);
}

// Players 1 (1800), 2 (unrated), 3 (2000), 4 (1600): round 1: 1-2 1-0, 3-4 draw.
TEST(Ratings, RatingColumnsNeedEveryRatingOrTheUnratedRating) {
    auto view_with = [](std::optional<std::uint32_t> unrated) {
        FactsBuilder builder(testing::standard_scoring(), unrated);
        builder.player(1, 1800).player(2).player(3, 2000).player(4, 1600).game(1, 1, 2, "1-0").game(1, 3, 4, "=");
        return builder.view(1);
    };
    const View without = view_with(std::nullopt);
    for (const char* kind : {"ARO", "TPR", "PTP", "APRO", "APPO", "RTNG", "RTNG/R"})
        EXPECT_TRUE(values(without, kind).empty()) << kind;

    const View with = view_with(1400);
    EXPECT_EQ(values(with, "ARO"), (std::vector<Points>{pts(1400), pts(1800), pts(1600), pts(2000)}));
    EXPECT_EQ(values(with, "RTNG"), (std::vector<Points>{pts(1800), pts(1400), pts(2000), pts(1600)}));
    // TPR: 1 won against 1400 (100 percent): 1400 + 800; 2 lost against 1800: 1800 - 800;
    // 3 and 4 drew: the opponent's rating.
    EXPECT_EQ(values(with, "TPR"), (std::vector<Points>{pts(2200), pts(1000), pts(1600), pts(2000)}));
    // APRO: the single opponent's performance.
    EXPECT_EQ(values(with, "APRO"), (std::vector<Points>{pts(1000), pts(2200), pts(2000), pts(1600)}));
}

// ---------------------------------------------------------------------------------------------
// Direct encounter.

using Groups = std::vector<std::vector<PlayerId>>;

Groups encounter(const View& view, std::vector<std::uint64_t> members, bool forfeits_count = false) {
    std::vector<PlayerId> group;
    for (std::uint64_t member : members) group.push_back(id(member));
    return direct_encounter(view, group, forfeits_count).value();
}

TEST(DirectEncounter, AllMetRanksByPointsAgainstEachOther) {
    // 1 beat 2, drew 3; 2 beat 3: 3/2, 1, 1/2.
    FactsBuilder builder;
    builder.players(3).game(1, 1, 2, "1-0").pab(1, 3).game(2, 1, 3, "=").pab(2, 2).game(3, 2, 3, "1-0").pab(3, 1);
    const View view = builder.view(3);
    const Groups ranked{{id(1)}, {id(2)}, {id(3)}};
    EXPECT_EQ(encounter(view, {1, 2, 3}), ranked);
    EXPECT_EQ(encounter(view, {3, 2, 1}), ranked);
    EXPECT_EQ(encounter(view, {2}), (Groups{{id(2)}}));
    // Only games inside the group count: 2 and 3 alone.
    EXPECT_EQ(encounter(view, {3, 2}), (Groups{{id(2)}, {id(3)}}));
}

TEST(DirectEncounter, MissingGamesSingleOutOnlyTheCertainLeader) {
    // Round 1: 1 beat 2; 3 had the bye. Nobody has met 3: 1's worst (1) does not beat 2's best
    // (0 + one more win = 1), so all three stay tied; 2 and 3 never met at all.
    FactsBuilder one;
    one.players(3).game(1, 1, 2, "1-0").pab(1, 3);
    EXPECT_EQ(encounter(one.view(1), {1, 2, 3}), (Groups{{id(1), id(2), id(3)}}));
    EXPECT_EQ(encounter(one.view(1), {2, 3}), (Groups{{id(2), id(3)}}));

    // Round 2: 2 beat 3 instead. 1's worst (1) only equals 2's best (1, all met): still tied.
    FactsBuilder level;
    level.players(3).game(1, 1, 2, "1-0").pab(1, 3).game(2, 2, 3, "1-0").pab(2, 1);
    EXPECT_EQ(encounter(level.view(2), {1, 2, 3}), (Groups{{id(1), id(2), id(3)}}));

    // Round 2: 1 also beat 3. 1 has met everybody (2 points); 2 and 3 can reach 1 at most.
    FactsBuilder two;
    two.players(3).game(1, 1, 2, "1-0").pab(1, 3).game(2, 3, 1, "0-1").pab(2, 2);
    EXPECT_EQ(encounter(two.view(2), {2, 3, 1}), (Groups{{id(1)}, {id(2), id(3)}}));
}

TEST(DirectEncounter, LeadersAreSingledOutInTurnThenTheRestResolvedAlone) {
    // Everybody met except 3 and 4: 1 won all three games, 2 won against 3 and 4. 1 (3) is
    // ahead of everybody's best (2 at most); then 2 (2) is ahead of 3's and 4's best (0 plus the
    // missing game won = 1); 3 and 4 never met and stay tied, whatever order the group is in.
    FactsBuilder builder;
    builder.players(4)
        .game(1, 1, 2, "1-0")
        .pab(1, 3)
        .off(1, 4, pts(0), false)
        .game(2, 1, 3, "1-0")
        .game(2, 2, 4, "1-0")
        .game(3, 4, 1, "0-1")
        .game(3, 3, 2, "0-1");
    const Groups expected{{id(1)}, {id(2)}, {id(3), id(4)}};
    EXPECT_EQ(encounter(builder.view(3), {1, 2, 3, 4}), expected);
    EXPECT_EQ(encounter(builder.view(3), {3, 4, 2, 1}), expected);
}

TEST(DirectEncounter, ForfeitsCountOnlyWithTheFlag) {
    FactsBuilder builder;
    builder.players(2).game(1, 2, 1, "+-");
    const View view = builder.view(1);
    EXPECT_EQ(encounter(view, {1, 2}), (Groups{{id(1), id(2)}}));
    EXPECT_EQ(encounter(view, {1, 2}, true), (Groups{{id(2)}, {id(1)}}));
}

}  // namespace
}  // namespace quorvane_application::standings::tiebreaks

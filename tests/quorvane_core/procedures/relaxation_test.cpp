/*
 * Checks how single departures are normalised, ordered and measured, and how RoundRelaxation::make
 * accepts or refuses a set of them. The builders repeat, bye and conflict each produce one kind of
 * departure; Departures::measure sums departures into five counts, and make holds them against the
 * least measure it is handed and the profile's permissions and maxima. profile_breaches applies a
 * profile to bare counts, without the departures.
 */
#include "quorvane_core/procedures/relaxation.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_core::procedures::relaxation {
namespace {

using relaxation_profile::RelaxationEntry;

ParticipantId p(std::uint64_t id) { return ParticipantId::make(id).value(); }
RoundNumber r(std::uint32_t round) { return RoundNumber::make(round).value(); }

constexpr RuleReference kC1Rule{"C.04.1", "2"};
constexpr RuleReference kC2Rule{"C.04.1", "4"};
constexpr RuleReference kC3Rule{"C.04.3", "2.1.3"};

// The maximum is what the departure records of its profile entry; 0 goes with an entry that has no
// maximum. The earlier list names the rounds in which the pair already met.
Departure repeat(std::uint32_t round, std::uint64_t a, std::uint64_t b, std::vector<std::uint32_t> earlier,
                 std::uint32_t maximum = 0) {
    std::vector<RoundNumber> rounds;
    for (auto e : earlier) rounds.push_back(r(e));
    return Departure::with_rule(r(round), {p(a), p(b)}, kC1Rule, RepeatedGame{rounds}, maximum);
}

Departure bye(std::uint32_t round, std::uint64_t player, std::size_t ineligibilities, std::uint32_t maximum = 0) {
    std::vector<PabIneligibility> list;
    // Entry i names round i + 1, so bye(5, 7, 2) carries ineligibilities from rounds 1 and 2.
    for (std::size_t i = 0; i < ineligibilities; ++i) list.push_back({false, r(static_cast<std::uint32_t>(i + 1))});
    return Departure::with_rule(r(round), {p(player)}, kC2Rule, IneligibleBye{list}, maximum);
}

Departure conflict(std::uint32_t round, std::uint64_t a, std::uint64_t b, std::uint32_t maximum = 0) {
    return Departure::with_rule(r(round), {p(a), p(b)}, kC3Rule, ColourConflict{{}, std::nullopt, ChessColour::White},
                                maximum);
}

TEST(Departure, WithRuleSortsParticipantsAndTakesKindFromDetail) {
    Departure d = repeat(4, 9, 2, {1});
    EXPECT_EQ(d.participants(), (std::vector<ParticipantId>{p(2), p(9)}));
    EXPECT_EQ(d.kind(), DepartureKind::RepeatedGame);
    EXPECT_EQ(bye(4, 3, 1).kind(), DepartureKind::IneligibleBye);
    EXPECT_EQ(conflict(4, 1, 2).kind(), DepartureKind::ColourConflict);
}

TEST(Departure, OrdersByKindThenParticipantsThenRound) {
    // Kind before participants: a repeated game of high numbers sorts before any bye.
    EXPECT_LT(repeat(4, 8, 9, {1}), bye(4, 1, 1));
    // Participants as lists: (2, 9) before (3, 4) before (3, 4, ...) is decided by the first.
    EXPECT_LT(repeat(4, 2, 9, {1}), repeat(4, 3, 4, {1}));
    EXPECT_LT(repeat(3, 3, 4, {1}), repeat(4, 3, 4, {1}));
    // Same kind, players and round: the detail decides before the maximum.
    EXPECT_LT(repeat(4, 3, 4, {1}, 9), repeat(4, 3, 4, {2}, 1));
    EXPECT_LT(repeat(4, 3, 4, {1}, 1), repeat(4, 3, 4, {1}, 2));
}

TEST(Departure, WithAllocationCompletesOnlyAColourConflict) {
    const RuleReference rule_521{"C.04.3", "5.2.1"};
    const RuleReference rule_524{"C.04.3", "5.2.4"};
    // The rules go in unsorted and with 5.2.4 twice; the result holds 5.2.1 and 5.2.4 once each,
    // and the colour set by conflict survives.
    Departure allocated = Departure::with_allocation(conflict(4, 1, 2), p(2), {rule_524, rule_521, rule_524});
    const auto& detail = std::get<ColourConflict>(allocated.detail());
    EXPECT_EQ(detail.player, p(2));
    EXPECT_EQ(detail.rules, (std::vector<RuleReference>{rule_521, rule_524}));
    EXPECT_EQ(detail.colour, ChessColour::White);
    EXPECT_EQ(allocated.participants(), (std::vector<ParticipantId>{p(1), p(2)}));
    // A repeated game has no colours to record: returned as it was.
    EXPECT_EQ(Departure::with_allocation(repeat(4, 1, 2, {1}), p(2), {rule_521}), repeat(4, 1, 2, {1}));
}

TEST(Departures, MeasureCountsDeparturesAndTheirRounds) {
    EXPECT_EQ(Departures::measure({}), DepartureMeasure{});
    // Two repeated games, one of them the third meeting of its pair.
    std::vector<Departure> two_repeats = {repeat(5, 1, 2, {1}), repeat(5, 3, 4, {2, 4})};
    // Earlier meetings add up across the games: one round for the first pair and two for the
    // second give 3.
    EXPECT_EQ(Departures::measure(two_repeats), (DepartureMeasure{2, 3, 0, 0, 0}));
    std::vector<Departure> mixed = {bye(5, 7, 2), conflict(5, 1, 2), repeat(5, 3, 4, {1})};
    // The counts read repeated games, earlier meetings, byes, ineligibilities, conflicts; the
    // single bye brings two ineligibilities.
    EXPECT_EQ(Departures::measure(mixed), (DepartureMeasure{1, 1, 1, 2, 1}));
}

TEST(DepartureMeasure, ComparesLexicographically) {
    // One more repeated game outweighs any number of colour conflicts.
    EXPECT_LT((DepartureMeasure{0, 0, 5, 9, 9}), (DepartureMeasure{1, 1, 0, 0, 0}));
    EXPECT_LT((DepartureMeasure{1, 1, 0, 0, 0}), (DepartureMeasure{1, 2, 0, 0, 0}));
    EXPECT_EQ((DepartureMeasure{2, 3, 0, 0, 0}).display(), "(2, 3, 0, 0, 0)");
}

struct RelaxationCase {
    const char* name;
    RelaxationProfile profile;
    // Handed to make as the round's least measure. Except in NotTheLeastMeasure it equals the
    // measure of the row's departures.
    DepartureMeasure least;
    std::vector<Departure> departures;
    std::optional<RelaxedRoundCondition> refused;  // empty: accepted
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const RelaxationCase& c, std::ostream* os) { *os << c.name; }

const RelaxationEntry kNo = RelaxationEntry::forbidden();
const RelaxationEntry kAny = RelaxationEntry::unlimited();

// A refused row breaks one condition and meets the others, so the expected error hides no second
// reason. In BeyondMaximum both departures record the entry's maximum of 1, so NotPermitted does
// not apply, but two of them exceed it. AtTheMaximum raises that to 2 and is accepted: the limit
// is inclusive.
const RelaxationCase kRelaxations[] = {
    {"Accepted", {kAny, kNo, RelaxationEntry::at_most(1)}, {1, 1, 0, 0, 1},
     {repeat(3, 1, 2, {1}), conflict(3, 3, 4, 1)}, std::nullopt},
    {"NoDeparture", {kAny, kAny, kAny}, {}, {}, RelaxedRoundCondition::NoDeparture},
    {"MixedRoundsEvenWhenPermitted", {kAny, kAny, kAny}, {2, 2, 0, 0, 0},
     {repeat(3, 1, 2, {1}), repeat(4, 3, 4, {1})}, RelaxedRoundCondition::MixedRounds},
    {"KindNotPermitted", {kAny, kNo, kAny}, {0, 0, 1, 1, 0}, {bye(3, 5, 1)}, RelaxedRoundCondition::NotPermitted},
    {"MaximumNotTheEntrys", {RelaxationEntry::at_most(2), kNo, kNo}, {1, 1, 0, 0, 0},
     {repeat(3, 1, 2, {1}, 1)}, RelaxedRoundCondition::NotPermitted},
    {"NotTheLeastMeasure", {kAny, kNo, kNo}, {1, 2, 0, 0, 0}, {repeat(3, 1, 2, {1})},
     RelaxedRoundCondition::NotLeast},
    {"BeyondMaximum", {RelaxationEntry::at_most(1), kNo, kNo}, {2, 2, 0, 0, 0},
     {repeat(3, 1, 2, {1}, 1), repeat(3, 3, 4, {1}, 1)}, RelaxedRoundCondition::BeyondMaximum},
    {"AtTheMaximum", {RelaxationEntry::at_most(2), kNo, kNo}, {2, 2, 0, 0, 0},
     {repeat(3, 1, 2, {1}, 2), repeat(3, 3, 4, {1}, 2)}, std::nullopt},
};

class RoundRelaxationMake : public ::testing::TestWithParam<RelaxationCase> {};

TEST_P(RoundRelaxationMake, ChecksInOrder) {
    const RelaxationCase& c = GetParam();
    auto made = RoundRelaxation::make(c.profile, c.least, c.departures);
    if (c.refused) {
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error(), *c.refused);
        // A refusal holds no value, so the checks of the made relaxation must not run.
        return;
    }
    // The streamed message is evaluated only when the assertion fails, so error() is not asked of
    // an accepted relaxation.
    ASSERT_TRUE(made.ok()) << keyword(made.error());
    EXPECT_EQ(made.value().departures(), c.departures);
    EXPECT_EQ(made.value().measure(), c.least);
    EXPECT_EQ(made.value().profile(), c.profile);
}
INSTANTIATE_TEST_SUITE_P(Conditions, RoundRelaxationMake, ::testing::ValuesIn(kRelaxations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundRelaxation, ParticipantsAreSortedOnce) {
    RelaxationProfile profile{kAny, kAny, kAny};
    std::vector<Departure> departures = {repeat(3, 3, 7, {1}), bye(3, 7, 1), conflict(3, 9, 5)};
    // Passing the departures' own measure as the least keeps NotLeast out of the way.
    auto relaxation = RoundRelaxation::make(profile, Departures::measure(departures), departures).value();
    // Player 7 is in both the repeated game and the bye but is listed once.
    EXPECT_EQ(relaxation.participants(), (std::vector<ParticipantId>{p(3), p(5), p(7), p(9)}));
}

TEST(ProfileBreaches, CountsOfDeparturesAgainstTheProfile) {
    const RelaxationProfile profile{RelaxationEntry::at_most(2), kNo, kAny};
    // Within every limit; the earlier meetings and ineligibility entries are never limited.
    EXPECT_TRUE(profile_breaches(profile, {2, 900, 0, 0, 7}).empty());
    // Over the maximum, a kind not permitted, and a count beyond 32 bits even without a maximum.
    const std::uint64_t beyond = std::uint64_t{1} << 32;
    // A breach gives the count, the kind, whether it is permitted and its maximum, 0 where there
    // is none. Here 3 exceeds 2, a single bye is too many for a forbidden kind, and 2^32 is one
    // more than 32 bits can hold.
    EXPECT_EQ(profile_breaches(profile, {3, 3, 1, 1, beyond}),
              (std::vector<ProfileBreach>{{3, DepartureKind::RepeatedGame, true, 2},
                                          {1, DepartureKind::IneligibleBye, false, 0},
                                          {beyond, DepartureKind::ColourConflict, true, 0}}));
}

TEST(RelaxedRoundCondition, KeywordsAndSentences) {
    EXPECT_EQ(keyword(RelaxedRoundCondition::NotLeast), "not_least");
    EXPECT_EQ(sentence(RelaxedRoundCondition::NotLeast), "the departures' measure is not the round's least departure");
    // Five of the six are provoked by kRelaxations; NotAdmissible is the sixth.
    EXPECT_EQ(condition_keywords().size(), 6u);
    EXPECT_EQ(keyword(RelaxedRoundCondition::NotAdmissible), "not_admissible");
}

}  // namespace
}  // namespace quorvane_core::procedures::relaxation

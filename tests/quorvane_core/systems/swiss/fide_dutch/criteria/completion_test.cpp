/*
 * Tests how a round is judged completable: as a legal completion, as a relaxed one with the least
 * departure, or as an incompleteness that names its obstruction. Small tables of players and
 * earlier meetings go through PairCompatibility into the check, and the Completion that comes out
 * is mostly compared whole. Later tests add relaxation profiles, refusals and the errors for bad
 * player lists. The last test sets the check against two brute-force searches on random rounds of
 * up to eight players.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"

#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion {
namespace {

using namespace quorvane_core::testing_support;
using procedures::relaxation::ProfileBreach;
using procedures::relaxation::RepeatedGame;
using procedures::relaxation_profile::DepartureKind;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;

// A profile takes three of these entries. The first governs repeated games, and it is the one the
// tests below open when a meeting may happen again.
const RelaxationEntry kNo = RelaxationEntry::forbidden();
const RelaxationEntry kAny = RelaxationEntry::unlimited();

using Meetings = std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint32_t>>>;

/// The completion of every player of the table's round.
Completion round_completion(const fide_dutch::facts::RoundFacts& facts, const Meetings& meetings,
                            std::optional<RelaxationProfile> profile = std::nullopt) {
    // ASSERT macros need a function returning void, so an error is thrown here instead. The
    // calling test then fails with its message, and callers can use the result directly in a
    // comparison.
    auto completion = check_round(PairCompatibility(profile, facts, met(meetings)));
    if (!completion.ok()) throw std::runtime_error(completion.error().message());
    return std::move(completion).value();
}

// The refusal and strict checks want their players listed, unlike check_round. This hands them the
// whole round in the order of facts.players.
std::vector<ParticipantId> all_of(const fide_dutch::facts::RoundFacts& facts) {
    std::vector<ParticipantId> players;
    for (const auto& player : facts.players) players.push_back(player.participant);
    return players;
}

TEST(CheckRound, NoPlayersAreComplete) {
    // Zero is an even number of players, so the empty pairing without a bye is a legal completion
    // and not an error.
    auto facts = table(1, {});
    EXPECT_EQ(round_completion(facts, {}), Completion(LegalCompletion{}));
}

TEST(CheckRound, ALonePlayerTakesTheByeIfHeMay) {
    auto eligible = table(3, {{7, 1, pts(1)}});
    EXPECT_EQ(round_completion(eligible, {}), Completion(LegalCompletion{{}, pid(7)}));
    // The one player has no opponent and may not take the bye. The bye from his row comes back as
    // the reason, and the closing 1 is the number of players.
    auto barred = table(3, {{7, 1, pts(1), "", false, {earlier_bye(2)}}});
    EXPECT_EQ(round_completion(barred, {}),
              Completion(Incompleteness{pids({7}), NoByeCandidate{{{pid(7), earlier_bye(2)}}}, 1}));
}

// a, b, c, d in round order (identifiers 1 to 4); a has met each of the others once.
const Meetings kAMetAll = {{{1, 2}, {1}}, {{1, 3}, {2}}, {{1, 4}, {3}}};

TEST(CheckRound, ThePlayerWhoMetEverybodyIsAnOddGroupOfHisOwn) {
    auto facts = table(4, plain_rows(1, 4));
    // Every maximum matching has one pair, so every player is missed by one and nobody is a
    // partner; the groups are {a} and {b, c, d}.
    Incompleteness expected{pids({1}),
                            PartnerShortage{{}, {OddGroup{pids({1}), true}, OddGroup{pids({2, 3, 4}), true}}, false},
                            4};
    // One pair at most can be made, among 2, 3 and 4, so 4 - 2 * 1 = 2 players stay over: two
    // groups less no partners. Nobody has had a bye and both group flags are true, whereas in the
    // path test 1 and 3 have had one and their flags are false.
    EXPECT_EQ(round_completion(facts, kAMetAll), Completion(expected));
}

TEST(CheckRound, PathOfThreePlayers) {
    // a-b-c: a and c have met.
    const Meetings a_met_c = {{{1, 3}, {1}}};
    auto only_a = table(2, {{1, 1, pts(1)}, {2, 2, pts(1), "", false, {earlier_bye(1)}},
                            {3, 3, pts(1), "", false, {earlier_bye(1)}}});
    EXPECT_EQ(round_completion(only_a, a_met_c), Completion(LegalCompletion{{{pid(2), pid(3)}}, pid(1)}));

    // With the bye open to 2 alone, 1 and 3 would have to meet again. A largest matching has one
    // pair and leaves 1 or 3 over: 3 - 2 * 1 = 1, which is two groups less one partner.
    auto only_b = table(2, {{1, 1, pts(1), "", false, {earlier_bye(1)}}, {2, 2, pts(1)},
                            {3, 3, pts(1), "", false, {earlier_bye(1)}}});
    Incompleteness shortage{
        {}, PartnerShortage{pids({2}), {OddGroup{pids({1}), false}, OddGroup{pids({3}), false}}, false}, 3};
    EXPECT_EQ(round_completion(only_b, a_met_c), Completion(shortage));
}

TEST(CheckRound, RelaxedWithTheLeastRepeat) {
    auto facts = table(4, plain_rows(1, 4));
    const auto strict = std::get<Incompleteness>(round_completion(facts, kAMetAll));
    // Player 1 must replay somebody, and the other two have not met, so one repeat is enough. A
    // limit of one and no limit must therefore give the same result.
    for (RelaxationEntry c1 : {RelaxationEntry::at_most(1), kAny}) {
        SCOPED_TRACE(c1.maximum);
        RelaxationProfile profile{c1, kNo, kNo};
        Completion completion = round_completion(facts, kAMetAll, profile);
        const auto* relaxed = std::get_if<RelaxedCompletion>(&completion);
        // The pointer is null for both other outcomes, so the test has to stop here before it is
        // dereferenced.
        ASSERT_NE(relaxed, nullptr);
        EXPECT_EQ(relaxed->incompleteness, strict);
        EXPECT_EQ(relaxed->least(), (DepartureMeasure{1, 1, 0, 0, 0}));
        ASSERT_EQ(relaxed->least_completion.departures.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<RepeatedGame>(relaxed->least_completion.departures[0].detail()));
        EXPECT_EQ(relaxed->least_completion.pairs.size(), 2u);
        EXPECT_FALSE(relaxed->least_completion.bye);
        // A refusal tells why a profile could not help. Here it did help, so the call succeeds
        // with an empty value.
        auto refusal = relaxation_refusal(PairCompatibility(profile, facts, met(kAMetAll)), all_of(facts));
        ASSERT_TRUE(refusal.ok());
        EXPECT_FALSE(refusal.value());
        // The strict check ignores the profile.
        auto strict_only = check_strict(PairCompatibility(profile, facts, met(kAMetAll)), all_of(facts));
        ASSERT_TRUE(strict_only.ok());
        EXPECT_EQ(strict_only.value(), Completion(strict));
    }
}

TEST(CheckRound, RelaxationThatDoesNotHelp) {
    auto facts = table(4, plain_rows(1, 4));
    const auto strict = round_completion(facts, kAMetAll);

    // Repeated games not permitted: the relaxed graph has no complete matching at all.
    RelaxationProfile no_repeats{kNo, kAny, kAny};
    // Past games are the sole obstacle in this round, so unlimited entries for the other kinds
    // open no new pair and the result equals the strict one.
    EXPECT_EQ(round_completion(facts, kAMetAll, no_repeats), strict);
    auto refusal = relaxation_refusal(PairCompatibility(no_repeats, facts, met(kAMetAll)), all_of(facts));
    ASSERT_TRUE(refusal.ok() && refusal.value());
    EXPECT_EQ(*refusal.value(), RelaxationRefusal(RelaxationRefusal::NoCompletion{}));

    // Two repeats needed, one permitted: incomplete, and the refusal names the breach.
    const Meetings two_needed = {{{1, 2}, {1}}, {{1, 3}, {2}}, {{1, 4}, {3}},
                                 {{2, 3}, {3}}, {{2, 4}, {1}}, {{3, 4}, {2}}};
    RelaxationProfile one_repeat{RelaxationEntry::at_most(1), kNo, kNo};
    // All six pairs have met, so each of the three ways to pair four players repeats two games.
    // The breach expected below sets those 2 against the 1 permitted.
    EXPECT_TRUE(std::holds_alternative<Incompleteness>(round_completion(facts, two_needed, one_repeat)));
    auto exceeded = relaxation_refusal(PairCompatibility(one_repeat, facts, met(two_needed)), all_of(facts));
    ASSERT_TRUE(exceeded.ok() && exceeded.value());
    EXPECT_EQ(*exceeded.value(),
              RelaxationRefusal(RelaxationRefusal::ProfileExceeded{
                  {2, 2, 0, 0, 0}, {ProfileBreach{2, DepartureKind::RepeatedGame, true, 1}}}));
}

TEST(CheckRound, NoRefusalWhereNoneIsNeeded) {
    auto facts = table(4, plain_rows(1, 4));
    // No profile, or a round that is complete without one.
    auto plain = relaxation_refusal(PairCompatibility(std::nullopt, facts, met(kAMetAll)), all_of(facts));
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.value());
    auto complete = relaxation_refusal(PairCompatibility(RelaxationProfile{kNo, kNo, kNo}, facts, met({})),
                                       all_of(facts));
    ASSERT_TRUE(complete.ok());
    EXPECT_FALSE(complete.value());
    // A complete round is legal under a profile too, without departures.
    Completion legal = round_completion(facts, {}, RelaxationProfile{kAny, kAny, kAny});
    ASSERT_TRUE(std::holds_alternative<LegalCompletion>(legal));
    EXPECT_EQ(std::get<LegalCompletion>(legal).pairs.size(), 2u);
}

TEST(CheckCompletion, ErrorsOfTheGraphPassThrough) {
    auto facts = table(4, plain_rows(1, 4));
    PairCompatibility compatibility(RelaxationProfile{kAny, kNo, kNo}, facts, met({}));
    // Identifier 9 is not in the table, and further down 2 is listed twice. Both entry points must
    // return an error for such a list rather than report an incomplete round.
    auto unknown = check_completion(compatibility, pids({1, 9}));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code(), "DUT_PLAYER_NOT_TO_BE_PAIRED");
    auto twice = completion_possible(compatibility, pids({2, 2}));
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().code(), "DUT_DUPLICATE_PLAYER");
}

TEST(LegalCompletion, OfARelaxedGraphOnlyWithoutDeparture) {
    auto facts = table(4, plain_rows(1, 4));
    PairCompatibility compatibility(RelaxationProfile{kAny, kNo, kNo}, facts, met({{{1, 2}, {1}}}));
    auto graph = compatibility.graph(all_of(facts));
    ASSERT_TRUE(graph.ok());
    // The relaxed graph also admits the repeat 1-2, but 1-3 with 2-4 and 1-4 with 2-3 need no
    // departure, so a legal completion has to be found.
    auto legal = legal_completion(graph.value());
    ASSERT_TRUE(legal);
    ASSERT_EQ(legal->pairs.size(), 2u);
    EXPECT_NE(legal->pairs[0], (ParticipantPair{pid(1), pid(2)}));
    // Cut down to 1 and 2, the graph can be completed by their repeat alone. That is no legal
    // completion, but it is the least one, with one departure.
    auto forced = compatibility.graph(pids({1, 2}));
    ASSERT_TRUE(forced.ok());
    EXPECT_EQ(legal_completion(forced.value()), std::nullopt);
    auto least = least_completion(compatibility, forced.value());
    ASSERT_TRUE(least.ok() && least.value());
    EXPECT_EQ(least.value()->pairs, (std::vector<ParticipantPair>{{pid(1), pid(2)}}));
    EXPECT_EQ(least.value()->departures.size(), 1u);
}

// Against an independent oracle: the largest matching of a small random round, by enumeration.
// A legal completion exists exactly when the enumeration finds a complete one; otherwise the
// decomposition must account for the deficiency: n - 2ν = odd groups - partners.
std::size_t largest_matching(std::size_t n, const std::vector<std::vector<bool>>& edge, std::vector<bool>& used) {
    // The lowest unused player is settled first. Everybody before him is already decided, so only
    // higher indices need trying as his partner.
    std::size_t first = 0;
    while (first < n && used[first]) ++first;
    if (first == n) return 0;
    used[first] = true;
    std::size_t best = largest_matching(n, edge, used);  // first stays unmatched
    for (std::size_t other = first + 1; other < n; ++other) {
        if (used[other] || !edge[first][other]) continue;
        used[other] = true;
        best = std::max(best, 1 + largest_matching(n, edge, used));
        used[other] = false;
    }
    // Each mark is undone before returning, so the caller gets the vector back as it was. The
    // random test relies on this when it passes one vector to both searches.
    used[first] = false;
    return best;
}

bool complete_with_bye(std::size_t n, const std::vector<std::vector<bool>>& edge, const std::vector<bool>& eligible,
                       std::vector<bool>& used, bool bye_taken) {
    std::size_t first = 0;
    while (first < n && used[first]) ++first;
    // Everybody is placed. An even round needs no bye, while an odd one is complete only with the
    // bye given out.
    if (first == n) return n % 2 == 0 || bye_taken;
    used[first] = true;
    // The bye is tried first and at most once. Unlike in the search above, a player without it may
    // not stay unmatched, so if no partner works the branch fails.
    bool found = n % 2 == 1 && !bye_taken && eligible[first] && complete_with_bye(n, edge, eligible, used, true);
    for (std::size_t other = first + 1; other < n && !found; ++other) {
        if (used[other] || !edge[first][other]) continue;
        used[other] = true;
        found = complete_with_bye(n, edge, eligible, used, bye_taken);
        used[other] = false;
    }
    used[first] = false;
    return found;
}

TEST(CheckStrict, AgreesWithEnumerationOnRandomRounds) {
    // The fixed seed repeats the same 200 rounds on every run, so a round number shown in a
    // failure can be reproduced.
    std::mt19937_64 random(7);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::size_t n = 1 + random() % 8;
        std::vector<PlayerRow> rows = plain_rows(1, n);
        std::vector<bool> eligible(n);
        for (std::size_t v = 0; v < n; ++v) {
            eligible[v] = random() % 3 != 0;
            if (!eligible[v]) rows[v].byes = {earlier_bye(1)};
        }
        Meetings meetings;
        std::vector<std::vector<bool>> edge(n, std::vector<bool>(n, true));
        for (std::size_t u = 0; u < n; ++u)
            for (std::size_t v = u + 1; v < n; ++v)
                if (random() % 2 == 0) {
                    // Matrix indices start at 0 and identifiers at 1, hence the shift: u = 0 and v
                    // = 2 record a meeting of players 1 and 3.
                    meetings.push_back({{u + 1, v + 1}, {1}});
                    edge[u][v] = edge[v][u] = false;
                }
        auto facts = table(2, rows);
        Completion completion = round_completion(facts, meetings);

        std::vector<bool> used(n, false);
        const bool completable = complete_with_bye(n, edge, eligible, used, false);
        ASSERT_EQ(std::holds_alternative<LegalCompletion>(completion), completable);
        if (completable) continue;
        const auto& incomplete = std::get<Incompleteness>(completion);
        EXPECT_EQ(incomplete.players, n);
        const auto* shortage = std::get_if<PartnerShortage>(&incomplete.obstruction);
        // Without a partner shortage the pairs themselves work out, and the obstacle must be the
        // bye: an odd round in which nobody may take it.
        if (shortage == nullptr) {
            EXPECT_EQ(n % 2, 1u);
            EXPECT_TRUE(std::none_of(eligible.begin(), eligible.end(), [](bool e) { return e; }));
            continue;
        }
        const std::size_t largest = largest_matching(n, edge, used);
        // For three players of whom only 1 and 3 have met, this reads 3 - 2 * 1 = 2 - 1.
        EXPECT_EQ(n - 2 * largest, shortage->groups.size() - shortage->partners.size());
        // Partners and groups are disjoint and every group is odd.
        std::set<ParticipantId> seen(shortage->partners.begin(), shortage->partners.end());
        // The set starts out holding the partners, so an insertion fails for a player who is also
        // a partner or already belongs to another group.
        for (const OddGroup& group : shortage->groups) {
            EXPECT_EQ(group.players.size() % 2, 1u);
            for (ParticipantId p : group.players) EXPECT_TRUE(seen.insert(p).second);
        }
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::completion

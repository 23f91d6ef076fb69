/*
 * Checks how a tournament goes on to its next round while earlier games still lack a result. The
 * path runs from the list of outstanding games, through an acknowledgement compared with the
 * current tournament, to the facts kept with the new pairing and the problems found in stored
 * records. The fixture tests share one starting tournament of two paired rounds in which games 2
 * and 7 are open, so most expected values go back to those two games. The closing tests read the
 * kept facts back through round statuses, records and round facts, for imported tournaments as
 * well.
 */
#include "quorvane_application/missing_results.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/queries/result_facts.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::missing_results {
namespace {

using namespace quorvane_application::testing_support;
using commands::results::GameResult;
using facts::ReadState;
using tournament::GameState;

/// Eight players, three rounds. Round 1: games 1 to 4 (1-2, 3-4, 5-6, 7-8); round 2: games 5 to 8
/// (1-3, 2-4, 5-7, 6-8). Every game has a result except game 2 (scheduled) and game 7
/// (adjourned).
Tournament two_rounds_missing() {
    Tournament tournament = field(8, 3);
    pair_by_hand(tournament, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    // Game numbers follow the order of pairing, so round 2 has to be paired second for its games
    // to be 5 to 8. It is paired before any result of round 1 is in, which pairing by hand
    // accepts.
    pair_by_hand(tournament, {{1, 3}, {2, 4}, {5, 7}, {6, 8}});
    for (std::uint64_t id : {1, 3, 4, 5, 6, 8}) must(commands::results::record_result(tournament, game(id), {GameResult::Draw{}}));
    must(commands::results::record_result(tournament, game(7), {GameResult::Adjourned{}}));
    return tournament;
}

// Keeps the given order and any duplicates, which lets a test hand over {7, 2, 7} and see what the
// acknowledgement itself makes of it.
std::vector<GameId> ids(std::initializer_list<std::uint64_t> given) {
    std::vector<GameId> list;
    for (std::uint64_t id : given) list.push_back(game(id));
    return list;
}

// The digest is taken from the tournament as it is at the call. A test of staleness therefore
// builds the acknowledgement first and changes the tournament, or a copy of it, afterwards.
MissingResultsAcknowledgement acknowledging(const Tournament& tournament, std::uint32_t number,
                                            std::initializer_list<std::uint64_t> games,
                                            std::vector<PlayerId> absent = {}) {
    return MissingResultsAcknowledgement::from_parts(round(number), ids(games), digest_of(tournament.snapshot()),
                                                     std::move(absent));
}

// GoogleTest builds a new fixture object for each test, so a test may change its tournament freely
// without touching the next one.
class MissingResults : public ::testing::Test {
protected:
    Tournament tournament = two_rounds_missing();
};

TEST_F(MissingResults, OutstandingGamesComeByRoundAndBoard) {
    // Game 2 was the second pair of round 1 and game 7 the third pair of round 2, hence boards 2
    // and 3. The first flag tells the adjourned game 7 from the scheduled game 2; the second is
    // affects_pairing, true for both while their players are all still available.
    EXPECT_EQ(outstanding_games(tournament, round(3)),
              (std::vector<OutstandingGame>{{game(2), player(3), player(4), 2, round(1), false, true},
                                            {game(7), player(5), player(7), 3, round(2), true, true}}));
}

TEST_F(MissingResults, AGameAffectsThePairingOnlyThroughPlayersToBePaired) {
    // Both players of game 2 are announced absent; player 5 of game 7 has withdrawn.
    must(commands::attendance::announce_absence(tournament, player(3), round(3)));
    must(commands::attendance::request_bye(tournament, player(4), round(3), commands::attendance::ByeValue::Half));
    must(commands::participants::withdraw(tournament, player(5)));
    // The list is computed at the call, so it is asked for again after player 7's absence below.
    // Both games stay in it throughout: a game that no longer affects the pairing is still
    // outstanding, and only its flag changes. One available player is enough to keep the flag
    // true.
    std::vector<OutstandingGame> games = outstanding_games(tournament, round(3));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[0].affects_pairing);
    EXPECT_TRUE(games[1].affects_pairing);  // through player 7
    must(commands::attendance::announce_absence(tournament, player(7), round(3)));
    EXPECT_FALSE(outstanding_games(tournament, round(3))[1].affects_pairing);
}

TEST_F(MissingResults, AnAcknowledgementIsComparedAsSets) {
    // The list may be taken before the two absences because players 1 and 8 play in neither open
    // game, so the announcements leave its entries as they were.
    std::vector<OutstandingGame> games = outstanding_games(tournament, round(3));
    must(commands::attendance::announce_absence(tournament, player(8), round(3)));
    must(commands::attendance::announce_absence(tournament, player(1), round(3)));
    // The page may send the games and players in any order, some of them twice.
    auto given = MissingResultsAcknowledgement::from_parts(round(3), ids({7, 2, 7}), digest_of(tournament.snapshot()),
                                                           {player(8), player(1), player(8)});
    // Both lists come out sorted and without duplicates: games {7, 2, 7} become {2, 7} and players
    // {8, 1, 8} become {1, 8}. The check then compares them with facts that are in the same form.
    EXPECT_EQ(given.games(), ids({2, 7}));
    EXPECT_EQ(given.known_absences(), (std::vector<PlayerId>{player(1), player(8)}));
    EXPECT_TRUE(check_acknowledgement(tournament, given, round(3), games).ok());
}

TEST_F(MissingResults, AnAcknowledgementGoesStaleWithItsFacts) {
    // One acknowledgement serves the cases below. Each changes its own copy of the tournament, so
    // that a single change at a time explains the stale fact reported.
    const MissingResultsAcknowledgement given = acknowledging(tournament, 3, {2, 7});
    ASSERT_TRUE(check_acknowledgement(tournament, given, round(3), outstanding_games(tournament, round(3))).ok());

    // An absence announced since: the digest agrees, the announcements do not.
    Tournament announced = tournament;
    must(commands::attendance::announce_absence(announced, player(1), round(3)));
    auto absence = check_acknowledgement(announced, given, round(3), outstanding_games(announced, round(3)));
    ASSERT_FALSE(absence.ok());
    EXPECT_EQ(absence.error(), ApplicationError(errors::MissingResultsAcknowledgementStale{
                                   round(3), errors::StaleFact::Announcements, {}, {}}));

    // Game 2 has a result since.
    Tournament recorded = tournament;
    must(commands::results::record_result(recorded, game(2), {GameResult::WhiteWins{}}));
    // Recording the result changes the snapshot as well as the list of games, yet the error names
    // Games. A changed list is thus reported ahead of a changed digest, and Facts is left for
    // cases such as the corrected game 1, where the list still agrees. The last list in the error
    // holds games that were acknowledged but are no longer outstanding, here game 2.
    auto resolved = check_acknowledgement(recorded, given, round(3), outstanding_games(recorded, round(3)));
    ASSERT_FALSE(resolved.ok());
    EXPECT_EQ(resolved.error(), ApplicationError(errors::MissingResultsAcknowledgementStale{
                                    round(3), errors::StaleFact::Games, {}, ids({2})}));
    EXPECT_EQ(resolved.error().message(),
              "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE: the acknowledgement of the games without a result for round "
              "3 no longer names the current facts (games changed; now with a result: game 2); generate the round "
              "again");

    // Another result corrected: the same games, another snapshot.
    Tournament corrected = tournament;
    must(commands::results::correct_result(corrected, game(1), {GameResult::BlackWins{}}));
    EXPECT_EQ(check_acknowledgement(corrected, given, round(3), outstanding_games(corrected, round(3))).error(),
              ApplicationError(errors::MissingResultsAcknowledgementStale{round(3), errors::StaleFact::Facts, {}, {}}));

    // Given for round 2 while round 3 is next, naming game 2 only.
    auto early = check_acknowledgement(tournament, acknowledging(tournament, 2, {2}), round(3),
                                       outstanding_games(tournament, round(3)));
    EXPECT_EQ(early.error(), ApplicationError(errors::MissingResultsAcknowledgementStale{
                                 round(2), errors::StaleFact::Round, ids({7}), {}}));
}

TEST(MissingResultsAcknowledgement, OfNoGamesHoldsWhileNoneIsMissing) {
    Tournament tournament = field(4, 3);
    pair_by_hand(tournament, {{1, 2}, {3, 4}});
    must(commands::results::record_result(tournament, game(1), {GameResult::Draw{}}));
    must(commands::results::record_result(tournament, game(2), {GameResult::Draw{}}));
    // An empty acknowledgement is valid when nothing is outstanding. Naming game 1, which already
    // has a draw, makes it stale even though no game is missing from it.
    EXPECT_TRUE(check_acknowledgement(tournament, acknowledging(tournament, 2, {}), round(2), {}).ok());
    EXPECT_EQ(check_acknowledgement(tournament, acknowledging(tournament, 2, {1}), round(2), {}).error(),
              ApplicationError(errors::MissingResultsAcknowledgementStale{round(2), errors::StaleFact::Games, {}, ids({1})}));
}

TEST_F(MissingResults, FactsOfTheRoundPairedUnderTheAcknowledgement) {
    MissingResultsFacts facts = facts_of(tournament, outstanding_games(tournament, round(3)), round(3));
    const std::string rule(facts::kReadAsAdjournedRule);
    // The state of each game at pairing time is kept beside the rule: the scheduled game 2 as
    // NoResultYet, the adjourned game 7 as Adjourned. Both are read as adjourned, but the record
    // can still tell them apart.
    EXPECT_EQ(facts.read_as_adjourned(), (std::vector<ReadAsAdjourned>{{round(1), game(2), ReadState::NoResultYet, rule},
                                                                        {round(2), game(7), ReadState::Adjourned, rule}}));
    // Round 2 is the latest recorded round; round 3 of 3 is the last.
    EXPECT_EQ(facts.earlier_rounds(), std::vector<Round>{round(1)});
    EXPECT_TRUE(facts.last_round());
    EXPECT_EQ(rule, "C.04.2 Art. 3.1; ledger DQ-27");
    EXPECT_EQ(rule.size(), 29u);
}

TEST(MissingResultsFacts, SortsItsGamesAndRounds) {
    const std::string rule(facts::kReadAsAdjournedRule);
    // The constructor puts its input in order, so callers need not: game 4 of round 1 moves ahead
    // of game 9 of round 2, and rounds {3, 1, 3} become {1, 3}.
    MissingResultsFacts facts({{round(2), game(9), ReadState::Adjourned, rule}, {round(1), game(4), ReadState::Adjourned, rule}},
                              {round(3), round(1), round(3)}, false);
    EXPECT_EQ(facts.read_as_adjourned().front().game, game(4));
    EXPECT_EQ(facts.earlier_rounds(), (std::vector<Round>{round(1), round(3)}));
}

TEST_F(MissingResults, ReadAsAdjournedTouchesOnlyTheCopy) {
    const Tournament before = tournament;
    Snapshot adjourned = must(read_as_adjourned(tournament));
    EXPECT_EQ(tournament, before);
    ASSERT_EQ(adjourned.rounds().size(), 2u);
    // Game 2, at index 0 and board 1, is the one scheduled game, so it alone must change state
    // while keeping its seats. All other games, including the already adjourned game 7, must be
    // equal as a whole. The size assertions come first because the loops index both sides.
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& then = before.snapshot().rounds()[index].encounters();
        const auto& now = adjourned.rounds()[index].encounters();
        ASSERT_EQ(now.size(), then.size());
        for (std::size_t board = 0; board < now.size(); ++board) {
            if (then[board].state().kind() == quorvane_core::domain::encounter::StateKind::Scheduled) {
                EXPECT_EQ(now[board].state().kind(), quorvane_core::domain::encounter::StateKind::Adjourned);
                EXPECT_EQ(now[board].seats(), then[board].seats());
            } else {
                EXPECT_EQ(now[board], then[board]);
            }
        }
    }
}

TEST_F(MissingResults, DocumentProblemsNameEachStoredFault) {
    const std::string rule(facts::kReadAsAdjournedRule);
    ReadAsAdjourned two{round(1), game(2), ReadState::NoResultYet, rule};
    std::vector<std::pair<Round, MissingResultsFacts>> records = {
        {round(2), MissingResultsFacts({two}, {}, false)},  // round 1 was the latest
        {round(2), MissingResultsFacts({}, {}, false)},
        {round(1), MissingResultsFacts({two}, {}, false)},  // game 2 is not before round 1
        {round(2), MissingResultsFacts({two, two, {round(2), game(2), ReadState::NoResultYet, rule}}, {round(1)}, false)},
        {round(3), MissingResultsFacts({}, {}, false)},
    };
    // Each record's round is compared with the record just before it: the second round 2 fails,
    // but the round 2 after round 1 passes. Earlier rounds must match the rounds of the stored
    // games other than the one directly before the record's round. Record 3 is for round 2 and
    // holds games under rounds 1 and 2, so {1} is refused. Round 3 is not paired in this
    // tournament.
    EXPECT_EQ(document_problems(records, tournament),
              (std::vector<RecordProblem>{
                  {"pairing_records[1].round", PairingRecordProblem::RoundOrder},
                  {"pairing_records[2].round", PairingRecordProblem::RoundOrder},
                  {"pairing_records[2].read_as_adjourned[0]", PairingRecordProblem::Game},
                  {"pairing_records[2].earlier_rounds", PairingRecordProblem::EarlierRounds},
                  {"pairing_records[3].read_as_adjourned[1]", PairingRecordProblem::Game},
                  {"pairing_records[3].read_as_adjourned[2]", PairingRecordProblem::Game},
                  {"pairing_records[3].earlier_rounds", PairingRecordProblem::EarlierRounds},
                  {"pairing_records[4].round", PairingRecordProblem::RoundNotPaired},
              }));
}

// A record that names a game more than once is refused at every later occurrence, whatever
// became of the first: a wrong first occurrence does not make a later one the first.
TEST_F(MissingResults, EveryLaterOccurrenceOfAGameIsAProblemOfItsOwn) {
    // Without this pairing the records for round 3 would be refused with RoundNotPaired as well,
    // and the expected lists could not hold game problems alone.
    pair_by_hand(tournament, {{1, 4}, {2, 3}, {5, 8}, {6, 7}});  // round 3: games 9 to 12
    const std::string rule(facts::kReadAsAdjournedRule);
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> games;  // round and game, in stored order
        std::vector<std::size_t> refused;                              // the positions with a problem
    };
    // In WrongRoundThenItsOwn, game 7 belongs to round 2, so position 0 fails on its round and
    // position 1 fails as a repeat although its round is right. DistinctGames stores the adjourned
    // game 7 as NoResultYet and expects no problem, so the stored state is not held against the
    // game's current one.
    const Case cases[] = {
        {"DistinctGames", {{1, 2}, {2, 7}}, {}},
        {"WrongRoundThenItsOwn", {{1, 7}, {2, 7}}, {0, 1}},
        {"ItsOwnRoundThenAWrongOne", {{1, 2}, {2, 2}}, {1}},
        {"TwiceInItsOwnRound", {{2, 7}, {2, 7}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReadAsAdjourned> games;
        std::vector<Round> earlier;
        for (const auto& [number, id] : c.games) {
            games.push_back({round(number), game(id), ReadState::NoResultYet, rule});
            // Round 2 comes directly before round 3 and so is not an earlier round. Leaving it out
            // keeps an EarlierRounds problem from joining the game problems under test.
            if (number != 2) earlier.push_back(round(number));
        }
        std::sort(earlier.begin(), earlier.end());
        earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
        std::vector<RecordProblem> expected;
        for (std::size_t at : c.refused)
            expected.push_back({fmt::format("pairing_records[0].read_as_adjourned[{}]", at), PairingRecordProblem::Game});
        EXPECT_EQ(document_problems({{round(3), MissingResultsFacts(std::move(games), std::move(earlier), true)}},
                                    tournament),
                  expected);
    }
}

TEST_F(MissingResults, RoundStatusesShowLaterReadings) {
    // Round 3 paired under an acknowledgement reads games 2 and 7 as adjourned.
    std::vector<OutstandingGame> outstanding = outstanding_games(tournament, round(3));
    // The proposal is completed by hand before it is accepted: its basis names the games read as
    // adjourned and its facts describe them. The outstanding list was taken beforehand, since
    // accepting adds four more games without a result.
    services::pairing::ProposedRound proposed = proposal(tournament, {{1, 4}, {2, 3}, {5, 8}, {6, 7}});
    proposed.basis.read_as_adjourned = ids({2, 7});
    proposed.facts = facts_of(tournament, outstanding, round(3));
    must(services::pairing::accept_round(tournament, proposed));
    using Reading = RoundStatus::LaterReading;
    // A reading is shown at the round its game belongs to and names the round that read it, so
    // round 3's record appears under rounds 1 and 2. The counts are games, results, adjourned and
    // scheduled: 4, 3, 0, 1 for round 1 and 4, 3, 1, 0 for round 2.
    EXPECT_EQ(round_statuses(tournament),
              (std::vector<RoundStatus>{{{Reading{round(3), ids({2})}}, 4, 3, 0, 1, round(1), false},
                                        {{Reading{round(3), ids({7})}}, 4, 3, 1, 0, round(2), false},
                                        {{}, 4, 0, 0, 4, round(3), true}}));
    EXPECT_EQ(*missing_results_record(tournament, round(3)), MissingResultsRecord{proposed.facts});
    // Round 2 was paired by hand while round 1 had no results, and its record still says that
    // nothing was read as adjourned. Round 4 does not exist, which gives an empty optional instead
    // of a record.
    EXPECT_EQ(*missing_results_record(tournament, round(2)), MissingResultsRecord{MissingResultsRecord::NothingReadAsAdjourned{}});
    EXPECT_FALSE(missing_results_record(tournament, round(4)));
}

TEST(MissingResultsRecord, AnImportedRoundHasNone) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    // The round exists, so there is a value, but it says NotRecorded. That differs from
    // NothingReadAsAdjourned, which states that the pairing was made here without such a reading.
    EXPECT_EQ(*missing_results_record(tournament, round(1)), MissingResultsRecord{MissingResultsRecord::NotRecorded{}});
}

TEST(RoundFacts, TellTheGamesAndParticipationsOfARecordedRound) {
    using queries::result_facts::BoardFact;
    using queries::result_facts::round_facts;
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    EXPECT_FALSE(round_facts(tournament, round(3)));
    auto first = round_facts(tournament, round(1));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->boards.size(), 2u);
    EXPECT_EQ(first->boards[0].white, player(1));
    ASSERT_TRUE(first->boards[0].result);
    EXPECT_EQ(first->boards[0].result->white.points, points(1));
    EXPECT_EQ(first->provenance, quorvane_core::state::snapshot::Provenance::Generated);
    EXPECT_EQ(first->missing_results, MissingResultsRecord{MissingResultsRecord::NotRecorded{}});
    // A scheduled and an adjourned game both have no result here.
    auto second = round_facts(tournament, round(2));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->boards[0].result);
    EXPECT_FALSE(second->boards[1].result);

    Tournament paired = field(3, 3);
    // With three players one is left over; the last argument gives player 3 the bye. It appears as
    // a participation worth one point and not as a board.
    pair_by_hand(paired, {{1, 2}}, 3);
    auto bye = round_facts(paired, round(1));
    ASSERT_TRUE(bye);
    ASSERT_EQ(bye->participations.size(), 1u);
    EXPECT_EQ(bye->participations[0].player, player(3));
    EXPECT_EQ(bye->participations[0].kind, quorvane_core::domain::participation::ParticipationKind::pairing_allocated_bye());
    EXPECT_EQ(bye->participations[0].points, points(1));
    EXPECT_EQ(bye->missing_results, MissingResultsRecord{MissingResultsRecord::NothingReadAsAdjourned{}});
}

}  // namespace
}  // namespace quorvane_application::missing_results

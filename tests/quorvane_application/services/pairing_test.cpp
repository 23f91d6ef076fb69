/*
 * Tests the two halves of pairing a round: generate_next_round works out a proposal from a
 * tournament, and accept_round writes that proposal into it. Between the two the proposal carries
 * a basis (digest, absent players, games read as adjourned), and acceptance is refused as stale
 * when the tournament no longer agrees with it. Most tests follow the same path: build a
 * tournament, generate, perhaps change something, accept, then look at the recorded games,
 * participations and pairing records. A further round can be paired normally only after the
 * results of the earlier games are recorded, which is why record_all stands between rounds.
 */
#include "quorvane_application/services/pairing.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::services::pairing {
namespace {

using namespace quorvane_application::testing_support;
using commands::attendance::ByeValue;
using commands::results::GameResult;
using missing_results::OutstandingGame;
using quorvane_core::domain::participation::ParticipationKind;
using tournament::ChessColour;
using tournament::Origin;
using tournament::Setting;

// Unwraps only the outer result, so a refusal such as a stale acknowledgement does not get through
// here, while outcomes such as ResultsMissing or NoFidePairing come back as an ordinary
// PairingResult with that status. Tests that expect a refusal call generate_next_round directly.
PairingResult generated(const Tournament& tournament, const PairingOptions& options = {}) {
    return must(generate_next_round(tournament, options));
}

/// The proposal of a successful generation.
ProposedRound proposed(const Tournament& tournament, const PairingOptions& options = {}) {
    // Throws on a status other than Success, so a broken set-up step fails with the status keyword
    // in its message instead of dereferencing an empty proposal below.
    PairingResult result = generated(tournament, options);
    if (!std::holds_alternative<PairingStatus::Success>(result.status.value))
        throw quorvane_core::Defect(std::string("the round was not paired: ") + std::string(result.status.keyword()));
    return *std::move(result).into_pairing();
}

// Gives the result, a draw by default, to the games of the latest round that have none yet; games
// already decided keep theirs. At least one round must have been recorded, because back() is taken
// from the list of rounds.
void record_all(Tournament& tournament, GameResult result = {GameResult::Draw{}}) {
    for (const tournament::Game& each : tournament.games(tournament.snapshot().rounds().back().round()))
        if (std::holds_alternative<tournament::GameState::NoResultYet>(each.state.value))
            must(commands::results::record_result(tournament, each.game, result));
}

TEST(GenerateNextRound, PairsTheFirstRoundAndAcceptsItWithGamesOneToN) {
    Tournament tournament = field(7, 5);
    // One absence makes the field even: of seven players, player 4 stays out and the other six
    // fill three boards, so no bye is due. The announcement must come before generation to be part
    // of the proposal's basis.
    must(commands::attendance::announce_absence(tournament, player(4), round(1)));
    PairingResult result = generated(tournament);
    EXPECT_EQ(result.status.keyword(), "SUCCESS");
    EXPECT_EQ(result.round, round(1));
    EXPECT_EQ(result.engine_build, "0.1.0");
    // With default options neither diagnostics nor missing-results facts are filled in, whereas
    // the determinacy and the proposal are.
    EXPECT_FALSE(result.diagnostics);
    EXPECT_FALSE(result.missing_results);
    ASSERT_TRUE(result.determinacy);
    ASSERT_TRUE(result.proposal);
    // A reference into result, which therefore has to outlive the checks and the acceptance below.
    const ProposedRound& proposal = *result.proposal;
    ASSERT_EQ(proposal.boards.size(), 3u);
    EXPECT_EQ(proposal.basis.known_absences, std::vector<PlayerId>{player(4)});
    EXPECT_TRUE(proposal.basis.read_as_adjourned.empty());
    EXPECT_EQ(proposal.basis.digest, missing_results::digest_of(tournament.snapshot()));
    EXPECT_EQ(proposal.facts, MissingResultsFacts());
    EXPECT_FALSE(proposal.bye);  // six players to pair

    // Acceptance turns boards into games: ids run from 1 in board order, colours are taken over
    // from the proposal, and each game starts without a result.
    must(accept_round(tournament, proposal));
    const auto& record = tournament.snapshot().rounds().at(0);
    EXPECT_EQ(record.provenance(), Provenance::Generated);
    std::vector<tournament::Game> games = tournament.games(round(1));
    ASSERT_EQ(games.size(), 3u);
    for (std::size_t index = 0; index < games.size(); ++index) {
        EXPECT_EQ(games[index].game, game(index + 1));
        EXPECT_EQ(games[index].white, proposal.boards[index].white);
        EXPECT_EQ(games[index].black, proposal.boards[index].black);
        EXPECT_EQ(games[index].state, tournament::GameState{tournament::GameState::NoResultYet{}});
    }
    // Participations hold the players who had no game. Here that is player 4 alone, absent with
    // zero points.
    EXPECT_EQ(record.participations(), (std::vector<quorvane_core::domain::participation::ParticipationRecord>{
                                           {player(4), ParticipationKind::absence(), points(0)}}));
    // Accepting the round uses up the announcement: it now lives on as the participation record
    // above.
    EXPECT_TRUE(tournament.announcements().empty());
    EXPECT_EQ(tournament.pairing_records().at(round(1)), MissingResultsFacts());
}

TEST(GenerateNextRound, GivesTheByeAndItsPoints) {
    // Five players make two boards and leave one over, so a bye has to be given.
    Tournament tournament = field(5, 5);
    ProposedRound proposal = proposed(tournament);
    ASSERT_TRUE(proposal.bye);
    // The lowest-ranked player gets the pairing-allocated bye in round 1 (C.04.3 Art. 3.9).
    EXPECT_EQ(proposal.bye->player, player(5));
    EXPECT_EQ(proposal.bye->points, points(1));
    must(accept_round(tournament, proposal));
    // The bye reaches the record as a participation with its kind and points, not as a game.
    EXPECT_EQ(tournament.snapshot().rounds().at(0).participations().at(0),
              (quorvane_core::domain::participation::ParticipationRecord{player(5),
                                                                          ParticipationKind::pairing_allocated_bye(),
                                                                          points(1)}));
}

// The largest scoring set-up accepts over 8 rounds: a win of 2^27, as the standings need. Every
// round, the last with its top-scorer threshold among them, must pair with leaders far ahead of
// the rest and the bye's points in the sums: the engine's arithmetic holds what set-up lets in.
TEST(GenerateNextRound, PairsEveryRoundOfAScoringAtTheBoundOfItsPoints) {
    constexpr std::uint32_t kRounds = 8;
    TournamentSetup setup;
    setup.number_of_rounds(kRounds).initial_colour(ChessColour::White);
    const auto win = static_cast<std::int64_t>(tournament::points_per_round_limit(kRounds));
    // The draw is set along with the win, at half of it: 2^26 against 2^27. Eight wins at this
    // bound add up to 2^30.
    setup.set("scoring.points.win", {Setting::Points{points(win)}}, Origin::TournamentDefined)
        .set("scoring.points.draw", {Setting::Points{points(win / 2)}}, Origin::TournamentDefined);
    // Nine players, rated 2400 down to 2320 in steps of 10. The odd number forces a bye in each
    // round, and with eight rounds each player has enough possible opponents.
    for (int index = 0; index < 9; ++index)
        setup.players.push_back(rated(fmt::format("P{}", index + 1), static_cast<std::uint32_t>(2400 - 10 * index)));
    Tournament tournament = created(std::move(setup));
    for (std::uint32_t number = 1; number <= kRounds; ++number) {
        SCOPED_TRACE(number);
        // Pairing, accepting and recording must follow in this order: with results still open, the
        // next call of proposed would meet ResultsMissing and throw.
        must(accept_round(tournament, proposed(tournament)));
        record_all(tournament, {GameResult::WhiteWins{}});
    }
    EXPECT_EQ(tournament.snapshot().rounds().size(), kRounds);
}

TEST(GenerateNextRound, DiagnosticsAndTraceOnlyWhenAskedFor) {
    Tournament tournament = field(4, 5);
    // Diagnostics are asked for by the flag, but no trace level is given, so the trace stays
    // empty.
    PairingResult plain = generated(tournament, PairingOptions{std::nullopt, true, std::nullopt});
    ASSERT_TRUE(plain.diagnostics);
    EXPECT_FALSE(plain.diagnostics->trace);
    // The flag is false here, yet diagnostics are expected: asking for a trace level is enough to
    // get them, since the trace is held inside.
    PairingResult traced = generated(tournament, PairingOptions{std::nullopt, false, TraceLevel::Full});
    ASSERT_TRUE(traced.diagnostics);
    ASSERT_TRUE(traced.diagnostics->trace);
    EXPECT_FALSE(traced.diagnostics->trace->events.empty());
    // The same pairing whatever is collected.
    EXPECT_EQ(plain.proposal, traced.proposal);
    EXPECT_EQ(plain.proposal, generated(tournament).proposal);
}

/// Four players after round 1 (1-3 and 4-2 after colours) with no result recorded.
class WithoutResults : public ::testing::Test {
protected:
    // Members are initialised before the constructor body runs, so the tournament declared below
    // is ready here. Round 1 can be paired because no earlier game is outstanding.
    WithoutResults() { must(accept_round(tournament, proposed(tournament))); }
    Tournament tournament = field(4, 3);
};

TEST_F(WithoutResults, ReportsTheMissingResultsInsteadOfAPairing) {
    // The absence is there to show up in the acknowledgement below, which covers the absent
    // players of the round to be paired as well as the open games.
    must(commands::attendance::announce_absence(tournament, player(2), round(2)));
    PairingResult result = generated(tournament);
    const auto* missing = std::get_if<PairingStatus::ResultsMissing>(&result.status.value);
    ASSERT_NE(missing, nullptr) << result.status.keyword();
    EXPECT_EQ(result.round, round(2));
    EXPECT_FALSE(result.proposal);
    EXPECT_FALSE(result.determinacy);
    EXPECT_FALSE(result.diagnostics);
    EXPECT_EQ(result.engine_build, "0.1.0");
    const missing_results::MissingResults& report = missing->report;
    // The round passed is the one about to be paired, not the one the games belong to: for round 2
    // this gives the two games of round 1.
    std::vector<OutstandingGame> games = missing_results::outstanding_games(tournament, round(2));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(report.games, games);
    // The games are of the latest round: no earlier round.
    EXPECT_TRUE(report.earlier_rounds.empty());
    // The acknowledgement ties together the round, the open games, the digest and the absent
    // players. It is handed back unchanged to allow pairing, so a change in these facts can be
    // noticed.
    EXPECT_EQ(report.acknowledgement,
              MissingResultsAcknowledgement::from_parts(round(2), {game(1), game(2)},
                                                        missing_results::digest_of(tournament.snapshot()),
                                                        {player(2)}));
    EXPECT_EQ(report.treatment, (missing_results::Treatment{"C.04.2 Art. 3.1; ledger DQ-27", points(1, 2)}));
    EXPECT_FALSE(report.last_round);
}

TEST_F(WithoutResults, PairsTheAdjournedReadingOnceAcknowledged) {
    const PairingResult reported = generated(tournament);
    // This reference points into reported, which is why that result is kept in a named variable.
    const auto& report = std::get<PairingStatus::ResultsMissing>(reported.status.value).report;
    PairingResult result = generated(tournament, PairingOptions{}.acknowledging_missing_results(report.acknowledgement));
    ASSERT_EQ(result.status.keyword(), "SUCCESS");
    ASSERT_TRUE(result.proposal);
    EXPECT_EQ(result.proposal->basis.read_as_adjourned, (std::vector<GameId>{game(1), game(2)}));
    // The digest is the tournament's own, not that of the adjourned copy.
    EXPECT_EQ(result.proposal->basis.digest, missing_results::digest_of(tournament.snapshot()));
    // The facts appear twice, on the result and inside the proposal. The proposal's copy is the
    // one that acceptance stores under round 2.
    ASSERT_TRUE(result.missing_results);
    EXPECT_EQ(*result.missing_results, result.proposal->facts);
    EXPECT_EQ(result.proposal->facts.read_as_adjourned().size(), 2u);

    must(accept_round(tournament, *result.proposal));
    EXPECT_EQ(tournament.pairing_records().at(round(2)), result.proposal->facts);
    // The games keep their recorded state: they are still without a result.
    EXPECT_EQ(missing_results::outstanding_games(tournament, round(3)).size(), 4u);
}

TEST_F(WithoutResults, AStaleAcknowledgementPairsNothing) {
    // Copied by value, because the result it comes from is a temporary that ends with this
    // statement.
    const auto report = std::get<PairingStatus::ResultsMissing>(generated(tournament).status.value).report;
    // The acknowledgement names games 1 and 2, but from here on only game 2 is open, and the
    // digest may no longer be relied on to match.
    must(commands::results::record_result(tournament, game(1), {GameResult::WhiteWins{}}));
    // A stale acknowledgement is an error of the call, not a status of a PairingResult. It does
    // not fall back to reporting the missing results afresh.
    auto refused = generate_next_round(tournament, PairingOptions{}.acknowledging_missing_results(report.acknowledgement));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE");
}

TEST_F(WithoutResults, AcceptingNeedsTheSameGamesReadAsAdjourned) {
    const auto report = std::get<PairingStatus::ResultsMissing>(generated(tournament).status.value).report;
    ProposedRound proposal = proposed(tournament, PairingOptions{}.acknowledging_missing_results(report.acknowledgement));
    // One of the games gets a result: the digest changes too, so take a copy whose digest
    // agrees and whose games read as adjourned do not.
    ProposedRound other = proposal;
    // The same two games in reverse order: the list is compared as a sequence, so even a different
    // order counts as other facts.
    other.basis.read_as_adjourned = {game(2), game(1)};
    EXPECT_EQ(accept_round(tournament, other).error(), ApplicationError(errors::StalePairing{round(2)}));
    // The refused attempt has left the tournament as it was, so the untouched proposal is still
    // accepted.
    EXPECT_TRUE(accept_round(tournament, proposal).ok());
}

TEST(GenerateNextRound, ConfigurationIncompleteComesBeforeResultsMissing) {
    // Two rounds with games 3 and 4 without result, and no number of rounds configured.
    Tournament tournament = imported(two_rounds(TournamentConfiguration{}));
    // Both obstacles are present at once. The missing parameter has to be reported first, and the
    // round is still worked out as 3 from the two recorded ones.
    PairingResult result = generated(tournament);
    const auto* incomplete = std::get_if<PairingStatus::ConfigurationIncomplete>(&result.status.value);
    ASSERT_NE(incomplete, nullptr) << result.status.keyword();
    EXPECT_EQ(incomplete->parameters, std::vector<std::string>{"swiss.number_of_rounds"});
    EXPECT_EQ(result.round, round(3));
}

TEST(GenerateNextRound, NoFidePairingOnTheAdjournedReadingStillReportsTheMissingResults) {
    // Two players who met in round 1 cannot meet again.
    Tournament tournament = field(2, 3);
    pair_by_hand(tournament, {{1, 2}});
    // The only possible pairing, 1 against 2, is already used up, so pairing would fail even on
    // the adjourned reading. While the game is open the status is nevertheless RESULTS_MISSING;
    // only after the draw is recorded does the infeasible round show.
    EXPECT_EQ(generated(tournament).status.keyword(), "RESULTS_MISSING");
    record_all(tournament);
    PairingResult result = generated(tournament);
    EXPECT_EQ(result.status, (PairingStatus{PairingStatus::NoFidePairing{"dutch.round.feasibility", "C.04.3 Art. 1.9.3"}}));
    EXPECT_FALSE(result.proposal);
}

TEST(GenerateNextRound, ARelaxedPairingIsNotSupported) {
    TournamentSetup setup;
    setup.number_of_rounds(3).initial_colour(ChessColour::White);
    setup.players = {rated("Ahn", 2000), rated("Berg", 1900)};
    using quorvane_core::procedures::relaxation_profile::RelaxationEntry;
    // The first entry is unlimited and the other two are forbidden. Together with two players who
    // have already met, this leads to a relaxed outcome where the test above gets NoFidePairing.
    setup.decision_policy.relaxation = quorvane_core::procedures::relaxation_profile::RelaxationProfile{
        RelaxationEntry::unlimited(), RelaxationEntry::forbidden(), RelaxationEntry::forbidden()};
    Tournament tournament = created(setup);
    pair_by_hand(tournament, {{1, 2}});
    record_all(tournament);
    // The relaxed outcome is turned into an error of the call, so no PairingResult comes back to
    // inspect.
    auto refused = generate_next_round(tournament, {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), ApplicationError::unsupported_status("status", "RELAXED"));
}

TEST(GenerateNextRound, AnAcknowledgementOfNoGamesPairsAsWithoutOne) {
    Tournament tournament = field(4, 3);
    // Before round 1 there are no games to be open, so an acknowledgement with empty lists and the
    // current digest matches the facts. The whole results are compared, not just the proposals.
    auto acknowledgement = MissingResultsAcknowledgement::from_parts(
        round(1), {}, missing_results::digest_of(tournament.snapshot()), {});
    EXPECT_EQ(generated(tournament, PairingOptions{}.acknowledging_missing_results(acknowledgement)), generated(tournament));
}

/// A change between generation and acceptance, and whether it makes the proposal stale.
struct Change {
    // Serves as the suffix of the test name too, so it must be unique in the table and consist of
    // characters GoogleTest accepts there.
    const char* name;
    std::function<void(Tournament&)> change;
    bool stale;
};
// GoogleTest finds this through argument-dependent lookup and uses it to show the parameter;
// without it the bytes of the struct would be printed.
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class AcceptRound : public ::testing::TestWithParam<Change> {};

TEST_P(AcceptRound, RefusesAProposalWhoseFactsChanged) {
    Tournament tournament = field(6, 5);
    must(accept_round(tournament, proposed(tournament)));
    record_all(tournament);
    // Players 3 and 6 are out of round 2, which leaves four of the six to pair. The changes in the
    // table build on this state: game 1 is drawn, player 3 is absent and player 6 has a half-point
    // bye.
    must(commands::attendance::announce_absence(tournament, player(3), round(2)));
    must(commands::attendance::request_bye(tournament, player(6), round(2), ByeValue::Half));
    const ProposedRound proposal = proposed(tournament);
    GetParam().change(tournament);
    // Taken after the change and before acceptance, so the comparison below shows that a refusal
    // alters nothing, whatever the change itself did.
    const Tournament before = tournament;
    auto accepted = accept_round(tournament, proposal);
    if (GetParam().stale) {
        ASSERT_FALSE(accepted.ok());
        EXPECT_EQ(accepted.error(), ApplicationError(errors::StalePairing{round(2)}));
        EXPECT_EQ(accepted.error().message(),
                  "APP_STALE_PAIRING: the pairing of round 2 was generated from other facts; generate it again");
        EXPECT_EQ(tournament, before);
    } else {
        ASSERT_TRUE(accepted.ok()) << accepted.error().message();
    }
}

// Each entry changes one thing after the proposal was made. Results, the field of players, their
// order, the set of absentees for the round and the round itself make it stale; details of a
// player or announcements for another round do not.
const Change kChanges[] = {
    {"Nothing", [](Tournament&) {}, false},
    {"ResultCorrected", [](Tournament& t) { must(commands::results::correct_result(t, game(1), {GameResult::WhiteWins{}})); }, true},
    {"PlayerAdded", [](Tournament& t) { must(commands::participants::add_player(t, rated("Late", 1500))); }, true},
    {"PlayerWithdrawn", [](Tournament& t) { must(commands::participants::withdraw(t, player(5))); }, true},
    {"NumbersChanged",
     [](Tournament& t) {
         // Nobody joins, leaves or scores here: the move within the starting list alone is enough
         // to make the proposal stale.
         must(starting_list::move_player(t, player(2), 1, starting_list::settings::RenumberingReason::Correction));
     },
     true},
    {"AbsenceAnnounced", [](Tournament& t) { must(commands::attendance::announce_absence(t, player(1), round(2))); }, true},
    {"AbsenceCancelled", [](Tournament& t) { must(commands::attendance::cancel_announcement(t, player(3), round(2))); }, true},
    // Another announcement for the same player is not another set of absent players.
    {"AnnouncementReplaced",
     [](Tournament& t) {
         // After the cancellation alone the proposal would be stale, as the entry above shows. The
         // bye request then takes player 3 out again, so the absent set is back to players 3 and 6
         // by the time of acceptance.
         must(commands::attendance::cancel_announcement(t, player(3), round(2)));
         must(commands::attendance::request_bye(t, player(3), round(2), ByeValue::Full));
     },
     false},
    {"AnnouncementOfAnotherRound", [](Tournament& t) { must(commands::attendance::announce_absence(t, player(1), round(3))); }, false},
    {"DetailsChanged", [](Tournament& t) { must(commands::participants::set_player_details(t, player(1), types::PlayerDetails{})); }, false},
    {"RoundRecorded", [](Tournament& t) { must(accept_round(t, proposed(t))); }, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, AcceptRound, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AcceptRound, RecordsTheAnnouncementsAsTheyStandAndOnlyOnce) {
    // Seven players: with player 3 away in round 2 the other six are paired without a bye.
    Tournament tournament = field(7, 5);
    must(accept_round(tournament, proposed(tournament)));
    record_all(tournament);
    must(commands::attendance::announce_absence(tournament, player(3), round(2)));
    // Made while player 3 is announced absent. The basis keeps only who is away, not why, so the
    // switch to a half-point bye below does not invalidate it.
    const ProposedRound proposal = proposed(tournament);
    must(commands::attendance::cancel_announcement(tournament, player(3), round(2)));
    must(commands::attendance::request_bye(tournament, player(3), round(2), ByeValue::Half));
    must(accept_round(tournament, proposal));
    // The record shows the requested bye with half a point, not the absence known at generation:
    // acceptance reads the announcements as they are at that moment.
    EXPECT_EQ(tournament.snapshot().rounds().at(1).participations(),
              (std::vector<quorvane_core::domain::participation::ParticipationRecord>{
                  {player(3), ParticipationKind::requested_bye(), points(1, 2)}}));
    EXPECT_TRUE(tournament.announcements().empty());
    // The same proposal a second time: the round is no longer the next one.
    const Tournament before = tournament;
    // Round 2 is now recorded and the next round is 3, so a repeated acceptance is refused instead
    // of adding the round twice.
    EXPECT_EQ(accept_round(tournament, proposal).error(), ApplicationError(errors::StalePairing{round(2)}));
    EXPECT_EQ(tournament, before);
}

TEST(AcceptRound, RecordsLateEntrantsAndTheWithdrawn) {
    TournamentSetup setup;
    setup.number_of_rounds(5).initial_colour(ChessColour::White);
    // Half a point for each missed round makes the late entrant's records differ from the
    // withdrawn player's, which carry zero.
    setup.set("swiss.late_entry.missed_round_points", {Setting::Points{points(1, 2)}}, Origin::TournamentDefined);
    for (const char* name : {"Ahn", "Berg", "Chen", "Dorn", "Egger"}) setup.players.push_back(rated(name, 2000));
    Tournament tournament = created(setup);
    // Entered before round 1 but playing from round 3, so rounds 1 and 2 must each hold a record
    // for this player.
    PlayerId late = must(commands::participants::add_late_entry(tournament, rated("Late", 1500), round(3)));
    must(accept_round(tournament, proposed(tournament)));
    record_all(tournament);
    // Withdrawn after round 1 was accepted, so that round keeps player 1 as a participant and only
    // rounds 2 and 3 record the withdrawal.
    must(commands::participants::withdraw(tournament, player(1)));
    for (std::uint32_t number = 2; number <= 3; ++number) {
        must(accept_round(tournament, proposed(tournament)));
        record_all(tournament);
    }
    using Record = quorvane_core::domain::participation::ParticipationRecord;
    // Drops the allocated byes, which depend on the pairing and are not the subject here. Five
    // players are paired in round 1, four in round 2 and, with the late entrant in, five in round
    // 3, so rounds 1 and 3 have one. The number counts from 1, the list of rounds from 0.
    auto without_byes = [&](std::uint32_t number) {
        std::vector<Record> records;
        for (const Record& record : tournament.snapshot().rounds().at(number - 1).participations())
            if (record.kind.kind() != ParticipationKind::Kind::PairingAllocatedBye) records.push_back(record);
        return records;
    };
    const Record not_yet{late, ParticipationKind::not_yet_entered(), points(1, 2)};
    const Record withdrawn{player(1), ParticipationKind::withdrawn(), points(0)};
    EXPECT_EQ(without_byes(1), std::vector<Record>{not_yet});
    // The order matters in this comparison: player 1 comes before the late entrant.
    EXPECT_EQ(without_byes(2), (std::vector<Record>{withdrawn, not_yet}));
    EXPECT_EQ(without_byes(3), std::vector<Record>{withdrawn});
}

TEST(ProposedRound, TakesTheEnginesBoardsInOrder) {
    // Built by hand, so the conversion is tested without running the engine. Player 3 stands
    // before player 1 on the first board, which would reveal any sorting by player.
    quorvane_core::systems::swiss::fide_dutch::round::boards::RoundPairing pairing{
        {{player(3), player(1), 1, {}}, {player(2), player(4), 2, {}}}, std::nullopt, round(4), std::nullopt};
    // The one-player tournament only supplies a digest; its contents have nothing to do with the
    // pairing above.
    Basis basis{{player(5)}, {game(7)}, missing_results::digest_of(field(1, 5).snapshot())};
    ProposedRound proposal = ProposedRound::of(pairing, basis);
    // The board number moves from third place to first, and the two players keep their order: {3,
    // 1, board 1} becomes {1, 3, 1}.
    EXPECT_EQ(proposal.boards, (std::vector<ProposedBoard>{{1, player(3), player(1)}, {2, player(2), player(4)}}));
    EXPECT_EQ(proposal.basis, basis);
    EXPECT_EQ(proposal.round, round(4));
    EXPECT_FALSE(proposal.bye);
    // The basis names game 7 as read as adjourned, yet the facts stay empty: they are not derived
    // from the basis.
    EXPECT_EQ(proposal.facts, MissingResultsFacts());
}

}  // namespace
}  // namespace quorvane_application::services::pairing

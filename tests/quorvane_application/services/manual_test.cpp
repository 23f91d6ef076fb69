/*
 * Checks pairings entered by hand: the verdict they get when measured against the engine's pairing
 * of the same round, and what recording them then writes to the tournament or refuses. The tests
 * build a small tournament, enter boards by player number, validate them, and hand the resulting
 * report on to recording. That report links the two calls: it carries the pairing and the facts it
 * was judged on, and recording refuses it when either no longer fits. Refused recordings are
 * compared with a copy of the tournament, so a partial change would show. Tables of cases drive
 * the parameterised suites, one test per row.
 */
#include "quorvane_application/services/manual.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/domain/participation.hpp"

namespace quorvane_application::services::manual {
namespace {

using namespace quorvane_application::testing_support;
using commands::results::GameResult;
using pairing::PairingOptions;
using pairing::PairingResult;
using pairing::PairingStatus;
using pairing::ProposedRound;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::state::snapshot::Provenance;
using tournament::ChessColour;
using tournament::Origin;
using tournament::Setting;

using Boards = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Enters the boards in the order given, White first in each pair, with the bye if there is one.
// Nothing is checked here, so a player may be named twice, left out or unknown; the invalid cases
// below depend on that.
ManualPairing by_hand(Round number, const Boards& boards, std::optional<std::uint64_t> bye = std::nullopt) {
    // The initialisation is positional, with the round as the last member. A member added to or
    // moved within ManualPairing has to be followed here and in as_entered.
    ManualPairing pairing{{}, std::nullopt, std::nullopt, number};
    for (const auto& [white, black] : boards) pairing.board(player(white), player(black));
    if (bye) pairing.bye = player(*bye);
    return pairing;
}

/// The generated proposal entered by hand, board for board.
ManualPairing as_entered(const ProposedRound& proposal) {
    // Only the round, the boards and the bye are taken over. An acknowledgement of missing results
    // that the proposal was generated under is not, so a caller who needs one attaches it again,
    // as engines_acknowledged does.
    ManualPairing pairing{{}, std::nullopt, std::nullopt, proposal.round};
    for (const auto& board : proposal.boards) pairing.board(board.white, board.black);
    if (proposal.bye) pairing.bye = proposal.bye->player;
    return pairing;
}

// The engine's proposal for the next round; the tournament is not changed, as accepting the round
// is a separate step. When there is no proposal it throws with the status keyword, so a badly
// built tournament ends the test here and not in a later comparison.
ProposedRound generated(const Tournament& tournament, const PairingOptions& options = {}) {
    PairingResult result = must(pairing::generate_next_round(tournament, options));
    if (!result.proposal) throw quorvane_core::Defect("no proposal: " + std::string(result.status.keyword()));
    return *std::move(result).into_pairing();
}

// For pairings that are expected to get a verdict. INVALID is such a verdict and comes back as a
// report; a refusal is an error instead, so tests of refusals call validate_pairing directly.
ManualPairingReport validated(const Tournament& tournament, const ManualPairing& pairing) {
    return must(validate_pairing(tournament, pairing));
}

// Gives a draw to each game of the latest round that has no result yet and leaves the others as
// they are. At least one round must have been paired, since the last one is read without a check.
void record_all(Tournament& tournament) {
    for (const tournament::Game& each : tournament.games(tournament.snapshot().rounds().back().round()))
        if (std::holds_alternative<tournament::GameState::NoResultYet>(each.state.value))
            must(commands::results::record_result(tournament, each.game, {GameResult::Draw{}}));
}

// The code and the explanation are expected back unchanged in the tournament's override record.
const Override kOverride{"ORGANISER", "the two clubmates asked not to meet"};

// Round 1 of six players rated in their numbering order: the engine pairs 1-4, 5-2 and 3-6
// (top half against bottom half, White alternating from the initial colour on board 1).
const Boards kEnginesFirstRound = {{1, 4}, {5, 2}, {3, 6}};

// The first assertion ties kEnginesFirstRound to what the engine really generates, which the later
// tables rely on. Only then is the same set of boards entered as third, first, second, so that the
// order is the one difference left to judge.
TEST(ValidatePairing, TheEnginesPairingInAnyBoardOrderIsTheFideDutchPairing) {
    const Tournament six = field(6, 5);
    ASSERT_EQ(as_entered(generated(six)), by_hand(round(1), kEnginesFirstRound));
    const ManualPairingReport report = validated(six, by_hand(round(1), {{3, 6}, {1, 4}, {5, 2}}));
    EXPECT_EQ(report.value, ManualPairingReport::Value(ManualPairingReport::FideDutchPairing{}));
    EXPECT_EQ(report.keyword(), "FIDE_DUTCH_PAIRING");
    EXPECT_TRUE(report.recordable());
}

// One pairing of round 1 for six players and the verdict expected for it. The list of rules is
// filled only for a valid pairing that departs from the engine's.
struct VerdictCase {
    const char* name;
    Boards boards;
    std::string_view keyword;
    std::vector<std::string> diverging_rules;
};
// GoogleTest finds this overload by argument-dependent lookup and names the case in its messages;
// it has to stay in the namespace of the type.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, OfARoundOneByHand) {
    const VerdictCase& c = GetParam();
    const ManualPairingReport report = validated(field(6, 5), by_hand(round(1), c.boards));
    EXPECT_EQ(report.keyword(), c.keyword);
    // The pointer is null for the other verdicts, which are then compared with an empty list. An
    // INVALID row therefore has to leave its rules empty.
    const auto* diverging = std::get_if<ManualPairingReport::ValidButNotFideDutch>(&report.value);
    EXPECT_EQ(diverging ? diverging->diverging_rules : std::vector<std::string>{}, c.diverging_rules);
    // A departing pairing counts as recordable too, although recording it takes an override.
    EXPECT_EQ(report.recordable(), c.keyword != "INVALID");
}

// Variations on kEnginesFirstRound. Swapping the Black players 4 and 6 leaves each player his
// colour, so only the order of the candidates is departed from and no colour rule. In the row with
// player 1 on two boards, player 5 is missing as well.
const VerdictCase kVerdicts[] = {
    // The initial colour decides board 1's colours in round 1 (C.04.3 Art. 5.2.5).
    {"ColoursOfABoardSwapped", {{4, 1}, {5, 2}, {3, 6}}, "VALID_BUT_NOT_FIDE_DUTCH", {"C.04.3 Art. 5.2.5"}},
    // A candidate of the same quality as the engine's, later in the order of the candidates.
    {"BlackPlayersOfTwoBoardsSwapped", {{1, 6}, {5, 2}, {3, 4}}, "VALID_BUT_NOT_FIDE_DUTCH", {"C.04.3 Art. 3.8.1"}},
    {"APlayerOnTwoBoards", {{1, 4}, {1, 2}, {3, 6}}, "INVALID", {}},
    {"APlayerLeftOut", {{1, 4}, {5, 2}}, "INVALID", {}},
    {"APlayerAgainstHimself", {{1, 1}, {5, 2}, {3, 6}}, "INVALID", {}},
    {"AnUnknownPlayer", {{1, 4}, {5, 2}, {3, 6}, {7, 8}}, "INVALID", {}},
};
// The row's name becomes part of the test's name, so it must be unique within its table and made
// of letters and digits, without spaces. The same holds for the other tables.
INSTANTIATE_TEST_SUITE_P(Cases, Verdicts, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidatePairing, APlayerAbsentFromRoundOneIsOutOfTheNumberingTheColoursGoBy) {
    // Player 1 is absent from round 1: 2 to 7 are paired as 1 to 6, so the engine gives White
    // to 2 and 4 (odd) and Black to 3 (even). Colours read from the numbers with 1 in them are
    // a departure from Art. 5.2.5.
    Tournament seven = field(7, 5);
    // Has to come before the pairing is generated or validated, as both take the absence from the
    // tournament.
    must(commands::attendance::announce_absence(seven, player(1), round(1)));
    // Without player 1 the top half is 2, 3, 4 and the bottom half 5, 6, 7, which gives the pairs
    // 2-5, 3-6 and 4-7, with Black for 3.
    const Boards engines = {{2, 5}, {6, 3}, {4, 7}};
    EXPECT_EQ(as_entered(generated(seven)), by_hand(round(1), engines));
    EXPECT_EQ(validated(seven, by_hand(round(1), engines)).keyword(), "FIDE_DUTCH_PAIRING");
    // The same three pairs with all colours reversed: by their own numbers 2 and 4 are even and
    // would get Black, 3 is odd and would get White. As the opponents agree with the engine's, the
    // colour rule is the only one reported.
    const ManualPairingReport numbered_with_the_absent = validated(seven, by_hand(round(1), {{5, 2}, {3, 6}, {7, 4}}));
    EXPECT_EQ(numbered_with_the_absent.keyword(), "VALID_BUT_NOT_FIDE_DUTCH");
    const auto* diverging = std::get_if<ManualPairingReport::ValidButNotFideDutch>(&numbered_with_the_absent.value);
    ASSERT_NE(diverging, nullptr);
    EXPECT_EQ(diverging->diverging_rules, std::vector<std::string>{"C.04.3 Art. 5.2.5"});
}

TEST(ValidatePairing, TheReportCarriesThePairingAndTheFactsItWasJudgedOn) {
    Tournament six = field(6, 5);
    // Leaves five players, so the generated pairing has a bye and the pairing compared below
    // includes one.
    must(commands::attendance::announce_absence(six, player(6), round(1)));
    const ManualPairing pairing = as_entered(generated(six));
    const ManualPairingReport report = validated(six, pairing);
    ASSERT_TRUE(report.judged);
    EXPECT_EQ(report.judged->pairing, pairing);
    // The basis names the absent player and holds a digest of the snapshot, worked out here
    // separately from the same tournament. These are what a later recording can be held against.
    EXPECT_EQ(report.judged->basis,
              (Basis{{player(6)}, {}, missing_results::digest_of(six.snapshot())}));
}

// A tournament, a pairing for it and the error code expected. Both are given as functions, so they
// run inside the test; the pairing's function receives the tournament because an acknowledgement
// needs the digest of its snapshot.
struct RefusedCase {
    const char* name;
    std::function<Tournament()> tournament;
    std::function<ManualPairing(const Tournament&)> pairing;
    std::string_view code;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class ValidationRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ValidationRefused, WithItsCode) {
    const RefusedCase& c = GetParam();
    const Tournament tournament = c.tournament();
    // Recording is tried on this copy, which leaves the original to compare with at the end.
    Tournament changed = tournament;
    const ManualPairing pairing = c.pairing(tournament);
    auto refused = validate_pairing(tournament, pairing);
    ASSERT_FALSE(refused.ok()) << refused.value().keyword();
    EXPECT_EQ(refused.error().code(), c.code) << refused.error().message();
    // Recording stops at the same check, with or without a report.
    const ManualPairingReport report{ManualPairingReport::FideDutchPairing{}, std::nullopt};
    auto recorded = record_manual_round(changed, pairing, report, std::nullopt);
    // For a round the engine cannot pair, the outcome of recording is not pinned to the error of
    // validation. The comparison below still applies, so no round may have been written in that
    // case either.
    if (c.code != "APP_NO_ENGINE_PAIRING") {
        ASSERT_FALSE(recorded.ok());
        EXPECT_EQ(recorded.error(), refused.error());
    }
    EXPECT_EQ(changed, tournament);
}

// Four players with games 1 and 2 paired and neither result recorded, so round 2 cannot be judged
// without an acknowledgement.
Tournament after_round_one() {
    Tournament tournament = field(4, 3);
    pair_by_hand(tournament, {{1, 3}, {4, 2}});
    return tournament;
}

// With both results in, the round number is the only thing wrong with the pairings that use this
// tournament.
Tournament after_round_one_complete() {
    Tournament tournament = after_round_one();
    record_all(tournament);
    return tournament;
}

/// No initial colour, which the engine needs in round 1, and a tournament whose own policy lets
/// the engine choose a missing value: it generates its rounds.
Tournament without_initial_colour() {
    // The proposal generated at the end is dropped. The call is there because it throws if the
    // engine finds no pairing, which shows that this tournament can be paired under its own policy
    // and that the refusal comes from how a manual pairing is judged.
    TournamentSetup setup;
    setup.number_of_rounds(3);
    setup.players = {rated("Ahn", 2000), rated("Berg", 1900)};
    using quorvane_core::procedures::policy::MissingParametersPolicy;
    setup.decision_policy.missing_parameters = MissingParametersPolicy::ImplementationSelect;
    Tournament tournament = created(setup);
    generated(tournament);
    return tournament;
}

// Two players who have already met cannot be paired again, so the engine has nothing to offer for
// round 2. The pairing entered for it is the same game with the colours reversed.
Tournament two_who_met() {
    Tournament tournament = field(2, 3);
    pair_by_hand(tournament, {{1, 2}});
    record_all(tournament);
    return tournament;
}

// After round 1 the round to pair is 2, so the first two rows miss it by one on either side.
const RefusedCase kRefused[] = {
    {"AnEarlierRound", after_round_one_complete,
     [](const Tournament&) { return by_hand(round(1), {{1, 2}, {3, 4}}); }, "APP_ROUND_ALREADY_PAIRED"},
    {"ALaterRound", after_round_one_complete,
     [](const Tournament&) { return by_hand(round(3), {{1, 2}, {3, 4}}); }, "APP_ROUND_NOT_PAIRED"},
    {"ResultsMissingWithoutAcknowledgement", after_round_one,
     [](const Tournament&) { return by_hand(round(2), {{1, 2}, {3, 4}}); }, "APP_MISSING_RESULTS_NOT_ACKNOWLEDGED"},
    {"AnAcknowledgementOfOtherFacts", after_round_one,
     [](const Tournament& t) {
         // The round and the digest are the current ones, but only game 1 is listed while games 1
         // and 2 both lack a result. An acknowledgement has to match the missing results exactly,
         // not just in part.
         return by_hand(round(2), {{1, 2}, {3, 4}})
             .acknowledging_missing_results(MissingResultsAcknowledgement::from_parts(
                 round(2), {game(1)}, missing_results::digest_of(t.snapshot()), {}));
     },
     "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE"},
    // A manual pairing is judged by the engine's pairing under the rules alone, never with a
    // value the engine chose.
    {"TheEngineMissesAValue", without_initial_colour,
     [](const Tournament&) { return by_hand(round(1), {{1, 2}}); }, "APP_NO_ENGINE_PAIRING"},
    {"TheEngineFindsNoPairing", two_who_met,
     [](const Tournament&) { return by_hand(round(2), {{2, 1}}); }, "APP_NO_ENGINE_PAIRING"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ValidationRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// No round has been paired, so the message names round 1 as the one to pair, not round 2, which
// directly precedes the round entered.
TEST(ValidatePairing, ALaterRoundNamesTheRoundToPairFirst) {
    const Tournament four = field(4, 3);
    auto refused = validate_pairing(four, by_hand(round(3), {{1, 2}, {3, 4}}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "APP_ROUND_NOT_PAIRED: round 1 has not been paired yet");
}

// A pairing of round 1, the override handed in with it, and either the error code or the
// provenance expected of the recorded round.
struct RecordingCase {
    const char* name;
    Boards boards;
    std::optional<Override> given;
    /// Empty: recorded.
    std::optional<std::string_view> code;
    // Read only for rows without a code, so the refused rows leave it at its default.
    Provenance provenance = Provenance::Manual;
};
void PrintTo(const RecordingCase& c, std::ostream* out) { *out << c.name; }

class Recording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(Recording, FollowsTheVerdictAndTheOverride) {
    const RecordingCase& c = GetParam();
    Tournament tournament = field(6, 5);
    const ManualPairing pairing = by_hand(round(1), c.boards);
    const ManualPairingReport report = validated(tournament, pairing);
    // Taken after validation, so the comparison covers what recording alone does.
    const Tournament before = tournament;
    auto recorded = record_manual_round(tournament, pairing, report, c.given);
    if (c.code) {
        ASSERT_FALSE(recorded.ok());
        EXPECT_EQ(recorded.error().code(), *c.code);
        EXPECT_EQ(tournament, before);
        return;
    }
    ASSERT_TRUE(recorded.ok()) << recorded.error().message();
    ASSERT_EQ(tournament.snapshot().rounds().size(), 1u);
    EXPECT_EQ(tournament.snapshot().rounds().at(0).provenance(), c.provenance);
    std::vector<tournament::Game> games = tournament.games(round(1));
    ASSERT_EQ(games.size(), c.boards.size());
    // Games are numbered from 1 in the order the boards were entered, not in the engine's order:
    // for 3-6, 5-2, 1-4 game 1 is 3-6.
    for (std::size_t index = 0; index < games.size(); ++index) {
        EXPECT_EQ(games[index].game, game(index + 1));
        EXPECT_EQ(games[index].white, player(c.boards[index].first));
        EXPECT_EQ(games[index].black, player(c.boards[index].second));
    }
    // Round 1 has no earlier games that could lack a result, so the facts kept with it are the
    // empty ones.
    EXPECT_EQ(tournament.pairing_records().at(round(1)), MissingResultsFacts());
    std::vector<OverrideRecord> expected;
    if (c.given) {
        // The rules expected in the override record are those of the verdict. A recorded row with
        // an override must therefore be a departing one, as std::get throws for any other verdict.
        const auto& rules = std::get<ManualPairingReport::ValidButNotFideDutch>(report.value).diverging_rules;
        ASSERT_EQ(rules.size(), 1u);
        expected.push_back({round(1), c.given->reason_code, c.given->explanation, rules});
    }
    EXPECT_EQ(tournament.overrides(), expected);
    EXPECT_EQ(overrides(tournament, round(1)), expected);
    EXPECT_TRUE(overrides(tournament, round(2)).empty());
}

// The three verdicts with and without an override: the engine's pairing refuses one, a departing
// pairing needs one, and an invalid pairing is refused either way.
const RecordingCase kRecordings[] = {
    {"FideDutchPairing", kEnginesFirstRound, std::nullopt, std::nullopt, Provenance::Manual},
    {"FideDutchPairingInAnotherBoardOrder", {{3, 6}, {5, 2}, {1, 4}}, std::nullopt, std::nullopt, Provenance::Manual},
    {"FideDutchPairingOverridden", kEnginesFirstRound, kOverride, "APP_NOTHING_TO_OVERRIDE"},
    {"DepartingWithoutOverride", {{1, 6}, {5, 2}, {3, 4}}, std::nullopt, "APP_OVERRIDE_REQUIRED"},
    {"DepartingOverridden", {{1, 6}, {5, 2}, {3, 4}}, kOverride, std::nullopt, Provenance::ManualOverride},
    {"InvalidWithoutOverride", {{1, 4}, {1, 2}, {3, 6}}, std::nullopt, "APP_INVALID_MANUAL_PAIRING"},
    {"InvalidOverridden", {{1, 4}, {1, 2}, {3, 6}}, kOverride, "APP_INVALID_MANUAL_PAIRING"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Recording, ::testing::ValuesIn(kRecordings),
                         [](const auto& info) { return std::string(info.param.name); });

// The bye is recorded as a participation of the round and not as a game, with the half point this
// tournament sets for it.
TEST(RecordManualRound, TheByeGetsThePointsOfThePairingAllocatedBye) {
    TournamentSetup setup;
    setup.number_of_rounds(5).initial_colour(ChessColour::White);
    setup.set("swiss.pab.points", {Setting::Points{points(1, 2)}}, Origin::TournamentDefined);
    // The ratings fall by 10 with each player already entered, 2000, 1990 and so on to 1960, so
    // the starting numbers follow the order of the names and Egger is player 5.
    for (const char* name : {"Ahn", "Berg", "Chen", "Dorn", "Egger"})
        setup.players.push_back(rated(name, 2000 - 10 * static_cast<std::uint32_t>(setup.players.size())));
    Tournament five = created(setup);
    // The lowest-ranked player has the bye in round 1 (C.04.3 Art. 3.9).
    const ManualPairing pairing = by_hand(round(1), {{4, 2}, {1, 3}}, 5);
    const ManualPairingReport report = validated(five, pairing);
    ASSERT_EQ(report.keyword(), "FIDE_DUTCH_PAIRING");
    must(record_manual_round(five, pairing, report, std::nullopt));
    const ParticipationRecord bye{player(5), ParticipationKind::pairing_allocated_bye(), points(1, 2)};
    EXPECT_EQ(five.snapshot().rounds().at(0).participations(), std::vector<ParticipationRecord>{bye});
    // Another player may have the bye, but that departs from the FIDE Dutch pairing.
    const ManualPairingReport other = validated(created(setup), by_hand(round(1), {{1, 3}, {4, 5}}, 2));
    // Judged on a second tournament from the same setup, since the first already has its round 1.
    // With the bye for 2 each player still appears once, so the pairing is valid and merely
    // departs.
    EXPECT_EQ(other.value,
              ManualPairingReport::Value(ManualPairingReport::ValidButNotFideDutch{{"C.04.3 Art. 3.8.1"}}));
}

/// Four players after round 1 with no result recorded: round 2 is judged on the adjourned
/// reading of games 1 and 2, once the arbiter acknowledged them.
class ManualWithoutResults : public ::testing::Test {
protected:
    // Asking for round 2 without an acknowledgement yields the status that reports the missing
    // results, and that report holds the acknowledgement to give back. Any other status makes
    // std::get throw, and the test fails in its setup.
    ManualWithoutResults() {
        const PairingResult reported = must(pairing::generate_next_round(tournament, {}));
        acknowledgement = std::get<PairingStatus::ResultsMissing>(reported.status.value).report.acknowledgement;
    }
    /// The engine's pairing under the acknowledgement, entered by hand with it.
    ManualPairing engines_acknowledged() const {
        // The acknowledgement is needed twice: for the engine to generate the round at all, and on
        // the entered pairing, because as_entered does not carry it over.
        return as_entered(generated(tournament, PairingOptions{}.acknowledging_missing_results(*acknowledgement)))
            .acknowledging_missing_results(*acknowledgement);
    }
    // Initialised before the constructor's body runs, which already asks this tournament for its
    // next round.
    Tournament tournament = after_round_one();
    std::optional<MissingResultsAcknowledgement> acknowledgement;
};

TEST_F(ManualWithoutResults, TheAcknowledgedPairingIsJudgedAndRecordedOnTheAdjournedReading) {
    const ManualPairing pairing = engines_acknowledged();
    // Generated again from the unchanged tournament to have the basis and the facts that the
    // manual round must share with a generated one.
    const ProposedRound proposal =
        generated(tournament, PairingOptions{}.acknowledging_missing_results(*acknowledgement));
    const ManualPairingReport report = validated(tournament, pairing);
    ASSERT_EQ(report.keyword(), "FIDE_DUTCH_PAIRING");
    // The facts of the adjourned reading, as the generated round has them.
    EXPECT_EQ(report.judged->basis, proposal.basis);

    must(record_manual_round(tournament, pairing, report, std::nullopt));
    EXPECT_EQ(tournament.pairing_records().at(round(2)), proposal.facts);
    EXPECT_EQ(tournament.pairing_records().at(round(2)).read_as_adjourned().size(), 2u);
    // The new games continue after games 1 and 2, in the order entered.
    const std::vector<tournament::Game> games = tournament.games(round(2));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].game, game(3));
    EXPECT_EQ(games[0].white, pairing.boards[0].first);
    EXPECT_EQ(games[1].game, game(4));
}

TEST_F(ManualWithoutResults, ARecordingChecksTheAcknowledgementAgain) {
    const ManualPairing pairing = engines_acknowledged();
    const ManualPairingReport report = validated(tournament, pairing);
    // Game 1 now has a result, so the acknowledgement no longer describes the missing ones. The
    // code expected is the acknowledgement's and not APP_STALE_PAIRING, so that check has to come
    // before the one on the report.
    must(commands::results::record_result(tournament, game(1), {GameResult::WhiteWins{}}));
    const Tournament before = tournament;
    auto refused = record_manual_round(tournament, pairing, report, std::nullopt);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE");
    EXPECT_EQ(tournament, before);
}

/// A change between validation and recording, and whether the report is then stale.
struct Change {
    const char* name;
    std::function<void(Tournament&)> change;
    /// Empty: the pairing is recorded.
    std::optional<std::string_view> code;
};
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class StaleReport : public ::testing::TestWithParam<Change> {};

TEST_P(StaleReport, IsRefusedWhenTheFactsChangedSinceValidation) {
    // Six players after round 1, player 3 away in round 2: five to pair, one with the bye.
    Tournament tournament = field(6, 5);
    pair_by_hand(tournament, kEnginesFirstRound);
    // Without these results round 2 could be generated only under an acknowledgement, and the
    // cases would no longer be about the report alone.
    record_all(tournament);
    must(commands::attendance::announce_absence(tournament, player(3), round(2)));
    const ManualPairing pairing = as_entered(generated(tournament));
    const ManualPairingReport report = validated(tournament, pairing);
    ASSERT_EQ(report.keyword(), "FIDE_DUTCH_PAIRING");
    // The change falls between validation and recording. The copy below is taken after it, so a
    // refusal is compared with the changed tournament.
    GetParam().change(tournament);
    const Tournament before = tournament;
    auto recorded = record_manual_round(tournament, pairing, report, std::nullopt);
    if (!GetParam().code) {
        ASSERT_TRUE(recorded.ok()) << recorded.error().message();
        EXPECT_EQ(tournament.snapshot().rounds().back().provenance(), Provenance::Manual);
        return;
    }
    ASSERT_FALSE(recorded.ok());
    EXPECT_EQ(recorded.error().code(), *GetParam().code) << recorded.error().message();
    EXPECT_EQ(tournament, before);
}

// A report goes stale when something the round is paired from changes: results, who plays in the
// round, or the numbering. A player's details and an absence from round 3 do not affect round 2,
// so the report still holds. Once round 2 itself is recorded, the check of the round number
// answers first, with its own code.
const Change kChanges[] = {
    {"Nothing", [](Tournament&) {}, std::nullopt},
    {"ResultCorrected",
     [](Tournament& t) { must(commands::results::correct_result(t, game(1), {GameResult::WhiteWins{}})); },
     "APP_STALE_PAIRING"},
    {"AbsenceAnnounced",
     [](Tournament& t) { must(commands::attendance::announce_absence(t, player(1), round(2))); }, "APP_STALE_PAIRING"},
    {"AbsenceCancelled",
     [](Tournament& t) { must(commands::attendance::cancel_announcement(t, player(3), round(2))); },
     "APP_STALE_PAIRING"},
    {"PlayerAdded", [](Tournament& t) { must(commands::participants::add_player(t, rated("Late", 1500))); },
     "APP_STALE_PAIRING"},
    {"PlayerWithdrawn", [](Tournament& t) { must(commands::participants::withdraw(t, player(5))); },
     "APP_STALE_PAIRING"},
    {"NumbersChanged",
     [](Tournament& t) {
         must(starting_list::move_player(t, player(2), 1, starting_list::settings::RenumberingReason::Correction));
     },
     "APP_STALE_PAIRING"},
    {"DetailsChanged",
     [](Tournament& t) { must(commands::participants::set_player_details(t, player(1), types::PlayerDetails{})); },
     std::nullopt},
    {"AnnouncementOfAnotherRound",
     [](Tournament& t) { must(commands::attendance::announce_absence(t, player(1), round(3))); }, std::nullopt},
    {"RoundRecorded", [](Tournament& t) { must(pairing::accept_round(t, generated(t))); }, "APP_ROUND_ALREADY_PAIRED"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StaleReport, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordManualRound, AReportRecordsOnlyThePairingItJudged) {
    Tournament six = field(6, 5);
    const ManualPairing engines = by_hand(round(1), kEnginesFirstRound);
    const ManualPairing departing = by_hand(round(1), {{1, 6}, {5, 2}, {3, 4}});
    const ManualPairingReport engines_report = validated(six, engines);
    const Tournament before = six;
    // The verdict on the engine's pairing does not carry another pairing through without its
    // override, nor does a verdict made by hand or the engine's report alone.
    for (const ManualPairingReport& report :
         {engines_report, ManualPairingReport{engines_report.value, std::nullopt}}) {
        // Were the engine's verdict applied to this pairing, it would be recorded with no override
        // asked for. Both reports fail with the same error, whether they judged another pairing or
        // name none.
        auto refused = record_manual_round(six, departing, report, std::nullopt);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), ApplicationError(errors::StalePairing{round(1)}));
    }
    // Even the right pairing with the right verdict is refused when the report does not say what
    // it judged.
    auto unbound = record_manual_round(six, engines, ManualPairingReport{engines_report.value, std::nullopt},
                                       std::nullopt);
    ASSERT_FALSE(unbound.ok());
    EXPECT_EQ(unbound.error().code(), "APP_STALE_PAIRING");
    EXPECT_EQ(six, before);
    // The refusals above have not used up the complete report: it still records the pairing it was
    // made for.
    must(record_manual_round(six, engines, engines_report, std::nullopt));
}

}  // namespace
}  // namespace quorvane_application::services::manual

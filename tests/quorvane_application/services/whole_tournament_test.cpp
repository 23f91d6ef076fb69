// A whole tournament of 40 players and 9 rounds driven through the aggregate alone, the way the
// arbiter runs one: players entered in bulk and the starting list numbered, the initial colour
// drawn, every round generated, accepted and given its results, with a late entry renumbered
// in, a withdrawal, a requested bye, an announced absence, forfeits and one round paired under
// an acknowledgement of a missing result. Every round's proposal must be the scheduling
// engine's own pairing of the same facts, and must keep the absolute criteria as an arbiter
// checks them on the recorded games: every player due paired once, no rematch (C.04.3 C1), no
// second bye (C2), no two players with the same absolute colour preference (C3). Entered by
// hand, every round must validate as the FIDE Dutch pairing; changed by hand, it must depart from
// it at one rule or break one, and be recorded only as that verdict, the override and the facts
// since its validation allow.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/services/forty_players_support.hpp"
#include "quorvane_application/services/manual.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/procedures/scheduling.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "simulator/legality.hpp"

namespace quorvane_application::services::pairing {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::procedures::scheduling::DiagnosticsRequest;
using quorvane_core::procedures::scheduling::ScheduleRequest;
using quorvane_core::procedures::scheduling::SchedulingEngine;
using quorvane_core::systems::swiss::fide_dutch::round::pair_round::FideDutchSystem;
using tournament::ChessColour;

/// The scheduling engine's pairing of the snapshot's next round, asked for directly with the
/// service's selector, the announced players left out, as a proposal would carry it.
std::vector<ProposedBoard> engine_boards(const Snapshot& snapshot, const std::vector<PlayerId>& absent,
                                         const quorvane_core::procedures::policy::DecisionPolicy& policy,
                                         std::optional<ProposedBye>& bye) {
    FideDutchSystem system{kBracketSelector, {absent.begin(), absent.end()}};
    SchedulingEngine engine(quorvane_core::rules::versions::EngineBuildVersion::parse("0.1.0").value());
    auto scheduled = engine.schedule(system, ScheduleRequest<ChessColour>{std::nullopt, policy, snapshot,
                                                                         DiagnosticsRequest::None});
    if (!scheduled.ok()) throw quorvane_core::Defect("the engine refused: " + scheduled.error().message());
    const auto& pairing = scheduled.value().rounds.at(0).pairing;
    if (!pairing) throw quorvane_core::Defect("the engine gave no pairing");
    std::vector<ProposedBoard> boards;
    for (const auto& board : pairing->boards) boards.push_back({board.board, board.white, board.black});
    bye.reset();
    if (pairing->bye) bye = ProposedBye{pairing->bye->participant, pairing->bye->points};
    return boards;
}

/// What the recorded rounds say of each player: the colours of his played games, everybody he
/// met over the board, whether a bye is barred to him (he had one, or won by forfeit, C.04.1
/// Art. 4), and whether a game of his has no result yet (its colour may or may not count then).
struct Past {
    bench::simulator::History history;
    bool unfinished = false;
};

std::map<PlayerId, Past> past_of(const Tournament& tournament) {
    using quorvane_core::domain::participation::ParticipationKind;
    std::map<PlayerId, Past> past;
    for (const auto& record : tournament.snapshot().rounds()) {
        for (const tournament::Game& game : tournament.games(record.round())) {
            auto met = [&] {
                past[game.white].history.opponents.insert(game.black);
                past[game.black].history.opponents.insert(game.white);
            };
            const auto* completed = std::get_if<tournament::GameState::Completed>(&game.state.value);
            if (completed == nullptr) {
                // A game without a result yet was sat down to: the two have met.
                met();
                past[game.white].unfinished = past[game.black].unfinished = true;
                continue;
            }
            auto played = [](const types::Outcome& side) {
                return std::holds_alternative<types::Realization::Played>(side.realization.value);
            };
            // A forfeited game is no meeting over the board and gives no colour.
            if (played(completed->white) && played(completed->black)) {
                met();
                past[game.white].history.colours.push_back(ChessColour::White);
                past[game.black].history.colours.push_back(ChessColour::Black);
            }
            if (std::holds_alternative<types::Realization::ForfeitWin>(completed->white.realization.value))
                past[game.white].history.bye_barred = true;
            if (std::holds_alternative<types::Realization::ForfeitWin>(completed->black.realization.value))
                past[game.black].history.bye_barred = true;
        }
        for (const auto& participation : record.participations())
            if (participation.kind.kind() == ParticipationKind::Kind::PairingAllocatedBye)
                past[participation.participant].history.bye_barred = true;
    }
    return past;
}

/// Checks the proposal of round `number` against the recorded rounds. The exception of C3 for
/// the topscorers of the final round is not modelled, so C3 is checked before the last round.
void expect_absolute_criteria(const Tournament& tournament, const ProposedRound& proposal, std::uint32_t number,
                              const std::vector<PlayerId>& absent) {
    std::map<PlayerId, Past> past = past_of(tournament);
    std::multiset<PlayerId> paired;
    for (const ProposedBoard& board : proposal.boards) {
        paired.insert(board.white);
        paired.insert(board.black);
        const Past& white = past[board.white];
        const Past& black = past[board.black];
        EXPECT_FALSE(white.history.opponents.contains(board.black))
            << board.white.value() << " meets " << board.black.value() << " again";
        if (number < 9 && !white.unfinished && !black.unfinished) {
            auto must_have = bench::simulator::absolute_preference(white.history);
            EXPECT_FALSE(must_have && must_have == bench::simulator::absolute_preference(black.history))
                << board.white.value() << " and " << board.black.value() << " must both have the same colour";
        }
    }
    if (proposal.bye) {
        paired.insert(proposal.bye->player);
        EXPECT_FALSE(past[proposal.bye->player].history.bye_barred) << proposal.bye->player.value() << " had a bye";
    }
    std::multiset<PlayerId> due;
    for (const auto& enrolment : tournament.snapshot().enrolments())
        if (enrolment.entry_round <= round(number) &&
            (!enrolment.withdrawal_round || round(number) < *enrolment.withdrawal_round) &&
            !std::binary_search(absent.begin(), absent.end(), enrolment.participant))
            due.insert(enrolment.participant);
    EXPECT_EQ(paired, due);
}

/// The proposal entered by hand as it stands, under the acknowledgement it was paired under.
manual::ManualPairing entered(const ProposedRound& proposal,
                              const std::optional<MissingResultsAcknowledgement>& acknowledgement) {
    manual::ManualPairing pairing{{}, acknowledgement, std::nullopt, proposal.round};
    for (const ProposedBoard& board : proposal.boards) pairing.board(board.white, board.black);
    if (proposal.bye) pairing.bye = proposal.bye->player;
    return pairing;
}

TEST(WholeTournament, EveryRoundIsTheEnginesPairingOfTheRecordedFacts) {
    int rounds = 0;
    Tournament tournament = play_forty_players([&](const FortyPlayersRound& played) {
        const std::uint32_t number = played.proposal.round.value();
        SCOPED_TRACE(fmt::format("round {}", number));
        ++rounds;
        std::optional<ProposedBye> bye;
        EXPECT_EQ(played.proposal.boards,
                  engine_boards(played.paired_from, played.absent, played.before.decision_policy(), bye));
        EXPECT_EQ(played.proposal.bye, bye);
        expect_absolute_criteria(played.before, played.proposal, number, played.absent);
        // Entered by hand, the round is judged the FIDE Dutch pairing by the validation.
        EXPECT_EQ(must(manual::validate_pairing(played.before, entered(played.proposal, played.acknowledgement)))
                      .keyword(),
                  "FIDE_DUTCH_PAIRING");
    });
    EXPECT_EQ(rounds, 9);

    ASSERT_EQ(tournament.snapshot().rounds().size(), 9u);
    EXPECT_EQ(tournament.snapshot().enrolments().size(), 40u);
    EXPECT_EQ(tournament.starting_list_settings().renumberings.size(), 1u);
    EXPECT_EQ(tournament.pairing_records().at(round(8)).read_as_adjourned().size(), 1u);
    EXPECT_TRUE(tournament.announcements().empty());
    // Every participant has exactly one game or participation in every round.
    for (const auto& record : tournament.snapshot().rounds()) {
        std::multiset<PlayerId> seen;
        for (const auto& encounter : record.encounters())
            for (const auto& seat : encounter.seats()) seen.insert(seat.participant);
        for (const auto& participation : record.participations()) seen.insert(participation.participant);
        EXPECT_EQ(seen.size(), 40u);
        EXPECT_EQ(std::set<PlayerId>(seen.begin(), seen.end()).size(), 40u);
    }
}

/// A round of the tournament as it stood before its proposal was accepted.
struct PlayedRound {
    Tournament before;
    ProposedRound proposal;
    std::optional<MissingResultsAcknowledgement> acknowledgement;
};

/// Every round of the tournament, played once per test program.
const std::vector<PlayedRound>& played_rounds() {
    static const std::vector<PlayedRound> rounds = [] {
        std::vector<PlayedRound> played;
        play_forty_players([&](const FortyPlayersRound& round) {
            played.push_back({round.before, round.proposal, round.acknowledgement});
        });
        return played;
    }();
    return rounds;
}

/// The round's proposal with the Black players of its first two boards swapped.
manual::ManualPairing blacks_swapped(const PlayedRound& played) {
    manual::ManualPairing pairing = entered(played.proposal, played.acknowledgement);
    std::swap(pairing.boards.at(0).second, pairing.boards.at(1).second);
    return pairing;
}

/// Whether the boards break an absolute criterion on the recorded games: a rematch (C.04.3 C1)
/// or two players who must both have the same colour (C3).
bool breaks_absolute_criteria(const Tournament& tournament, const manual::ManualPairing& pairing) {
    std::map<PlayerId, Past> past = past_of(tournament);
    for (const auto& [white, black] : pairing.boards) {
        if (past[white].history.opponents.contains(black)) return true;
        auto must_have = bench::simulator::absolute_preference(past[white].history);
        if (must_have && must_have == bench::simulator::absolute_preference(past[black].history)) return true;
    }
    return false;
}

TEST(WholeTournament, ARoundWithTheBlackPlayersOfTwoBoardsSwappedDepartsOrBreaksARule) {
    // The rule each round's swapped pairing departs from; empty where it is invalid.
    const std::string_view kDeparts[] = {"C.04.3 Art. 3.8.1", "C.04.3 Art. 3.8.1", "C.04.3 Art. 3.8.1",
                                         "C.04.3 Art. 2.4.1", "",                  "C.04.3 Art. 2.4.2",
                                         "",                  "",                  ""};
    const std::vector<PlayedRound>& rounds = played_rounds();
    ASSERT_EQ(rounds.size(), std::size(kDeparts));
    for (std::size_t index = 0; index < rounds.size(); ++index) {
        SCOPED_TRACE(fmt::format("round {}", index + 1));
        const manual::ManualPairing swapped = blacks_swapped(rounds[index]);
        const manual::ManualPairingReport report = must(manual::validate_pairing(rounds[index].before, swapped));
        if (kDeparts[index].empty()) {
            EXPECT_EQ(report.keyword(), "INVALID");
            EXPECT_TRUE(breaks_absolute_criteria(rounds[index].before, swapped));
        } else {
            using Report = manual::ManualPairingReport;
            EXPECT_EQ(report.value, Report::Value(Report::ValidButNotFideDutch{{std::string(kDeparts[index])}}));
            EXPECT_FALSE(breaks_absolute_criteria(rounds[index].before, swapped));
        }
    }
}

/// A round of the tournament entered by hand and recorded, maybe after a change of the facts.
struct HandMade {
    const char* name;
    std::uint32_t round;
    bool swapped;
    std::optional<manual::Override> given;
    std::function<void(Tournament&)> change;
    /// Empty: recorded.
    std::optional<std::string_view> code;
};
void PrintTo(const HandMade& c, std::ostream* out) { *out << c.name; }

class HandMadeRound : public ::testing::TestWithParam<HandMade> {};

TEST_P(HandMadeRound, IsRecordedOnlyAsItsVerdictAndItsFactsAllow) {
    const HandMade& c = GetParam();
    const PlayedRound& played = played_rounds().at(c.round - 1);
    Tournament tournament = played.before;
    const manual::ManualPairing pairing =
        c.swapped ? blacks_swapped(played) : entered(played.proposal, played.acknowledgement);
    const manual::ManualPairingReport report = must(manual::validate_pairing(tournament, pairing));
    if (c.change) c.change(tournament);
    const Tournament before = tournament;
    auto recorded = manual::record_manual_round(tournament, pairing, report, c.given);
    if (c.code) {
        ASSERT_FALSE(recorded.ok());
        EXPECT_EQ(recorded.error().code(), *c.code) << recorded.error().message();
        EXPECT_EQ(tournament, before);
        return;
    }
    ASSERT_TRUE(recorded.ok()) << recorded.error().message();
    const auto& record = tournament.snapshot().rounds().back();
    EXPECT_EQ(record.round(), round(c.round));
    EXPECT_EQ(record.provenance(), c.given ? Provenance::ManualOverride : Provenance::Manual);
    const std::vector<tournament::Game> games = tournament.games(round(c.round));
    ASSERT_EQ(games.size(), pairing.boards.size());
    for (std::size_t index = 0; index < games.size(); ++index) {
        EXPECT_EQ(games[index].white, pairing.boards[index].first);
        EXPECT_EQ(games[index].black, pairing.boards[index].second);
    }
    // The round is recorded as the accepted proposal would have been, but for its provenance.
    Tournament accepted = played.before;
    must(accept_round(accepted, played.proposal));
    EXPECT_EQ(tournament.pairing_records(), accepted.pairing_records());
    EXPECT_EQ(tournament.announcements(), accepted.announcements());
    EXPECT_EQ(record.participations(), accepted.snapshot().rounds().back().participations());
    std::vector<manual::OverrideRecord> overrides;
    if (c.given) {
        const auto& departure = std::get<manual::ManualPairingReport::ValidButNotFideDutch>(report.value);
        overrides.push_back({round(c.round), c.given->reason_code, c.given->explanation, departure.diverging_rules});
    }
    EXPECT_EQ(manual::overrides(tournament, round(c.round)), overrides);
    EXPECT_EQ(tournament.overrides(), overrides);
}

const manual::Override kOverride{"TEAMMATES", "two players of one club asked not to meet in this round"};

/// Corrects the first game of the last round recorded to another result.
void correct_a_result(Tournament& tournament) {
    using commands::results::GameResult;
    const tournament::Game first = tournament.games(tournament.snapshot().rounds().back().round()).front();
    const bool drawn = std::get<tournament::GameState::Completed>(first.state.value).white.points == points(1, 2);
    const GameResult other = drawn ? GameResult{GameResult::WhiteWins{}} : GameResult{GameResult::Draw{}};
    must(commands::results::correct_result(tournament, first.game, other));
}

const HandMade kHandMade[] = {
    {"TheEnginesPairing", 4, false, std::nullopt, {}, std::nullopt},
    {"TheEnginesPairingOverridden", 4, false, kOverride, {}, "APP_NOTHING_TO_OVERRIDE"},
    {"DepartingWithoutOverride", 4, true, std::nullopt, {}, "APP_OVERRIDE_REQUIRED"},
    {"DepartingOverridden", 4, true, kOverride, {}, std::nullopt},
    {"InvalidOverridden", 5, true, kOverride, {}, "APP_INVALID_MANUAL_PAIRING"},
    {"AResultCorrectedSinceValidation", 4, false, std::nullopt, correct_a_result, "APP_STALE_PAIRING"},
    {"AnAbsenceAnnouncedSinceValidation", 4, true, kOverride,
     [](Tournament& t) { must(commands::attendance::announce_absence(t, player(1), round(4))); }, "APP_STALE_PAIRING"},
    {"TheAcknowledgedRound", 8, false, std::nullopt, {}, std::nullopt},
    {"TheAcknowledgedGameGivenAResultSinceValidation", 8, false, std::nullopt,
     [](Tournament& t) {
         const GameId unfinished = t.games(round(7)).back().game;
         must(commands::results::record_result(t, unfinished, {commands::results::GameResult::Draw{}}));
     },
     "APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE"},
};
INSTANTIATE_TEST_SUITE_P(Cases, HandMadeRound, ::testing::ValuesIn(kHandMade),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_application::services::pairing

// A whole tournament of 40 players and 9 rounds driven through the aggregate alone, the way the
// arbiter runs one: players entered in bulk and the starting list numbered, the initial colour
// drawn, every round generated, accepted and given its results, with a late entry renumbered
// in, a withdrawal, a requested bye, an announced absence, forfeits and one round paired under
// an acknowledgement of a missing result. Every round's proposal must be the scheduling
// engine's own pairing of the same facts, and must keep the absolute criteria as an arbiter
// checks them on the recorded games: every player due paired once, no rematch (C.04.3 C1), no
// second bye (C2), no two players with the same absolute colour preference (C3).

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/services/forty_players_support.hpp"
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

}  // namespace
}  // namespace quorvane_application::services::pairing

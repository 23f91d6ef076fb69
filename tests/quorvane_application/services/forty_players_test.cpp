// The 40-player tournament read back the way the arbiter reads it: every round explained before
// it is accepted, its explanation checked against the engine's own trace of the same run and
// against the recorded facts it was paired from.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/diagnostics/run_support.hpp"
#include "quorvane_application/queries/auditability.hpp"
#include "quorvane_application/services/forty_players_support.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"

namespace quorvane_application {
namespace {

using namespace testing_support;
using diagnostics::record::DiagnosticRecord;
using diagnostics::record::RecordVersion;
using queries::auditability::Auditability;
using queries::auditability::RejectedCandidate;
namespace payload = quorvane_core::diagnostics::trace::payload;

// ---------------------------------------------------------------------------------------------
// Explaining every round.

/// The pairing scores of the players to be paired in the round paired from the snapshot, worked
/// out from its records: each completed game's points, a draw for a game read as adjourned
/// (C.04.2 Art. 3.1), and the points of every round without a game (byes, absences, rounds
/// before a late entry). The players withdrawn by the round and those absent from it are left out.
std::map<std::uint64_t, types::Points> pairing_scores(const Snapshot& snapshot,
                                                      const std::vector<types::PlayerId>& absent,
                                                      const types::Points& draw) {
    const types::Round paired = tournament::next_round(snapshot);
    std::map<std::uint64_t, types::Points> scores;
    for (const auto& enrolment : snapshot.enrolments()) {
        if (paired < enrolment.entry_round) continue;
        if (enrolment.withdrawal_round && *enrolment.withdrawal_round <= paired) continue;
        if (std::find(absent.begin(), absent.end(), enrolment.participant) != absent.end()) continue;
        scores.emplace(enrolment.participant.value(), types::Points::zero());
    }
    auto add = [&](types::PlayerId player, const types::Points& points) {
        auto found = scores.find(player.value());
        if (found != scores.end()) found->second = found->second.checked_add(points).value();
    };
    for (const auto& record : snapshot.rounds()) {
        for (const auto& encounter : record.encounters()) {
            const tournament::Game game = tournament::Game::of(record.round(), encounter);
            if (const auto* done = std::get_if<tournament::GameState::Completed>(&game.state.value)) {
                add(game.white, done->white.points);
                add(game.black, done->black.points);
            } else {
                add(game.white, draw);
                add(game.black, draw);
            }
        }
        for (const auto& participation : record.participations()) add(participation.participant, participation.points);
    }
    return scores;
}

/// What the engine's own trace of a run says, read straight from its events.
struct EngineTrace {
    std::vector<std::vector<std::uint64_t>> score_groups;
    std::vector<std::string> decisions;  // in the order they are first made
    std::vector<RejectedCandidate> rejected;
    std::set<std::pair<std::uint64_t, std::uint64_t>> colours;  // (white, black)
    /// A pair's colours were given by the initial colour (C.04.3 Art. 5.2.5).
    bool initial_colour_used = false;

    static EngineTrace of(const quorvane_core::diagnostics::execution::ExecutionDiagnostics& diagnostics) {
        EngineTrace trace;
        for (const auto& event : diagnostics.trace->events) {
            const auto& which = event.payload.which();
            if (const auto* group = std::get_if<payload::ScoreGroupFormed>(&which)) {
                std::vector<std::uint64_t> members;
                for (const auto& member : group->members) members.push_back(member.value());
                trace.score_groups.push_back(std::move(members));
            } else if (const auto* made = std::get_if<payload::DecisionMade>(&which)) {
                const std::string decision(made->decision.text());
                if (std::find(trace.decisions.begin(), trace.decisions.end(), decision) == trace.decisions.end())
                    trace.decisions.push_back(decision);
            } else if (const auto* rejected = std::get_if<payload::CandidateRejected>(&which)) {
                trace.rejected.push_back({std::string(rejected->criterion.text()), rejected->candidate});
            } else if (const auto* colours = std::get_if<payload::ColoursAllocated>(&which)) {
                trace.colours.emplace(colours->white.value(), colours->black.value());
                if (event.context.rule && event.context.rule->article == "5.2.5") trace.initial_colour_used = true;
            }
        }
        return trace;
    }
};

struct ExplainedRound {
    Explanation explanation;
    Auditability audit;
};

/// Plays the tournament, explaining every round before it is accepted and checking the
/// explanation against the engine's trace and the facts the round was paired from.
std::map<std::uint32_t, ExplainedRound> explain_every_round() {
    std::map<std::uint32_t, ExplainedRound> rounds;
    play_forty_players([&](const FortyPlayersRound& played) {
        const std::uint32_t number = played.proposal.round.value();
        SCOPED_TRACE(fmt::format("round {}", number));
        Explanation explanation = explained(played.before, 1000 + number);
        const DiagnosticRecord& record = explanation.record;
        const Auditability audit = Auditability::of(record);

        // The run explained is the run accepted: the same boards, bye and basis.
        ASSERT_TRUE(explanation.result.proposal);
        EXPECT_EQ(*explanation.result.proposal, played.proposal);
        EXPECT_EQ(record.snapshot(), played.paired_from);
        std::vector<std::uint64_t> absent;
        for (types::PlayerId player : played.absent) absent.push_back(player.value());
        EXPECT_EQ(record.known_absences(), absent);
        EXPECT_EQ(record.reading(), played.proposal.facts);

        // Nothing of the trace was lost on the way into the record.
        const auto& engine = *explanation.result.diagnostics;
        ASSERT_TRUE(record.trace() && engine.trace);
        EXPECT_EQ(record.trace()->level, diagnostics::data::TraceLevel::Full);
        EXPECT_FALSE(record.trace()->truncation);
        EXPECT_EQ(record.trace()->events.size(), engine.trace->events.size());

        // The explanation shows what the engine's trace shows.
        const EngineTrace traced = EngineTrace::of(engine);
        std::vector<std::vector<std::uint64_t>> groups;
        for (const auto& group : audit.score_groups) groups.push_back(group.members);
        EXPECT_EQ(groups, traced.score_groups);
        std::vector<std::string> decisions;
        std::vector<RejectedCandidate> rejected;
        for (const auto& facts : audit.candidates) {
            decisions.push_back(facts.decision);
            rejected.insert(rejected.end(), facts.rejected.begin(), facts.rejected.end());
        }
        EXPECT_EQ(decisions, traced.decisions);
        EXPECT_EQ(rejected, traced.rejected);
        // Every board's colours are in the trace, and only those.
        std::set<std::pair<std::uint64_t, std::uint64_t>> boards;
        for (const auto& board : played.proposal.boards) boards.emplace(board.white.value(), board.black.value());
        EXPECT_EQ(traced.colours, boards);

        // The score groups are those of the recorded facts: every player to be paired in exactly
        // one group, the group's score his, the groups from the highest score down.
        const auto scores = pairing_scores(played.paired_from, played.absent, must(played.before.scoring()).draw);
        std::set<std::uint64_t> grouped;
        std::optional<types::Points> previous;
        for (const auto& event : record.trace()->events) {
            const auto* group = std::get_if<diagnostics::data::PayloadData::ScoreGroupFormed>(&event.payload.which());
            if (group == nullptr) continue;
            if (previous) {
                EXPECT_LT(group->score, *previous);
            }
            previous = group->score;
            for (std::uint64_t member : group->members) {
                EXPECT_TRUE(grouped.insert(member).second) << "player " << member << " is in two groups";
                ASSERT_TRUE(scores.count(member)) << "player " << member << " is not to be paired";
                EXPECT_EQ(scores.at(member), group->score) << "player " << member;
            }
        }
        EXPECT_EQ(grouped.size(), scores.size());

        // The parameters named are those the engine reports as deciding the round; here only
        // the initial colour can decide anything, drawn at random, and it does exactly when a
        // pair's colours fell to it.
        std::set<std::string> named(audit.determining_parameters.begin(), audit.determining_parameters.end());
        const auto& determinacy = *explanation.result.determinacy;
        std::vector<std::string> reported;
        using services::pairing::Determinacy;
        if (const auto* configured = std::get_if<Determinacy::ConfigurationDetermined>(&determinacy.value))
            reported = configured->parameters;
        EXPECT_EQ(std::vector<std::string>(named.begin(), named.end()), reported);
        const std::vector<std::string> initial_colour = {"swiss.initial_colour"};
        EXPECT_EQ(reported, traced.initial_colour_used ? initial_colour : std::vector<std::string>{});
        EXPECT_EQ(audit.randomly_determined, traced.initial_colour_used ? initial_colour : std::vector<std::string>{});
        EXPECT_EQ(audit.normatively_unique, determinacy.keyword() != "UNDERDETERMINED");
        EXPECT_EQ(audit.implementation_rule_used, !record.determinacy().selections.empty());

        // Explained again later, the run has the same identity.
        EXPECT_EQ(explained(played.before, 99999).record.identity(), record.identity());
        rounds.emplace(number, ExplainedRound{std::move(explanation), audit});
    });
    return rounds;
}

TEST(FortyPlayersExplained, EveryRoundMatchesTheEnginesTraceAndTheRecordedFacts) {
    const std::map<std::uint32_t, ExplainedRound> rounds = explain_every_round();
    ASSERT_EQ(rounds.size(), 9u);

    // Round 6 had a requested bye and round 7 an absence, round 8 was paired with a game of
    // round 7 read as adjourned.
    std::map<std::uint32_t, RecordVersion> versions;
    std::set<std::string> identities;
    for (const auto& [number, round] : rounds) {
        versions.emplace(number, round.explanation.record.version());
        identities.insert(round.explanation.record.identity().to_hex());
    }
    const std::map<std::uint32_t, RecordVersion> expected = {
        {1, RecordVersion::V1}, {2, RecordVersion::V1}, {3, RecordVersion::V1},
        {4, RecordVersion::V1}, {5, RecordVersion::V1}, {6, RecordVersion::V2},
        {7, RecordVersion::V2}, {8, RecordVersion::V3}, {9, RecordVersion::V1}};
    EXPECT_EQ(versions, expected);
    EXPECT_EQ(identities.size(), 9u);

    // Round 2 is paired in several score groups and names the initial colour, drawn at
    // random, as the parameter that decided it.
    const Auditability& second = rounds.at(2).audit;
    EXPECT_GE(second.score_groups.size(), 3u);
    EXPECT_EQ(second.determining_parameters, std::vector<std::string>{"swiss.initial_colour"});
    EXPECT_EQ(second.randomly_determined, std::vector<std::string>{"swiss.initial_colour"});
    EXPECT_EQ(second.ruleset, "fide:dutch:2026-02-01");
    EXPECT_TRUE(second.normatively_unique);
    EXPECT_FALSE(second.implementation_rule_used);

    // Round 8 reads the game of round 7 as adjourned and says so.
    const DiagnosticRecord& eighth = rounds.at(8).explanation.record;
    ASSERT_EQ(eighth.reading().read_as_adjourned().size(), 1u);
    EXPECT_EQ(eighth.reading().read_as_adjourned().front().round, round(7));
}

}  // namespace
}  // namespace quorvane_application

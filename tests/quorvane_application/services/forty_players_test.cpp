// The 40-player tournament read back the way the arbiter reads it: every round explained before
// it is accepted, its explanation checked against the engine's own trace of the same run and
// against the recorded facts it was paired from; and the final standings, checked against values
// worked out by hand.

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
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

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

// ---------------------------------------------------------------------------------------------
// The candidate each bracket decision chose.

/// By bracket number, the candidate the rule-order walk reaches first among the best, worked out
/// from the walk's own trace: the measures of C5 to C21 of every acceptable candidate it judged,
/// compared in that order (the smaller better), the earlier candidate keeping a tie.
std::map<std::uint32_t, std::uint64_t> walks_first_best(
    const quorvane_core::diagnostics::execution::ExecutionDiagnostics& walk) {
    using quorvane_core::diagnostics::trace::context::GroupNumber;
    using quorvane_core::evaluation::measure::CriterionMeasure;
    std::map<std::uint32_t, std::map<std::uint64_t, std::vector<CriterionMeasure>>> measured;
    for (const auto& event : walk.trace->events) {
        const auto* measure = std::get_if<payload::CriterionMeasured>(&event.payload.which());
        if (measure == nullptr) continue;
        const std::uint32_t bracket = std::get<GroupNumber>(event.context.bracket.value()).number;
        measured[bracket][measure->candidate].push_back(measure->measure);
    }
    const auto comparator = quorvane_core::systems::swiss::fide_dutch::selection::quality_comparator();
    std::map<std::uint32_t, std::uint64_t> best;
    for (const auto& [bracket, candidates] : measured) {
        const std::vector<CriterionMeasure>* kept = nullptr;
        for (const auto& [candidate, measures] : candidates) {
            EXPECT_EQ(measures.size(), 17u) << "bracket " << bracket << ", candidate " << candidate;
            const auto decided = kept ? comparator.compare(measures, *kept).value().decided() : std::nullopt;
            if (kept == nullptr || (decided && decided->left_is_better)) {
                kept = &measures;
                best[bracket] = candidate;
            }
        }
    }
    return best;
}

/// What an explanation's trace says of one bracket decision.
struct BracketChoice {
    std::optional<std::uint64_t> selected;
    std::uint64_t candidates;
    bool operator==(const BracketChoice&) const = default;
};

/// By bracket number, the bracket decisions the explanation's trace records as made.
std::map<std::uint32_t, BracketChoice> bracket_choices(const DiagnosticRecord& record) {
    using diagnostics::data::ContextData;
    std::map<std::uint32_t, BracketChoice> choices;
    for (const auto& event : record.trace()->events) {
        const auto* made = std::get_if<diagnostics::data::PayloadData::DecisionMade>(&event.payload.which());
        if (made == nullptr || made->decision != "dutch.bracket.candidate_selection") continue;
        const std::uint32_t bracket = std::get<ContextData::Number>(event.context.subject).number;
        EXPECT_TRUE(choices.emplace(bracket, BracketChoice{made->selected, made->candidates}).second)
            << "bracket " << bracket << " decided twice";
    }
    return choices;
}

TEST(FortyPlayersExplained, EachBracketShowsTheCandidateTheWalkReachesFirstUnderEitherSelection) {
    std::size_t brackets = 0;
    std::size_t selected_is_not_the_count = 0;
    play_forty_players([&](const FortyPlayersRound& played) {
        const std::uint32_t number = played.proposal.round.value();
        SCOPED_TRACE(fmt::format("round {}", number));
        // The arbiter's explanation, made with the engine's selection, and one of the same facts
        // made with the rule-order walk.
        const Explanation accelerated = explained(played.before, 1000 + number);
        std::set<std::uint64_t> absent;
        for (types::PlayerId player : played.absent) absent.insert(player.value());
        tournament::DecisionPolicy policy = played.before.decision_policy();
        policy.trace_level = quorvane_core::diagnostics::trace::level::TraceLevel::Full;
        const auto walk = run(played.paired_from, absent, policy);
        auto made = DiagnosticRecord::of_execution_with_reading(played.before, walk, 2000 + number, played.proposal.facts);
        ASSERT_TRUE(made.ok()) << made.error().message();
        const DiagnosticRecord walked = std::move(made).value();

        const std::map<std::uint32_t, std::uint64_t> first_best = walks_first_best(walk);
        ASSERT_FALSE(first_best.empty());
        for (const DiagnosticRecord* record : {&accelerated.record, &walked}) {
            SCOPED_TRACE(record == &walked ? "rule-order walk" : "engine's selection");
            const std::map<std::uint32_t, BracketChoice> choices = bracket_choices(*record);
            ASSERT_EQ(choices.size(), first_best.size());
            for (const auto& [bracket, choice] : choices) {
                SCOPED_TRACE(fmt::format("bracket {}", bracket));
                ASSERT_TRUE(first_best.count(bracket));
                EXPECT_EQ(choice.selected, first_best.at(bracket));
                if (first_best.at(bracket) != choice.candidates) {
                    EXPECT_NE(choice.selected, choice.candidates);
                    ++selected_is_not_the_count;
                }
                ++brackets;
            }
            // The explanation keeps one entry per decision, the last bracket's selection.
            const Auditability audit = Auditability::of(*record);
            const auto entry = std::find_if(audit.candidates.begin(), audit.candidates.end(), [](const auto& facts) {
                return facts.decision == "dutch.bracket.candidate_selection";
            });
            ASSERT_NE(entry, audit.candidates.end());
            EXPECT_EQ(entry->selected, choices.rbegin()->second.selected);
        }
    });
    EXPECT_GT(brackets, 0u);
    EXPECT_GT(selected_is_not_the_count, 0u);
}

// ---------------------------------------------------------------------------------------------
// The standings after the last round, with the sequence BH/C1, BH, SB, DE, WIN, ARO, worked out
// by hand from the recorded games (win 1, draw 1/2, loss 0; R = 9 rounds, so nine draws D = 9/2).
//
// The rows used, one cell per round: opponent, own colour, points ("+1" a forfeit win, "-0" a
// forfeit loss); PAB the pairing-allocated bye, REQ a requested bye, ABS an absence, NYE a round
// before a late entry, WDR a round after a withdrawal.
//
//   id rating score |  r1     r2     r3     r4     r5     r6     r7     r8     r9
//    2  2280   7/2  | 29b0   3w0    37b1/2 23w-0  40w1   26b1   8w0    20b0   14w1
//    7  2578   7/2  | 27b1/2 5w1/2  13b1   28w1/2 20b1   WDR0   WDR0   WDR0   WDR0
//   10  2050    3   | 18b1   4w0    39b1/2 20w0   32b-0  35b0   40w1   26b1/2 25w0
//   12  2066   9/2  | 11w0   35b0   PAB1   18w1   24b1   REQ1/2 29w0   36b0   20w1
//   18    -     3   | 10w0   PAB1   27b-0  12b0   26w0   40b0   14w1/2 16w1   21b1/2
//   20  1550   7/2  | 19b1/2 21w0   34b+1  10b1   7w0    15w-0  ABS0   2w1    12b0
//   21  2380    3   | 1w1/2  20b1   31w1/2 27b1/2 29w0   32b0   35w0   24b0   18w1/2
//   24  1869   7/2  | 23b1   39w1   4b-0   1b0    12w0   8b1/2  37w0   21w1   11b-0
//   26  1836   7/2  | 36b-0  23w1/2 19b0   32w0   18b1   2w0    16b1   10w1/2 40b1/2
//   31  1946    3   | 32b1/2 16w1   21b1/2 30w1/2 19b-0  11w1/2 13b0   22w0   3b-0
//   40  2200    3   | NYE0   NYE0   NYE0   16w1/2 2b0    18w1   10b0   PAB1   26w1/2
//
// The other scores: 1: 6, 3: 4, 4: 5, 5: 4, 6: 13/2, 8: 11/2, 9: 7, 11: 9/2, 13: 5, 14: 2, 15: 4,
// 16: 5/2, 17: 6, 19: 6, 22: 9/2, 23: 5, 25: 9/2, 27: 9/2, 28: 6, 29: 11/2, 30: 5, 32: 6,
// 33: 9/2, 34: 4, 35: 4, 36: 9/2, 37: 4, 38: 6, 39: 11/2. Ratings of the opponents used for ARO:
// 2: 2280, 5: 1847, 7: 2578, 10: 2050, 11: -, 12: 2066, 13: 1701, 16: 1773, 18: -, 19: 2142,
// 20: 1550, 21: 2380, 24: 1869, 26: 1836, 27: 1899, 28: 1773, 29: 1647, 35: 1633, 36: 2506.
//
// Adjusted scores equal the scores except for player 7, whose four rounds after withdrawing end
// his record and count as draws: 7/2 + 4 x 1/2 = 11/2. Player 20's absence and player 40's rounds
// before entering are followed by games, so they count as scored.
//
// Opponent elements: a played game counts the opponent's adjusted score; a round without a game
// counts min(own score, D), voluntary unless it is the pairing-allocated bye; a forfeit counts
// min(opponent's adjusted score, own score), voluntary for a forfeit loss. C1 cuts the voluntary
// element of least value (the earliest) when there is one, else the least element. SB weighs
// each element by the round's own points. WIN counts the rounds worth a full point.
//
// Player 40, the late entry (score 3): NYE 3v, 3v, 3v; 16: 5/2; 2: 7/2; 18: 3; 10: 3; PAB 3;
//   26: 7/2. BH = 9 + 5/2 + 7/2 + 3 + 3 + 3 + 7/2 = 55/2; C1 cuts the first NYE: 49/2.
//   SB = 5/2 x 1/2 + 3 x 1 + 3 x 1 + 7/2 x 1/2 = 9. WIN = 2 (round 6, the bye).
//   ARO (unrated counted as 1400) over 16, 2, 18, 10, 26: (1773 + 2280 + 1400 + 2050 + 1836) / 5
//   = 9339 / 5 = 1867.8, rounded 1868.
// Player 7, withdrawn from round 6 (score 7/2): 27: 9/2; 5: 4; 13: 5; 28: 6; 20: 7/2; WDR 4 x
//   7/2v. BH = 23 + 14 = 37; C1 cuts one WDR: 67/2. SB = 9/4 + 2 + 5 + 3 + 7/2 = 63/4.
//   WIN = 2. ARO = (1899 + 1847 + 1701 + 1773 + 1550) / 5 = 8770 / 5 = 1754.
// Player 12, pairing-allocated bye in round 3 and requested half-point bye in round 6 (score
//   9/2): 11: 9/2; 35: 4; PAB 9/2; 18: 3; 24: 7/2; REQ 9/2v; 29: 11/2; 36: 9/2; 20: 7/2.
//   BH = 75/2; C1 cuts the requested bye: 33. SB = 9/2 + 3 + 7/2 + 9/4 + 7/2 = 67/4. WIN = 4.
//   ARO = (1400 + 1633 + 1400 + 1869 + 1647 + 2506 + 1550) / 7 = 12005 / 7 = 1715.
// Player 20, forfeit win in round 3, forfeit loss in round 6, absent in round 7 (score 7/2):
//   19: 6; 21: 3; forfeit win min(4, 7/2) = 7/2; 10: 3; 7: 11/2 (adjusted); forfeit loss
//   min(4, 7/2) = 7/2v; ABS 7/2v; 2: 7/2; 12: 9/2. BH = 36; C1 cuts the forfeit loss, the
//   earlier of the two voluntary 7/2: 65/2. SB = 6 x 1/2 + 7/2 + 3 + 7/2 = 13. WIN = 3.
//   ARO over the six games played: (2142 + 2380 + 2050 + 2578 + 2280 + 2066) / 6 = 13496 / 6
//   = 2249.33, rounded 2249.
//
// Ranks. 28 players score more than 7/2. The five on 7/2 split on BH/C1: 24 (37: cutting the
// round-3 forfeit loss of 81/2), 7 (67/2), 20 (65/2), 26 (32: cutting the round-1 forfeit loss
// of 71/2), 2 (31: cutting the round-4 forfeit loss of 69/2), ranks 29 to 33. The five on 3:
// 21 (36: no voluntary element, the least value 3 of round 3 cut from 39), 31 (67/2), 10 (33),
// then 40 and 18 both 49/2 with BH 55/2 each (18: 3, PAB 3, forfeit loss 3v, 9/2, 7/2, 3, 2,
// 5/2, 3); SB separates them: 40 has 9, 18 has 3 + 1 + 5/2 + 3/2 = 8. Ranks 34 to 38.

struct HandValues {
    std::uint64_t player;
    std::uint32_t rank;
    types::Points bh_c1;
    types::Points bh;
    types::Points sb;
    std::int64_t win;
    std::int64_t aro;
};

TEST(FortyPlayersStandings, AgreeWithTheValuesWorkedOutByHand) {
    Tournament tournament = forty_players();
    const auto sequence = standings::descriptor::TieBreakSequence::parse("BH/C1, BH, SB, DE, WIN, ARO").value();
    must(tournament.correct_tie_breaks(sequence, standings::settings::RemainingTies::DrawingOfLots));

    // Six participants have no rating: without a rating assumed for them ARO ranks nobody.
    const auto unrated = must(standings::ranking::standings(tournament, round(9)));
    ASSERT_EQ(unrated.entries.size(), 7u);
    EXPECT_EQ(unrated.entries[6].not_computed, standings::descriptor::NotComputedReason::UnratedParticipants);

    tournament.set_unrated_rating(1400);
    const auto table = must(standings::ranking::standings(tournament, round(9)));
    std::vector<std::string> criteria;
    for (const auto& entry : table.entries) {
        criteria.push_back(entry.descriptor.display());
        EXPECT_FALSE(entry.not_computed) << entry.descriptor.display();
    }
    EXPECT_EQ(criteria, (std::vector<std::string>{"PTS", "BH/C1", "BH", "SB", "DE", "WIN", "ARO"}));
    ASSERT_EQ(table.rows.size(), 40u);

    const HandValues expected[] = {
        {40, 37, points(49, 2), points(55, 2), points(9), 2, 1868},
        {7, 30, points(67, 2), points(37), points(63, 4), 2, 1754},
        {12, 0, points(33), points(75, 2), points(67, 4), 4, 1715},
        {20, 31, points(65, 2), points(36), points(13), 3, 2249},
    };
    for (const HandValues& hand : expected) {
        SCOPED_TRACE(fmt::format("player {}", hand.player));
        auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                [&](const auto& r) { return r.participant == player(hand.player); });
        ASSERT_NE(row, table.rows.end());
        if (hand.rank != 0) {
            EXPECT_EQ(row->rank, hand.rank);
            EXPECT_FALSE(row->shared);
        }
        const std::vector<std::optional<types::Points>> values = {
            row->score, hand.bh_c1, hand.bh, hand.sb, std::nullopt, points(hand.win), points(hand.aro)};
        EXPECT_EQ(row->values, values);
    }
    // Player 7's standing rests on his withdrawal counting as draws for his opponents.
    EXPECT_EQ(std::find_if(table.rows.begin(), table.rows.end(),
                           [](const auto& r) { return r.participant == player(7); })
                  ->adjusted_score,
              points(11, 2));

    // The two tied groups of the worked-out ranks, in rank order.
    std::vector<std::uint64_t> on_seven_halves;
    std::vector<std::uint64_t> on_three;
    for (const auto& row : table.rows) {
        if (row.score == points(7, 2)) on_seven_halves.push_back(row.participant.value());
        if (row.score == points(3)) on_three.push_back(row.participant.value());
    }
    EXPECT_EQ(on_seven_halves, (std::vector<std::uint64_t>{24, 7, 20, 26, 2}));
    EXPECT_EQ(on_three, (std::vector<std::uint64_t>{21, 31, 10, 40, 18}));
    EXPECT_EQ(table.rows[28].participant, player(24));
    EXPECT_EQ(table.rows[28].rank, 29u);
}

}  // namespace
}  // namespace quorvane_application

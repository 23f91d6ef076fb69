/*
 * Pairs one round from a tournament snapshot, running fixed stages in which each relies on the
 * results of the one before. Facts are derived first, then the whole round is tested for
 * completion, strictly or with departures, and this settles the compatibility used from then on.
 * Brackets are paired downwards, passing unpaired players on, and the last one's remainder yields
 * the bye. Board order and colours follow, and a relaxed round is finally checked against its
 * permission. Choices go through the execution, which may stop the round; other failures are
 * sorted into input problems and defects.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/input_error.hpp"
#include "quorvane_core/procedures/scheduling_error.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/bracket.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/context.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/determinacy.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/feasibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pab.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round {

namespace {

using boards::RoundBoard;
using brackets::bracket::Bracket;
using brackets::parameters::BracketParameters;
using brackets::scoregroup::ScoreGroups;
using colour::allocation::ColourAllocation;
using colour::allocation::ColourRule;
using colour::allocation::PairColours;
using common::parameters::SwissAccess;
using procedures::relaxation::DepartureMeasure;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using criteria::completion::Completion;
using criteria::completion::Incompleteness;
using criteria::completion::RelaxedCompletion;
using diagnostics::trace::context::TraceContext;
using feasibility::kInfeasibleRoundRule;
using procedures::input_error::InputError;

/// A failed reading of the round's facts or configuration: the tournament's data cannot be
/// paired from as it stands.
template <class T, class E>
Result<T, Interrupt> as_input(Result<T, E> read) {
    // The error type is a parameter because the readings fail with different errors; each is first
    // turned into a DutchError so that one conversion serves them all.
    if (!read.ok()) return fail(input(DutchError(std::move(read).error())));
    return std::move(read).value();
}

/// A failed step of the pairing itself: the engine contradicts what it established before.
template <class T>
Result<T, Interrupt> as_defect(Result<T, DutchError> step) {
    if (!step.ok()) return fail(defect(step.error()));
    return std::move(step).value();
}

/// The state cannot be derived for the round: one problem with the derivation's code, its
/// printed form and its arguments.
Interrupt state_problem(const state::derive::StateError& error) {
    return Interrupt::InvalidInput{{InputError(error.code(), error.display(), error.arguments())}};
}

// The context is taken by value, so citing a rule for one decision leaves the shared root context
// without it.
TraceContext citing(TraceContext context, procedures::decision::RuleReference rule) {
    context.rule = rule;
    return context;
}

}  // namespace

Interrupt input(const DutchError& error) {
    return Interrupt::InvalidInput{{InputError(error.code(), error.message(), error.arguments())}};
}

// Unlike an input problem, this becomes a scheduling interrupt: the tournament data has already
// been accepted when it is raised, so the caller is not told to correct it.
Interrupt defect(const DutchError& error) {
    return Interrupt::Scheduling{procedures::scheduling_error::SchedulingError::system_defect_of(error.code(), error)};
}

Result<RoundPairing, Interrupt> FideDutchSystem::pair_round(const TournamentSnapshot<ChessColour>& snapshot,
                                                            RoundNumber round, Execution& execution) const {
    // An empty listener gives the same pairing without step reports.
    return pair_round(snapshot, round, execution, StepListener());
}

Result<RoundPairing, Interrupt> FideDutchSystem::pair_round(const TournamentSnapshot<ChessColour>& snapshot,
                                                            RoundNumber round, Execution& execution,
                                                            const StepListener& on_step) const {
    // Bracket 0 stands for a step of the round as a whole; the two bracket steps pass their own
    // number. The listener is tested first because it may be empty.
    const auto ended = [&on_step](RoundStep step, std::uint32_t bracket = 0) {
        if (on_step) on_step(step, bracket);
    };
    if (selector == nullptr) throw Defect("a pairing system holds a bracket selector");
    const auto& schema = common::parameters::schema();
    const SwissAccess access(schema, snapshot.configuration());
    const TraceContext root = TraceContext::of_round(round);
    auto& sink = execution.trace();

    // The round's inputs: every failure here is a fault of the tournament's data or configuration.
    auto derived = state::derive::derive(snapshot, round);
    if (!derived.ok()) return fail(state_problem(derived.error()));
    const auto& state = derived.value();
    // The order is fixed by what each reading needs: the context takes the state, the eligibility
    // and the scoring, and the facts further down also need the number of rounds.
    const auto eligibility = TRY(as_input(common::eligibility::RoundEligibility::of(state, absent)));
    const auto scoring = TRY(as_input(common::parameters::ScoringPoints::read(access)));
    const auto context = TRY(as_input(common::parameters::SwissRoundContext::of(state, eligibility, scoring)));
    const auto rounds = TRY(as_input(common::parameters::number_of_rounds(access)));
    if (!rounds) {
        // Without the number of rounds no topscorer is known (C.04.3 Art. 1.8): the feasibility
        // decision finds the parameter missing and stops the round.
        TRY(execution.decide(feasibility::RoundFeasibility{}, context, schema, citing(root, kInfeasibleRoundRule)));
        // Reached only if the decision lets the round continue. Nothing below can work without the
        // number, so the round ends here in any case.
        return fail(defect(common::error::MissingParameter{common::parameters::kNumberOfRounds}));
    }
    const auto facts = TRY(as_input(facts::RoundFacts::derive(state, eligibility, scoring, *rounds)));
    const auto played = TRY(as_input(common::rematch::PlayedPairs::among(state, eligibility.players)));
    ended(RoundStep::Derivation);

    // Completion of the whole round (C4), strictly first; under the relaxation profile only when
    // the strict round cannot be completed (C.04.3 Art. 1.9.3).
    const PairCompatibility strict(std::nullopt, facts, played);
    // Declared at this level and not inside the branch because the reference chosen below may
    // point into it until the end of the round.
    std::optional<PairCompatibility> relaxed;
    Completion completion = TRY(as_defect(criteria::completion::check_round(strict)));
    const auto& profile = execution.policy().relaxation;
    // Without a profile the completion stays incomplete, and the feasibility decision below then
    // finds no candidate.
    if (std::holds_alternative<Incompleteness>(completion) && profile) {
        relaxed.emplace(*profile, facts, played);
        completion = TRY(as_defect(criteria::completion::check_round(*relaxed)));
        // Even the permitted departures do not complete the round. The refusal is worked out over
        // all players of the round and handed to the execution before the feasibility decision, so
        // it is known by the time that decision finds no candidate.
        if (std::holds_alternative<Incompleteness>(completion)) {
            std::vector<ParticipantId> players;
            players.reserve(facts.players.size());
            for (const auto& player : facts.players) players.push_back(player.participant);
            auto refusal = TRY(as_defect(criteria::completion::relaxation_refusal(*relaxed, players)));
            if (!refusal) throw Defect("a set the profile does not cover has a refusal");
            TRY(execution.relaxation_refused(std::move(*refusal)));
        }
    }
    // Brackets, bye and the final check share this one object. Testing a relaxed round's brackets
    // with the strict rules could reject the very pairs its completion relies on.
    const PairCompatibility& compatibility = relaxed ? *relaxed : strict;

    // The decision borrows the completion by address, so the local must stay alive and unchanged
    // while it is taken.
    TRY(execution.decide(feasibility::RoundFeasibility{&completion}, context, schema,
                         feasibility::feasibility_context(completion, root, sink)));
    // Besides holding the measure, this marks the round as relaxed: it stays empty for a strict
    // round, and the check at the end is then skipped.
    std::optional<DepartureMeasure> least;
    if (const auto* relaxed_completion = std::get_if<RelaxedCompletion>(&completion)) {
        least = relaxed_completion->least();
        TRY(execution.decide(feasibility::RelaxationPermission{*profile, *least}, context, schema,
                             citing(root, kInfeasibleRoundRule)));
    }
    ended(RoundStep::Completion);

    // The brackets from the highest score group down (C.04.3 Art. 1.3); the players a bracket
    // leaves unpaired move down into the next one.
    const ScoreGroups groups = ScoreGroups::of(facts);
    groups.trace(sink, root);
    std::vector<ParticipantPair> pairs;
    std::vector<ParticipantId> left_over;
    // The next bracket is computed from the pairs chosen in this one, so brackets cannot be
    // prepared ahead. With 3 players in the first group and 2 in the second, one pair leaves one
    // player to move down; the second bracket then has 3, makes one pair and leaves one for the
    // bye.
    for (std::optional<Bracket> next = groups.first_bracket(); next;) {
        // Moved out so that the loop variable can be overwritten below while this bracket is still
        // needed for its downfloaters and its number.
        const Bracket bracket = std::move(*next);
        const auto parameters = TRY(as_defect(BracketParameters::of(compatibility, bracket)));
        // Traced before the parameters are tested, so a bracket without any still appears in the
        // trace ahead of the defect.
        bracket.trace(sink, root, parameters ? &*parameters : nullptr);
        if (!parameters) return fail(defect(error::NoBracketParameters{bracket.number}));
        const auto bracket_context =
            TRY(as_defect(criteria::context::BracketContext::of_derived(compatibility, groups, bracket, *parameters)));
        ended(RoundStep::BracketParameters, bracket.number);
        const auto selection = TRY(as_defect(selector(bracket_context, sink, root)));
        // This also guards the next statement, which takes the rule to cite from the first kept
        // candidate and needs the list not to be empty.
        if (!selection.kept || selection.kept->candidates().empty())
            return fail(defect(error::NoAcceptableCandidate{bracket.number}));

        TraceContext decision_context = citing(root, selection.kept->candidates().front().rule());
        decision_context.bracket = diagnostics::trace::context::GroupNumber{bracket.number};
        const auto decided = TRY(execution.decide(selection, context, schema, std::move(decision_context)));
        const auto& bracket_pairs = decided.candidate().pairs;
        next = TRY(as_defect(groups.next_bracket(bracket, bracket_pairs)));
        // Filled by the last bracket alone. Players left over earlier are carried down by the next
        // bracket, and collecting them here too would count them twice.
        if (!next) left_over = TRY(as_defect(bracket.downfloaters(bracket_pairs)));
        pairs.insert(pairs.end(), bracket_pairs.begin(), bracket_pairs.end());
        ended(RoundStep::BracketSelection, bracket.number);
    }

    // The pairing-allocated bye goes to the one player the last bracket left over.
    std::optional<pab::PabAward> bye;
    // A round without any bracket arrives here with nobody left over, which is accepted as long as
    // its number of players is even.
    const auto assignee = TRY(as_defect(pab::pab_assignee(compatibility, left_over)));
    if (assignee) {
        TraceContext about_assignee = TraceContext(root).about(*assignee);
        bye = TRY(execution.decide(pab::PabAssignment{*assignee}, context, schema, std::move(about_assignee)));
    }
    ended(RoundStep::Bye);

    // Board order, then each board's colours by the first rule of C.04.3 Art. 5.2 that decides.
    const auto ordered = TRY(as_defect(boards::board_order(facts, pairs)));
    ended(RoundStep::BoardOrder);
    // Allocations run parallel to the ordered pairs: index i means the same board in both, and the
    // final loop depends on it.
    std::vector<PairColours> allocations;
    allocations.reserve(ordered.size());
    std::vector<PairColours::Waiting> waiting;
    for (const auto& [first, second] : ordered) {
        const auto* a = facts.player(first);
        if (a == nullptr) return fail(defect(error::PlayerNotToBePaired{first}));
        const auto* b = facts.player(second);
        if (b == nullptr) return fail(defect(error::PlayerNotToBePaired{second}));
        allocations.push_back(TRY(as_defect(colour::allocation::allocate_colours(*a, *b))));
        // The waiting pair is copied, so the later decision can consume its own list while the
        // allocations stay whole.
        if (const auto* pair = std::get_if<PairColours::Waiting>(&allocations.back().which())) waiting.push_back(*pair);
    }

    // The pairs no earlier rule decides take their colours from the initial colour (Art. 5.2.5).
    // Configured, each such pair's own decision reads it; otherwise the round decides it once,
    // after the brackets and the bye, so that a policy that rejects a missing value stops the
    // round here with every earlier decision explained.
    std::optional<ChessColour> initial_colour;
    // The configured colour is looked at only when some pair waits for it, so an unreadable value
    // does not stop a round whose other colour rules settle every board.
    if (!waiting.empty() && !TRY(as_input(common::parameters::initial_colour(access)))) {
        auto domain = TRY(as_defect(determinacy::initial_colour_domain(schema)));
        // The players are gathered before the waiting pairs are moved into the decision, which
        // leaves that list unusable.
        std::vector<ParticipantId> concerned;
        concerned.reserve(2 * waiting.size());
        for (const auto& pair : waiting) {
            concerned.push_back(pair.higher);
            concerned.push_back(pair.lower);
        }
        const auto decided = TRY(execution.decide(
            determinacy::InitialColours{std::move(waiting), std::move(domain)}, context, schema,
            citing(root, colour::allocation::reference(ColourRule::InitialColour)).about(concerned)));
        initial_colour = decided.colour;
    }

    std::vector<RoundBoard> boards;
    boards.reserve(ordered.size());
    // If the round has decided the initial colour and only the second of three boards waits, that
    // board takes its colours directly and the first and third each run their own decision. If the
    // colour is configured, the second board runs its own decision too.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        std::optional<ColourAllocation> allocation;
        const auto* pair = std::get_if<PairColours::Waiting>(&allocations[i].which());
        if (pair != nullptr && initial_colour)
            allocation = pair->with_initial_colour(*initial_colour);
        else
            allocation = TRY(execution.decide(allocations[i], context, schema, TraceContext(root).about(ordered[i])));
        allocation->trace(sink, root);
        // The largest index let through is 4294967294, which becomes board 4294967295, so adding 1
        // before the narrowing cannot wrap round to 0.
        if (i >= std::numeric_limits<std::uint32_t>::max()) throw Defect("a round has at most 2^32 - 1 boards");
        boards.push_back({allocation->white, allocation->black, static_cast<std::uint32_t>(i + 1), allocation->rule});
    }
    ended(RoundStep::Colours);

    // A relaxed round records the departures it really holds, checked against what was permitted.
    if (least) {
        // This has to follow the colours, since the player who received the unwanted colour is
        // found by looking up his board. The pairs may stay in bracket order, because boards are
        // matched by their players and not by position.
        auto relaxation = TRY(as_defect(feasibility::round_relaxation(compatibility, pairs, assignee, boards,
                                                                      *profile, *least)));
        using diagnostics::trace::payload::RelaxationApplied;
        // The event reads the participants and departures out of the relaxation, so it must be
        // emitted before the relaxation is moved into the execution below. Without interest from
        // the sink none of it is built.
        if (sink.accepts(diagnostics::trace::payload::kind_of<RelaxationApplied>())) {
            TraceContext applied = citing(root, kInfeasibleRoundRule);
            applied.decision = procedures::decision::kRoundRelaxation;
            sink.emit(std::move(applied).about(relaxation.participants()),
                      RelaxationApplied{*least, *profile, relaxation.departures()});
        }
        TRY(execution.relaxation_applied(std::move(relaxation)));
    }
    return RoundPairing{std::move(boards), std::move(bye), round, initial_colour};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pair_round

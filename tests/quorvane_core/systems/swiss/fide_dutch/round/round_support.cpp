/*
 * Builds the inputs of a test round and supplies a brute-force bracket selector. The selector
 * first collects the admissible pairings in a list, then turns each into a measured candidate and
 * lets a preference object decide which one stays, so list order settles ties. A failed evaluation
 * leaves the selector as an error result, while an oversized bracket or a refused configuration
 * value throws. The remaining functions build a system, a configuration and a policy, which a test
 * passes, the configuration by way of its snapshot, to one engine call.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/versions.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/colour.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/downfloaters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/floats.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

namespace quorvane_core::testing_support {

namespace {

using namespace systems::swiss::fide_dutch;
using domain::ids::ParticipantId;
using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

/// Every pairing of `players` with exactly `target` pairs that `admissible` allows, in the
/// selector's order.
template <class Admissible>
void pairings(const std::vector<ParticipantId>& players, std::size_t target, const Admissible& admissible,
              std::vector<bool>& used, std::size_t from, Pairs& pairs, std::vector<Pairs>& found) {
    // Tested before the end of the list, so a pairing completed by the last player is still
    // recorded. A target of 0 records one empty pairing at once, and players not reached stay
    // unpaired.
    if (pairs.size() == target) {
        found.push_back(pairs);
        return;
    }
    if (from == players.size()) return;
    // This player was already taken as the opponent of an earlier one, so the search moves on
    // without branching.
    if (used[from]) return pairings(players, target, admissible, used, from + 1, pairs, found);
    used[from] = true;
    // Opponents are sought only after `from`, so a pair is never built in both directions and each
    // pairing is found once. With three players A, B, C, a target of 1 and every pair allowed, the
    // order is AB, AC, BC.
    for (std::size_t other = from + 1; other < players.size(); ++other) {
        if (used[other] || !admissible(from, other)) continue;
        used[other] = true;
        pairs.emplace_back(players[from], players[other]);
        pairings(players, target, admissible, used, from + 1, pairs, found);
        // Undoing the pair and the mark restores the shared vectors for the next opponent;
        // otherwise later branches would inherit this one's choices.
        pairs.pop_back();
        used[other] = false;
    }
    // The last branch leaves this player out. Clearing the mark cannot bring the player back in,
    // because deeper calls look only at later positions.
    used[from] = false;
    pairings(players, target, admissible, used, from + 1, pairs, found);
}

}  // namespace

Result<selection::BracketSelection, error::DutchError> select_by_enumeration(
    const criteria::context::BracketContext& context, diagnostics::trace::sink::TraceSink& sink,
    diagnostics::trace::context::TraceContext round) {
    const auto& bracket = context.bracket();
    const auto& compatibility = context.compatibility();
    const auto& facts = compatibility.facts();
    // Moved-down players go first, so an index below `mdps` identifies one of them in the
    // admissibility test.
    std::vector<ParticipantId> players = bracket.moved_down;
    players.insert(players.end(), bracket.residents.begin(), bracket.residents.end());
    // The list grows steeply and is held in memory whole: 12 players in 6 pairs already allow 11 x
    // 9 x 7 x 5 x 3 = 10395 pairings.
    if (players.size() > 12) throw std::runtime_error("the test selector enumerates brackets of up to 12 players");

    const std::size_t mdps = bracket.moved_down.size();
    auto admissible = [&](std::size_t a, std::size_t b) {
        if (a < mdps && b < mdps) return false;
        // A pair whose lookup fails counts as inadmissible; the error is not passed on.
        const auto facts_of = compatibility.pair(players[a], players[b]);
        return facts_of.ok() && compatibility.departures_of(*facts_of.value().first, *facts_of.value().second);
    };
    std::vector<bool> used(players.size(), false);
    Pairs pairs;
    std::vector<Pairs> found;
    // If no pairing reaches `max_pairs`, `found` stays empty and the function returns success with
    // nothing kept and `walked` at 0.
    pairings(players, context.parameters().max_pairs, admissible, used, 0, pairs, found);

    // `round` is a by-value copy, so the caller's context is unchanged. Both fields must be set
    // before `prefer` is constructed from it.
    round.decision = procedures::decision::kBracketCandidateSelection;
    round.bracket = diagnostics::trace::context::GroupNumber{bracket.number};
    const auto comparator = selection::quality_comparator();
    const procedures::candidates::BracketPreference<selection::SelectedCandidate> prefer(comparator, sink, round,
                                                                                         selection::quality_rule);
    const criteria::floats::FloatCriteria floats{bracket, facts};
    selection::BracketSelection result;
    for (std::uint64_t position = 0; position < found.size(); ++position) {
        // Counted before the completion check, so rejected pairings are included: three found with
        // one rejected gives `walked` 3 and `c4` 1.
        ++result.walked;
        const auto candidate = TRY(context.candidate(found[position]));
        if (!candidate) {
            ++result.rejected.c4;
            continue;
        }
        // Downfloaters, colours, then floats: this order must be the same for each candidate, so
        // that equal positions in two lists hold the same criterion.
        std::vector<evaluation::measure::CriterionMeasure> measures;
        const auto downfloaters = TRY(criteria::downfloaters::DownfloaterEvaluation::of(*candidate));
        for (std::size_t k = 0; k < criteria::downfloaters::kDownfloaterCriteria; ++k)
            measures.push_back(downfloaters.measure(k));
        const auto colours = TRY(criteria::colour::evaluate_colours(facts, found[position]));
        for (std::size_t k = 0; k < criteria::colour::kColourCriteria; ++k) measures.push_back(colours.measure(k));
        const auto float_measures = TRY(floats.evaluate(found[position]));
        measures.insert(measures.end(), float_measures.measures.begin(), float_measures.measures.end());

        // The enumeration does not build pairings through moved-down sets or exchanges, so those
        // fields get neutral values; only the pairs and downfloaters carry information.
        candidates::candidate::Candidate named{
            {candidates::position::MdpSet::none(), {}, candidates::position::Exchange::none(), {}},
            found[position],
            candidate->downfloaters,
            0};
        // `position` is the index in `found`, so it increases in enumeration order and has gaps
        // where pairings were rejected.
        selection::SelectedCandidate selected(position, std::move(named), std::move(measures),
                                              selection::SelectionKind::Best);
        // The first candidate to pass creates the holder without a comparison; later ones are
        // offered against it. If all are rejected, `kept` stays empty.
        if (!result.kept)
            result.kept = procedures::candidates::NormativeCandidates<selection::SelectedCandidate>::make(
                std::move(selected));
        else
            result.kept->offer(std::move(selected), prefer);
    }
    return result;
}

FideDutchSystem reference_system() { return FideDutchSystem{selection::reference::select_reference, {}}; }

rules::config::configuration::TournamentConfiguration swiss_configuration(const SwissSettings& settings) {
    using namespace systems::swiss::common::parameters;
    rules::config::configuration::TournamentConfiguration configuration;
    // Throwing on a refused insert stops the test at the faulty setting instead of letting it go
    // on with an incomplete configuration.
    auto set = [&configuration](rules::config::parameter::ParameterId parameter, ParameterValue value) {
        if (!configuration.insert(parameter, ScopeKey::tournament(), std::move(value), ValueSource::TournamentDefined)
                 .ok())
            throw std::runtime_error("fixture configuration refused");
    };
    // The tests are for presence, not value, so a setting of 0 is still inserted. Default settings
    // insert two parameters, the rounds and the initial colour.
    if (settings.rounds) set(kNumberOfRounds, ParameterValue::integer(*settings.rounds));
    if (settings.initial_colour) set(kInitialColour, ParameterValue::choice(*settings.initial_colour));
    if (settings.pab_points) set(kPabPoints, ParameterValue::points(*settings.pab_points));
    return configuration;
}

procedures::policy::DecisionPolicy dutch_policy(
    diagnostics::trace::level::TraceLevel level,
    std::optional<procedures::relaxation_profile::RelaxationProfile> relaxation) {
    return {relaxation, diagnostics::tiebreak_policy::TiebreakPolicy::canonical_sha256_v1(),
            procedures::policy::MissingParametersPolicy::Reject, level};
}

Result<procedures::scheduling::ScheduleResult<RoundPairing>, procedures::scheduling_error::SchedulingError> schedule(
    const FideDutchSystem& system, const ChessSnapshot& snapshot, const procedures::policy::DecisionPolicy& policy,
    procedures::scheduling::DiagnosticsRequest diagnostics) {
    // A new engine is built for each call with a fixed version, so tests need not create or share
    // one.
    const procedures::scheduling::SchedulingEngine engine(rules::versions::EngineBuildVersion::parse("0.1.0").value());
    return engine.schedule(system, procedures::scheduling::ScheduleRequest<Colour>{std::nullopt, policy, snapshot,
                                                                                  diagnostics});
}

}  // namespace quorvane_core::testing_support
